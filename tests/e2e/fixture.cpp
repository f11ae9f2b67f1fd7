// Writes a small directory of fictional persons for the end-to-end tests:
// mas<YY>.rec and sub<YY>.rec in the given folder: six persons in three
// states, and 24 more in VESTMARK, one more than a report page holds. With
// --full-pages, 23 more in QUELLMARK, exactly a page, who share VESTMARK's
// race HIGHLANDER: its listing then has three pages.
//   eqls_e2e_fixture FOLDER [YY [--full-pages]]
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "record_writer.hpp"

namespace {

// Builds lists of made-up persons in memory and writes them as one person file and one directory
// file. main takes these six first, adds the residents of vestmark and, on request, those of
// quellmark, and hands the joined list to recwriter for the person file. The names in the second
// file are gathered from the same list by directories, so the list must be complete before either
// file is written. write reports a failure itself, and main turns the outcome into the exit
// status.
std::vector<recwriter::Person> persons() {
    using recwriter::person;
    // Cities cross the states: PORT ELWEN lies in both NEW VALDER and ORMAND, LISK in both ORMAND
    // and TARRIN, so picking by city gives other persons than picking by state. Each of the two
    // races has three persons.
    return {
        person({{"idno", "A10001"},
                {"name", "ADAMS, NORA"},
                {"age", "34"},
                {"female_mark", "X"},
                {"height", "165"},
                {"weight", "58 KG"},
                {"state", "NEW VALDER"},
                {"city", "PORT ELWEN"},
                {"occupation", "TEACHER"},
                {"race", "ISLANDER"},
                {"email", "nora.adams@example.org"},
                {"readme1", "Likes long walks by the sea."}}),
        person({{"idno", "A10002"},
                {"name", "BRENNAN, TOMAS"},
                {"age", "41"},
                {"male_mark", "X"},
                {"height", "180"},
                {"weight", "82 KG"},
                {"state", "NEW VALDER"},
                {"city", "HARROWGATE"},
                {"occupation", "ENGINEER"},
                {"race", "ISLANDER"},
                {"email", "t.brennan@example.org"},
                {"readme1", "Builds boats in his spare time."}}),
        person({{"idno", "B20003"},
                {"name", "CASTELLO, IRIS"},
                {"age", "29"},
                {"female_mark", "X"},
                {"height", "170"},
                {"weight", "61 KG"},
                {"state", "ORMAND"},
                {"city", "LISK"},
                {"occupation", "NURSE"},
                {"race", "MAINLANDER"},
                {"email", "iris@example.net"},
                {"readme1", "Reads everything, plays the cello."}}),
        person({{"idno", "B20004"},
                {"name", "DUVAL, MARCO"},
                {"age", "52"},
                {"male_mark", "X"},
                {"height", "175"},
                {"weight", "77 KG"},
                {"state", "ORMAND"},
                {"city", "PORT ELWEN"},
                {"occupation", "TEACHER"},
                {"race", "MAINLANDER"},
                {"email", "mduval@example.net"},
                {"readme1", "Grows tomatoes, writes letters."}}),
        person({{"idno", "C30005"},
                {"name", "EKWUEME, ADA"},
                {"age", "37"},
                {"female_mark", "X"},
                {"height", "168"},
                {"weight", "64 KG"},
                {"state", "TARRIN"},
                {"city", "HOLM"},
                {"occupation", "PILOT"},
                {"race", "ISLANDER"},
                {"email", "ada.e@example.com"},
                {"readme1", "Flies small planes between the islands."}}),
        person({{"idno", "C30006"},
                {"name", "FALK, JONAS"},
                {"age", "45"},
                {"male_mark", "X"},
                {"height", "183"},
                {"weight", "90 KG"},
                {"state", "TARRIN"},
                {"city", "LISK"},
                {"occupation", "ENGINEER"},
                {"race", "MAINLANDER"},
                {"email", "jonas.falk@example.com"},
                {"readme1", "Quiet, kind, fond of chess."}}),
    };
}

// Holds only what is chosen by hand; vestmark derives the rest from the position in the table. The
// pointers refer to string literals, which last as long as the program, so nothing here is owned
// or freed.
struct Resident {
    const char* name;
    const char* city;
    const char* occupation;
};

// Not in name order, so that the listing has to sort them.
constexpr Resident kVestmark[] = {
    {"ZAMORA, IVO", "MIRELOW", "BAKER"},      {"GARROW, ELIN", "KELDHAVEN", "CLERK"},
    {"YOSHIDA, NELL", "OSTRA", "FORESTER"},   {"HALVERSEN, PIA", "MIRELOW", "BAKER"},
    {"XANDER, MILO", "KELDHAVEN", "CLERK"},   {"INGRAM, OSWIN", "OSTRA", "FORESTER"},
    {"WEXLER, SIV", "MIRELOW", "BAKER"},      {"JARVEN, LUCA", "KELDHAVEN", "CLERK"},
    {"VASQUEZ, ROLF", "OSTRA", "FORESTER"},   {"KOVAR, MIRA", "MIRELOW", "BAKER"},
    {"UMBERS, GWEN", "KELDHAVEN", "CLERK"},   {"LINDQVIST, EDA", "OSTRA", "FORESTER"},
    {"TREMBLAY, JUDE", "MIRELOW", "BAKER"},   {"MORAVEC, TEO", "KELDHAVEN", "CLERK"},
    {"SALVADORI, UNA", "OSTRA", "FORESTER"},  {"NAKASHIMA, RIO", "MIRELOW", "BAKER"},
    {"RASMUSSEN, KAI", "KELDHAVEN", "CLERK"}, {"OKONJO, BELA", "OSTRA", "FORESTER"},
    {"QUARRIE, DOT", "MIRELOW", "BAKER"},     {"PELLETIER, ANSEL", "KELDHAVEN", "CLERK"},
    {"ABERNATHY, COLM", "OSTRA", "FORESTER"}, {"BIRKELAND, ODA", "MIRELOW", "BAKER"},
    {"CARVALHO, LIV", "KELDHAVEN", "CLERK"},  {"DRUMMOND, FINN", "OSTRA", "FORESTER"},
};

// Resident n gets the identifier 98V0nn (n from 1), age 20 + n, and the
// sexes in turn, beginning with a woman.
std::vector<recwriter::Person> vestmark() {
    std::vector<recwriter::Person> all;
    int n = 0;
    for (const Resident& r : kVestmark) {
        // Counted up before use, so the first row is 1. A row inserted into kVestmark renumbers
        // the residents after it, and with that changes their ages, sexes and addresses.
        ++n;
        // Two digits with a leading zero: 7 gives 107, cut to 07. This holds up to 99; 101 would
        // give 01 again, and so repeat an identifier.
        const std::string number = std::to_string(100 + n).substr(1);
        // Row 1 becomes 98V001, aged 21, height 161, 51 KG; row 24 becomes 98V024, aged 44, height
        // 184, 74 KG. The key of the mark is chosen, not its value, so the other mark is simply
        // not given.
        all.push_back(recwriter::person({{"idno", "98V0" + number},
                                         {"name", r.name},
                                         {"age", std::to_string(20 + n)},
                                         {n % 2 ? "female_mark" : "male_mark", "X"},
                                         {"height", std::to_string(160 + n)},
                                         {"weight", std::to_string(50 + n) + " KG"},
                                         {"state", "VESTMARK"},
                                         {"city", r.city},
                                         {"occupation", r.occupation},
                                         {"race", "HIGHLANDER"},
                                         {"email", "resident" + number + "@example.org"},
                                         {"readme1", "Lives in Vestmark."}}));
    }
    return all;
}

// Quellmark's person n (from 1) is QUELL, Pnn, 98Q0nn, aged 40 + n, with no
// city or occupation.
std::vector<recwriter::Person> quellmark() {
    std::vector<recwriter::Person> all;
    // These 23 and the 24 of vestmark make 47 persons of one race: two pages of 23 and a third
    // with one person. Another count moves the page ends.
    for (int n = 1; n <= 23; ++n) {
        const std::string number = std::to_string(100 + n).substr(1);
        // The leading zero keeps the names in number order when they are sorted as text: P02 comes
        // before P10, where P2 would come after it. Odd numbers are men here, the reverse of
        // vestmark.
        all.push_back(recwriter::person({{"idno", "98Q0" + number},
                                         {"name", "QUELL, P" + number},
                                         {"age", std::to_string(40 + n)},
                                         {n % 2 ? "male_mark" : "female_mark", "X"},
                                         {"state", "QUELLMARK"},
                                         {"race", "HIGHLANDER"}}));
    }
    return all;
}

// The distinct non-empty state, city, occupation and race values, as the
// record builder names directories by default.
std::vector<std::string> directories(const std::vector<recwriter::Person>& all) {
    // The set drops repeats and puts the names in byte order, whatever the order of the persons.
    // It compares exact text, so two spellings of a name would count twice. Without quellmark
    // there are 21 names: 4 states, 7 cities, 7 occupations and 3 races; quellmark adds only its
    // state.
    std::set<std::string> names;
    // The four fields share one set, so a word that is a city here and an occupation there is
    // listed once.
    for (const auto& p : all)
        for (rec::FieldId id : {rec::STATE, rec::CITY, rec::OCCUPATION, rec::RACE})
            if (!p[id].empty()) names.insert(p[id]);
    return {names.begin(), names.end()};
}

bool write(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::string why;
    if (recwriter::write_file(path, bytes, why)) return true;
    std::fprintf(stderr, "eqls_e2e_fixture: %s: %s\n", path.c_str(), why.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[3] is read only when argc is 4. Any other word in that place leaves this false, and the
    // check below then answers with the usage text and status 2, distinct from the 1 of a failed
    // write.
    const bool full_pages = argc == 4 && std::string(argv[3]) == "--full-pages";
    if (argc < 2 || argc > 4 || (argc == 4 && !full_pages)) {
        std::fputs("usage: eqls_e2e_fixture FOLDER [YY [--full-pages]]\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    recwriter::PersonFileOptions options;
    // Without YY the year that PersonFileOptions starts with stays. One value serves both the file
    // names and person_file, so the two cannot disagree.
    if (argc >= 3) options.year = argv[2];
    auto all = persons();
    // The returned vector lives until the loop ends and nothing else refers to it, so its persons
    // can be moved out instead of copied.
    for (auto& p : vestmark()) all.push_back(std::move(p));
    if (full_pages)
        for (auto& p : quellmark()) all.push_back(std::move(p));
    // The person file goes first; when it fails, && skips the directory file, so no new sub file
    // is put beside a person file that was not written.
    const bool ok =
        write(folder + "/mas" + options.year + ".rec", recwriter::person_file(all, options)) &&
        write(folder + "/sub" + options.year + ".rec", recwriter::directory_file(directories(all)));
    return ok ? 0 : 1;
}
