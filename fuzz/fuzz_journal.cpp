// Arbitrary bytes as a folder that a stopped build may have left: a journal,
// temporaries, old files' second names and the pair, each a file, a link out
// of the folder, a folder or a FIFO. The journal's text is parsed and written
// back, and the folder is recovered as every command recovers it. Recovery
// changes nothing outside the folder, nor any file that is not its own and
// that the journal does not name; it leaves no journal pending, or says how
// to settle it; after it says it finished, every file the journal names holds
// its new bytes; after it says the old files are back, each holds what its
// second name held; and what it could not sweep away it reports.
//
// The input is a list of files: a byte (the name, from kNames, in bits 0-2;
// the kind in bits 3-5), two bytes of length, then the bytes. In the
// journal's text "#N" stands for the size and hash of the bytes of name N,
// so that a journal can name the new bytes it finds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/journal.hpp"
#include "fuzz_folder.hpp"
#include "fuzz_rec.hpp"
#include "replacement.hpp"

namespace {

constexpr const char* kNames[] = {
    rec::kJournalName,
    ".eqls-rec-new.mas98.rec",
    ".eqls-rec-new.sub98.rec",
    ".eqls-rec-old.mas98.rec",
    ".eqls-rec-old.sub98.rec",
    "mas98.rec",
    "sub98.rec",
    "notes.txt",
};
constexpr std::size_t kNameCount = std::size(kNames);

enum class Kind { File, LinkOut, LinkToFolderOut, Folder, Fifo };

Kind kind_of(unsigned bits) {
    static constexpr Kind kKinds[] = {Kind::File,   Kind::File,    Kind::File,
                                      Kind::File,   Kind::LinkOut, Kind::LinkToFolderOut,
                                      Kind::Folder, Kind::Fifo};
    return kKinds[bits & 7];
}

// What a name in the folder is: its type and its bytes (a link's target).
struct Entry {
    mode_t type = 0;
    std::string bytes;
    bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;

struct Place {
    std::string folder;   // the folder recovered
    std::string outside;  // a folder beside it, with a file that must not change
    std::string sentinel;
};

const Place& place() {
    static const Place p = [] {
        Place made{fuzz::private_folder() + "/folder", fuzz::private_folder() + "/outside", ""};
        made.sentinel = made.outside + "/sentinel";
        std::filesystem::create_directories(made.folder);
        std::filesystem::create_directories(made.outside);
        return made;
    }();
    return p;
}

Snapshot snapshot(const std::string& folder) {
    Snapshot s;
    const int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        struct stat st;
        if (::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) std::abort();
        Entry e{static_cast<mode_t>(st.st_mode & S_IFMT), {}};
        if (S_ISREG(st.st_mode)) e.bytes = fuzz::read_file(folder + "/" + name);
        if (S_ISLNK(st.st_mode)) e.bytes = std::filesystem::read_symlink(item.path()).string();
        s[name] = e;
    }
    ::close(dirfd);
    return s;
}

void empty_folder(const std::string& folder) {
    for (const auto& item : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(item.path());
}

// "#N" in the journal's text as the size and hash of name N's bytes.
std::string expanded(const std::string& text, const std::string (&contents)[kNameCount]) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned n = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) - '0' : 9;
        if (text[i] != '#' || n >= kNameCount) {
            out += text[i];
            continue;
        }
        const std::string& c = contents[n];
        out += std::to_string(c.size()) + ' ' +
               std::to_string(
                   rec::content_hash(reinterpret_cast<const unsigned char*>(c.data()), c.size()));
        ++i;
    }
    return out;
}

void make(const Place& p, const std::string& name, Kind kind, const std::string& bytes) {
    const std::string path = p.folder + "/" + name;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    switch (kind) {
        case Kind::File:
            fuzz::write_file(path, bytes);
            break;
        case Kind::LinkOut:
            std::filesystem::create_symlink(p.sentinel, path);
            break;
        case Kind::LinkToFolderOut:
            std::filesystem::create_directory_symlink(p.outside, path);
            break;
        case Kind::Folder:
            std::filesystem::create_directory(path);
            break;
        case Kind::Fifo:
            if (::mkfifo(path.c_str(), 0600) != 0) std::abort();
            break;
    }
}

// Lays out the folder the input describes; the journal's text as written.
std::string lay_out(const Place& p, const std::uint8_t* data, std::size_t size) {
    std::string contents[kNameCount];
    Kind kinds[kNameCount];
    bool present[kNameCount] = {};
    while (size >= 3) {
        const std::size_t slot = data[0] & 7;
        const Kind kind = kind_of(data[0] >> 3);
        std::size_t len = static_cast<std::size_t>(data[1] | data[2] << 8);
        data += 3;
        size -= 3;
        if (len > size) len = size;
        contents[slot].assign(reinterpret_cast<const char*>(data), len);
        kinds[slot] = kind;
        present[slot] = true;
        data += len;
        size -= len;
    }
    contents[0] = expanded(contents[0], contents);
    for (std::size_t n = 0; n < kNameCount; ++n)
        if (present[n]) make(p, kNames[n], kinds[n], contents[n]);
    return present[0] && kinds[0] == Kind::File ? contents[0] : std::string();
}

bool ours(const std::string& name) {
    return name.rfind(rec::kTemporaryPrefix, 0) == 0 || name.rfind(rec::kOldPrefix, 0) == 0 ||
           name == rec::kJournalName;
}

bool named(const std::vector<rec::JournalEntry>& entries, const std::string& name) {
    for (const rec::JournalEntry& e : entries)
        if (e.temporary == name || e.name == name || e.old == name) return true;
    return false;
}

bool holds_new(const Snapshot& s, const rec::JournalEntry& e) {
    const auto it = s.find(e.name);
    return it != s.end() && it->second.type == S_IFREG && it->second.bytes.size() == e.size &&
           rec::content_hash(reinterpret_cast<const unsigned char*>(it->second.bytes.data()),
                             it->second.bytes.size()) == e.hash;
}

// Each name once in the whole journal, none of them the journal's own: the
// replacements that a build writes.
bool as_a_build_writes(const std::vector<rec::JournalEntry>& entries) {
    std::map<std::string, int> seen;
    for (const rec::JournalEntry& e : entries) {
        if (ours(e.name)) return false;
        for (const std::string* n : {&e.temporary, &e.name, &e.old})
            if (*n != "-" && (*n == rec::kJournalName || ++seen[*n] > 1)) return false;
    }
    return true;
}

void require_parse_round_trip(const std::optional<std::vector<rec::JournalEntry>>& entries) {
    if (!entries) return;
    const auto again = rec::parse_journal(rec::journal_text(*entries));
    fuzz::require(again && again->size() == entries->size());
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const rec::JournalEntry &a = (*again)[i], &b = (*entries)[i];
        fuzz::require(a.temporary == b.temporary && a.name == b.name && a.size == b.size &&
                      a.hash == b.hash && a.old == b.old);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Place& p = place();
    empty_folder(p.folder);
    fuzz::write_file(p.sentinel, "left alone");
    const std::string journal = lay_out(p, data, size);
    const auto entries = rec::parse_journal(journal);
    require_parse_round_trip(entries);
    const std::vector<rec::JournalEntry> none;
    const std::vector<rec::JournalEntry>& listed = entries ? *entries : none;

    const Snapshot before = snapshot(p.folder);
    fuzz::Collected messages;
    const int dirfd = ::open(p.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool settled = rectool::recover_folder(p.folder, dirfd, messages.file());
    // Settled, no reader finds the pair's replacement pending; left, the
    // message names the command that repairs it.
    const bool pending = rec::journal_pending(dirfd, "98");
    ::close(dirfd);
    const std::string said = messages.text();
    fuzz::require(settled ? !pending : said.find("run \"eqls-rec check ") != std::string::npos);
    const Snapshot after = snapshot(p.folder);

    fuzz::require(snapshot(p.outside) == Snapshot{{"sentinel", {S_IFREG, "left alone"}}});
    for (const auto& [name, entry] : before)
        if (!ours(name) && !named(listed, name))
            fuzz::require(after.count(name) && after.at(name) == entry);
    bool left = false;
    for (const auto& [name, entry] : after) left = left || ours(name);
    fuzz::require(!left || !said.empty());
    if (!entries || !as_a_build_writes(*entries)) return 0;
    if (said.find("finished replacing") != std::string::npos) {
        for (const rec::JournalEntry& e : *entries) fuzz::require(holds_new(after, e));
    }
    if (said.find("the old files are back") != std::string::npos) {
        for (const rec::JournalEntry& e : *entries)
            if (e.old != "-" && before.count(e.old))
                fuzz::require(after.count(e.name) && after.at(e.name) == before.at(e.old));
    }
    return 0;
}
