// eqls-rec dump: its command line.
#include "command.hpp"
#include "dump.hpp"

namespace rectool {
namespace {

// Defines the dump command: run insists on exactly one operand, answers any other number with a
// usage error, and otherwise returns run_dump's result, passing on whether to wait for the
// folder's lock.
constexpr option kOptions[] = {kNoWaitOption};

int run(const Parsed& p, std::FILE* out, std::FILE* err) {
    if (p.operands.size() != 1) return usage_error(err, "dump: name one record file");
    return run_dump(p.operands[0], out, err, wait_of(p));
}

}  // namespace

const Command dump_command{"dump", "dump [--no-wait] FILE.rec",
                           "  dump    prints a person file as CSV that build reads back, or a\n"
                           "          directory file as one name a line.\n",
                           kOptions, run};

}  // namespace rectool
