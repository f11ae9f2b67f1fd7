// eqls-rec find: the persons a reader is looking for, by what they are (a
// part of the name, an age range, a sex, a directory, a city, a word about
// themselves...), in the name browser's order.
#pragma once

#include <getopt.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "data/person_filter.hpp"

namespace rectool {

// The options of find as getopt_long takes them, without --help.
std::vector<option> find_options();

enum class FindOutput { Rows, Csv, Vcard, Count };

struct FindRequest {
    std::vector<rec::Condition> conditions;  // all must hold
    FindOutput output = FindOutput::Rows;
};

// The request that find's options, as getopt_long returned them (the option
// and its value), make: options of one kind become one condition that either
// value meets. False with the reason in why for a value the option cannot
// take, or for two output formats.
bool find_request(const std::vector<std::pair<int, std::string>>& options, FindRequest& request,
                  std::string& why);

// The persons in dir/masYY.rec that meet the request, once each: the listing's
// rows, CSV as dump writes it, one vCard each as show writes it, or their
// number. 0 when someone matched; 1 after a line on err when nobody did or a
// file is missing or invalid.
int run_find(const std::string& dir, const std::string& year, const FindRequest& request,
             std::FILE* out, std::FILE* err);

}  // namespace rectool
