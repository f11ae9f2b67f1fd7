/*
 * Joins the file and reason from last_failure into one line.
 */
#include "shell/failed_start.hpp"

#include "data_screens/records.hpp"

std::string person_file_failure() {
    const OpenFailure& failure = last_failure();
    return failure.file + ": " + failure.reason;
}
