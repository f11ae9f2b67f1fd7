#include "support/harness.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common.hpp"
#include "data/records.hpp"
#include "shell/closing.hpp"

namespace test {

TempDir::TempDir() {
    char buf[4096];
    previous_cwd_ = getcwd(buf, sizeof buf) ? buf : "/";
    std::string templ = (std::filesystem::temp_directory_path() / "eqls-test-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
    if (chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

TempDir::~TempDir() {
    if (chdir(previous_cwd_.c_str()) != 0) std::perror("chdir");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> TempDir::read(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {
[[noreturn]] void throw_exit(int status) {
    throw ExitCalled{status};
}
}  // namespace

ConsoleTest::ConsoleTest() {
    con::attach(screen, keys);
    set_exit_hook(throw_exit);
    reset_globals();
}

ConsoleTest::~ConsoleTest() {
    reset_globals();
}

std::string ConsoleTest::row(int r, int from, int to) const {
    std::string out;
    for (int c = from; c <= to; ++c) out.push_back(static_cast<char>(screen.cell(c, r).ch));
    return out;
}

std::vector<con::Cell> ConsoleTest::snapshot() const {
    std::vector<con::Cell> cells;
    for (int r = 1; r <= screen.rows(); ++r)
        for (int c = 1; c <= con::kCols; ++c) cells.push_back(screen.cell(c, r));
    return cells;
}

void ConsoleTest::fill_screen() {
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= con::kCols; ++c) {
            con::textattr((r * 7 + c) & 0x7f);
            con::gotoxy(c, r);
            con::putch('a' + (r + c) % 26);
        }
}

void ConsoleTest::make_files(const std::vector<recwriter::Person>& persons,
                             const std::vector<std::string>& directories, const std::string& year) {
    recwriter::PersonFileOptions options;
    options.year = year;
    dir.write("mas" + year + ".rec", recwriter::person_file(persons, options));
    dir.write("sub" + year + ".rec", recwriter::directory_file(directories));
    std::snprintf(studfile, sizeof studfile, "mas%s.rec", year.c_str());
    std::snprintf(clsfile, sizeof clsfile, "sub%s.rec", year.c_str());
    std::memcpy(YEAR, year.c_str(), 2);
    totalstud = static_cast<int>(persons.size());
}

}  // namespace test
