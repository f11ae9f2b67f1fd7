// Generated data files for the benchmarks: a person file of up to 32767
// varied, fictional persons and the directory file of their states, cities,
// occupations and races, written into a temporary folder.
#pragma once

#include <string>
#include <vector>

#include "record_writer.hpp"

namespace bench {

// The folder is the current directory while the object lives, and the
// system's globals name its files as start-up leaves them (year 98).
class GeneratedFiles {
public:
    explicit GeneratedFiles(int count);
    ~GeneratedFiles();
    GeneratedFiles(const GeneratedFiles&) = delete;
    GeneratedFiles& operator=(const GeneratedFiles&) = delete;

    const std::vector<recwriter::Person>& persons() const { return persons_; }
    const std::vector<std::string>& directories() const { return directories_; }

private:
    std::vector<recwriter::Person> persons_;
    std::vector<std::string> directories_;
    std::string folder_;
    std::string previous_cwd_;
};

// The files of a full person file (32767 persons), made on first use.
const GeneratedFiles& full_files();

}  // namespace bench
