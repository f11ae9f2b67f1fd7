/*
 * Checks that an error box rings the bell once for one key.
 */
#include "support/harness.hpp"
#include "screen/winclass.hpp"

namespace {
class Smoke : public test::ConsoleTest {};
TEST_F(Smoke, ErrorBoxReadsOneKey) {
    keys.keys({'x'});
    error("No such Person!");
    EXPECT_EQ(keys.bells, 1);
}
}  // namespace
