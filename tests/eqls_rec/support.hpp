// What the eqls-rec tests share: output captured from a command, files read
// and written whole, and the tool's commands run on texts in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "build.hpp"
#include "cli.hpp"
#include "dump.hpp"

namespace rectest {

// A stream that keeps what a command writes to it.
class Capture {
public:
    Capture() : file_(open_memstream(&buffer_, &size_)) {}
    ~Capture() {
        std::fclose(file_);
        std::free(buffer_);
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    std::FILE* file() const { return file_; }
    std::string text() const {
        std::fflush(file_);
        return std::string(buffer_, size_);
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void spit(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The names in a folder.
inline std::set<std::string> files_in(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// The card of idno in the site folder site, by the link its names pages give
// (p/..., from the site's top), or empty when no names page links it.
inline std::string card_in(const std::string& site, const std::string& idno) {
    const std::string before = "<li data-idno=\"" + idno + "\"><a href=\"../";
    for (int page = 1;; ++page) {
        const std::string path = site + "/names/" + std::to_string(page) + ".html";
        if (!std::filesystem::exists(path)) return "";
        const std::string text = slurp(path);
        const std::size_t at = text.find(before);
        if (at != std::string::npos) {
            const std::size_t start = at + before.size();
            return text.substr(start, text.find('"', start) - start);
        }
    }
}

inline std::string bytes(const std::vector<unsigned char>& v) {
    return {v.begin(), v.end()};
}

// What one eqls-rec command line printed and returned, run in this process.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

inline Outcome call(std::vector<const char*> args) {
    args.insert(args.begin(), "eqls-rec");
    Capture out, err;
    const int status =
        rectool::run_cli(static_cast<int>(args.size()), args.data(), out.file(), err.file());
    return {status, out.text(), err.text()};
}

// The lines of a text, each without its line feed.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The sample directory's profiles. The build names the folder: __FILE__ is
// no guide, as a package build maps source paths to "." (-ffile-prefix-map).
inline std::string sample_profiles() {
    return EQLS_SAMPLE_DIR "/profiles.csv";
}

// make_record_files on texts: the refusals, or an empty text and the files.
inline std::string make(const std::string& csv, rectool::RecordFiles& files,
                        const std::optional<std::string>& names = std::nullopt,
                        const std::string& year = "98") {
    rectool::Refusals refusals;
    std::optional<rectool::Source> names_source;
    if (names) names_source = rectool::Source{"names.txt", *names};
    rectool::make_record_files({"p.csv", csv}, names_source, year, files, refusals);
    std::string out;
    for (const std::string& line : refusals.lines()) out += line + "\n";
    return out;
}

// What the command after a build killed while writing into out/ says on
// standard error: that it finished the replacement (the journal was
// written), or removed the temporary of the person file (it was not).
inline const std::string kFinishedInOut =
    "eqls-rec: out: finished replacing mas98.rec and sub98.rec, which a build left cut short\n";
inline const std::string kRemovedInOut =
    "eqls-rec: out: removed .eqls-rec-new.mas98.rec, left by a build that was stopped\n";

// A person file and a directory file, as their bytes.
struct Pair {
    std::string mas;
    std::string sub;
    bool operator==(const Pair&) const = default;
};

// The pair that make_record_files builds from a CSV text (and a names text)
// it must accept.
inline Pair pair_of(const std::string& csv,
                    const std::optional<std::string>& names = std::nullopt) {
    rectool::RecordFiles files;
    EXPECT_EQ(make(csv, files, names), "");
    return {bytes(files.persons), bytes(files.directories)};
}

// The dump of a file that dump_text must accept.
inline rectool::DumpText dump_of(const std::vector<unsigned char>& file) {
    rectool::DumpText dump;
    std::string why;
    EXPECT_TRUE(rectool::dump_text(bytes(file), dump, why)) << why;
    return dump;
}

// What a python3 script prints (standard output and error), run in the
// current directory; the test fails when it exits with an error.
inline std::string python(const std::string& script) {
    spit("script.py", script);
    std::FILE* p = popen("/usr/bin/python3 script.py 2>&1", "r");
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << out;
    return out;
}

}  // namespace rectest
