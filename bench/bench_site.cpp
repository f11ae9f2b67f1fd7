// eqls-rec site as a publisher runs it, at 32767 persons and 999 directories:
// the whole process beside hugo rendering the same pages from content files
// written beforehand (both started directly, in turn, output to /dev/null),
// and the site in headless chromium (bench/site_browser.mjs): a three-filter
// find beside a plain Array.prototype.filter in the same page, and what
// index.html and a card page load. Rows whose program is missing print as
// skipped and set no budget; make bench installs hugo and chromium.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_data.hpp"
#include "budget.hpp"
#include "data/layout.hpp"
#include "hugo_content.hpp"
#include "launcher.hpp"
#include "memory_folder.hpp"
#include "rec_command.hpp"

namespace {

constexpr int kRounds = 5;  // after one round that only warms up

bool on_path(const std::string& program) {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(path, dir, ':');)
        if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// What eqls-rec prints for args, or empty with why.
std::string rec_output(const std::vector<std::string>& args, std::string& why) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    if (!out) return {};
    const int status = bench::run_rec(args, out, why);
    std::fclose(out);
    std::string printed(text, size);
    std::free(text);
    return status == 0 ? printed : std::string();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void remove(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// The commands' times, run in turn after one round that only warms up;
// before each run, untimed, its preparation.
struct Timed {
    std::vector<std::string> command;
    std::function<bool()> before;
};
bool timed_runs(const std::vector<Timed>& runs, const std::string& err_path,
                std::vector<std::vector<double>>& ms, std::string& failed) {
    ms.assign(runs.size(), {});
    for (int round = 0; round <= kRounds; ++round)
        for (std::size_t k = 0; k < runs.size(); ++k) {
            const std::size_t i = (k + static_cast<std::size_t>(round)) % runs.size();
            const bench::Outcome o =
                runs[i].before() ? bench::run_process(runs[i].command, err_path) : bench::Outcome{};
            if (!o.done) {
                failed = runs[i].command[0] + " failed; see " + err_path + "\n";
                return false;
            }
            if (round > 0) ms[i].push_back(o.ms);
        }
    return true;
}

// site as a publisher waits for it beside hugo rendering the same pages into
// a fresh destination with a fresh cache, both on the same file system: a
// first publication (no --out yet), and a new year's data over the previous
// site (every page changes: runs alternate between the pair of 98 and one
// built from the same CSV as 99, each over the other's site). Nothing but
// the user's folders stays from one run to the next.
std::string site_beside_hugo(const bench::GeneratedFiles& files, const std::string& site,
                             const std::string& out) {
    std::string why;
    const std::string csv = rec_output({"dump", files.person_file()}, why);
    std::vector<std::string> directories;
    std::istringstream names(rec_output({"dump", files.folder() + "/sub98.rec"}, why));
    for (std::string name; std::getline(names, name);) directories.push_back(name);
    const std::string source = files.folder() + "/hugo";
    const std::string next_year = files.folder() + "/year99";
    if (csv.empty() || !bench::write_hugo_source(csv, directories, source, why) ||
        bench::run_rec({"build", files.profiles(), "--year", "99", "--out", next_year},
                       bench::null_stream(), why) != 0)
        return "site beside hugo: cannot prepare: " + why + "\n";
    const std::string hugo_out = out + "/hugo-out", hugo_cache = out + "/hugo-cache";
    const std::string err_path = files.folder() + "/site.err";
    const auto site_of = [&](const std::string& pair, const char* year) {
        return std::vector<std::string>{EQLS_REC_PROGRAM, "site", pair, year, "--out", site};
    };
    const Timed hugo{{"hugo", "--source", source, "--destination", hugo_out, "--cacheDir",
                      hugo_cache, "--quiet"},
                     [&] {
                         remove(hugo_out);
                         remove(hugo_cache);
                         remove(source + "/resources");
                         return true;
                     }};
    const Timed first{site_of(files.folder(), "98"), [&] {
                          remove(site);
                          return true;
                      }};
    // Each run over the other year's site, made untimed where the run before
    // did not leave it.
    std::string held;
    const auto over = [&](const std::string& pair, const std::string& year,
                          const std::string& other_pair, const std::string& other) {
        return Timed{site_of(pair, year.c_str()), [&, year, other_pair, other] {
                         const bool ready =
                             held == other ||
                             bench::run_process(site_of(other_pair, other.c_str()), err_path).done;
                         held = year;
                         return ready;
                     }};
    };
    std::vector<std::vector<double>> fresh, replacing;
    std::string failed;
    if (!timed_runs({first, hugo}, err_path, fresh, failed) ||
        !timed_runs({over(files.folder(), "98", next_year, "99"), hugo,
                     over(next_year, "99", files.folder(), "98")},
                    err_path, replacing, failed))
        return failed;
    remove(site);  // the browser's rows read the site of 98, made anew
    const double site_ms = median(fresh[0]), hugo_ms = median(fresh[1]);
    std::vector<double> both = replacing[0];
    both.insert(both.end(), replacing[2].begin(), replacing[2].end());
    const double over_ms = median(both), hugo_again_ms = median(replacing[1]);
    bench::figures()["process:site"] = site_ms;
    bench::figures()["process:site:peer"] = hugo_ms;
    bench::figures()["process:site over a new year"] = over_ms;
    char line[768];
    std::snprintf(line, sizeof line,
                  "%-30s %11s %9s %7s %6s  %s\n%-30s %11.2f %9.2f %7.2f %6.2f  %s\n"
                  "%-30s %11.2f %9.2f %7.2f %6s  %s\n",
                  "command", "eqls-rec ms", "peer ms", "ratio", "limit", "peer",
                  "site, first publication", site_ms, hugo_ms, site_ms / hugo_ms, 0.2,
                  "hugo (template in bench/hugo)", "site over last year's site", over_ms,
                  hugo_again_ms, over_ms / hugo_again_ms, "-", "hugo, fresh destination");
    return line;
}

// The figures bench/site_browser.mjs prints, "name value" a line.
std::string in_the_browser(const bench::GeneratedFiles& files, const std::string& site) {
    std::string command = std::string("node ") + EQLS_SITE_BROWSER;
    for (const std::string& word :
         {site, files.busiest_town(), std::string(EQLS_REC_PROGRAM), files.person_file()})
        command += " '" + word + "'";
    command += " 2>&1";
    std::FILE* out = ::popen(command.c_str(), "r");
    if (!out) return "site in the browser: cannot start node\n";
    std::string printed;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        printed.append(buffer, n);
    if (::pclose(out) != 0) return "site in the browser: failed:\n" + printed;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t space = line.rfind(' ');
        if (line.empty() || line[0] == '#' || space == std::string::npos) continue;
        bench::figures()[line.substr(0, space)] = std::atof(line.c_str() + space + 1);
    }
    return printed;
}

}  // namespace

namespace bench {

std::string run_site_rows() {
    const GeneratedFiles& files = bench::files(rec::kMaxPersons);
    // Both write into a tmpfs where there is one: site syncs what it wrote
    // before putting it in place and hugo syncs nothing; on a tmpfs a sync
    // costs nothing for either side.
    const MemoryFolder memory;
    const std::string out = memory.path().empty() ? files.folder() : memory.path();
    const std::string site = out + "/site";
    std::string table =
        "\neqls-rec site at 32767 persons and 999 directories (median of " +
        std::to_string(kRounds) + " runs in turn, both started directly), writing into " +
        (memory.path().empty() ? "the disk: no tmpfs at /dev/shm" : "a tmpfs folder") + "\n";
    if (on_path("hugo")) {
        budget("eqls-rec site, process / hugo", "process:site", "process:site:peer", 0.2);
        table += site_beside_hugo(files, site, out);
    } else {
        table += "site beside hugo: skipped (no hugo; make bench installs it)\n";
    }
    struct stat st;
    const bool browser = ::stat("/usr/bin/chromium", &st) == 0 && on_path("node") &&
                         ::stat(EQLS_WEB_MODULES, &st) == 0;
    if (!browser) return table + "site in the browser: skipped (no chromium or npm packages)\n";
    figures()["site:index KB allowed"] = 60;
    figures()["site:card KB allowed"] = 12;
    budget("site: find of three filters / Array.prototype.filter", "browser:find", "browser:filter",
           2);
    budget("site: index.html with what it loads, KB", "site:index KB", "site:index KB allowed", 1);
    budget("site: biggest card page with what it loads, KB", "site:card KB", "site:card KB allowed",
           1);
    std::string why;
    if (::stat((site + "/index.html").c_str(), &st) != 0 &&
        run_rec({"site", files.folder(), "98", "--out", site}, null_stream(), why) != 0)
        return table + "eqls-rec site failed: " + why + "\n";
    return table + in_the_browser(files, site);
}

}  // namespace bench
