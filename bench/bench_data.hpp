// Generated data files for the benchmarks: a person file of up to 32767
// varied, fictional persons (names repeated and in mixed case, one directory
// holding about 30 % of them) and the directory file of their states,
// cities, occupations and races, in a temporary folder, in the page cache as
// a user's copy of them is.
#pragma once

#include <string>
#include <vector>

#include "record_writer.hpp"

namespace bench {

class GeneratedFiles {
public:
    explicit GeneratedFiles(int count);
    ~GeneratedFiles();
    GeneratedFiles(const GeneratedFiles&) = delete;
    GeneratedFiles& operator=(const GeneratedFiles&) = delete;

    // The folder becomes the current directory, and the system's globals
    // name its files as start-up leaves them (year 98); no file is open.
    void use() const;
    const std::string& folder() const { return folder_; }
    const std::vector<recwriter::Person>& persons() const { return persons_; }
    // A name that only one person has, late in the file.
    const std::string& found_name() const { return found_name_; }
    // The directory that holds about 30 % of the persons.
    static const char* biggest_directory();

private:
    int count_;
    std::vector<recwriter::Person> persons_;
    std::vector<std::string> directories_;
    std::string found_name_;
    std::string folder_;
};

// Written, then put out of the page cache and read back, as a file a user
// copied or downloaded sits there: a file written in one call is held in
// huge pages that map with almost no faults, and would flatter every scan.
void write(const std::string& path, const std::vector<unsigned char>& bytes);

// The files of count persons, made on first use, in use.
const GeneratedFiles& files(int count);

}  // namespace bench
