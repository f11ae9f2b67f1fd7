#include "data/journal.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

namespace rec {

namespace {
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr const char* kFirstLine = "eqls-rec replacement 1";

std::uint64_t hash_more(std::uint64_t h, const unsigned char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * kFnvPrime;
    return h;
}
}  // namespace

std::uint64_t content_hash(const unsigned char* data, std::size_t size) {
    return hash_more(kFnvOffset, data, size);
}

std::string journal_text(const std::vector<JournalEntry>& entries) {
    std::ostringstream out;
    out << kFirstLine << '\n';
    for (const JournalEntry& e : entries)
        out << e.temporary << ' ' << e.name << ' ' << e.size << ' ' << e.hash << ' ' << e.old
            << '\n';
    out << "end\n";
    return out.str();
}

std::optional<std::vector<JournalEntry>> parse_journal(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kFirstLine) return std::nullopt;
    std::vector<JournalEntry> entries;
    while (std::getline(in, line)) {
        if (line == "end") {
            if (entries.empty() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
            return entries;
        }
        std::istringstream fields(line);
        JournalEntry e;
        std::string rest;
        if (!(fields >> e.temporary >> e.name >> e.size >> e.hash >> e.old) || (fields >> rest))
            return std::nullopt;
        // Only names of this folder, never a path elsewhere; a NUL would
        // make the system calls act on a shorter name than the one checked.
        for (const std::string* n : {&e.temporary, &e.name, &e.old})
            if (n->find_first_of(std::string("/\0", 2)) != std::string::npos || *n == "." ||
                *n == "..")
                return std::nullopt;
        entries.push_back(e);
    }
    return std::nullopt;
}

std::optional<std::vector<JournalEntry>> read_journal(int dirfd) {
    // A journal is a few lines; a bigger file is no journal of ours.
    std::string text(4096, '\0');
    const int fd = ::openat(dirfd, kJournalName, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    ssize_t n;
    do {
        n = ::read(fd, text.data(), text.size());
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return parse_journal(text);
}

std::string year_of(std::string_view name) {
    constexpr std::string_view kSuffix = ".rec";
    if (name.size() != 9 || !name.ends_with(kSuffix) ||
        !(name.starts_with("mas") || name.starts_with("sub")))
        return {};
    return std::string(name.substr(3, 2));
}

std::optional<std::vector<JournalEntry>> pending_journal(int dirfd, std::string_view year) {
    if (year.empty()) return std::nullopt;
    auto entries = read_journal(dirfd);
    if (!entries) return std::nullopt;
    for (const JournalEntry& e : *entries)
        if (year_of(e.name) == year) return entries;
    return std::nullopt;
}

bool journal_pending(int dirfd, std::string_view year) {
    return pending_journal(dirfd, year).has_value();
}

std::string replaced_names(const std::vector<JournalEntry>& entries) {
    std::string names;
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

bool holds_new_bytes(int dirfd, const std::string& name, const JournalEntry& entry) {
    const int fd = ::openat(dirfd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<std::uint64_t>(st.st_size) == entry.size;
    std::uint64_t h = kFnvOffset;
    unsigned char buffer[65536];
    while (same) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            same = n == 0;
            break;
        }
        h = hash_more(h, buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return same && h == entry.hash;
}

}  // namespace rec
