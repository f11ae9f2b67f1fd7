// Name-ordered indexes of record numbers, in the very order that inserting
// the records one by one by binary search gives, equal names included.
#pragma once

#include <cstddef>
#include <vector>

#include "data/record_file.hpp"

// The person records in name order. add only notes the record number; the
// order of everything added is laid when it is first read (get, getarray),
// from one read of each added name, so the person file must be open then.
// A caller that has just read a record's name bytes may hand them over with
// the record number, and that name is not read again.
class sortname {
public:
    // The names are read from the reader's person file, sized for totalstud.
    sortname();
    // The names are read from persons, sized for total records.
    sortname(RecordFile& persons, int total);
    ~sortname();
    sortname(const sortname&) = delete;
    sortname& operator=(const sortname&) = delete;

    // Inserts person record refno at its place in the name order.
    void add(int refno);
    // The same for a record whose kNameBytes name bytes, as add would read
    // them from the file, are at name.
    void add(int refno, const char* name);
    static constexpr std::size_t kNameBytes = 31;
    // Room for this many entries in all, so that adding them moves nothing.
    void reserve(std::size_t entries);
    // The record number at 0-based position sortedpos; 0 outside the order.
    int get(int sortedpos);
    // The order as an array of ints, every entry past the last added 0; valid
    // until the next add and while the object lives.
    int* getarray();

private:
    void lay();

    RecordFile& file;
    std::size_t room;        // the total at construction, the least getarray holds
    std::vector<int> added;  // in the order of the calls to add
    // For each added entry whether its key is in keys (handed over with it)
    // or read at the next order; keys are held only until then.
    std::vector<bool> held;
    std::vector<unsigned char> keys;
    std::vector<int> order;
    bool laid = true;
};

// Fills order[0..clsno-1] with the directory record numbers in name order.
void sortclass(int* order, int clsno);
