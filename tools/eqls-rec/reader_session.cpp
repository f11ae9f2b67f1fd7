/*
 * Runs the reader's start-up inside another folder and undoes it when the session ends. The
 * current folder, the error sink and g_messages belong to the whole process, so a second session
 * begun during the first would redirect its messages and file names.
 */
#include "reader_session.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common.hpp"
#include "cp437_text.hpp"
#include "data/records.hpp"
#include "screen/winclass.hpp"
#include "shell/startup.hpp"

namespace rectool {
namespace {

std::FILE* g_messages = stderr;

void to_stream(const char* meg) {
    std::fprintf(g_messages, "eqls-rec: %s\n", meg);
}

}  // namespace

ReaderSession::ReaderSession(const std::string& dir, const std::string& year, std::FILE* err) {
    g_messages = err;
    previous_dir_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (::chdir(dir.c_str()) != 0) {
        std::fprintf(err, "eqls-rec: %s: %s\n", dir.c_str(), std::strerror(errno));
        return;
    }
    name_files(year.c_str());
    // Set before filetest, so that a message raised by the header check already reaches err.
    set_error_sink(to_stream);
    ready_ = filetest();
}

ReaderSession::~ReaderSession() {
    studptr.close();
    clsptr.close();
    set_error_sink(nullptr);
    // Stays -1 when the starting folder could not be opened; there is then no way back.
    if (previous_dir_ >= 0) {
        if (::fchdir(previous_dir_) != 0) std::perror("eqls-rec: fchdir");
        ::close(previous_dir_);
    }
}

bool as_typed(const std::string& utf8, int room, std::string& cp437) {
    TextFault fault;
    if (!utf8_to_cp437(utf8, cp437, fault)) return false;
    while (!cp437.empty() && cp437.back() == ' ') cp437.pop_back();
    return cp437.size() <= static_cast<std::size_t>(room);
}

}  // namespace rectool
