/*
 * Runs an eqls-rec command inside the process with both output streams captured in memory, then
 * judges the result. Each check ends in require, whose abort is what reports a broken rule.
 */
#include "fuzz_rec.hpp"

#include <cstdio>
#include <cstdlib>

#include "cli.hpp"
#include "csv_reader.hpp"
#include "text/utf8.hpp"

namespace fuzz {
// data_ and size_ are declared before file_, so their initialisers have run by the time
// open_memstream receives their addresses.
Collected::Collected() : file_(open_memstream(&data_, &size_)) {
    if (!file_) std::abort();
}

// file_ is null once text has closed it; the buffer is freed only after the stream that writes to
// it.
Collected::~Collected() {
    if (file_) std::fclose(file_);
    std::free(data_);
}

// Closing flushes the stream and settles data_ and size_, so call this once, after the last write.
std::string Collected::text() {
    std::fclose(file_);
    file_ = nullptr;
    return std::string(data_, size_);
}

void require(bool holds) {
    if (!holds) std::abort();
}

RecRun run_rec(const std::vector<std::string>& args) {
    // The pointers borrow from args; the closing null is not counted in argc.
    std::vector<const char*> argv{"eqls-rec"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    Collected out, err;
    RecRun run;
    run.status =
        rectool::run_cli(static_cast<int>(argv.size() - 1), argv.data(), out.file(), err.file());
    run.out = out.text();
    run.err = err.text();
    return run;
}

void require_status(const RecRun& run, bool usage_allowed) {
    require(run.status == 0 || run.status == 1 || (usage_allowed && run.status == 2));
    require(run.status == 0 || !run.err.empty() || !run.out.empty());
}

void require_safe_text(const std::string& text, bool cr_allowed) {
    for (std::size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        const std::size_t len = text::utf8::decode(text, at, cp);
        // A length of zero would also keep the loop from advancing.
        require(len > 0);
        require(cp >= 32 || cp == '\n' || (cr_allowed && cp == '\r'));
        require(cp != 127);
        at += len;
    }
}

void require_csv_table(const std::string& text) {
    std::vector<rectool::CsvRow> rows;
    rectool::CsvFault fault;
    require(rectool::read_csv(text, rows, fault));
    for (const rectool::CsvRow& row : rows) require(row.size() == rows.front().size());
}

}  // namespace fuzz
