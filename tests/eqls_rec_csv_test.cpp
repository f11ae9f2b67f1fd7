// The profiles CSV reader: quoting, line breaks, byte order mark, faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv_reader.hpp"

namespace {

using rectool::CsvFault;
using rectool::CsvRow;

// Drops the line numbers, so that rows can be compared with plain lists of strings.
std::vector<std::vector<std::string>> texts(const std::vector<CsvRow>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const CsvRow& row : rows) {
        out.emplace_back();
        for (const auto& cell : row) out.back().push_back(cell.text);
    }
    return out;
}

TEST(EqlsRecCsv, ReadsValuesAsWritten) {
    using Rows = std::vector<std::vector<std::string>>;
    // A blank line gives no row, but a line holding just a pair of quotes gives a row with one
    // empty value. Spaces around a value are part of it, and a carriage return is accepted within
    // quotes. The byte order mark is a literal of its own because a hex escape takes in all the
    // hex digits after it, and the a would be one more.
    const struct {
        std::string input;
        Rows rows;
    } cases[] = {
        {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"\xEF\xBB\xBF"
         "a\n",
         {{"a"}}},
        {"a,\"x,y\"\n", {{"a", "x,y"}}},
        {"\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
        {"\"two\nlines\",z\n", {{"two\nlines", "z"}}},
        {"\"two\r\nlines\"\r\n", {{"two\r\nlines"}}},
        {"a,,\n", {{"a", "", ""}}},
        {"\"\"\n", {{""}}},
        {"a\n\n\r\nb\n", {{"a"}, {"b"}}},
        {" a , b \n", {{" a ", " b "}}},
        {"caf\xC3\xA9,x\n", {{"caf\xC3\xA9", "x"}}},
        {"\"in\rquotes\"\n", {{"in\rquotes"}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<CsvRow> rows;
        CsvFault fault;
        // A failed ASSERT leaves the whole test, so the cases after it are not run.
        ASSERT_TRUE(rectool::read_csv(c.input, rows, fault)) << c.input << ": " << fault.reason;
        EXPECT_EQ(texts(rows), c.rows) << c.input;
    }
}

TEST(EqlsRecCsv, GivesEachValueTheLineItStartsOn) {
    std::vector<CsvRow> rows;
    CsvFault fault;
    ASSERT_TRUE(rectool::read_csv("h1,h2\n\n\"a\nb\nc\",d\ne,f\n", rows, fault));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0].line, 3);
    EXPECT_EQ(rows[1][1].line, 5);
    EXPECT_EQ(rows[2][0].line, 6);
}

// A row of printable ASCII is split in steps of 16 bytes, any other row by
// the general reading: both give the same values, wherever the row starts
// and ends within a step, whatever ends it.
TEST(EqlsRecCsv, SplitsPrintableRowsAsOtherRows) {
    using Values = std::vector<std::string>;
    // What follows the last value of the row under test: either kind of line end, the end of the
    // text, or a comma and then the end of the text.
    const struct {
        std::string end;
        bool empty_value;  // a comma at the very end: one more, empty value
        bool more;         // a line end: a row follows
    } ends[] = {{"\n", false, true}, {"\r\n", false, true}, {"", false, false}, {",", true, false}};
    // The header and its line feed put the next row at offsets 2 to 17, which covers each of the
    // 16 places within a step.
    for (std::size_t first = 1; first <= 16; ++first) {
        const std::string header(first, 'h');
        // Up to 40 bytes of value move the row's end across more than two steps.
        for (std::size_t length = 0; length <= 40; ++length) {
            std::string value;
            for (std::size_t i = 0; i < length; ++i) {
                // The remainder keeps each character between space and ~, the printable range: for
                // i = 14, 98 % 95 is 3, which gives #.
                const char c = static_cast<char>(' ' + (i * 7) % 95);
                // A comma would split the value and a bare quote would be a fault, so neither may
                // appear in it.
                value += c == ',' || c == '"' ? '.' : c;
            }
            for (const auto& e : ends) {
                // The last value printable or not.
                for (const std::string last : {"y", "\xC3\xA9"}) {
                    const std::string text =
                        header + "\n" + "x," + value + "," + last + e.end + (e.more ? "z\n" : "");
                    std::vector<Values> expected{{header}, {"x", value, last}};
                    if (e.empty_value) expected[1].emplace_back();
                    if (e.more) expected.push_back({"z"});
                    rectool::CsvCursor cursor(text);
                    std::vector<rectool::CsvField> row;
                    std::vector<Values> rows;
                    std::vector<int> lines;
                    std::vector<bool> printable;
                    while (cursor.next(row)) {
                        rows.emplace_back();
                        // The same row vector is handed to every call of next, so its values are
                        // copied out first.
                        for (const auto& f : row) rows.back().emplace_back(f.text);
                        lines.push_back(row.back().line);
                        // Must be asked before the next call, as it tells of the row just read.
                        printable.push_back(cursor.printable());
                    }
                    const std::string shown = ::testing::PrintToString(text);
                    ASSERT_FALSE(cursor.fault()) << shown;
                    // Stops the test on a mismatch, which also ensures that printable[1] below
                    // exists.
                    ASSERT_EQ(rows, expected) << shown;
                    const std::vector<int> want =
                        e.more ? std::vector<int>{1, 2, 3} : std::vector<int>{1, 2};
                    EXPECT_EQ(lines, want) << shown;
                    EXPECT_EQ(printable[1], last == "y") << shown;
                }
            }
        }
    }
}

TEST(EqlsRecCsv, RefusesMisplacedQuotesAndLoneCarriageReturns) {
    const struct {
        std::string input;
        int line;
        int column;
        std::string reason;
    } cases[] = {
        {"a,b\n1,\"open\n\n", 2, 1, "a quoted value is not closed"},
        {"a,b\n1,\"x\"y\n", 2, 1, "text after the closing quote"},
        {"a,b\nx,1\"2\n", 2, 1, "a quote inside a value that is not quoted"},
        {"\"a\nb\"c\n", 2, 0, "text after the closing quote"},
        {"lone\rcr\n", 1, 0, rectool::kLoneCr},
        {"a,b\r1,2\r", 1, 1, rectool::kLoneCr},
        {"a\n\"q\"\rx\n", 2, 0, rectool::kLoneCr},
    };
    for (const auto& c : cases) {
        std::vector<CsvRow> rows;
        CsvFault fault;
        EXPECT_FALSE(rectool::read_csv(c.input, rows, fault)) << c.input;
        EXPECT_EQ(fault.line, c.line) << c.input;
        EXPECT_EQ(fault.column, c.column) << c.input;
        EXPECT_EQ(fault.reason, c.reason) << c.input;
    }
}

// A fault cuts short its own row: the reading goes on at the next line, or
// for a quote never closed, at the line after the one it opened on.
TEST(EqlsRecCsv, GoesOnAfterAFault) {
    using Rows = std::vector<std::vector<std::string>>;
    const struct {
        std::string input;
        Rows rows;
        std::vector<int> fault_lines;
    } cases[] = {
        {"h\n\"x\"y\nok\n", {{"h"}, {"ok"}}, {2}},
        {"h\na\"b,c\nd\n", {{"h"}, {"d"}}, {2}},
        {"h\n\"open,1\n2\n3\n", {{"h"}, {"2"}, {"3"}}, {2}},
        {"h\n\"multi\nline\"x\n4\n", {{"h"}, {"4"}}, {3}},
        {"h\nlone\rcr\n5\n\"q\"z\n", {{"h"}, {"5"}}, {2, 4}},
        {"\"bad\"header\n6\n", {{"6"}}, {1}},
    };
    for (const auto& c : cases) {
        rectool::CsvCursor cursor(c.input);
        std::vector<rectool::CsvField> row;
        Rows rows;
        std::vector<int> fault_lines;
        while (cursor.next(row)) {
            if (const CsvFault* fault = cursor.fault()) {
                EXPECT_TRUE(row.empty()) << c.input;
                fault_lines.push_back(fault->line);
                continue;
            }
            rows.emplace_back();
            for (const auto& f : row) rows.back().emplace_back(f.text);
        }
        EXPECT_EQ(rows, c.rows) << c.input;
        EXPECT_EQ(fault_lines, c.fault_lines) << c.input;
    }
}

TEST(EqlsRecCsv, WrittenFieldsReadBackUnchanged) {
    const std::vector<std::string> values{"plain",       "",         "a,b",      "\"q\"",
                                          "line\nbreak", "cr\rhere", " spaced ", "\xC3\xA9"};
    std::string line;
    for (const std::string& v : values) {
        // The empty line stands for "no value written yet", which holds only while the first value
        // is not empty; with an empty one in front, its comma would be missing.
        if (!line.empty()) line += ',';
        line += rectool::csv_field(v);
    }
    std::vector<CsvRow> rows;
    CsvFault fault;
    ASSERT_TRUE(rectool::read_csv(line + "\n", rows, fault)) << fault.reason;
    // Two of the values hold line breaks, so a single row shows that they were quoted.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(texts(rows)[0], values);
    // Reading back cannot tell whether quotes were added without need, so this is checked on the
    // written text.
    EXPECT_EQ(rectool::csv_field("plain"), "plain");
}

}  // namespace
