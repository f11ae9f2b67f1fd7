// The data core: the reader's questions answered on the files it is given.
// It draws nothing, keeps nothing between calls and reports through return
// values; the reader's screens and eqls-rec say what a failure means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/layout.hpp"
#include "data/record_file.hpp"

namespace core {

// The person file's header as the start-up check judges it.
struct Header {
    // A file long enough for its header, the mark, and a count that 16-bit
    // record numbers reach.
    bool valid = false;
    char year[rec::kYearDigits + 1] = {};  // the year code
    int total = 0;                         // persons; when valid, at most the records present
    int refcount = 0;                      // the second counter
};
Header check_header(RecordFile& persons);

// A digit string of at most 5 characters as a number; -1 if a character is
// not a digit; a NUL ends it early.
int char2num(const char* charno);

// An open person file and the number of persons its header gives.
struct Persons {
    RecordFile& file;
    int total;
};

// The number of directory records, at most the records present; -1 when the
// file is too short for its count or the count is not digits.
int directory_count(RecordFile& dirs);
// The first of count directory records named cls, ignoring case; -1 if none.
int find_directory(RecordFile& dirs, int count, const char* cls);
// The name of directory record i, up to its NUL (code page 437).
std::string directory_name(RecordFile& dirs, int i);

// The bytes of a record the name lookup compares with a name: the name field
// and the two after it, up to the first NUL.
constexpr std::size_t kNameLookupBytes = 31;
// The first person from record 0 whose name is name, ignoring case; -1 if none.
int find_name(const Persons& persons, const char* name);
// The first person whose identifier is idno, ignoring case; -1 if none.
int find_identifier(const Persons& persons, const char* idno);
// Person record r, whole; the bytes the file lacks are zero.
void read_person(const Persons& persons, int r, char (&record)[rec::kRecordSize]);

// A column of the listing's entry rows: the field, the bytes the report
// reads of it less one, and the column it starts in.
struct ShownField {
    rec::FieldId field;
    int len;
    int x;
};
inline constexpr ShownField kShown[] = {{rec::NAME, 25, 6},         {rec::IDNO, 7, 34},
                                        {rec::AGE, 2, 42},          {rec::MALE_MARK, 12, 48},
                                        {rec::FEMALE_MARK, 18, 55}, {rec::CITY, 20, 59}};
// The most bytes a shown field reads: the longest field of a record.
constexpr int kShownRoom = 73;

// The len + 1 bytes (at most kShownRoom) at offset of person record r into
// string; the number read.
std::size_t read_shown(const Persons& persons, int r, long offset, int len, char* string);

// The persons whose slice of wlen bytes at offset holds word, ignoring case,
// ascending, into refno (room for persons.total); their count.
int slice_matches(const Persons& persons, long offset, const char* word, int wlen, int* refno);
// Every entry of the listing of directory cls, in the report's order: the
// matches of all seven slices in person-name order, a person once for each
// slice that holds cls. Record numbers.
std::vector<int> listing_entries(const Persons& persons, const char* cls);
// For each name, the number of entries its listing holds (a person once for
// each slice that holds it), from one pass over the person file.
std::vector<std::int32_t> directory_counts(const Persons& persons,
                                           const std::vector<std::string>& names);
// Whether a slice of any person record holds each name, ignoring case, told
// from records already in memory, block after block: the pass of
// directory_counts, each name left out of the search once it is found.
class HeldNames {
public:
    explicit HeldNames(const std::vector<std::string>& names);
    ~HeldNames();
    // Looks in whole records, the first at the start of records.
    void look_in(std::string_view records);
    // For each name, whether a slice of the records looked in holds it.
    std::vector<bool> held() const;

private:
    struct Search;
    std::unique_ptr<Search> search_;
};

}  // namespace core
