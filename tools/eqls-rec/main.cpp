// eqls-rec: makes, shows and checks the record files that eqls reads.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "cli.hpp"

namespace {

// Whatever a command wrote must have reached standard output: a full disk or
// a closed pipe is reported once, with status 1.
int finish_output(int status) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "eqls-rec: standard output: %s\n", std::strerror(errno ? errno : EIO));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe is then a write error like any other, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    return finish_output(rectool::run_cli(argc, argv, stdout, stderr));
}
