// Generated data files for the benchmarks: a CSV of up to 32767 varied,
// fictional profiles (names repeated and in mixed case, one directory holding
// about 30 % of them, 999 directory names at the format's maximum), built by
// eqls-rec into the person file and the directory file, in a temporary
// folder, each file in the page cache as a user's copy of it is.
#pragma once

#include <string>
#include <vector>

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
    std::string person_file() const { return folder_ + "/mas98.rec"; }
    // The CSV the pair was built from.
    std::string profiles() const { return folder_ + "/profiles.csv"; }
    // A folder of its own for benchmarks that write record files.
    std::string scratch() const { return folder_ + "/scratch"; }
    // A name that only one person has, late in the file.
    const std::string& found_name() const { return found_name_; }
    // The directory that holds about 30 % of the persons.
    static const char* biggest_directory();
    // The city most persons live in, the first in name order among equals.
    const std::string& busiest_town() const { return busiest_town_; }

private:
    int count_;
    std::string found_name_;
    std::string busiest_town_;
    std::string folder_;
};

// The files of count persons, made on first use, in use.
const GeneratedFiles& files(int count);

// Writes bytes to path, then puts the file out of the page cache and reads it
// back, as a file a user copied or downloaded sits there.
void write_as_a_user_gets_it(const std::string& path, const std::string& bytes);

}  // namespace bench
