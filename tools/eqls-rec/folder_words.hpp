// What the commands say about a folder's journal and locks, so that each
// line about one reads alike.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "data/journal.hpp"

namespace rectool {

// The start of every line about a journal: "eqls-rec: DIR: a build left
// replacing mas98.rec and sub98.rec cut short".
std::string cut_short(const std::string& dir, const std::vector<rec::JournalEntry>& entries);
// The end of a line about a journal that stays: the command that settles it.
std::string repair(const std::string& dir, const std::vector<rec::JournalEntry>& entries);
// The start of a line about a journal this user may not read.
std::string unreadable(const std::string& dir);

void say_busy(const std::string& dir, std::FILE* err);
// "cannot lock the folder: REASON", after "DIR: ".
inline constexpr const char* kCannotLock = "cannot lock the folder: ";
// The line for a pair's lock that could not be taken exclusively; errno
// holds why.
void say_unlocked(const std::string& dir, std::FILE* err);
// The one line about a journal that is not obeyed: its path, why, and what
// repairs it for the pair of year code year (where the journal names none).
void say_untrusted(const std::string& dir, const rec::Journal& journal, std::string_view year,
                   std::FILE* err);

}  // namespace rectool
