// A test hook: the environment variable EQLS_REC_TEST_FAULT=STEP:SIGNAL makes
// a build send itself SIGNAL (KILL, INT, TERM, HUP or STOP) when it reaches
// STEP, so that tests can stop it where a crash, a power cut or a user could.
// The steps, in order: after-reading, before-write, during-write, before-renames,
// between-renames, after-renames. Only a build configured with the tests
// (EQLS_TESTS, which compiles fault_hook.cpp with EQLS_FAULT_POINTS) reads
// it; in any other, the installed and packaged programs among them,
// fault_point does nothing.
#pragma once

namespace rectool {

void fault_point(const char* step);

}  // namespace rectool
