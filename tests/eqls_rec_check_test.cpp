// eqls-rec check: each fault of a table of broken files is found and named,
// and sound files, the sample among them, pass.
#include <gtest/gtest.h>
#include <sched.h>

#include <functional>
#include <optional>

#include "check.hpp"
#include "data/layout.hpp"
#include "eqls_rec/support.hpp"
#include "support/harness.hpp"

namespace {

using Lines = std::vector<std::string>;

using rectest::Pair;

// The smallest pair that check passes, which the other tests then damage. Record 0 is Ana and
// record 1 is Alexandra. The directory holds Peru, Lima, Cusco and Chef as records 0 to 3, and a
// person holds each of them as state, city or occupation. Expected messages quote these record
// numbers, so a change of order here breaks them.
Pair good_pair() {
    return rectest::pair_of(
        "idno,name,state,city,occupation\n"
        "980001,Ana,Peru,Lima,\n"
        "980002,Alexandra Konstantinopoulou,,Cusco,Chef\n",
        "Peru\nLima\nCusco\nChef\n");
}

// Judges the two files from memory, without touching the disk. The names given here are what the
// messages begin with, so they carry no folder, unlike those of run_check, which begin with "./".
rectool::CheckReport report(const Pair& p) {
    return rectool::check_files({"mas98.rec", p.mas}, {"sub98.rec", p.sub});
}

// Drops the warnings, so a test that uses this helper says nothing about them. Tests of warnings
// call report instead.
Lines check(const Pair& p) {
    return report(p).problems;
}

// Overwrites as many bytes as it is given, so inside the file the size and all later offsets stay
// as they were. No NUL is added. A plain literal turned into std::string stops at its first NUL,
// so bytes that contain NULs must come as a std::string with an explicit length.
void put(std::string& file, long at, const std::string& bytes) {
    file.replace(at, bytes.size(), bytes);
}

// Pads a name with NULs to the 41 bytes of a directory record; "Peru" gets 37 of them. The name
// must not be longer than 41, or the unsigned subtraction wraps round. A name of exactly 41 would
// have no NUL at all.
std::string dir_name(const std::string& name) {
    return name + std::string(41 - name.size(), '\0');
}

// A value written over field id of person record r, with its NUL.
void put_value(Pair& p, int r, rec::FieldId id, const std::string& value) {
    // The added NUL ends the value even where a longer one stood before; what is left of the old
    // text lies behind it. Value and NUL must fit the field together, or they run into the bytes
    // after it.
    put(p.mas, rec::person_offset(r) + rec::kFields[id].offset, value + '\0');
}

TEST(EqlsRecCheck, PassesSoundFiles) {
    EXPECT_EQ(check(good_pair()), Lines{});
}

TEST(EqlsRecCheck, FindsEachFault) {
    // The name starts 7 bytes into a person record, behind the six characters of the identifier
    // and their NUL. It is 29 bytes wide, so 29 letters written here leave no room for a NUL.
    const long name1 = rec::person_offset(1) + 7;
    const struct {
        const char* what;
        // Changes the pair in place. A std::function can hold both the lambdas that copy name1 and
        // those that capture nothing, so they share one column.
        std::function<void(Pair&)> damage;
        // The whole list of problems in the order they are told. The lists are compared entire, so
        // a fault that sets off a second, unexpected message fails its case too.
        Lines problems;
    } cases[] = {
        {"swapped mark",
         [](Pair& p) { put(p.mas, 0, "\x12\x34"); },
         {"mas98.rec: bad mark 0x3412, the reader needs 0x1234"}},
        {"count not digits",
         [](Pair& p) { put(p.mas, 4, "00a02"); },
         {"mas98.rec: count \"00a02\" is not digits"}},
        {"count of no digits",
         [](Pair& p) { put(p.mas, 4, std::string(5, '\0')); },
         {"mas98.rec: count \"\" is not digits"}},
        {"count too high",
         [](Pair& p) { put(p.mas, 4, "00003"); },
         {"mas98.rec: count 3 does not match the file size: 2 records"}},
        {"count 42 and NUL",
         [](Pair& p) { put(p.mas, 4, std::string("1\0\0\0\0", 5)); },
         {"mas98.rec: count 1 does not match the file size: 2 records"}},
        {"stray bytes",
         [](Pair& p) { p.mas += "0123456789"; },
         {"mas98.rec: count 2 does not match the file size: 2 records and 10 stray bytes"}},
        {"count past 32767",
         [](Pair& p) { put(p.mas, 4, "40000"); },
         {"mas98.rec: count 40000 does not match the file size: 2 records",
          "mas98.rec: count 40000 is more than 32767, which the reader refuses"}},
        {"second count",
         [](Pair& p) { put(p.mas, 9, "ab"); },
         {"mas98.rec: second count \"ab000\" is not digits"}},
        {"name without NUL",
         [=](Pair& p) { put(p.mas, name1, std::string(29, 'x')); },
         {"mas98.rec: record 1: name: no NUL within its 29 bytes"}},
        {"aux2 without NUL",
         [](Pair& p) { put(p.mas, rec::person_offset(0) + 596, std::string(16, 'y')); },
         {"mas98.rec: record 0: aux2: no NUL within its 16 bytes"}},
        // What build refuses, so that every pair check passes builds again from its dump.
        {"identifier of five",
         [](Pair& p) { put(p.mas, rec::person_offset(1), std::string("98002\0", 6)); },
         {"mas98.rec: record 1: idno: 5 characters; an identifier has 6"}},
        {"identifier twice",
         [](Pair& p) {
             // The two identifiers differ only in the case of their last letter. The later record
             // is the one reported, and it names the earlier, whichever was written first. Six
             // bytes are replaced, so the NUL behind each identifier stays.
             put(p.mas, rec::person_offset(1), "98000A");
             put(p.mas, rec::person_offset(0), "98000a");
         },
         {"mas98.rec: record 1: idno: repeats record 0, letter case aside"}},
        {"identifier ends in a blank",
         [](Pair& p) { put(p.mas, rec::person_offset(1), "98002 "); },
         {"mas98.rec: record 1: idno: ends in a blank, which the search field drops, so it could "
          "never be found"}},
        {"name ends in a blank",
         [](Pair& p) { put(p.mas, rec::person_offset(0) + 7, "Ana "); },
         {"mas98.rec: record 0: name: ends in a blank, which the search field drops, so it could "
          "never be found"}},
        {"short person file",
         [](Pair& p) { p.mas.resize(50); },
         {"mas98.rec: too short to hold its header: 50 bytes, the header takes 128"}},
        {"directory count",
         [](Pair& p) { put(p.sub, 0, "0x1"); },
         {"sub98.rec: count \"0x1\" is not digits"}},
        {"directory count of no digits",
         [](Pair& p) { put(p.sub, 0, std::string(3, '\0')); },
         {"sub98.rec: count \"\" is not digits"}},
        {"directory count high",
         [](Pair& p) { put(p.sub, 0, "005"); },
         {"sub98.rec: count 5 does not match the file size: 4 records"}},
        {"directory stray",
         [](Pair& p) { p.sub += "xy"; },
         {"sub98.rec: count 4 does not match the file size: 4 records and 2 stray bytes"}},
        {"name over 22",
         [](Pair& p) { put(p.sub, rec::dir_offset(2), dir_name(std::string(23, 'z'))); },
         {"sub98.rec: record 2: \"zzzzzzzzzzzzzzzzzzzzzzz\": 23 characters; the directory field "
          "takes 22"}},
        {"dirname without NUL",
         [](Pair& p) { put(p.sub, rec::dir_offset(3), std::string(41, 'w')); },
         {"sub98.rec: record 3: \"" + std::string(41, 'w') + "\": no NUL within its 41 bytes"}},
        {"nobody there",
         [](Pair& p) { put(p.sub, rec::dir_offset(0), dir_name("Atlantis")); },
         {"sub98.rec: record 0: \"Atlantis\": no person record holds it in a listing slice"}},
        {"a name is no slice",
         [](Pair& p) { put(p.sub, rec::dir_offset(0), dir_name("Ana")); },
         {"sub98.rec: record 0: \"Ana\": no person record holds it in a listing slice"}},
        {"twice but for case",
         [](Pair& p) { put(p.sub, rec::dir_offset(1), dir_name("PERU")); },
         {"sub98.rec: record 1: \"PERU\": repeats record 0, letter case aside"}},
        {"trailing blank",
         [](Pair& p) { put(p.sub, rec::dir_offset(1), dir_name("Lima ")); },
         {"sub98.rec: record 1: \"Lima \": ends in a blank, which the directory field drops"}},
        {"control byte shown",
         [](Pair& p) {
             // The literal is split because a hex escape takes every hex digit that follows:
             // "\x1Ba" would be read as one escape. The byte is the third character, counted from
             // 1. The changed name also matches no person any more, hence the second message.
             put(p.sub, rec::dir_offset(1),
                 dir_name("Li\x1B"
                          "a"));
         },
         {"sub98.rec: record 1: \"Li\xE2\x86\x90"
          "a\": control byte 27 at character 3, which the screen cannot draw",
          "sub98.rec: record 1: \"Li\xE2\x86\x90"
          "a\": no person record holds it in a listing slice"}},
        {"control bytes in values",
         [](Pair& p) {
             // Counting from 1, the line feed is character 4 and byte 127 is character 8, and each
             // gets its own message.
             put(p.mas, rec::person_offset(1) + 221, "one\ntwo\x7F");
             // Only two bytes are replaced, so the last letter of "Ana" stays behind the control
             // byte. Record 1 was damaged first, yet record 0 is told first: the order is that of
             // the records, not of the damage.
             put(p.mas, rec::person_offset(0) + 7, "A\x07");
         },
         {"mas98.rec: record 0: name: control byte 7 at character 2, which the screen cannot draw",
          "mas98.rec: record 1: readme1: control byte 10 at character 4, which the screen cannot "
          "draw",
          "mas98.rec: record 1: readme1: control byte 127 at character 8, which the screen cannot "
          "draw"}},
        {"person records past the count",
         [=](Pair& p) {
             // With a count of 1, only record 0 is judged. Record 1 then gets two faults, a name
             // without NUL and the identifier of record 0, and neither may be reported. The
             // mismatch of count and size is the only message.
             put(p.mas, 4, "00001");
             put(p.mas, name1, std::string(29, 'x'));
             put(p.mas, rec::person_offset(1), "980001");
         },
         {"mas98.rec: count 1 does not match the file size: 2 records"}},
        {"short directory file",
         [](Pair& p) { p.sub = "00"; },
         {"sub98.rec: too short to hold its header: 2 bytes"}},
        {"two faults",
         [=](Pair& p) {
             // A fault in the person file does not stop the check of the directory, and the person
             // file's problems come first. That "Peru" is no longer in the directory is no
             // problem: names are looked up in the person records, not the other way round.
             put(p.mas, name1, std::string(29, 'x'));
             put(p.sub, rec::dir_offset(0), dir_name("Atlantis"));
         },
         {"mas98.rec: record 1: name: no NUL within its 29 bytes",
          "sub98.rec: record 0: \"Atlantis\": no person record holds it in a listing slice"}},
    };
    for (const auto& c : cases) {
        // A fresh pair for each case, so no damage carries over into the next.
        Pair p = good_pair();
        c.damage(p);
        EXPECT_EQ(check(p), c.problems) << c.what;
    }
}

// Age, height and weight: digits only, no more than the card's and the
// listing's column shows; an empty value passes.
TEST(EqlsRecCheck, JudgesNumberFields) {
    // The common end of the messages for a value with anything but digits in it. The value itself
    // is quoted before it, with bytes above 127 and control bytes turned into UTF-8.
    const std::string kNotDigits = " is not digits only; a number is digits only, or nothing";
    const struct {
        rec::FieldId field;
        const char* value;
        Lines problems;
    } cases[] = {
        {rec::AGE, "", {}},
        {rec::AGE, "0", {}},
        {rec::AGE, "99", {}},
        {rec::HEIGHT, "999", {}},
        {rec::WEIGHT, "007", {}},
        {rec::AGE,
         "150",
         {"mas98.rec: record 1: age: \"150\" has 3 digits; the card and the listing show 2"}},
        {rec::AGE, "-3", {"mas98.rec: record 1: age: \"-3\"" + kNotDigits}},
        {rec::AGE, "2 ", {"mas98.rec: record 1: age: \"2 \"" + kNotDigits}},
        // Code page 437's superscript two, shown as UTF-8.
        {rec::AGE, "\xFD", {"mas98.rec: record 1: age: \"\xC2\xB2\"" + kNotDigits}},
        {rec::HEIGHT, "1.8", {"mas98.rec: record 1: height: \"1.8\"" + kNotDigits}},
        {rec::WEIGHT, "6O", {"mas98.rec: record 1: weight: \"6O\"" + kNotDigits}},
        // The bytes next to the digits, and one whose low seven bits are a digit's.
        {rec::AGE, "/", {"mas98.rec: record 1: age: \"/\"" + kNotDigits}},
        {rec::HEIGHT, "9:", {"mas98.rec: record 1: height: \"9:\"" + kNotDigits}},
        {rec::WEIGHT, "\xB5", {"mas98.rec: record 1: weight: \"\xE2\x95\xA1\"" + kNotDigits}},
        {rec::WEIGHT,
         "123456789",
         {"mas98.rec: record 1: weight: \"123456789\" has 9 digits; the card shows 3"}},
        {rec::AGE,
         "4\t",
         {"mas98.rec: record 1: age: \"4\xE2\x97\x8B\"" + kNotDigits,
          "mas98.rec: record 1: age: control byte 9 at character 2, which the screen cannot "
          "draw"}},
        // A field that is no number takes any text.
        {rec::RACE, "-3", {}},
    };
    for (const auto& c : cases) {
        Pair p = good_pair();
        // The value goes into record 1, which is why every message in the table names that record.
        // The other number fields have no column in good_pair's text, so they add no message of
        // their own.
        put_value(p, 1, c.field, c.value);
        EXPECT_EQ(check(p), c.problems) << rec::kFields[c.field].name << " " << c.value;
    }
}

// Empty directory names are each reported once, as empty; records past the
// count are not judged, the count's line says they are there.
TEST(EqlsRecCheck, JudgesDirectoryRecordsInsideTheCountOnly) {
    // Three digits of count, one NUL to end them, then 999 records of 41 zero bytes. 999 is the
    // highest count three digits can hold. Were the records judged despite the count of 0, each
    // would be told as an empty name.
    const std::string zero_records_of_999 = "000" + std::string(1 + 999 * 41, '\0');
    const struct {
        const char* what;
        // The whole directory file, header included: three digits and a NUL, then records of 41
        // bytes. The 123 zero bytes of the first case are three such records. The header is built
        // with an explicit length of 4, or its NUL would be lost.
        std::string sub;
        Lines problems;
    } cases[] = {
        {"three empty names",
         std::string("003\0", 4) + std::string(123, '\0'),
         {"sub98.rec: record 0: \"\": empty; a directory needs a name",
          "sub98.rec: record 1: \"\": empty; a directory needs a name",
          "sub98.rec: record 2: \"\": empty; a directory needs a name"}},
        {"empty among names",
         std::string("003\0", 4) + dir_name("Peru") + dir_name("") + dir_name("lima"),
         {"sub98.rec: record 1: \"\": empty; a directory needs a name"}},
        {"count of 0 over 999 zero records",
         zero_records_of_999,
         {"sub98.rec: count 0 does not match the file size: 999 records"}},
        {"faulty records past the count",
         std::string("001\0", 4) + dir_name("Peru") + dir_name("PERU") + dir_name("") +
             std::string(41, 'w') + dir_name("Atlantis"),
         {"sub98.rec: count 1 does not match the file size: 5 records"}},
        {"stray bytes past the count",
         std::string("001\0", 4) + dir_name("Peru") + "Atlan",
         {"sub98.rec: count 1 does not match the file size: 1 records and 5 stray bytes"}},
    };
    for (const auto& c : cases) {
        Pair p = good_pair();
        // Only the directory is replaced. The persons stay those of good_pair, so "Peru" and
        // "lima" still find a holder.
        p.sub = c.sub;
        EXPECT_EQ(check(p), c.problems) << c.what;
    }
}

// Persons of one name, as the name lookup compares names (only a-z fold):
// a warning a name, naming every record that holds it; and persons marked
// as both sexes; nothing is wrong.
TEST(EqlsRecCheck, WarnsOfSameNamesAndBothSexMarks) {
    // Record numbers run from 0, so 980001 is record 0 and 980009 is record 8. The two spellings
    // of José differ in a letter outside a-z and so count as two names. The two empty names are
    // not taken for a repeat.
    const Pair p = rectest::pair_of(
        "idno,name\n"
        "980001,Maria Garcia\n"
        "980002,Chen Wei\n"
        "980003,MARIA GARCIA\n"
        "980004,Jos\xC3\xA9\n"
        "980005,JOS\xC3\x89\n"
        "980006,\n"
        "980007,\n"
        "980008,Chen Wei\n"
        "980009,maria garcia\n"
        "980010,Ana\n");
    // Both lists are needed here, so this calls report and not check. The warnings stand in the
    // order of the first holder of each name, and a name held three times still gets one line.
    const rectool::CheckReport found = report(p);
    EXPECT_EQ(found.problems, Lines{});
    EXPECT_EQ(found.warnings,
              (Lines{"mas98.rec: record 0: name: warning: \"Maria Garcia\" is the name in "
                     "records 0, 2 and 8, letter case aside; the name lookup reaches only the "
                     "first",
                     "mas98.rec: record 1: name: warning: \"Chen Wei\" is the name in records 1 "
                     "and 7, letter case aside; the name lookup reaches only the first"}));

    // A holder past the count is not one the lookup reaches.
    Pair counted = p;
    // A count of 7 leaves records 0 to 6. Chen Wei then has one holder, record 1, and loses its
    // warning; Maria Garcia keeps records 0 and 2 but not 8. The count now also disagrees with the
    // file size, which is a problem and not a warning, so only the warnings are compared.
    put(counted.mas, 4, "00007");
    EXPECT_EQ(report(counted).warnings,
              Lines{"mas98.rec: record 0: name: warning: \"Maria Garcia\" is the name in records "
                    "0 and 2, letter case aside; the name lookup reaches only the first"});

    // A person marked as both sexes is shown with both marks: a warning, in
    // record order among the same names'.
    const Pair marks = rectest::pair_of(
        "idno,name,male_mark,female_mark\n"
        "980001,Ana,,F\n"
        "980002,Bo,M,F\n"
        "980003,Ana,M,\n"
        "980004,Cy,M,F\n");
    // Records 0 and 2 each have one mark and get no warning for it. The warning about the name Ana
    // stands at record 0, its first holder, so it comes before those of records 1 and 3.
    EXPECT_EQ(report(marks).warnings,
              (Lines{"mas98.rec: record 0: name: warning: \"Ana\" is the name in records 0 and 2, "
                     "letter case aside; the name lookup reaches only the first",
                     "mas98.rec: record 1: female_mark: warning: male_mark is set too; the card "
                     "and the listing show both marks",
                     "mas98.rec: record 3: female_mark: warning: male_mark is set too; the card "
                     "and the listing show both marks"}));
}

// Ten problems of one field and kind are told, then one line for the rest,
// where the eleventh would have been; others are told all the same, and the
// closing line counts every one of them and the records they are in.
TEST(EqlsRecCheck, CountsAProblemRepeatedInManyRecords) {
    test::TempDir dir;
    std::string csv = "idno,name\n";
    // Sixteen persons with different identifiers and names, so no repeat adds a line to either
    // output.
    for (int r = 0; r < 16; ++r)
        csv += std::to_string(980000 + r) + ",P" + std::to_string(r) + "\n";
    Pair p = rectest::pair_of(csv);
    // Records 0 to 13 share one problem, four more than the ten that are told singly. Record 5
    // gets a second problem in another field, and record 15 one of another kind in the same field;
    // neither is counted with the fourteen. Record 14 stays sound.
    for (int r = 0; r < 14; ++r) put_value(p, r, rec::AGE, "150");
    put_value(p, 5, rec::HEIGHT, "x");
    put_value(p, 15, rec::AGE, "1.5");
    const std::string too_old = ": age: \"150\" has 3 digits; the card and the listing show 2";
    Lines expected;
    // The ten lines told in full. The height of record 5 comes right after its age, inside the
    // run, since the problems are ordered by record first.
    for (int r = 0; r < 10; ++r) {
        expected.push_back("./mas98.rec: record " + std::to_string(r) + too_old);
        if (r == 5)
            expected.push_back(
                "./mas98.rec: record 5: height: \"x\" is not digits only; a number "
                "is digits only, or nothing");
    }
    // 14 less the 10 told leaves 4, in records 10 to 13. The line takes the place of record 10's
    // own message, before that of record 15.
    expected.push_back(
        "./mas98.rec: record 10: age: and 4 more records with the same problem (first at record "
        "10, last at record 13)");
    expected.push_back(
        "./mas98.rec: record 15: age: \"1.5\" is not digits only; a number is "
        "digits only, or nothing");
    rectest::spit("mas98.rec", p.mas);
    rectest::spit("sub98.rec", p.sub);
    rectest::Capture out, err;
    // Any problem makes the status 1. The problems go to standard output and the closing count to
    // standard error, so each stream is compared on its own.
    EXPECT_EQ(rectool::run_check(".", "98", out.file(), err.file()), 1);
    EXPECT_EQ(rectest::lines_of(out.text()), expected);
    // 14 ages, one height and one more age make 16 problems. They lie in records 0 to 13 and 15,
    // which is 15 records, as record 5 counts once for its two.
    EXPECT_EQ(err.text(), "eqls-rec: check: 16 problems in 15 records\n");
}

// A file big enough to be read in two halves at once is judged as a small
// one is: a fault in the later half, and repeats within it and across the
// halves, each found once and told in record order.
// The test thread on the one processor it runs on, while it lives: a big
// file's second part is then read here, not beside.
class OnOneProcessor {
public:
    OnOneProcessor() {
        // The old mask must be saved before it is narrowed, as the destructor puts it back. The 0
        // means the calling thread, so the object has to be made and destroyed on the same thread.
        // Threads started while it lives inherit the narrowed mask.
        sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        // The processor the thread is running on now is one it is allowed to use, which a fixed
        // number such as 0 need not be.
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OnOneProcessor() { sched_setaffinity(0, sizeof saved_, &saved_); }

private:
    cpu_set_t saved_;
};

// The records read on two processors, or all on one, are judged alike.
TEST(EqlsRecCheck, JudgesABigFileAcrossItsHalves) {
    std::string csv = "idno,name\n";
    // Identifiers run from 900000 to 909999, so all keep six characters, and each name has its own
    // number. Whatever is reported later comes from the values written below.
    for (int r = 0; r < 10000; ++r)
        csv += std::to_string(900000 + r) + ",Person " + std::to_string(r) + "\n";
    Pair p = rectest::pair_of(csv);
    put_value(p, 9000, rec::AGE, "150");
    // Record 3 holds 900003, so this repeat reaches from the later half back into the first. The
    // name "person 10" below does the same with record 10, while Zed and ZED both lie in the later
    // half.
    put_value(p, 7000, rec::IDNO, "900003");
    put_value(p, 9500, rec::NAME, "person 10");
    put_value(p, 6000, rec::NAME, "Zed");
    put_value(p, 8000, rec::NAME, "ZED");
    // Any text in both marks counts as both sexes; the letters M and F are not required.
    put_value(p, 7500, rec::MALE_MARK, "*");
    put_value(p, 7500, rec::FEMALE_MARK, "*");
    for (const bool one_processor : {false, true}) {
        SCOPED_TRACE(one_processor ? "on one processor" : "on every processor");
        // The optional makes the pinning conditional and still lets it last to the end of the loop
        // body, so it covers the call of report. Each round ends with the old mask restored.
        std::optional<OnOneProcessor> pinned;
        if (one_processor) pinned.emplace();
        const rectool::CheckReport found = report(p);
        // Record 7000 comes before 9000 although it was damaged second. The same lists are
        // expected in both rounds, so the number of processors may change neither the order nor
        // the content.
        EXPECT_EQ(found.problems,
                  (Lines{"mas98.rec: record 7000: idno: repeats record 3, letter case aside",
                         "mas98.rec: record 9000: age: \"150\" has 3 digits; the card and the "
                         "listing show 2"}));
        EXPECT_EQ(
            found.warnings,
            (Lines{"mas98.rec: record 10: name: warning: \"Person 10\" is the name in records "
                   "10 and 9500, letter case aside; the name lookup reaches only the first",
                   "mas98.rec: record 6000: name: warning: \"Zed\" is the name in records 6000 "
                   "and 8000, letter case aside; the name lookup reaches only the first",
                   "mas98.rec: record 7500: female_mark: warning: male_mark is set too; the "
                   "card and the listing show both marks"}));
    }
}

// The warnings go to standard error and leave the status 0; a problem beside
// them makes it 1.
TEST(EqlsRecCheck, PrintsWarningsOnStandardError) {
    test::TempDir dir;
    // The names differ only in letter case, which is enough for a warning and is no problem.
    Pair p = rectest::pair_of("idno,name\n980001,Chen Wei\n980002,chen wei\n");
    rectest::spit("mas98.rec", p.mas);
    rectest::spit("sub98.rec", p.sub);
    const std::string warning =
        "./mas98.rec: record 0: name: warning: \"Chen Wei\" is the name in records 0 and 1, "
        "letter case aside; the name lookup reaches only the first\n";
    rectest::Capture out, err;
    // A warning alone leaves standard output empty and adds no closing count to standard error.
    EXPECT_EQ(rectool::run_check(".", "98", out.file(), err.file()), 0);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(err.text(), warning);

    // This changes the copy in memory only, so the person file has to be written again before the
    // second run. The directory file is still good as it is.
    put_value(p, 1, rec::AGE, "150");
    rectest::spit("mas98.rec", p.mas);
    // New captures, so that the texts compared below are those of the second run alone.
    rectest::Capture out2, err2;
    EXPECT_EQ(rectool::run_check(".", "98", out2.file(), err2.file()), 1);
    EXPECT_EQ(
        out2.text(),
        "./mas98.rec: record 1: age: \"150\" has 3 digits; the card and the listing show 2\n");
    // The warning is printed as before, followed by the count, which covers the problem but not
    // the warning. One of each is written in the singular.
    EXPECT_EQ(err2.text(), warning + "eqls-rec: check: 1 problem in 1 record\n");
}

TEST(EqlsRecCheck, MatchesNamesAgainstTheSevenSlicesIgnoringCase) {
    // Slice 0 is the identifier, slice 1 the name from its 16th character on,
    // slice 4 the city.
    for (const char* name : {"980002", "antinopoulou", "LIMA", "chef"}) {
        // Each name is put alone in a directory with a count of 1, so a failure points to that
        // name. "antinopoulou" is what remains of "Alexandra Konstantinopoulou" after 15
        // characters. The NUL behind the count is added as a separate string, since it would be
        // lost from a literal.
        Pair p = good_pair();
        p.sub = "001" + std::string(1, '\0') + dir_name(name);
        EXPECT_EQ(check(p), Lines{}) << name;
    }
}

TEST(EqlsRecCheck, RunsOnAFolderAndSaysWhatItCannotRead) {
    test::TempDir dir;
    rectest::Capture out;
    // Neither file has been written yet. Both are reported in one run, so a missing person file
    // does not hide a missing directory, and these messages go to standard output like other
    // problems.
    EXPECT_EQ(rectool::run_check(".", "98", out.file(), stderr), 1);
    EXPECT_EQ(out.text(),
              "./mas98.rec: No such file or directory\n./sub98.rec: No such file or directory\n");

    const Pair p = good_pair();
    rectest::spit("mas98.rec", p.mas);
    // Four records and the header take 4 + 4 * 41 = 168 bytes. One byte less leaves 163 behind the
    // header, which is 3 records and 40 stray bytes. The cut record is not judged, so this is the
    // only line.
    rectest::spit("sub98.rec", p.sub.substr(0, p.sub.size() - 1));
    rectest::Capture second;
    EXPECT_EQ(rectool::run_check(".", "98", second.file(), stderr), 1);
    EXPECT_EQ(second.text(),
              "./sub98.rec: count 4 does not match the file size: 3 records and 40 stray bytes\n");

    // With the full directory back the same folder passes, which shows that the status came from
    // the missing byte alone.
    rectest::spit("sub98.rec", p.sub);
    rectest::Capture clean;
    EXPECT_EQ(rectool::run_check(".", "98", clean.file(), stderr), 0);
    EXPECT_EQ(clean.text(), "");
}

TEST(EqlsRecCheck, PassesTheSample) {
    test::TempDir dir;
    rectest::Capture err;
    // ASSERT ends the test if the build fails, since the check would then have no fresh pair to
    // judge; what the build wrote to standard error is shown with the failure. The same "98" and
    // "." are given to the check below, so it reads what was built here.
    ASSERT_EQ(rectool::run_build({rectest::sample_profiles(), std::nullopt, "98", "."}, err.file()),
              0)
        << err.text();
    rectest::Capture out;
    // Status 0 and an empty standard output rule out problems, not warnings: those would go to
    // standard error, which is not compared here.
    EXPECT_EQ(rectool::run_check(".", "98", out.file(), stderr), 0);
    EXPECT_EQ(out.text(), "");
}

}  // namespace
