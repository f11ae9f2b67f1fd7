// The command line: -C / --directory, --colors, --no-mouse, -h / --help and --version
// before or after the year code, "--" to end them; what is left goes to
// start-up as it stands.
#include "shell/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Command lines go through parse_options, and parse() copies each result into a Parsed, so that a
// table row can spell out the expected one field by field. The copy owns its strings, while the
// arguments in Options are pointers into the words parse() was given, which end with that call.
// The mouse setting is not part of Parsed, so its test calls parse_options directly.
struct Parsed {
    Options::Action action;
    std::string directory;
    bool terminal_colours;
    std::vector<std::string> args;  // after the program's name
    std::string error;
};

// The words come by value because argv needs writable characters. The program's name goes in
// before any pointer is taken: inserting later could move the strings and leave the pointers
// dangling. The closing null is not counted in argc.
Parsed parse(std::vector<std::string> words) {
    words.insert(words.begin(), "eqls");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const Options o = parse_options(static_cast<int>(words.size()), argv.data());
    Parsed p{o.action, o.directory, o.terminal_colours, {}, o.error};
    // After a usage error the arguments are neither checked nor copied, so such rows expect an
    // empty list even where a year code was given, as in "--colorsx 98".
    if (o.action != Options::Action::UsageError) {
        EXPECT_EQ(o.args.front(), argv[0]);
        EXPECT_EQ(o.args.back(), nullptr);  // an argument vector as start() takes it
        // Skips the program's name and the closing null: of {eqls, 98, null} only index 1 is
        // copied. Writing i + 1 on the left avoids subtracting from an unsigned size.
        for (std::size_t i = 1; i + 1 < o.args.size(); ++i) p.args.emplace_back(o.args[i]);
    }
    return p;
}

using A = Options::Action;

// The rows also fix what happens when options meet: the last -C wins, --help wins over an earlier
// --version, and a usage error stands even with --help after it. Settings read before the error
// are kept, so "--colors=terminal --colors=x" still reports terminal colours as true.
TEST(Options, WhatTheCommandLineAsksFor) {
    struct Case {
        std::vector<std::string> words;
        Parsed expected;
    } cases[] = {
        {{"98"}, {A::Run, "", false, {"98"}, ""}},
        {{}, {A::Run, "", false, {}, ""}},
        {{"-C", "/srv/dir", "98"}, {A::Run, "/srv/dir", false, {"98"}, ""}},
        {{"-C/srv/dir", "98"}, {A::Run, "/srv/dir", false, {"98"}, ""}},
        {{"--directory=d", "98"}, {A::Run, "d", false, {"98"}, ""}},
        {{"--directory", "d", "98"}, {A::Run, "d", false, {"98"}, ""}},
        {{"--colors=terminal", "-C", "d", "98"}, {A::Run, "d", true, {"98"}, ""}},
        {{"-C", "a", "-C", "b", "98"}, {A::Run, "b", false, {"98"}, ""}},
        // Options may follow the year code; a lone '-' is no option.
        {{"98", "-C", "d"}, {A::Run, "d", false, {"98"}, ""}},
        {{"98", "--colors=terminal"}, {A::Run, "", true, {"98"}, ""}},
        {{"-"}, {A::Run, "", false, {"-"}, ""}},
        // What is left, however many, is the system's: the listing-order
        // screen takes a year code of other than two characters, or none.
        {{"9", "x"}, {A::Run, "", false, {"9", "x"}, ""}},
        // After "--" every argument is a year code.
        {{"--", "-h"}, {A::Run, "", false, {"-h"}, ""}},
        {{"-C", "d", "--", "--", "98"}, {A::Run, "d", false, {"--", "98"}, ""}},
        {{"--help"}, {A::Help, "", false, {}, ""}},
        {{"-h"}, {A::Help, "", false, {}, ""}},
        {{"--help", "98"}, {A::Help, "", false, {"98"}, ""}},
        {{"98", "-h"}, {A::Help, "", false, {"98"}, ""}},
        {{"--version", "--help"}, {A::Help, "", false, {}, ""}},
        {{"-C", "d", "--version"}, {A::Version, "d", false, {}, ""}},
        {{"--verbose"}, {A::UsageError, "", false, {}, "unknown option '--verbose'"}},
        {{"--colorsx", "98"}, {A::UsageError, "", false, {}, "unknown option '--colorsx'"}},
        {{"98", "-x", "--help"}, {A::UsageError, "", false, {}, "unknown option '-x'"}},
        {{"--directoryx=d"}, {A::UsageError, "", false, {}, "unknown option '--directoryx=d'"}},
        {{"-C"}, {A::UsageError, "", false, {}, "-C needs a directory"}},
        {{"-C", ""}, {A::UsageError, "", false, {}, "-C needs a directory"}},
        {{"--directory"}, {A::UsageError, "", false, {}, "--directory needs a directory"}},
        {{"--directory=", "98"}, {A::UsageError, "", false, {}, "--directory needs a directory"}},
        {{"--colors=always", "98"},
         {A::UsageError, "", false, {}, "--colors takes the value 'terminal', not 'always'"}},
        {{"--colors", "98"},
         {A::UsageError, "", false, {}, "--colors takes the value 'terminal', not ''"}},
        {{"--colors=terminal", "--colors=x"},
         {A::UsageError, "", true, {}, "--colors takes the value 'terminal', not 'x'"}},
    };
    for (const Case& c : cases) {
        std::string line;
        // The brackets make an empty word visible in a failure message: -C followed by "" reads "
        // [-C] []".
        for (const auto& w : c.words) line += " [" + w + "]";
        SCOPED_TRACE(line);
        const Parsed p = parse(c.words);
        EXPECT_EQ(p.action, c.expected.action);
        EXPECT_EQ(p.directory, c.expected.directory);
        EXPECT_EQ(p.terminal_colours, c.expected.terminal_colours);
        EXPECT_EQ(p.args, c.expected.args);
        EXPECT_EQ(p.error, c.expected.error);
    }
}

// --no-mouse, wherever it stands before "--".
TEST(Options, NoMouse) {
    struct Case {
        std::vector<std::string> words;
        bool mouse;
    } cases[] = {
        {{"98"}, true},
        {{"--no-mouse", "98"}, false},
        {{"98", "--no-mouse"}, false},
        {{"--", "--no-mouse"}, true},
    };
    // Not const, since the argument pointers lead straight into the table's own strings and data()
    // must give a char*.
    for (auto& c : cases) {
        // The cast only fits the literal to the vector's type; its characters must not be written
        // to.
        std::vector<char*> argv{const_cast<char*>("eqls")};
        for (auto& w : c.words) argv.push_back(w.data());
        argv.push_back(nullptr);
        // One less than the vector's size leaves out the closing null: {eqls, 98, null} gives a
        // count of 2.
        const Options o = parse_options(static_cast<int>(argv.size()) - 1, argv.data());
        EXPECT_EQ(o.action, A::Run);
        EXPECT_EQ(o.mouse, c.mouse) << c.words.front();
    }
}

}  // namespace
