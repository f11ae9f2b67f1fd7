// The journal of a pair replacement, which eqls-rec build writes into the
// folder while it replaces masYY.rec and subYY.rec: one line per file, naming
// the temporary, the file it becomes, the new bytes' size and hash, and the
// second name that keeps the old file ("-" when there was none). It ends with
// "end", so that a journal cut short is known as one. Its first line names its
// format: 1 hashes the bytes one at a time, 2 eight bytes a step, 3 (what a
// build writes now) hashes as 2 and adds the device and inode of each second
// name; a journal of any of them is read and settled. Screen-free, so that
// whatever reads a pair can tell one whose replacement was cut short.
//
// A journal tells a command to rename and remove files, so it is obeyed only
// when nobody else could have written it: a regular file of the user running
// the command or of root, writable by nobody else, naming only the files a
// build makes for one year's pair, each of them that exists a regular file,
// each second name the very file the build kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rec {

// The names of what a build keeps in the folder, all beginning with a dot
// and "eqls-rec", so that nothing else is ever taken for one of them.
inline constexpr const char* kJournalName = ".eqls-rec.journal";
inline constexpr const char* kTemporaryPrefix = ".eqls-rec-new.";
inline constexpr const char* kOldPrefix = ".eqls-rec-old.";

// How a journal's hashes were made: FNV-1a over single bytes (format 1), or
// four lanes of 64-bit multiply-rotate rounds over 32-byte blocks (format 2).
// Either is enough to tell the new file from the old one.
enum class HashKind { Bytes, Lanes };

struct JournalEntry {
    std::string temporary;
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    std::string old = "-";
    HashKind kind = HashKind::Lanes;
    // The second name's file as the build made it; formats 1 and 2 have none.
    bool has_inode = false;
    std::uint64_t old_dev = 0;
    std::uint64_t old_ino = 0;
};

// A hash taken over bytes that come in pieces of any size.
class ContentHash {
public:
    explicit ContentHash(HashKind kind);
    void add(const unsigned char* data, std::size_t size);
    std::uint64_t value() const;

private:
    HashKind kind_;
    std::uint64_t lane_[4];
    std::uint64_t total_ = 0;
    unsigned char pending_[32];  // a block begun, for the lanes
    std::size_t pending_size_ = 0;
};

std::uint64_t content_hash(const unsigned char* data, std::size_t size,
                           HashKind kind = HashKind::Lanes);

// The journal of the entries, in format 3: their hashes are HashKind::Lanes.
std::string journal_text(const std::vector<JournalEntry>& entries);
// The entries, or nullopt for a journal that is cut short or malformed.
std::optional<std::vector<JournalEntry>> parse_journal(const std::string& text);

// The journal in a folder as a command finds it.
struct Journal {
    enum class State {
        None,      // no journal
        CutShort,  // one of ours cut short: its build stopped before any rename
        Trusted,   // to be obeyed: entries
        // A journal of this user or root that this user may not read: which
        // pair it names cannot be told.
        Unreadable,
        Untrusted,  // not to be obeyed, for the reason in why
    };
    State state = State::None;
    std::vector<JournalEntry> entries;
    std::string why;   // "owned by nobody, another user", ...
    std::string year;  // of the pair a trusted journal names
};
// The journal in the folder open as dirfd, judged as the header says.
Journal examine_journal(int dirfd);

// The entries of a trusted journal in the folder open as dirfd; nullopt
// when there is none, it is cut short or it is not trusted.
std::optional<std::vector<JournalEntry>> read_journal(int dirfd);

// The year code of a pair file's name, mas<YY>.rec or sub<YY>.rec; empty
// for any other name.
std::string year_of(std::string_view name);

// The entries of the trusted journal in the folder where it names a file of
// the pair of year code year, else nullopt: that pair may then be a mix of
// old and new files until the replacement is finished or undone.
std::optional<std::vector<JournalEntry>> pending_journal(int dirfd, std::string_view year);
// Whether the pair of year code year must not be read: a trusted journal of
// it is pending, or a journal there is not trusted or cannot be read (it may
// name any pair).
bool journal_pending(int dirfd, std::string_view year);

// What every reader says of a pending journal, so that each names it alike:
// "a build left replacing mas98.rec and sub98.rec cut short", and the command
// that settles it in folder dir, "run "eqls-rec check DIR YY" as someone who
// may write there".
std::string cut_short_text(const std::vector<JournalEntry>& entries);
// The names the journal replaces: "mas98.rec and sub98.rec".
std::string replaced_names(const std::vector<JournalEntry>& entries);
std::string repair_text(const std::string& dir, std::string_view year);
// What every reader says of a journal it does not trust: "not trusted: WHY;
// have its owner or root run "eqls-rec check DIR YY"".
std::string untrusted_text(const Journal& journal, const std::string& dir, std::string_view year);

// Whether the regular file name in the folder holds exactly the entry's new
// bytes.
bool holds_new_bytes(int dirfd, const std::string& name, const JournalEntry& entry);

}  // namespace rec
