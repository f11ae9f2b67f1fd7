// Name-ordered indexes of record numbers, built by binary insertion with the
// compared names read from the file at every probe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The person records in name order.
class sortname {
public:
    sortname();
    ~sortname();
    sortname(const sortname&) = delete;
    sortname& operator=(const sortname&) = delete;

    // Inserts person record refno at its place in the name order.
    void add(int refno);
    // The record number at 0-based position sortedpos.
    int get(int sortedpos) const;
    // The order as an array of ints, every entry past the last added 0; valid
    // until the next add and while the object lives.
    int* getarray();

private:
    void recenter();

    // Record numbers are 16-bit: held so, with free room on both sides of
    // them, an insertion shifts the shorter side, a quarter of the entries on
    // average. Position p is order[head + p]; getarray hands out a copy as ints.
    std::vector<std::int16_t> order;
    std::size_t head = 0;
    std::size_t room;  // totalstud at construction, the least getarray holds
    std::vector<int> wide;
    char buf1[31];
    char buf2[31];
    int totallist = 0;
};

// Fills order[0..clsno-1] with the directory record numbers in name order.
void sortclass(int* order, int clsno);
