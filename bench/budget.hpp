// Figures and budgets of one run of make bench: every figure by name, and
// budgets as a figure measured against a baseline figure of the same run.
#pragma once

#include <map>
#include <string>

namespace bench {

// "BM_Name/size" for each in-process benchmark, its fastest repetition in
// milliseconds; the end-to-end session adds its own.
std::map<std::string, double>& figures();

// Registers "what: measured is at most limit times baseline", both names of
// figures; printed in the budget table when the run ends.
bool budget(const std::string& what, const std::string& measured, const std::string& baseline,
            double limit);

// The end-to-end session (bench_session.cpp): runs it, puts its figures in,
// registers its budgets and returns its table.
std::string run_session();

// eqls-rec's commands as whole processes against their peers
// (bench_rec_process.cpp): runs them, puts their figures in, registers their
// budgets and returns their table.
std::string run_rec_processes();

// eqls-rec site beside hugo, and the site in headless chromium
// (bench_site.cpp): runs them where their programs are there, puts their
// figures in, registers their budgets and returns their table.
std::string run_site_rows();

}  // namespace bench
