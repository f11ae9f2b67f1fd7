// eqls-rec as a publisher runs it: every command of rec_rows() as a whole
// process on the files of 32767 persons and 999 directories, beside what the
// publisher would type instead, both sides started alike: each program
// directly, as a shell starts the command line typed (a pipeline's programs at
// once), with no shell of its own, output to /dev/null. All of them in each
// round, rounds in turn, so a busy moment slows both sides alike. The
// median of the rounds counts, and the largest peak resident memory. What
// writes (build and its peer) writes into a folder on a tmpfs, and once more
// into the bench's folder on the disk, where build's syncs cost time.
#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_data.hpp"
#include "budget.hpp"
#include "command_line.hpp"
#include "data/layout.hpp"
#include "launcher.hpp"
#include "memory_folder.hpp"
#include "rec_command.hpp"
#include "rec_rows.hpp"

namespace {

constexpr int kRounds = 9;  // after one round that only warms up

std::string first_line(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The 1-based columns of the state, city, occupation and race fields in a
// CSV header row, for cut -f.
std::string slice_columns(const std::string& header) {
    std::map<std::string, int> column;
    std::istringstream in(header);
    int at = 0;
    for (std::string name; std::getline(in, name, ',');) column[name] = ++at;
    std::string columns;
    for (const char* name : {"state", "city", "occupation", "race"}) {
        if (!columns.empty()) columns += ',';
        columns += std::to_string(column[name]);
    }
    return columns;
}

// The person file as CSV, the input of the peers that read a dump.
bool dump_csv(const bench::GeneratedFiles& files, const std::string& path, std::string& columns,
              std::string& why) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    if (!out) return false;
    const int status = bench::run_rec({"dump", files.person_file()}, out, why);
    std::fclose(out);
    const std::string csv(text, size);
    std::free(text);
    if (status != 0) return false;
    bench::write_as_a_user_gets_it(path, csv);
    columns = slice_columns(csv.substr(0, csv.find('\n')));
    return true;
}

// A command line to run and the times it took.
struct Command {
    std::vector<std::string> argv;
    std::vector<double> ms;
    long peak_kb = 0;
};

}  // namespace

namespace bench {

std::string run_rec_processes() {
    const GeneratedFiles& files = bench::files(rec::kMaxPersons);
    std::string table = "\nWhole processes at 32767 persons and 999 directories (median of " +
                        std::to_string(kRounds) +
                        " interleaved runs; every program started directly, both sides alike)\n";
    // Budgets first: a run that stops short leaves their figures missing,
    // and a missing figure is over its budget.
    for (const RecRow& row : rec_rows()) {
        const std::string key = std::string("process:") + row.key;
        budget(std::string("eqls-rec ") + row.what + ", process / peer", key, key + ":peer",
               row.peer_limit);
        if (row.peak_mb > 0) {
            figures()[key + ":peak MB allowed"] = row.peak_mb;
            budget(std::string("eqls-rec ") + row.what + ", process: peak resident MB",
                   key + ":peak MB", key + ":peak MB allowed", 1.0);
        }
    }
    auto values = rec_values(files);
    values["dump"] = files.folder() + "/dump.csv";
    const bench::MemoryFolder memory;
    if (!memory.path().empty()) values["scratch"] = memory.path();
    table += memory.path().empty()
                 ? "build and its peer write to disk: no tmpfs at /dev/shm\n"
                 : "build and its peer write into a tmpfs folder under /dev/shm\n";
    struct statfs disk;
    if (::statfs(files.scratch().c_str(), &disk) == 0 && disk.f_type == TMPFS_MAGIC)
        table += "build (on the disk) writes into " + files.scratch() + ", a tmpfs here\n";
    std::string why;
    if (!dump_csv(files, values["dump"], values["columns"], why))
        return table + "eqls-rec dump of the person file failed: " + why + "\n";

    // Each distinct command line once, the rows' commands and peers by index.
    std::vector<Command> commands;
    const auto index_of = [&](const std::vector<std::string>& argv) {
        for (std::size_t i = 0; i < commands.size(); ++i)
            if (commands[i].argv == argv) return i;
        commands.push_back({argv, {}, 0});
        return commands.size() - 1;
    };
    std::vector<std::pair<std::size_t, std::size_t>> of_row;
    for (const RecRow& row : rec_rows()) {
        std::vector<std::string> argv{EQLS_REC_PROGRAM};
        for (const std::string& a : row.args) argv.push_back(expand(a, values));
        const std::size_t own = index_of(argv);
        const std::vector<std::string> peer = command_words(row.peer, values);
        if (peer.empty()) return table + row.peer + ": a quote is not closed\n";
        of_row.emplace_back(own, index_of(peer));
    }

    const std::string err_path = files.folder() + "/process.err";
    for (int round = 0; round <= kRounds; ++round) {
        for (std::size_t k = 0; k < commands.size(); ++k) {
            Command& c = commands[(k + static_cast<std::size_t>(round)) % commands.size()];
            const Outcome o = run_process(c.argv, err_path);
            if (!o.done) {
                std::string line;
                for (const std::string& a : c.argv) line += (line.empty() ? "" : " ") + a;
                return table + line + ": failed: " + first_line(err_path) + "\n";
            }
            if (round == 0) continue;
            c.ms.push_back(o.ms);
            c.peak_kb = std::max(c.peak_kb, o.peak_kb);
        }
    }

    char line[512];
    std::snprintf(line, sizeof line, "%-30s %11s %8s %9s %7s %6s  %s\n", "command", "eqls-rec ms",
                  "peak MB", "peer ms", "ratio", "limit", "peer");
    table += line;
    for (std::size_t r = 0; r < rec_rows().size(); ++r) {
        const RecRow& row = rec_rows()[r];
        const Command& own = commands[of_row[r].first];
        const Command& peer = commands[of_row[r].second];
        const std::string key = std::string("process:") + row.key;
        figures()[key] = median(own.ms);
        figures()[key + ":peer"] = median(peer.ms);
        const double peak_mb = static_cast<double>(own.peak_kb) / 1024;
        if (row.peak_mb > 0) figures()[key + ":peak MB"] = peak_mb;
        std::snprintf(line, sizeof line, "%-30s %11.2f %8.1f %9.2f %7.2f %6.2f  %s\n", row.what,
                      figures()[key], peak_mb, figures()[key + ":peer"],
                      figures()[key] / figures()[key + ":peer"], row.peer_limit, row.peer);
        table += line;
    }
    return table;
}

}  // namespace bench
