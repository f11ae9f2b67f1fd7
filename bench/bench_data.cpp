#include "bench_data.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "common.hpp"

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
const char* const kCity[] = {"OSLO",  "NAIROBI", "LIMA",   "OSAKA",  "TORONTO", "SANTIAGO",
                             "ACCRA", "POKHARA", "BILBAO", "RECIFE", "BERGEN",  "MOMBASA"};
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

std::string fold(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

recwriter::Person generated_person(Random& random, int r) {
    char idno[8];
    std::snprintf(idno, sizeof idno, "98%04d", r % 10000);
    const bool male = random.next() % 2 == 0;
    return recwriter::person({
        {"idno", idno},
        {"name", name(random)},
        {"age", std::to_string(18 + random.next() % 60)},
        {"male_mark", male ? "*" : ""},
        {"female_mark", male ? "" : "*"},
        {"height", std::to_string(150 + random.next() % 50)},
        {"weight", std::to_string(45 + random.next() % 60)},
        // One directory holds about 30 % of the persons.
        {"state", random.next() % 10 < 3 ? kBiggest : random.pick(kState)},
        {"city", random.pick(kCity)},
        {"occupation", random.pick(kOccupation)},
        {"race", random.pick(kRace)},
        {"email", "person" + std::to_string(r) + "@example.org"},
        {"readme1", "Likes long walks and short benchmarks."},
    });
}

}  // namespace

void write(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::string why;
    if (!recwriter::write_file(path, bytes, why)) throw std::runtime_error(path + ": " + why);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(path + ": cannot open it again");
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    std::vector<char> buffer(64 * 1024);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

GeneratedFiles::GeneratedFiles(int count) : count_(count) {
    Random random;
    std::set<std::string> names;
    std::map<std::string, int> seen;
    for (int r = 0; r < count; ++r) {
        persons_.push_back(generated_person(random, r));
        for (auto id : {rec::STATE, rec::CITY, rec::OCCUPATION, rec::RACE})
            names.insert(persons_.back()[id]);
        ++seen[fold(persons_.back()[rec::NAME])];
    }
    directories_.assign(names.begin(), names.end());
    // The last person whose name no one else has: its search reads nearly
    // the whole file.
    for (int r = count - 1; r >= 0 && found_name_.empty(); --r)
        if (seen[fold(persons_[static_cast<std::size_t>(r)][rec::NAME])] == 1)
            found_name_ = persons_[static_cast<std::size_t>(r)][rec::NAME];

    std::string templ = (std::filesystem::temp_directory_path() / "eqls-bench-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = templ;
    write(folder_ + "/mas98.rec", recwriter::person_file(persons_));
    write(folder_ + "/sub98.rec", recwriter::directory_file(directories_));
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
