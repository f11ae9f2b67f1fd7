// Arbitrary bytes as a folder that a stopped build may have left: a journal,
// temporaries, old files' second names and the pair, each a file, a link out
// of the folder, a folder or a FIFO. The journal's text is parsed and written
// back, and the folder is recovered as every command recovers it. Recovery
// changes nothing outside the folder, nor any file that is not its own and
// that the journal does not name; it leaves no journal pending, or says how
// to settle it; after it says it finished, every file the journal names holds
// its new bytes; after it says the old files are back, each holds what its
// second name held; and what it could not sweep away it reports. Then, where
// the recovery settled the folder, a build replaces the pair: it puts both
// new files in place, or it says why not and leaves the pair as it was.
// Under a failing system call the same holds, or the recovery and the build
// say what they left, and the next command, without the fault, settles it:
// a recovery that the fault stopped then settles, and after a build that
// failed the pair is wholly new or wholly as it was.
//
// The input starts with the faults (fault_hook.hpp), a byte each, at most
// three, ended by a 0 byte: the call in bits 0-1 (from kCalls), the errno in
// bits 2-4 (from kErrors), and which of its calls in the run fails, less one,
// in bits 5-7. Then a list of files: a byte (the name, from kNames, in bits 0-2;
// the kind in bits 3-5; bit 6 of any of them has a reading command's lock
// recover the folder instead of recover_folder alone; bit 7 of one of them has
// a running build hold the build lock meanwhile, of two or more one in its
// renames, which holds the pair's lock exclusively too), two bytes of length,
// then the bytes. In the journal's text "#N" stands for the size and hash of the bytes of
// name N, so that a journal can name the new bytes it finds.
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
#include "fault_hook.hpp"
#include "folder_lock.hpp"
#include "fuzz_folder.hpp"
#include "fuzz_rec.hpp"
#include "reading_lock.hpp"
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

constexpr const char* kCalls[] = {"rename", "unlink", "lock-pair", "journal-write"};
constexpr const char* kErrors[] = {"EIO", "ENOSPC", "EACCES", "EPERM", "EROFS", "EBUSY"};

// The faults that start the input, "" for none; the input is left after the
// 0 byte that ends them.
std::string faults_of(const std::uint8_t*& data, std::size_t& size) {
    std::string faults;
    for (int n = 0; size > 0; ++n) {
        const std::uint8_t byte = *data++;
        --size;
        if (byte == 0) break;
        if (n == 3) continue;
        faults += std::string(faults.empty() ? "" : ",") + kCalls[byte & 3] + ":" +
                  kErrors[(byte >> 2 & 7) % std::size(kErrors)] + ":" +
                  std::to_string((byte >> 5) + 1);
    }
    return faults;
}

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

// "#N" in the journal's text as the size and hash of name N's bytes, the
// hash of the format its first line names, and "@N" as the device and inode
// of name N as laid out (0 0 where there is none).
std::string expanded(const std::string& text, const std::string (&contents)[kNameCount],
                     int dirfd) {
    const rec::HashKind kind =
        text.starts_with("eqls-rec replacement 1\n") ? rec::HashKind::Bytes : rec::HashKind::Lanes;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned n = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) - '0' : 9;
        if ((text[i] != '#' && text[i] != '@') || n >= kNameCount) {
            out += text[i];
            continue;
        }
        if (text[i] == '@') {
            struct stat st {};
            if (::fstatat(dirfd, kNames[n], &st, AT_SYMLINK_NOFOLLOW) != 0) st = {};
            out += std::to_string(st.st_dev) + ' ' + std::to_string(st.st_ino);
        } else {
            const std::string& c = contents[n];
            out += std::to_string(c.size()) + ' ' +
                   std::to_string(rec::content_hash(
                       reinterpret_cast<const unsigned char*>(c.data()), c.size(), kind));
        }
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

// A hash taken over bytes in two pieces is the hash of them whole.
void require_hash_in_pieces(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t first = bytes.size() / 3;
    for (const rec::HashKind kind : {rec::HashKind::Bytes, rec::HashKind::Lanes}) {
        rec::ContentHash hash(kind);
        hash.add(data, first);
        hash.add(data + first, bytes.size() - first);
        fuzz::require(hash.value() == rec::content_hash(data, bytes.size(), kind));
    }
}

struct Layout {
    std::string journal;     // the journal's text as written
    bool by_reader = false;  // bit 6
    int holders = 0;         // files with bit 7
};

// Lays out the folder the input describes.
Layout lay_out(const Place& p, const std::uint8_t* data, std::size_t size) {
    Layout l;
    std::string contents[kNameCount];
    Kind kinds[kNameCount];
    bool present[kNameCount] = {};
    while (size >= 3) {
        const std::size_t slot = data[0] & 7;
        const Kind kind = kind_of(data[0] >> 3);
        l.by_reader = l.by_reader || (data[0] & 0x40);
        l.holders += data[0] >> 7;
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
    for (const std::string& c : contents) require_hash_in_pieces(c);
    // The journal last, so that it can name what the others are.
    for (std::size_t n = 1; n < kNameCount; ++n)
        if (present[n]) make(p, kNames[n], kinds[n], contents[n]);
    const int dirfd = ::open(p.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    contents[0] = expanded(contents[0], contents, dirfd);
    ::close(dirfd);
    if (present[0]) make(p, kNames[0], kinds[0], contents[0]);
    if (present[0] && kinds[0] == Kind::File) l.journal = contents[0];
    return l;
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
                             it->second.bytes.size(), e.kind) == e.hash;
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

// Recovers the folder as a command that only reads the pair does, under
// its shared lock; false when the journal stays pending.
bool recover_for_reading(const std::string& folder, std::FILE* err) {
    rectool::FolderLock lock;
    return rectool::lock_for_reading(folder, "98", false, lock, err);
}

// A build of a new pair into the recovered folder, under its build lock.
// Done, the pair holds the new bytes and nothing else changed but the
// build's own names; refused, it says why and the pair is as it was.
void require_build(const Place& p) {
    static const std::vector<unsigned char> persons(300, 'p'), directories(40, 'd');
    const std::vector<rectool::NewFile> files{{"mas98.rec", &persons}, {"sub98.rec", &directories}};
    const Snapshot before = snapshot(p.folder);
    rectool::FolderLock lock;
    std::string why;
    if (!lock.open(p.folder, why) || !lock.lock_build(false, why)) std::abort();
    fuzz::Collected messages;
    const bool built = rectool::replace_files(p.folder, lock.fd(), files, why, messages.file());
    const Snapshot after = snapshot(p.folder);
    fuzz::require(built == why.empty());
    // Failed, the build says whether it left the pair pending, maybe mixed,
    // or the new pair in place with its clean-up undone.
    const bool left_pending = why.find(" is left pending") != std::string::npos;
    const bool new_in_place = why.find(" are in place, but ") != std::string::npos;
    fuzz::require(!left_pending || (why.find("run \"eqls-rec check ") != std::string::npos &&
                                    after.count(rec::kJournalName)));
    const auto holds_new_pair = [&](const Snapshot& s) {
        for (const rectool::NewFile& f : files)
            if (!s.count(f.name) || s.at(f.name).type != S_IFREG ||
                s.at(f.name).bytes != std::string(f.bytes->begin(), f.bytes->end()))
                return false;
        return true;
    };
    const auto as_before = [&](const Snapshot& s, bool pair_too) {
        for (const auto& [name, entry] : before)
            if (!ours(name) && (pair_too || (name != "mas98.rec" && name != "sub98.rec")) &&
                (!s.count(name) || s.at(name) != entry))
                return false;
        return !pair_too || (!s.count("mas98.rec") == !before.count("mas98.rec") &&
                             !s.count("sub98.rec") == !before.count("sub98.rec"));
    };
    // None of the build's names stays: what stays at one of them is what
    // was there before the build (a folder there, or a file that a failed
    // removal left before it).
    const auto none_of_ours = [&](const Snapshot& s) {
        for (const auto& [name, entry] : s)
            if (ours(name) && (!before.count(name) || before.at(name) != entry)) return false;
        return true;
    };
    fuzz::require(as_before(after, !built && !left_pending && !new_in_place));
    if (built || new_in_place) fuzz::require(holds_new_pair(after));
    if (built) {
        fuzz::require(none_of_ours(after));
        return;
    }
    // The next command, without the fault, settles what the build left: the
    // new pair or the old one whole, and none of the build's names.
    rectool::select_fault("");
    const int dirfd = ::open(p.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fuzz::Collected next;
    fuzz::require(rectool::recover_folder(p.folder, dirfd, next.file()));
    ::close(dirfd);
    const Snapshot settled = snapshot(p.folder);
    fuzz::require(holds_new_pair(settled) || as_before(settled, true));
    fuzz::require(none_of_ours(settled));
}

// What a recovery says it did is what it did: finished, every file the
// journal names holds its new bytes; undone, each holds what its second name
// held before.
void require_as_said(const std::string& said, const std::vector<rec::JournalEntry>& entries,
                     const Snapshot& before, const Snapshot& after) {
    if (said.find("finished replacing") != std::string::npos) {
        for (const rec::JournalEntry& e : entries) fuzz::require(holds_new(after, e));
    }
    if (said.find("the old files are back") != std::string::npos) {
        for (const rec::JournalEntry& e : entries)
            if (e.old != "-" && before.count(e.old))
                fuzz::require(after.count(e.name) && after.at(e.name) == before.at(e.old));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Place& p = place();
    empty_folder(p.folder);
    fuzz::write_file(p.sentinel, "left alone");
    const std::string fault = faults_of(data, size);
    rectool::select_fault(fault);
    const Layout layout = lay_out(p, data, size);
    const auto entries = rec::parse_journal(layout.journal);
    require_parse_round_trip(entries);
    const std::vector<rec::JournalEntry> none;
    const std::vector<rec::JournalEntry>& listed = entries ? *entries : none;

    const Snapshot before = snapshot(p.folder);
    fuzz::Collected messages;
    const int dirfd = ::open(p.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool settled;
    {
        rectool::FolderLock other;
        std::string why;
        if (layout.holders && (!other.open(p.folder, why) || !other.lock_build(false, why) ||
                               (layout.holders > 1 && !other.lock_pair(true, false))))
            std::abort();
        settled = layout.by_reader ? recover_for_reading(p.folder, messages.file())
                                   : rectool::recover_folder(p.folder, dirfd, messages.file());
    }
    // Settled, no reader finds the pair's replacement pending; left, the
    // message names the command that repairs it, or the reader was told
    // that another command holds the folder.
    const bool pending = rec::journal_pending(dirfd, "98");
    // The journal's readers agree: a trusted journal's entries, and those of
    // this pair's pending one, are what examining the journal finds.
    const rec::Journal found = rec::examine_journal(dirfd);
    const bool trusted = found.state == rec::Journal::State::Trusted;
    fuzz::require(rec::read_journal(dirfd).has_value() == trusted);
    fuzz::require(rec::pending_journal(dirfd, "98").has_value() == (trusted && found.year == "98"));
    fuzz::require(!(trusted && found.year == "98") || pending);
    ::close(dirfd);
    const std::string said = messages.text();
    const bool busy = said.find("a build is writing into this folder") != std::string::npos;
    fuzz::require(settled ? !pending
                          : said.find("run \"eqls-rec check ") != std::string::npos ||
                                (busy && layout.holders));
    const Snapshot after = snapshot(p.folder);

    fuzz::require(snapshot(p.outside) == Snapshot{{"sentinel", {S_IFREG, "left alone"}}});
    for (const auto& [name, entry] : before)
        if (!ours(name) && !named(listed, name))
            fuzz::require(after.count(name) && after.at(name) == entry);
    bool left = false;
    for (const auto& [name, entry] : after) left = left || ours(name);
    // A running build keeps its files.
    fuzz::require(!left || !said.empty() || layout.holders);
    const bool as_built = entries && as_a_build_writes(*entries);
    if (as_built) require_as_said(said, *entries, before, after);
    // A recovery that the fault stopped, of a journal it trusts, is settled
    // by the next command.
    if (!settled && !fault.empty() && trusted && !layout.holders) {
        rectool::select_fault("");
        fuzz::Collected again;
        const int fd = ::open(p.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        settled = rectool::recover_folder(p.folder, fd, again.file());
        fuzz::require(settled && !rec::journal_pending(fd, "98"));
        ::close(fd);
        if (as_built) require_as_said(again.text(), *entries, before, snapshot(p.folder));
    }
    if (settled && !layout.holders) require_build(p);
    rectool::select_fault("");
    return 0;
}
