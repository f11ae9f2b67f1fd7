// Every eqls-rec command run as a whole process, its exit status, standard
// output and standard error compared byte for byte with what the tool gave
// when these fixtures were recorded, so that a rework of its internals shows
// any output it changes.
//
// How the fixtures were made: each case below ran in a temporary folder on
// relative paths (so no output names a temporary folder), and what it gave
// was written to tests/fixtures/eqls_rec/:
//   sample/CASE.out, sample/CASE.err  the sample directory's outputs as text
//                                     (no file: nothing on that stream)
//   sample.txt, generated.txt         one line per case: its status and the size
//                                     and SHA-256 of each output, then one line
//                                     per file a build made
// The generated directory (32767 persons, 999 directory names, from
// eqls_rec/generated_profiles.hpp) is kept as digests only: its dump alone
// is 10 MB.
//
// Re-recording, when an issue names a change of an output: from the test
// build folder,
//   EQLS_RECORD_FIXTURES=1 ./tests/eqls_tests --gtest_filter='EqlsRecFixtures.*'
// rewrites every fixture from the program as it is; then `git diff
// tests/fixtures` must show the named change and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/layout.hpp"
#include "eqls_rec/generated_profiles.hpp"
#include "eqls_rec/program.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = EQLS_FIXTURE_DIR "/eqls_rec";

bool recording() {
    const char* record = std::getenv("EQLS_RECORD_FIXTURES");
    return record && std::string(record) == "1";
}

struct Case {
    std::string name;
    std::vector<std::string> args;
    std::vector<std::string> made = {};  // files the command writes, compared too
};

// The SHA-256 of some bytes, from coreutils' sha256sum.
std::string sha256(const std::string& bytes) {
    rectest::spit("digest.in", bytes);
    std::FILE* pipe = ::popen("sha256sum digest.in", "r");
    char hex[65] = {};
    const bool read = pipe && std::fread(hex, 1, 64, pipe) == 64;
    const bool ran = pipe && ::pclose(pipe) == 0;
    EXPECT_TRUE(read && ran) << "sha256sum did not run";
    return hex;
}

std::string summary(const std::string& bytes) {
    return std::to_string(bytes.size()) + " " + sha256(bytes);
}

// The outputs of the cases, run in order: the summary lines, and each
// case's standard output and error as texts.
struct Outputs {
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, rectest::Finished>> texts;
};

// Four at a time, as the slowest commands take seconds in the sanitizer build.
constexpr std::size_t kAtOnce = 4;

void run_cases(const std::vector<Case>& cases, Outputs& outputs) {
    for (std::size_t first = 0; first < cases.size(); first += kAtOnce) {
        const std::size_t end = std::min(cases.size(), first + kAtOnce);
        std::vector<std::unique_ptr<rectest::Program>> running;
        for (std::size_t i = first; i < end; ++i)
            running.push_back(std::make_unique<rectest::Program>(rectest::Launch{cases[i].args}));
        for (std::size_t i = first; i < end; ++i) {
            const Case& c = cases[i];
            rectest::Finished f = running[i - first]->finish();
            outputs.lines.push_back(c.name + " status " + std::to_string(f.status) + " out " +
                                    summary(f.out) + " err " + summary(f.err));
            for (const std::string& file : c.made)
                outputs.lines.push_back(c.name + " file " + file + " " +
                                        summary(rectest::slurp(file)));
            outputs.texts.emplace_back(c.name, std::move(f));
        }
    }
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Compares the summary with the recorded one, line by line, or records it.
void compare_summary(const std::string& fixture, const Outputs& outputs) {
    const std::string path = kFixtures + "/" + fixture;
    if (recording()) return rectest::spit(path, joined(outputs.lines));
    ASSERT_TRUE(fs::exists(path)) << path << " is missing; record it (see the top of this file)";
    const std::vector<std::string> expected = rectest::lines_of(rectest::slurp(path));
    EXPECT_EQ(expected.size(), outputs.lines.size()) << "cases in " << path;
    for (std::size_t i = 0; i < expected.size() && i < outputs.lines.size(); ++i)
        EXPECT_EQ(expected[i], outputs.lines[i]) << "line " << i + 1 << " of " << path;
}

// Compares each case's texts with the recorded files, or records them.
void compare_texts(const std::string& folder, const Outputs& outputs) {
    const std::string base = kFixtures + "/" + folder + "/";
    if (recording()) {
        fs::remove_all(base);
        fs::create_directories(base);
    }
    for (const auto& [name, f] : outputs.texts) {
        const std::string out = base + name + ".out", err = base + name + ".err";
        if (recording()) {
            if (!f.out.empty()) rectest::spit(out, f.out);
            if (!f.err.empty()) rectest::spit(err, f.err);
            continue;
        }
        EXPECT_EQ(fs::exists(out) ? rectest::slurp(out) : "", f.out)
            << "standard output of " << name;
        EXPECT_EQ(fs::exists(err) ? rectest::slurp(err) : "", f.err)
            << "standard error of " << name;
    }
}

void finish(const std::string& fixture, const std::string& folder, const Outputs& outputs) {
    compare_summary(fixture, outputs);
    if (!folder.empty()) compare_texts(folder, outputs);
    if (recording()) GTEST_SKIP() << "recorded " << kFixtures << "/" << fixture;
}

// The commands that take the same words on any directory in folder d, made
// from profiles; the slowest first, to run side by side.
std::vector<Case> common_cases(const std::string& profiles) {
    return {
        {"dirs", {"dirs", "d", "98"}},
        {"dirs-csv", {"dirs", "--csv", "d", "98"}},
        {"dump-persons", {"dump", "d/mas98.rec"}},
        {"check", {"check", "d", "98"}},
        {"dump-directories", {"dump", "d/sub98.rec"}},
        {"list-missing", {"list", "d", "98", "Atlantis"}},
        {"show-missing-id", {"show", "d", "98", "98zz99"}},
        {"show-missing-name", {"show", "--name", "Nobody At All", "d", "98"}},
        {"check-other-year", {"check", "d", "99"}},
        {"error-check-bad-year", {"check", "d", "9"}},
        {"error-list-bad-year", {"list", "d", "9/", "Atlantis"}},
        {"error-check-missing-folder", {"check", "nowhere", "98"}},
        {"error-list-missing-folder", {"list", "nowhere", "98", "Atlantis"}},
        {"error-show-missing-folder", {"show", "nowhere", "98", "980001"}},
        {"error-dirs-missing-folder", {"dirs", "nowhere", "98"}},
        {"error-dump-missing-file", {"dump", "nowhere/mas98.rec"}},
        {"error-build-bad-year", {"build", profiles, "--year", "9", "--out", "d"}},
        {"error-build-missing-csv", {"build", "nowhere.csv", "--year", "98", "--out", "d"}},
    };
}

// The listing, in text and as CSV.
std::vector<Case> list_cases(const std::string& name, const std::string& directory) {
    return {{"list-" + name, {"list", "d", "98", directory}},
            {"list-" + name + "-csv", {"list", "--csv", "d", "98", directory}}};
}

// The card in all three forms, of an identifier or, with --name, a name.
std::vector<Case> show_cases(const std::string& name, const std::vector<std::string>& whom) {
    std::vector<Case> cases;
    for (const char* form : {"", "--csv", "--vcard"}) {
        std::vector<std::string> args{"show"};
        if (*form) args.push_back(form);
        args.insert(args.end(), {"d", "98"});
        args.insert(args.end(), whom.begin(), whom.end());
        cases.push_back({"show-" + name + (*form ? std::string("-") + (form + 2) : ""), args});
    }
    return cases;
}

void append(std::vector<Case>& to, const std::vector<Case>& cases) {
    to.insert(to.end(), cases.begin(), cases.end());
}

// Bytes written over a copy of a file, at an offset.
void patch(const std::string& path, long at, const std::string& bytes) {
    std::string text = rectest::slurp(path);
    text.replace(static_cast<std::size_t>(at), bytes.size(), bytes);
    rectest::spit(path, text);
}

long field_at(int record, rec::FieldId id) {
    return rec::person_offset(record) + rec::kFields[id].offset;
}

// A copy of the pair in d with something wrong in most ways check knows:
// a field without its NUL, a control byte, a repeated identifier, stray
// bytes after the records, a directory name no one holds and one repeated.
void make_damaged_pair() {
    fs::create_directory("damaged");
    fs::copy_file("d/mas98.rec", "damaged/mas98.rec");
    fs::copy_file("d/sub98.rec", "damaged/sub98.rec");
    const std::string mas = "damaged/mas98.rec", sub = "damaged/sub98.rec";
    patch(mas, field_at(2, rec::AGE), std::string(rec::kFields[rec::AGE].room, '7'));
    patch(mas, field_at(4, rec::NAME) + 2, "\a");
    patch(mas, field_at(6, rec::IDNO), rectest::slurp(mas).substr(field_at(0, rec::IDNO), 6));
    rectest::spit(mas, rectest::slurp(mas) + "stray");
    patch(sub, rec::dir_offset(1), std::string("Atlantis\0", 9));
    patch(sub, rec::dir_offset(3), rectest::slurp(sub).substr(rec::dir_offset(0), 41));
    // A person file whose mark the reader refuses.
    fs::create_directory("badmark");
    fs::copy_file("d/mas98.rec", "badmark/mas98.rec");
    fs::copy_file("d/sub98.rec", "badmark/sub98.rec");
    patch("badmark/mas98.rec", 0, "\x35");
}

std::vector<Case> damaged_cases() {
    std::vector<Case> cases;
    for (const char* folder : {"damaged", "badmark"}) {
        const std::string f = folder;
        append(cases, {
                          {f + "-check", {"check", f, "98"}},
                          {f + "-dump-persons", {"dump", f + "/mas98.rec"}},
                          {f + "-dump-directories", {"dump", f + "/sub98.rec"}},
                          {f + "-list", {"list", f, "98", "Malaysia"}},
                          {f + "-dirs", {"dirs", f, "98"}},
                          {f + "-show", {"show", f, "98", "980001"}},
                      });
    }
    return cases;
}

TEST(EqlsRecFixtures, SampleOutputsAreAsRecorded) {
    test::TempDir dir;
    fs::create_directories("sample");
    fs::create_directories("d");
    fs::copy_file(rectest::sample_profiles(), "sample/profiles.csv");
    Outputs outputs;
    run_cases({{"build",
                {"build", "sample/profiles.csv", "--year", "98", "--out", "d"},
                {"d/mas98.rec", "d/sub98.rec"}}},
              outputs);
    std::vector<Case> cases = {{"help", {"--help"}}};
    append(cases, common_cases("sample/profiles.csv"));
    append(cases, list_cases("biggest", "Malaysia"));
    append(cases, list_cases("one-entry", "Istanbul"));
    append(cases, list_cases("odd-case", "mALAYSIA"));
    // Only a to z fold: the first finds Zürich, the second nothing.
    append(cases, list_cases("accented", "zürich"));
    append(cases, list_cases("accented-upper", "ZÜRICH"));
    append(cases, show_cases("id", {"980003"}));
    append(cases, show_cases("quoted", {"980004"}));
    // Two persons have this name: the lookup reaches the first.
    append(cases, show_cases("name", {"--name", "maria GARCIA"}));
    run_cases(cases, outputs);
    make_damaged_pair();
    run_cases(damaged_cases(), outputs);
    finish("sample.txt", "sample", outputs);
}

// Field column of a CSV line without quoted fields before it.
std::string column(const std::string& line, int column) {
    std::size_t at = 0;
    for (int c = 0; c < column; ++c) at = line.find(',', at) + 1;
    return line.substr(at, line.find(',', at) - at);
}

TEST(EqlsRecFixtures, GeneratedMaximumOutputsAreAsRecorded) {
    test::TempDir dir;
    fs::create_directories("generated");
    fs::create_directories("d");
    const std::string csv = rectest::generated_profiles();
    rectest::spit("generated/profiles.csv", csv);
    const std::vector<std::string> rows = rectest::lines_of(csv);
    ASSERT_EQ(rows.size(), 1u + rectest::generated::kPersons);
    Outputs outputs;
    run_cases({{"build",
                {"build", "generated/profiles.csv", "--year", "98", "--out", "d"},
                {"d/mas98.rec", "d/sub98.rec"}}},
              outputs);
    ASSERT_EQ(outputs.texts[0].second.status, 0) << outputs.texts[0].second.err;
    ASSERT_EQ(rectest::slurp("d/sub98.rec").substr(0, 3), "999") << "not 999 directory names";

    const std::string biggest = column(rows[1], 7);
    const std::string lone_city = column(rows[rectest::generated::kCities], 8);
    const std::string& late = rows[30000];
    std::vector<Case> cases = common_cases("generated/profiles.csv");
    append(cases, list_cases("biggest", biggest));
    append(cases, list_cases("one-entry", lone_city));
    append(cases, list_cases("odd-case", rectest::generated::lower(biggest)));
    append(cases, show_cases("id", {column(late, 0)}));
    append(cases, show_cases("name", {"--name", rectest::generated::upper(column(late, 1))}));
    run_cases(cases, outputs);
    finish("generated.txt", "", outputs);
}

}  // namespace
