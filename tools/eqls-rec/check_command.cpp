// eqls-rec check: its command line.
#include "check.hpp"
#include "command.hpp"

namespace rectool {
namespace {

constexpr option kOptions[] = {kNoWaitOption};

int run(const Parsed& p, std::FILE* out, std::FILE* err) {
    // The count is tested first because the operands are indexed below; both usage errors give 2,
    // whereas run_check gives 1 for problems found.
    if (p.operands.size() != 2)
        return usage_error(err, "check: name the directory and the year code");
    // The year becomes part of the file names run_check opens.
    if (!valid_year(p.operands[1])) return usage_error(err, std::string("check: ") + kBadYear);
    return run_check(p.operands[0], p.operands[1], out, err, wait_of(p));
}

}  // namespace

const Command check_command{"check", "check [--no-wait] DIR YY",
                            "  check   reports every problem of DIR/masYY.rec and DIR/subYY.rec.\n",
                            kOptions, run};

}  // namespace rectool
