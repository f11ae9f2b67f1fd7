// The program's entry point: options that need no screen, then the terminal.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screen/console/colour_map.hpp"
#include "screen/console/terminal.hpp"
#include "shell/options.hpp"
#include "shell/run.hpp"

// Deals with usage errors, help, version and the change of directory before the terminal backend
// starts, so their text goes to an ordinary terminal. run_on never returns, hence no return at the
// end.
int main(int argc, char** argv) {
    Options options = parse_options(argc, argv);
    switch (options.action) {
        case Options::Action::UsageError:
            // strcspn measures the usage text up to its first newline, and the precision prints
            // just that line.
            std::fprintf(stderr, "eqls: %s; %.*s\n", options.error.c_str(),
                         static_cast<int>(std::strcspn(kUsage, "\n")), kUsage);
            return 2;
        case Options::Action::Help:
            std::fputs(kUsage, stdout);
            return 0;
        case Options::Action::Version:
            std::printf("eqls %s\n", EQLS_VERSION);
            return 0;
        case Options::Action::Run:
            break;
    }
    // Every file the program opens is DIR's, as with make -C.
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) {
        std::fprintf(stderr, "eqls: cannot enter %s: %s\n", options.directory.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::string why;
    auto terminal = con::TerminalBackend::start(
        con::colour_choice(options.terminal_colours, std::getenv("NO_COLOR")), options.mouse, why);
    if (!terminal) {
        std::fprintf(stderr, "eqls: %s\n", why.c_str());
        return 1;
    }
    con::Screen screen;
    // args ends with a null pointer that argc must not count: the program's name, 98 and the null
    // make three entries, so argc is 2.
    run_on(screen, *terminal, static_cast<int>(options.args.size()) - 1, options.args.data());
}
