#include "bench_data.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "baselines.hpp"
#include "common.hpp"
#include "data/layout.hpp"
#include "rec_command.hpp"

namespace bench {

namespace {

// A fixed sequence, the same on every machine and library.
class Random {
public:
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    template <std::size_t N>
    const char* pick(const char* const (&list)[N]) {
        return list[next() % N];
    }

private:
    std::uint32_t state_ = 2463534242u;
};

const char* const kGiven[] = {
    "Anna",  "Ben",  "Carla", "David", "Elena", "Farid",  "Grace", "Hugo",  "Ines",
    "Jonas", "Kira", "Liam",  "Maya",  "Noah",  "Olga",   "Pavel", "Quinn", "Rosa",
    "Sven",  "Tara", "Umar",  "Vera",  "Wen",   "Xavier", "Yara",  "Zane",  "Amir",
    "Bea",   "Chen", "Dana",  "Emil",  "Fiona", "Gil",    "Hana",  "Ivo",   "Jade",
    "Kofi",  "Lena", "Milo",  "Nia",   "Omar",  "Petra",  "Ravi",  "Sara",  "Timo",
};
const char* const kSurname[] = {
    "Abbot",  "Brandt", "Castell", "Dorn",      "Eklund", "Falk",     "Garnier", "Holm",
    "Ibarra", "Jansen", "Kovac",   "Lindqvist", "Moreau", "Nakamura", "Okafor",  "Petrov",
    "Quist",  "Rossi",  "Sato",    "Tanaka",    "Ueda",   "Varga",    "Weber",   "Xu",
    "Yilmaz", "Zhou",   "Alves",   "Berg",      "Costa",  "Dahl",     "Engel",   "Fischer",
    "Gupta",  "Haas",   "Ito",     "Jovanovic", "Kaur",   "Lopez",    "Meyer",   "Novak",
    "Olsen",  "Park",   "Reyes",   "Silva",     "Tran",   "Vogel",    "Wong",    "Young",
};
constexpr char kBiggest[] = "NORWAY";
const char* const kState[] = {"NORWAY", "KENYA", "PERU",  "JAPAN", "CANADA",
                              "CHILE",  "GHANA", "NEPAL", "SPAIN", "BRAZIL"};
// 32 x 31 made-up towns, none a prefix of another: with the 10 states, 8
// occupations and 5 races, 999 directory names once every town has a person.
const char* const kTownStart[] = {"ALD",  "ASH", "BEL", "BRE", "CAR",  "COR",  "DAL", "DUN",
                                  "ELM",  "EST", "FAR", "FEN", "GLEN", "GRAN", "HAR", "HOL",
                                  "IVER", "KIL", "LAN", "MAR", "NEW",  "OAK",  "PEN", "QUAR",
                                  "ROS",  "SAL", "TAR", "ULL", "VAL",  "WES",  "YAR", "ZEL"};
const char* const kTownEnd[] = {"BURG", "BY",    "CASTER", "DALE",  "FIELD", "FORD",  "GATE",
                                "HAM",  "HAVEN", "HOLM",   "HURST", "LEY",   "MOOR",  "MOUTH",
                                "PORT", "STEAD", "STOKE",  "TON",   "VIK",   "VILLE", "WICH",
                                "WOOD", "WORTH", "BRIDGE", "CREEK", "FALLS", "HILL",  "LAKE",
                                "MONT", "POOL",  "RIDGE"};
constexpr std::uint32_t kTowns = 976;
const char* const kOccupation[] = {"ENGINEER", "TEACHER", "NURSE",  "FARMER",
                                   "ARTIST",   "CLERK",   "DRIVER", "STUDENT"};
const char* const kRace[] = {"ASIAN", "AFRICAN", "EUROPEAN", "LATIN", "MIXED"};

// "Given X. Surname", now and then in capitals or in lower case.
std::string name(Random& random) {
    std::string n = random.pick(kGiven);
    n += ' ';
    n += static_cast<char>('A' + random.next() % 26);
    n += ". ";
    n += random.pick(kSurname);
    const std::uint32_t style = random.next() % 10;
    for (char& c : n) {
        if (style == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (style == 1 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return n;
}

std::string town(Random& random) {
    const std::uint32_t n = random.next() % kTowns;
    return std::string(kTownStart[n % 32]) + kTownEnd[n / 32];
}

std::string fold(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

using Profile = std::array<std::string, rec::kFieldCount>;

Profile generated_profile(Random& random, int r) {
    // "98" and four base-36 digits: 6 characters, one identifier a person.
    std::string idno = "98XXXX";
    for (int at = 5, n = r; at >= 2; --at, n /= 36)
        idno[at] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[n % 36];
    const bool male = random.next() % 2 == 0;
    // In the order of the record's fields; a braced list is taken in order,
    // so the sequence draws the same values on every compiler.
    return {idno, name(random), std::to_string(18 + random.next() % 60), male ? "*" : "",
            male ? "" : "*", std::to_string(150 + random.next() % 50),
            std::to_string(45 + random.next() % 60),
            // One directory holds about 30 % of the persons.
            random.next() % 10 < 3 ? kBiggest : random.pick(kState), town(random),
            random.pick(kOccupation), random.pick(kRace),
            "person" + std::to_string(r) + "@example.org", "",
            "Likes long walks and short benchmarks."};
}

// The header row names every field; no generated value needs quotes.
std::string profiles_csv(const std::vector<Profile>& profiles) {
    std::string csv;
    for (int f = 0; f < rec::kFieldCount; ++f)
        csv += std::string(f ? "," : "") + rec::kFields[f].name;
    csv += '\n';
    for (const Profile& p : profiles) {
        for (int f = 0; f < rec::kFieldCount; ++f) csv += (f ? "," : "") + p[f];
        csv += '\n';
    }
    return csv;
}

// A file written in one call is held in huge pages that map with almost no
// faults, and would flatter every scan: out of the page cache and read back,
// it sits there as a copied or downloaded file does.
void as_a_user_gets_it(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(path + ": cannot open it again");
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    std::vector<char> buffer(64 * 1024);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

}  // namespace

void write_as_a_user_gets_it(const std::string& path, const std::string& bytes) {
    const std::filesystem::path where(path);
    if (!write_durably(where.parent_path().string(), where.filename().string(), bytes))
        throw std::runtime_error(path + ": cannot write it");
    as_a_user_gets_it(path);
}

GeneratedFiles::GeneratedFiles(int count) : count_(count) {
    Random random;
    std::vector<Profile> people;
    std::set<std::string> directories;
    std::map<std::string, int> seen;
    std::map<std::string, int> in_town;
    for (int r = 0; r < count; ++r) {
        people.push_back(generated_profile(random, r));
        for (auto id : {rec::STATE, rec::CITY, rec::OCCUPATION, rec::RACE})
            directories.insert(people.back()[id]);
        ++seen[fold(people.back()[rec::NAME])];
        ++in_town[people.back()[rec::CITY]];
    }
    for (const auto& [town, persons] : in_town)
        if (busiest_town_.empty() || persons > in_town[busiest_town_]) busiest_town_ = town;
    if (count == rec::kMaxPersons && directories.size() != rec::kMaxDirectories)
        throw std::runtime_error("the generated persons name " +
                                 std::to_string(directories.size()) + " directories, not 999");
    // The last person whose name no one else has: its search reads nearly
    // the whole file.
    for (int r = count - 1; r >= 0 && found_name_.empty(); --r)
        if (seen[fold(people[static_cast<std::size_t>(r)][rec::NAME])] == 1)
            found_name_ = people[static_cast<std::size_t>(r)][rec::NAME];

    std::string templ = (std::filesystem::temp_directory_path() / "eqls-bench-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = templ;
    std::filesystem::create_directory(scratch());
    // The publisher's way: the CSV as it arrives, built by eqls-rec.
    write_as_a_user_gets_it(profiles(), profiles_csv(people));
    std::string said;
    if (run_rec({"build", profiles(), "--year", "98", "--out", folder_}, null_stream(), said) != 0)
        throw std::runtime_error("eqls-rec build of the generated profiles failed: " + said);
    as_a_user_gets_it(person_file());
    as_a_user_gets_it(folder_ + "/sub98.rec");
}
GeneratedFiles::~GeneratedFiles() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void GeneratedFiles::use() const {
    studptr.close();
    clsptr.close();
    if (chdir(folder_.c_str()) != 0) throw std::runtime_error("chdir failed");
    std::strcpy(studfile, "mas98.rec");
    std::strcpy(clsfile, "sub98.rec");
    std::memcpy(YEAR, "98", 3);
    totalstud = count_;
}

const char* GeneratedFiles::biggest_directory() {
    return kBiggest;
}

const GeneratedFiles& files(int count) {
    static std::map<int, std::unique_ptr<GeneratedFiles>> made;
    auto& f = made[count];
    if (!f) f = std::make_unique<GeneratedFiles>(count);
    f->use();
    return *f;
}

}  // namespace bench
