// eqls-rec dump: the inverse of build, byte for byte, with nothing of a file
// reaching the terminal as a control code.
#include <gtest/gtest.h>

#include <algorithm>

#include "csv_reader.hpp"
#include "data/layout.hpp"
#include "dump.hpp"
#include "eqls_rec/support.hpp"
#include "record_writer.hpp"
#include "support/harness.hpp"
#include "text/cp437_text.hpp"
#include "text_output.hpp"

namespace {

using rectest::bytes;
using rectest::make;

std::string dumped(const std::vector<unsigned char>& file) {
    const rectool::DumpText dump = rectest::dump_of(file);
    EXPECT_EQ(dump.note, "");
    return dump.text;
}

// build -> dump -> build gives the same bytes.
void expect_round_trip(const std::string& csv) {
    rectool::RecordFiles first, second;
    ASSERT_EQ(make(csv, first), "");
    ASSERT_EQ(make(dumped(first.persons), second), "");
    EXPECT_EQ(bytes(second.persons), bytes(first.persons));
    EXPECT_EQ(bytes(second.directories), bytes(first.directories));
}

std::string longest(rec::FieldId id, const std::string& unit) {
    std::string v;
    for (int i = 0; i < rec::kFields[id].room - 1; ++i) v += unit;
    return v;
}

TEST(EqlsRecDump, RoundTripsTrickyValues) {
    const std::string header = "idno,name,state,city,readme1,readme2,email\n";
    const std::vector<std::string> rows = {
        "980001,\"O'Neil, \"\"Red\"\"\",Ireland,Cork,\"a, b\",\"\"\"quoted\"\"\",x@example.com\n",
        "980002,Ana,Peru,Lima,\"one; two\",\"tab-free \\ back\",\n",
        "980003,Jos\xC3\xA9 M\xC3\xBCller,Espa\xC3\xB1"
        "a,Z\xC3\xBCrich,\xC3\xA9\xC3\xBC\xC3\xB1,,\n",
        "980004,\xE2\x96\x91 shade,,,\xC2\xA3\xE2\x95\x94\xCE\xB1,  leading,\n",
        "980005,," + longest(rec::STATE, "S") + "," + longest(rec::CITY, "\xC3\xA9") + "," +
            rectool::csv_field(longest(rec::README1, ",")) + "," +
            rectool::csv_field(longest(rec::README2, "\"")) + "," +
            rectool::csv_field(longest(rec::EMAIL, "\xE2\x94\x80")) + "\n",
    };
    for (const std::string& row : rows) expect_round_trip(header + row);
    std::string all = header;
    for (const std::string& row : rows) all += row;
    expect_round_trip(all);
}

// A row is written from the record's bytes 16 at a time where it can be:
// each value at every length up to the longest field's, ending at its NUL or
// filling its field, plain or with a byte that needs its glyph or quotes at each place,
// reads as the value's text through cp437_to_utf8 and csv_field.
TEST(EqlsRecDump, EveryValueIsItsTextAsCsv) {
    const std::string kinds[] = {"a", ",", "\"", "\n", "\x01", "\xE9", "\x7F", "~"};
    std::vector<std::string> values{""};
    for (std::size_t len = 1; len <= static_cast<std::size_t>(rec::kFields[rec::README1].room);
         ++len)
        for (const std::string& odd : kinds)
            for (std::size_t at : {std::size_t{0}, len / 2, len - 1}) {
                std::string v(len, 'x');
                v.replace(at, 1, odd);
                values.push_back(v);
            }
    for (const std::string& value : values) {
        // In a field of its own room exactly (no NUL) and in a longer one,
        // with bytes after its NUL that are not part of it.
        for (const rec::FieldId id : {rec::README1, rec::STATE, rec::IDNO, rec::AUX2}) {
            const rec::Field& field = rec::kFields[id];
            if (value.size() > static_cast<std::size_t>(field.room)) continue;
            std::string record(rec::kRecordSize, 'z');
            for (const rec::Field& f : rec::kFields) record[f.offset] = '\0';
            record.replace(static_cast<std::size_t>(field.offset), value.size(), value);
            if (value.size() < static_cast<std::size_t>(field.room))
                record[static_cast<std::size_t>(field.offset) + value.size()] = '\0';
            rectool::TextOutput out;
            rectool::write_person_csv_row(record, out);
            std::string expected;
            for (const rec::Field& f : rec::kFields) {
                const std::string_view bytes = std::string_view(record).substr(
                    static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.room));
                if (f.offset) expected += ',';
                expected += rectool::csv_field(
                    text::cp437_to_utf8(bytes.substr(0, bytes.find('\0')), true));
            }
            EXPECT_EQ(out.text(), expected + "\n") << field.name << ": " << value;
        }
    }
}

// The row of a person record is written field by field from the record's
// chunks: every field, at every value length, with each byte that ends a
// plain run (and a few that do not) at every place, reads as its text
// through cp437_to_utf8 and csv_field. The next field fills its room with
// plain bytes, so that a value that fills its own is followed by more; after a
// shorter value's NUL comes a comma, which must not show.
TEST(EqlsRecDump, EveryFieldAtEveryLengthIsItsTextAsCsv) {
    const char kinds[] = {'a',    ' ',    '~',    ',',    '"',    '\n',
                          '\x01', '\x1F', '\x7F', '\x80', '\xE9', '\xFF'};
    const auto csv = [](std::string_view bytes) {
        return rectool::csv_field(text::cp437_to_utf8(bytes.substr(0, bytes.find('\0')), true));
    };
    for (std::size_t id = 0; id < rec::kFields.size(); ++id) {
        const rec::Field& field = rec::kFields[id];
        const auto room = static_cast<std::size_t>(field.room);
        std::string record(rec::kRecordSize, 'z');
        for (std::size_t f = 0; f < rec::kFields.size(); ++f)
            if (f != id + 1) record[static_cast<std::size_t>(rec::kFields[f].offset)] = '\0';
        std::string before, after;
        for (std::size_t f = 0; f < rec::kFields.size(); ++f) {
            if (f == id) continue;
            const std::string value = csv(
                std::string_view(record).substr(static_cast<std::size_t>(rec::kFields[f].offset),
                                                static_cast<std::size_t>(rec::kFields[f].room)));
            (f < id ? before : after) += f < id ? value + "," : "," + value;
        }
        rectool::TextOutput out;
        std::string expected;
        std::vector<std::string> rows;
        const auto put = [&](const std::string& value) {
            std::string bytes = value;
            if (bytes.size() < room) bytes += '\0';
            if (bytes.size() < room) bytes += ',';
            record.replace(static_cast<std::size_t>(field.offset), bytes.size(), bytes);
            rectool::write_person_csv_row(record, out);
            rows.push_back(value);
            expected += before + csv(value) + after + "\n";
        };
        for (std::size_t len = 0; len <= room; ++len) {
            put(std::string(len, 'x'));
            for (const char odd : kinds)
                for (std::size_t at = 0; at < len; ++at) {
                    std::string value(len, 'x');
                    value[at] = odd;
                    put(value);
                }
        }
        const std::string text = out.text();
        if (text == expected) continue;
        // The first row that differs, for the message.
        std::size_t row = 0, offset = 0;
        for (const std::string& value : rows) {
            const std::size_t size = before.size() + csv(value).size() + after.size() + 1;
            if (text.compare(offset, size, expected, offset, size) != 0) break;
            offset += size, ++row;
        }
        ADD_FAILURE() << field.name << ": value \"" << rows[std::min(row, rows.size() - 1)]
                      << "\" gives " << text.substr(offset, 200) << " for "
                      << expected.substr(offset, 200);
    }
}

TEST(EqlsRecDump, WritesTheCsvThatBuildReads) {
    rectool::RecordFiles files;
    ASSERT_EQ(make("name,idno,readme1\n\"Li, Na\",980001,\"say \"\"hi\"\", bye\"\n", files), "");
    EXPECT_EQ(dumped(files.persons),
              "idno,name,age,male_mark,female_mark,height,weight,state,city,occupation,race,email,"
              "address2,readme1,readme2,readme3,readme4,readme5,aux1,aux2\n"
              "980001,\"Li, Na\",,,,,,,,,,,,\"say \"\"hi\"\", bye\",,,,,,\n");
}

// Only a file that check faults holds control bytes: dump shows them safely,
// and build refuses the glyphs that stand for them.
TEST(EqlsRecDump, PrintsControlBytesAsGlyphsThatBuildRefuses) {
    const std::string raw = "a\x01\tb\r\x1B[2J\x7F\n\xFF\x08";
    const auto file = recwriter::person_file(
        {recwriter::person({{"idno", "980001"}, {"name", "N\x07"}, {"readme1", raw}})});
    const std::string text = dumped(file);
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE((u >= 32 && u != 127) || c == '\n') << "control byte " << int(u);
    }
    // Two rows end in a line feed; the third is the one inside the quoted value.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_NE(text.find(",N\xE2\x80\xA2,"), std::string::npos);  // 7 as its glyph, a bullet
    EXPECT_NE(text.find("\"a\xE2\x98\xBA\xE2\x97\x8B"
                        "b\xE2\x99\xAA\xE2\x86\x90[2J\xE2\x8C\x82\n"),
              std::string::npos);
    rectool::RecordFiles back;
    EXPECT_EQ(make(text, back),
              "p.csv:2: name: U+2022 stands for control byte 7, which the card cannot draw\n"
              "p.csv:2: readme1: \xE2\x98\xBA (U+263A) stands for control byte 1, which the card "
              "cannot draw\n");
}

TEST(EqlsRecDump, TellsTheFilesApartByContent) {
    test::TempDir dir;
    rectool::RecordFiles files;
    ASSERT_EQ(make("idno,city\n980001,Lima\n980002,\xC3\xA9\n", files), "");
    dir.write("sub98.rec", files.persons);  // each file under the other's name
    dir.write("mas98.rec", files.directories);
    rectest::Capture names, persons, err;
    EXPECT_EQ(rectool::run_dump("mas98.rec", names.file(), err.file()), 0);
    EXPECT_EQ(names.text(), "Lima\n\xC3\xA9\n");
    EXPECT_EQ(rectool::run_dump("sub98.rec", persons.file(), err.file()), 0);
    EXPECT_EQ(persons.text().substr(0, 5), "idno,");
    EXPECT_NE(persons.text().find("\n980002,,,,,,,,\xC3\xA9,"), std::string::npos);
    EXPECT_EQ(err.text(), "");
}

TEST(EqlsRecDump, RefusesWhatIsNoRecordFile) {
    test::TempDir dir;
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"hello",
         "x.rec: neither a person file (mark 0x1234) nor a directory file (three count "
         "digits)"},
        {"\x12\x34" + std::string(200, '0'),
         "x.rec: neither a person file (mark 0x1234) nor a "
         "directory file (three count digits)"},
        {"\x34\x12"
         "98",
         "x.rec: a person file too short to hold its header"},
        {"001", "x.rec: a directory file too short to hold its header"},
        // A person file whose mark was wiped is neither, never an empty
        // directory file.
        {std::string("\0\0", 2) +
             bytes(recwriter::person_file({recwriter::person({{"idno", "980001"}})})).substr(2),
         "x.rec: neither a person file (mark 0x1234) nor a directory file (three count "
         "digits)"},
    };
    for (const auto& c : cases) {
        rectest::spit("x.rec", c.bytes);
        rectest::Capture out, err;
        EXPECT_EQ(rectool::run_dump("x.rec", out.file(), err.file()), 1);
        EXPECT_EQ(err.text(), "eqls-rec: " + c.message + "\n");
        EXPECT_EQ(out.text(), "");
    }
    rectest::Capture out, err;
    EXPECT_EQ(rectool::run_dump("none.rec", out.file(), err.file()), 1);
    EXPECT_EQ(err.text(), "eqls-rec: none.rec: No such file or directory\n");
}

TEST(EqlsRecDump, ShowsWhatTheReaderSeesOfAMiscountedFile) {
    const std::vector<recwriter::Person> two{recwriter::person({{"idno", "980001"}}),
                                             recwriter::person({{"idno", "980002"}})};
    const struct {
        const char* count;
        int rows;
        std::string note;
    } cases[] = {
        {"00003", 2, "the header holds a count of 3, the file 2 records; shown: 2"},
        {"1", 1, "the header holds a count of 1, the file 2 records; shown: 1"},
        {"0x", 0, "the header holds a count that is not digits, the file 2 records; shown: 0"},
    };
    for (const auto& c : cases) {
        recwriter::PersonFileOptions options;
        options.count = c.count;
        rectool::DumpText dump;
        std::string why;
        ASSERT_TRUE(rectool::dump_text(bytes(recwriter::person_file(two, options)), dump, why));
        EXPECT_EQ(std::count(dump.text.begin(), dump.text.end(), '\n'), 1 + c.rows) << c.count;
        EXPECT_EQ(dump.note, c.note + " (see eqls-rec check)");
    }
}

// The command prints what it can of a miscounted person file and exits 1.
TEST(EqlsRecDump, ADamagedPersonFileIsDumpedAndFails) {
    test::TempDir dir;
    recwriter::PersonFileOptions options;
    options.count = "00003";
    dir.write("x.rec", recwriter::person_file({recwriter::person({{"idno", "980001"}}),
                                               recwriter::person({{"idno", "980002"}})},
                                              options));
    rectest::Capture out, err;
    EXPECT_EQ(rectool::run_dump("x.rec", out.file(), err.file()), 1);
    const std::string text = out.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);  // the header row and two persons
    EXPECT_EQ(err.text(),
              "eqls-rec: x.rec: the header holds a count of 3, the file 2 records; shown: 2 (see "
              "eqls-rec check)\n");
}

TEST(EqlsRecDump, RoundTripsTheSample) {
    rectool::Source sample;
    std::string why;
    ASSERT_TRUE(
        rectool::read_source(rectest::sample_profiles(), sample, why, rectool::kProfilesLimit))
        << why;
    rectool::RecordFiles first, second;
    ASSERT_EQ(make(sample.text, first), "");
    const std::string text = dumped(first.persons);
    ASSERT_EQ(make(text, second), "");
    EXPECT_EQ(bytes(second.persons), bytes(first.persons));
    EXPECT_EQ(bytes(second.directories), bytes(first.directories));

    // The dump says what the sample says, column for column.
    std::vector<rectool::CsvRow> in, out;
    rectool::CsvFault fault;
    ASSERT_TRUE(rectool::read_csv(sample.text, in, fault));
    ASSERT_TRUE(rectool::read_csv(text, out, fault));
    ASSERT_EQ(in.size(), out.size());
    for (std::size_t r = 0; r < in.size(); ++r)
        for (std::size_t c = 0; c < in[r].size(); ++c)
            EXPECT_EQ(out[r][c].text, in[r][c].text) << "line " << in[r][c].line;
}

}  // namespace
