/*
 * Hashes file contents, writes and parses the journal of a replacement, and judges whether a
 * journal found in a folder may be acted on. examine_journal carries the main path: it checks the
 * file by name, opens it, makes sure it is the same file, parses the text and compares the names
 * with the folder; read_journal, pending_journal and journal_pending reduce its verdict to what a
 * caller asks. The journal's first line fixes the hash for its entries, and holds_new_bytes must
 * use that same hash to recognise a finished file. Nothing is kept between calls, and files are
 * reached through the folder's descriptor.
 */
#include "data/journal.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "text/byte_words.hpp"

namespace rec {

namespace {
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr std::size_t kBlock = 32;  // four lanes of eight bytes
// The first line tells how the rest is read: 1 means the Bytes hash, 2 the Lanes hash, 3 the Lanes
// hash with the old file's device and inode added to each entry. journal_text writes only the
// third, while parse_journal takes all three. A change to the hash or the fields needs a new line,
// or journals already on disk would be misread.
constexpr const char* kFirstLineBytes = "eqls-rec replacement 1";
constexpr const char* kFirstLineLanes = "eqls-rec replacement 2";
constexpr const char* kFirstLineInodes = "eqls-rec replacement 3";

std::uint64_t round(std::uint64_t lane, std::uint64_t word) {
    return std::rotl(lane + word * kPrime2, 31) * kPrime1;
}

void add_blocks(std::uint64_t (&lane)[4], const unsigned char* data, std::size_t blocks) {
    // Four lanes, so that the multiplications of a block overlap.
    std::uint64_t a = lane[0], b = lane[1], c = lane[2], d = lane[3];
    // With no blocks the loop ends at once, so add can pass a piece shorter than a block.
    for (const unsigned char* end = data + blocks * kBlock; data != end; data += kBlock) {
        a = round(a, bytewise::load_low_first(data));
        b = round(b, bytewise::load_low_first(data + 8));
        c = round(c, bytewise::load_low_first(data + 16));
        d = round(d, bytewise::load_low_first(data + 24));
    }
    lane[0] = a, lane[1] = b, lane[2] = c, lane[3] = d;
}
}  // namespace

ContentHash::ContentHash(HashKind kind)
    : kind_(kind), lane_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1} {
    // The Bytes kind is FNV-1a and works in lane 0 alone; the other lanes are then ignored by add
    // and value.
    if (kind_ == HashKind::Bytes) lane_[0] = kFnvOffset;
}

void ContentHash::add(const unsigned char* data, std::size_t size) {
    if (size == 0) return;  // data may then be null, which memcpy must not get
    total_ += size;
    if (kind_ == HashKind::Bytes) {
        std::uint64_t h = lane_[0];
        for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * kFnvPrime;
        lane_[0] = h;
        return;
    }
    // Between calls fewer than kBlock bytes wait in pending_, so the hash does not depend on how
    // the content is split into calls. With 20 bytes waiting and 50 new ones, 12 complete the
    // block; of the other 38, one block of 32 is added and 6 wait.
    if (pending_size_ > 0) {
        const std::size_t n = std::min(size, kBlock - pending_size_);
        std::memcpy(pending_ + pending_size_, data, n);
        pending_size_ += n, data += n, size -= n;
        // Still short of a block means that all of the new data went into pending_.
        if (pending_size_ < kBlock) return;
        add_blocks(lane_, pending_, 1);
        pending_size_ = 0;
    }
    add_blocks(lane_, data, size / kBlock);
    pending_size_ = size % kBlock;
    // add_blocks moved only its own copy of data, so the tail is counted back from the end of the
    // whole piece.
    std::memcpy(pending_, data + size - pending_size_, pending_size_);
}

// Leaves the state as it is, so more bytes may be added afterwards. For lanes, the waiting bytes
// are mixed in one at a time and then the total length. The shifts bring high bits down, because a
// multiplication carries changes only upwards.
std::uint64_t ContentHash::value() const {
    if (kind_ == HashKind::Bytes) return lane_[0];
    std::uint64_t h = std::rotl(lane_[0], 1) + std::rotl(lane_[1], 7) + std::rotl(lane_[2], 12) +
                      std::rotl(lane_[3], 18);
    for (std::size_t i = 0; i < pending_size_; ++i) h = std::rotl(h ^ pending_[i], 11) * kPrime1;
    h ^= total_;
    h = (h ^ (h >> 33)) * kPrime2;
    h = (h ^ (h >> 29)) * kPrime3;
    return h ^ (h >> 32);
}

std::uint64_t content_hash(const unsigned char* data, std::size_t size, HashKind kind) {
    ContentHash hash(kind);
    hash.add(data, size);
    return hash.value();
}

// Fields are parted by blanks, so no name may contain one. The closing end line is what lets
// parse_journal tell a complete journal from one whose writing stopped partway.
std::string journal_text(const std::vector<JournalEntry>& entries) {
    std::ostringstream out;
    out << kFirstLineInodes << '\n';
    for (const JournalEntry& e : entries)
        out << e.temporary << ' ' << e.name << ' ' << e.size << ' ' << e.hash << ' ' << e.old << ' '
            << e.old_dev << ' ' << e.old_ino << '\n';
    out << "end\n";
    return out.str();
}

std::optional<std::vector<JournalEntry>> parse_journal(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) ||
        (line != kFirstLineBytes && line != kFirstLineLanes && line != kFirstLineInodes))
        return std::nullopt;
    // Both are settled before the loop, which reuses line.
    const HashKind kind = line == kFirstLineBytes ? HashKind::Bytes : HashKind::Lanes;
    const bool inodes = line == kFirstLineInodes;
    std::vector<JournalEntry> entries;
    while (std::getline(in, line)) {
        if (line == "end") {
            // Text after the end line is refused, and so is a journal without entries; names_fault
            // relies on there being a first one.
            if (entries.empty() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
            return entries;
        }
        std::istringstream fields(line);
        JournalEntry e;
        e.kind = kind;
        std::string rest;
        // Reading one more field must fail: a line with too many fields is refused like one with
        // too few.
        if (!(fields >> e.temporary >> e.name >> e.size >> e.hash >> e.old) ||
            (inodes && !(fields >> e.old_dev >> e.old_ino)) || (fields >> rest))
            return std::nullopt;
        e.has_inode = inodes;
        // Only names of this folder, never a path elsewhere; a NUL would
        // make the system calls act on a shorter name than the one checked.
        for (const std::string* n : {&e.temporary, &e.name, &e.old})
            if (n->find_first_of(std::string("/\0", 2)) != std::string::npos || *n == "." ||
                *n == "..")
                return std::nullopt;
        entries.push_back(e);
    }
    // The text ran out before an end line.
    return std::nullopt;
}

namespace {

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

std::string owner_name(uid_t uid) {
    // The entry belongs to the C library and a later call may overwrite it, so the name is copied
    // out at once.
    const passwd* p = ::getpwuid(uid);
    return p ? p->pw_name : "uid " + std::to_string(uid);
}

Journal untrusted(std::string why) {
    Journal j;
    j.state = Journal::State::Untrusted;
    j.why = std::move(why);
    return j;
}

// Why the entries are not what a build writes for one year's pair in this
// folder; empty when they are.
std::string names_fault(int dirfd, const std::vector<JournalEntry>& entries, std::string& year) {
    // The first entry sets the year for the others. If its name has no year, the loop refuses that
    // entry. With mas97.rec first, only sub97.rec can follow, as a repeated name is refused too.
    year = year_of(entries.front().name);
    std::vector<std::string> seen;
    for (const JournalEntry& e : entries) {
        if (year.empty() || year_of(e.name) != year ||
            std::find(seen.begin(), seen.end(), e.name) != seen.end())
            return "it names " + e.name + ", which is not a file of one pair";
        seen.push_back(e.name);
        if (e.temporary != kTemporaryPrefix + e.name)
            return "it names " + e.temporary + ", which is not the temporary of " + e.name;
        if (e.old != "-" && e.old != kOldPrefix + e.name)
            return "it names " + e.old + ", which is not the second name of " + e.name;
        for (const std::string* n : {&e.temporary, &e.name, &e.old}) {
            struct stat st;
            // A dash stands for no second name. A file that is not there is no fault, since a
            // temporary disappears when it is renamed into place.
            if (*n == "-" || ::fstatat(dirfd, n->c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (!S_ISREG(st.st_mode)) return *n + " is " + kind_of(st.st_mode);
            // Comparing addresses tells which of the three names is at hand. Journals of the first
            // two forms hold no inode to compare.
            if (n == &e.old && e.has_inode && (st.st_dev != e.old_dev || st.st_ino != e.old_ino))
                return *n + " is another file than the one the build kept";
        }
    }
    return {};
}

}  // namespace

Journal examine_journal(int dirfd) {
    // Judged by its name first, which needs no right to read it: a build
    // writes its journal for its own user only.
    struct stat st;
    // A symbolic link is looked at itself, not followed, so the next check refuses it.
    if (::fstatat(dirfd, kJournalName, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Journal{} : untrusted(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return untrusted(std::string("it is ") + kind_of(st.st_mode));
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return untrusted("it is owned by " + owner_name(st.st_uid) + ", another user");
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return untrusted("others than its owner may write it");
    Journal j;
    // The name may lead to something else by now: O_NOFOLLOW refuses a link, and O_NONBLOCK keeps
    // a FIFO from holding up the open.
    const int fd = ::openat(dirfd, kJournalName, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Lacking the right to read is a state of its own, as when root's journal with mode 0600
        // is met by another user.
        if (errno != EACCES) return untrusted(std::strerror(errno));
        j.state = Journal::State::Unreadable;
        return j;
    }
    // A journal is a few lines; a bigger file is no journal of ours.
    std::string text(4096, '\0');
    struct stat opened;
    ssize_t n = -1;
    // The owner and mode were checked by name, so they count only if the opened file has the same
    // device and inode. Otherwise n stays -1 and the journal is refused below.
    if (::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino) {
        do {
            n = ::read(fd, text.data(), text.size());
        } while (n < 0 && errno == EINTR);
    }
    ::close(fd);
    if (n < 0) return untrusted("it changed while it was read");
    // Without this cut the NULs left in the buffer would follow the end line, and parse_journal
    // would refuse every shorter journal. An empty file gives an empty text and so counts as cut
    // short.
    text.resize(static_cast<std::size_t>(n));
    auto entries = parse_journal(text);
    if (!entries) {
        j.state = Journal::State::CutShort;
        return j;
    }
    const std::string why = names_fault(dirfd, *entries, j.year);
    if (!why.empty()) return untrusted(why);
    j.state = Journal::State::Trusted;
    j.entries = std::move(*entries);
    return j;
}

// No journal, one cut short, one unreadable and one refused all give nullopt; a caller that must
// tell them apart needs examine_journal.
std::optional<std::vector<JournalEntry>> read_journal(int dirfd) {
    Journal j = examine_journal(dirfd);
    if (j.state != Journal::State::Trusted) return std::nullopt;
    return std::move(j.entries);
}

std::string year_of(std::string_view name) {
    constexpr std::string_view kSuffix = ".rec";
    // Nine characters are three of prefix, two of year and four of suffix: mas97.rec gives 97. The
    // two in the middle may be any characters, not just digits.
    if (name.size() != 9 || !name.ends_with(kSuffix) ||
        !(name.starts_with("mas") || name.starts_with("sub")))
        return {};
    return std::string(name.substr(3, 2));
}

std::optional<std::vector<JournalEntry>> pending_journal(int dirfd, std::string_view year) {
    if (year.empty()) return std::nullopt;
    Journal j = examine_journal(dirfd);
    if (j.state != Journal::State::Trusted || j.year != year) return std::nullopt;
    return std::move(j.entries);
}

bool journal_pending(int dirfd, std::string_view year) {
    if (year.empty()) return false;
    const Journal j = examine_journal(dirfd);
    // A refused or unreadable journal tells no year, so it counts as pending for whichever year is
    // asked. One cut short counts for none.
    return j.state == Journal::State::Untrusted || j.state == Journal::State::Unreadable ||
           (j.state == Journal::State::Trusted && j.year == year);
}

std::string replaced_names(const std::vector<JournalEntry>& entries) {
    std::string names;
    // Two names are joined as "a and b", three as "a, b and c".
    for (std::size_t i = 0; i < entries.size(); ++i)
        names += (i == 0 ? "" : i + 1 == entries.size() ? " and " : ", ") + entries[i].name;
    return names;
}

std::string cut_short_text(const std::vector<JournalEntry>& entries) {
    return "a build left replacing " + replaced_names(entries) + " cut short";
}

std::string repair_text(const std::string& dir, std::string_view year) {
    return "run \"eqls-rec check " + dir + " " + std::string(year) +
           "\" as someone who may write there";
}

std::string untrusted_text(const Journal& journal, const std::string& dir, std::string_view year) {
    return "not trusted: " + journal.why + "; have its owner or root run \"eqls-rec check " + dir +
           " " + std::string(year.empty() ? "YY" : year) + "\"";
}

bool holds_new_bytes(int dirfd, const std::string& name, const JournalEntry& entry) {
    const int fd = ::openat(dirfd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // A file of another size is told apart here, without reading its content.
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<std::uint64_t>(st.st_size) == entry.size;
    // The entry's own kind is used, so that a journal of the first form is still compared by the
    // hash it was written with.
    ContentHash hash(entry.kind);
    unsigned char buffer[65536];
    while (same) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero is the end of the file, where the hash decides; a read error counts as not
            // holding the new bytes.
            same = n == 0;
            break;
        }
        hash.add(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return same && hash.value() == entry.hash;
}

}  // namespace rec
