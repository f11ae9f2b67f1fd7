// Name-ordered indexes of record numbers, built by binary insertion with the
// compared names read from the file at every probe.
#pragma once

#include <cstddef>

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
    // The array itself; valid while the object lives.
    int* getarray();

private:
    char buf1[31];
    char buf2[31];
    int cmp = 0;
    int c = 0;
    int i = 0;
    int totallist = 0;
    int ll = 0;
    int ul = 0;
    int* order = nullptr;
};

// Fills order[0..clsno-1] with the directory record numbers in name order.
void sortclass(int* order, int clsno);
