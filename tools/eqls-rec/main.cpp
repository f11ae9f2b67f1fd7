// eqls-rec: makes, shows and checks the record files that eqls reads.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "cli.hpp"

namespace {

// Standard output as a stream that remembers why its first write failed: a
// stream's error flag keeps no cause, and errno is long gone by the end.
struct Sink {
    int error = 0;
};

ssize_t sink_write(void* cookie, const char* data, std::size_t size) {
    auto* sink = static_cast<Sink*>(cookie);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(STDOUT_FILENO, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!sink->error) sink->error = n < 0 ? errno : EIO;
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(size);
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe is then a write error like any other, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    Sink sink;
    std::FILE* out = fopencookie(&sink, "w", {nullptr, sink_write, nullptr, nullptr});
    if (!out) out = stdout;
    int status = rectool::run_cli(argc, argv, out, stderr);
    // Whatever a command wrote must have reached standard output: a full disk
    // or a closed pipe is reported once, with status 1.
    if (std::fflush(out) != 0 || std::ferror(out) || sink.error) {
        std::fprintf(stderr, "eqls-rec: standard output: %s\n",
                     std::strerror(sink.error ? sink.error : EIO));
        status = 1;
    }
    return status;
}
