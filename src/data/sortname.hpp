// Name-ordered indexes of record numbers, in the very order that inserting
// the records one by one by binary search gives, equal names included.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/record_file.hpp"

// A name of N bytes as numbers that compare, word by word, as the names
// compare ignoring case: a-z folded to A-Z, every byte from the first NUL on
// zero, and a zero byte after the N read; eight bytes a word, the first the
// most significant.
template <std::size_t N>
using NameKey = std::array<std::uint64_t, (N + 1 + 7) / 8>;
template <std::size_t N>
NameKey<N> fold_key(const char* text);

// The person records in name order. add only notes the record number; the
// order of everything added is laid when it is first read (get, getarray),
// from one read of each added name, so the person file must be open then.
// A caller that has just read a record's name may hand its key over with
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
    static constexpr std::size_t kNameBytes = 31;
    using Key = NameKey<kNameBytes>;
    // The same for a record whose kNameBytes name bytes, as add would read
    // them from the file, fold to key.
    void add(int refno, const Key& key);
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
    // The key of each added entry; those of the entries in unread are read
    // at the next order. The keys handed over are held only until then.
    std::vector<Key> keys;
    std::vector<std::uint32_t> unread;
    std::vector<int> order;
    bool laid = true;
};

// Fills order[0..clsno-1] with the directory record numbers in name order.
void sortclass(int* order, int clsno);
