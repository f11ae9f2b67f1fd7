/*
 * Words the lines about a folder's journal and locks. The functions that return a string give a
 * piece without a line feed, for the caller to join and print; the say_ functions write one whole
 * line to err.
 */
#include "folder_words.hpp"

#include <cerrno>
#include <cstring>

namespace rectool {

std::string cut_short(const std::string& dir, const std::vector<rec::JournalEntry>& entries) {
    return "eqls-rec: " + dir + ": " + rec::cut_short_text(entries);
}

std::string repair(const std::string& dir, const std::vector<rec::JournalEntry>& entries) {
    // entries must not be empty: the year code comes from the first one's name.
    return "; " + rec::repair_text(dir, rec::year_of(entries.front().name));
}

std::string unreadable(const std::string& dir) {
    return "eqls-rec: " + dir + ": a build left a replacement cut short, in a journal that this " +
           "user may not read";
}

void say_busy(const std::string& dir, std::FILE* err) {
    std::fprintf(err,
                 "eqls-rec: %s: a build is writing into this folder; try again when it is done\n",
                 dir.c_str());
}

void say_unlocked(const std::string& dir, std::FILE* err) {
    // errno is read here, so no call between the failed lock and this one may change it.
    std::fprintf(err, "eqls-rec: %s: %s%s\n", dir.c_str(), kCannotLock, std::strerror(errno));
}

void say_untrusted(const std::string& dir, const rec::Journal& journal, std::string_view year,
                   std::FILE* err) {
    std::fprintf(err, "eqls-rec: %s/%s: %s\n", dir.c_str(), rec::kJournalName,
                 rec::untrusted_text(journal, dir, year).c_str());
}

}  // namespace rectool
