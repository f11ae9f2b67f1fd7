// Glossary: the system's inherited names and what they stand for.
//
// directory       a group of persons listed together: a country, a city, an
//                 occupation and the like. `cls` or "class" in the code
//                 (clsrep, classcmp, totalCls, sortclass, viewclass) and
//                 "Group" in the messages the screen shows.
// directory file  sub<YY>.rec, a count and 41-byte directory names: `sub` in
//                 its name, clsfile, clsptr, clsopen in the code.
// person file     mas<YY>.rec, a header and 612-byte person records: `mas` in
//                 its name, `stud...` in the code (studfile, studptr,
//                 studopen, totalstud, getstud; `stud` the record last read).
// year code       the two characters YY of the command line, kept in YEAR.
// identifier      a person's 6-character number, shown as "Q.I.D",
//                 "Quorvalent ID no." and "REFERENCE NO."; the field idno,
//                 looked up by srchRef.
// record number   a record's 0-based place in its file: refno, curstud, r
//                 (refno1 in srchRef alone holds an identifier).
// refcount        the person file header's second counter, read at start-up
//                 and used by nothing else.
// data card       main-menu entry 1, `payment`; payform draws its fixed part
//                 and printpay the person's values. Nothing is paid.
// listing         main-menu entry 2, `clsrep`: the 80 x 50 report of the
//                 persons filed under one directory; newpgAtt heads a page.
// slice           one of the seven 22-byte pieces of a person record's first
//                 154 bytes that the listing compares with the directory name;
//                 a person is listed once for each slice that matches.
// listing-order   main-menu entry 3, `submenu1`, titled "Registration": how
//   screen        a reader gets a profile into the next issue.
// list browser    `view` (viewname, viewclass): the pick list that Page Down
//                 opens from an entry field; pur 'C' picks directory names.
// exit code       how keyin ends, `rtrn` at its callers: 0 Enter or Tab,
//                 1 Escape, 2 Up, 3 Down, 4 Page Up, 5 Page Down.
// Insert          the line editor's mode, also its cursor shape: 2 insert
//                 (underline), 1 overwrite (block).

// The shared header: the system's globals, key codes and record offsets.
#pragma once

#include "data/files.hpp"
#include "data/layout.hpp"
#include "screen/console/keys.hpp"
#include "screen/keyin.hpp"
