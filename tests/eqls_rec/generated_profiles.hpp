// A profiles CSV at the format's maximum, the same on every machine and
// library: 32767 persons whose states, cities, occupations and races make
// exactly 999 directory names (some written in another letter case, which
// build merges), one state held by about 30 % of the persons, a few cities
// held by one person only, names repeated and in mixed case, accented
// letters that code page 437 holds, and texts that CSV has to quote.
#pragma once

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace rectest {

namespace generated {

constexpr int kPersons = 32767;
// The pools: 60 + 800 + 90 + 49 names, 999 in all.
constexpr int kStates = 60, kCities = 800, kOccupations = 90, kRaces = 49;
// Cities from this index on are held by one person each.
constexpr int kLoneCities = 790;

// The standard's minimal-standard engine: its sequence is fixed by the
// language, the same with every library (its distributions are not, so
// values are taken modulo).
class Random {
public:
    std::size_t below(std::size_t n) { return engine_() % n; }

private:
    std::minstd_rand engine_{20250419u};
};

// count distinct names of two to four syllables and at most longest bytes,
// each pool with its own ending so that no name stands in two pools.
inline std::vector<std::string> pool(int count, const std::string& ending, std::size_t longest,
                                     Random& random) {
    static const char* const kSyllables[] = {"ka", "lo",  "mi", "ra", "sen", "tu", "vel", "do",
                                             "ny", "ber", "gö", "ñe", "ar",  "is", "um",  "za"};
    std::set<std::string> taken;
    std::vector<std::string> names;
    while (static_cast<int>(names.size()) < count) {
        std::string name;
        const std::size_t syllables = 2 + random.below(3);
        for (std::size_t s = 0; s < syllables; ++s) name += kSyllables[random.below(16)];
        if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
        name += ending;
        if (name.size() <= longest && taken.insert(name).second) names.push_back(name);
    }
    return names;
}

inline std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

inline std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace generated

// The CSV text, header row first.
inline std::string generated_profiles() {
    using namespace generated;
    static const char* const kGiven[] = {
        "Anna",  "Ben",  "Carla", "David", "Elena", "Farid", "Grace", "Hugo", "Inés",
        "Jonas", "Kira", "Liam",  "Maya",  "Noah",  "Olga",  "Pavel", "Zoë",  "Rosa",
        "Sven",  "Tara", "Umar",  "Vera",  "Wen",   "José",  "Björn", "Zane", "Amir",
    };
    static const char* const kSurname[] = {
        "Abbot",  "Brandt", "Castell", "Dorn",   "Eklund", "Falk",  "Garnier", "Holm",
        "Ibarra", "Jansen", "Åberg",   "Müller", "Moreau", "Núñez", "Okafor",  "Petrov",
        "Quist",  "Rossi",  "Sato",    "Tanaka", "Ueda",   "Varga", "Weber",   "Xu",
    };
    static const char* const kLines[] = {
        "Likes long walks and short benchmarks.",
        "Reads \"everything\", twice.",
        "Cooks, paints, sings; badly.",
        "Café owner at weekends.",
        "",
    };
    Random random;
    const std::vector<std::string> states = pool(kStates, "ia", 21, random);
    const std::vector<std::string> cities = pool(kCities, "", 21, random);
    const std::vector<std::string> occupations = pool(kOccupations, " ist", 21, random);
    const std::vector<std::string> races = pool(kRaces, "ic", 12, random);

    std::string csv =
        "idno,name,age,male_mark,female_mark,height,weight,state,city,occupation,race,email,"
        "address2,readme1,readme2,readme3\n";
    char line[512];
    for (int r = 0; r < kPersons; ++r) {
        // Each name of a pool is used at least once, by the first persons.
        const std::size_t rr = static_cast<std::size_t>(r);
        std::string state = r < kStates            ? states[rr]
                            : random.below(10) < 3 ? states[0]
                                                   : states[random.below(kStates)];
        const std::string& city = r < kCities ? cities[rr] : cities[random.below(kLoneCities)];
        const std::string& occupation =
            r < kOccupations ? occupations[rr] : occupations[random.below(kOccupations)];
        const std::string& race = r < kRaces ? races[rr] : races[random.below(kRaces)];
        if (r >= kStates && random.below(50) == 0) state = upper(state);

        // One draw a statement: the operands of + are evaluated in no fixed
        // order, and every compiler must build the same directory.
        const char* surname = kSurname[random.below(24)];
        const char initial = static_cast<char>('A' + random.below(26));
        std::string name = std::string(kGiven[random.below(27)]) + ' ' + initial + ". " + surname;
        const std::size_t style = random.below(10);
        if (style == 0) name = upper(name);
        if (style == 1) name = lower(name);
        const bool male = random.below(2) == 0;
        const std::size_t empty_numbers = random.below(40);
        const std::string age = empty_numbers == 0 ? "" : std::to_string(18 + random.below(80));
        const std::string height = empty_numbers == 1 ? "" : std::to_string(95 + random.below(110));
        const std::string weight = std::to_string(8 + random.below(130));
        // Identifiers are distinct: 7919 has no factor in common with 10^6.
        std::snprintf(line, sizeof line, "%06ld,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,p%d@example.org,%s,",
                      (static_cast<long>(r) * 7919) % 1000000, name.c_str(), age.c_str(),
                      male ? "X" : "", male ? "" : "X", height.c_str(), weight.c_str(),
                      state.c_str(), city.c_str(), occupation.c_str(), race.c_str(), r,
                      r % 7 == 0 ? "ICQ# 1234" : "");
        csv += line;
        for (int k = 0; k < 3; ++k) {
            const std::string text = kLines[random.below(5)];
            const bool quote = text.find_first_of(",\"") != std::string::npos;
            std::string field;
            for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
            csv += (quote ? "\"" + field + "\"" : field) + (k < 2 ? "," : "\n");
        }
    }
    return csv;
}

}  // namespace rectest
