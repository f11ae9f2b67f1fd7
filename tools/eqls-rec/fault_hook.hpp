// A test hook: the selected faults, each STEP:SIGNAL or STEP:ERRNO[:N], several
// separated by commas, read from the environment variable EQLS_REC_TEST_FAULT
// or given by select_fault.
//
// STEP:SIGNAL makes a build send itself SIGNAL (KILL, INT, TERM, HUP or STOP)
// when it reaches STEP, so that tests can stop it where a crash, a power cut
// or a user could. The steps, in order: after-reading, before-write,
// during-write, before-renames, between-renames, after-renames.
//
// STEP:ERRNO[:N] makes the Nth call (1 unless given) of a system call on the
// folder fail with ERRNO (EIO, ENOSPC, EACCES, EPERM, EROFS, EBUSY), as a full,
// read-only or failing disk makes it fail. The calls: rename, unlink,
// lock-pair (taking the pair's lock), journal-write (writing the journal),
// site-write (writing one of a site's files).
//
// Only a build configured with the tests or the fuzz targets (EQLS_TESTS or
// EQLS_FUZZ, which compile fault_hook.cpp with EQLS_FAULT_POINTS) has the
// hook; in any other, the installed and packaged programs among them,
// fault_point does nothing and fault_fails is always false.
#pragma once

#include <string_view>

namespace rectool {

void fault_point(const char* step);

// True, with errno set, when a selected fault fails this call of STEP: the
// caller then fails as the system call would have.
bool fault_fails(const char* step);

// Selects the faults in place of the environment's ("" for none) and counts
// the calls afresh: the fuzz targets' way to fail calls of one input.
void select_fault(std::string_view fault);

}  // namespace rectool
