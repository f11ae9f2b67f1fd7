// Arbitrary bytes as an eqls-rec command line: words separated by NUL bytes,
// run in the private folder, which holds a profiles file, a names file and a
// pair built from them. Every command line ends in a status with a message
// for each refusal, and a pair that a build writes with the directory names
// it finds itself passes check.
//
// No word names a place outside the folder: '/' becomes '_' and ".." becomes
// "._", so the commands read and write only the folder's files.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "build.hpp"
#include "fuzz_folder.hpp"
#include "fuzz_rec.hpp"
#include "record_writer.hpp"

namespace {

constexpr std::size_t kMaxWords = 12;

constexpr const char* kProfiles =
    "idno,name,age,state,city,occupation,email\n"
    "980001,ANNA LIMA,34,Quorvalent Isles,Port Elwen,Weaver,anna@example.org\n"
    "980002,BORIS PERU,41,Nowhere,Harbourside,Pilot,\n"
    "980003,CARA LIMA,29,Quorvalent Isles,Lindqvist,Weaver,cara@example.org\n";
constexpr const char* kNames = "Quorvalent Isles\nNowhere\nWeaver\n";

struct Layout {
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
    std::set<std::string> names;
};

// The folder's own files, made once from the build the tool runs.
const Layout& layout() {
    static const Layout made = [] {
        Layout l;
        l.files = {{"p.csv", kProfiles}, {"n.txt", kNames}};
        rectool::RecordFiles pair;
        rectool::Refusals refusals;
        if (!rectool::make_record_files({"p.csv", kProfiles}, rectool::Source{"n.txt", kNames},
                                        "98", pair, refusals))
            std::abort();
        l.files.push_back({"mas98.rec", std::string(pair.persons.begin(), pair.persons.end())});
        l.files.push_back(
            {"sub98.rec", std::string(pair.directories.begin(), pair.directories.end())});
        for (const auto& [name, bytes] : l.files) l.names.insert(name);
        return l;
    }();
    return made;
}

// The folder as layout() has it: the files a command changed or added are
// put back or removed.
void reset_folder() {
    const Layout& l = layout();
    const std::string& folder = fuzz::private_folder();
    for (const auto& item : std::filesystem::directory_iterator(folder))
        if (!l.names.count(item.path().filename().string()))
            std::filesystem::remove_all(item.path());
    for (const auto& [name, bytes] : l.files) fuzz::write_file(folder + "/" + name, bytes);
}

std::string confined(std::string word) {
    for (char& c : word)
        if (c == '/') c = '_';
    for (std::size_t at; (at = word.find("..")) != std::string::npos;) word[at + 1] = '_';
    return word;
}

std::vector<std::string> words_of(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at <= text.size() && words.size() < kMaxWords;) {
        std::size_t end = text.find('\0', at);
        if (end == std::string::npos) end = text.size();
        words.push_back(confined(text.substr(at, end - at)));
        at = end + 1;
    }
    return words;
}

// Every pair in the folder passes check.
void require_pairs_pass_check() {
    for (const auto& item : std::filesystem::directory_iterator(fuzz::private_folder())) {
        const std::string name = item.path().filename().string();
        if (name.size() != 9 || name.rfind("mas", 0) != 0 || name.compare(5, 4, ".rec") != 0)
            continue;
        const std::string year = name.substr(3, 2);
        if (!std::filesystem::exists(fuzz::private_folder() + "/sub" + year + ".rec")) continue;
        fuzz::require(fuzz::run_rec({"check", ".", year}).status == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reset_folder();
    const std::vector<std::string> words = words_of(data, size);
    const fuzz::InPrivateFolder in_folder;
    const fuzz::RecRun run = fuzz::run_rec(words);
    fuzz::require_status(run, true);
    if (run.status == 2) fuzz::require(run.err.rfind("eqls-rec: ", 0) == 0);
    const bool names_given = std::any_of(
        words.begin(), words.end(), [](const std::string& w) { return w.rfind("--d", 0) == 0; });
    if (run.status == 0 && words.front() == "build" && !names_given) require_pairs_pass_check();
    return 0;
}
