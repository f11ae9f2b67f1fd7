// The round trip over generated pairs: for every pair that check passes,
// what dump prints, build reads back into byte-identical files.
#include <gtest/gtest.h>

#include <random>
#include <unordered_set>

#include "check.hpp"
#include "data/layout.hpp"
#include "dump.hpp"
#include "eqls_rec/support.hpp"
#include "record_writer.hpp"
#include "text/cp437_text.hpp"

namespace {

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Mostly printable ASCII with the CSV's own characters, some code page
    // 437 letters and signs, now and then a control byte.
    char byte() {
        const int kind = below(1000);
        if (kind < 1) return static_cast<char>(below(2) ? 1 + below(31) : 127);
        if (kind < 200) return static_cast<char>(128 + below(128));
        if (kind < 300) return ",\"' ;\\"[below(6)];
        return static_cast<char>(32 + below(95));
    }
    std::string text(int room) {
        const int len = below(4) == 0 ? 0 : below(std::min(room, 12) + 1);
        std::string t;
        for (int i = 0; i < len; ++i) t += byte();
        return t;
    }
    // A number field as build takes it: up to digits digits, or empty.
    std::string number(int digits) {
        std::string n;
        for (int i = below(digits + 1); i > 0; --i) n += static_cast<char>('0' + below(10));
        return n;
    }
    std::string identifier() {
        std::string id;
        const int len = below(20) == 0 ? 5 : 6;
        for (int i = 0; i < len; ++i) id += "0123456789ABCabc"[below(16)];
        return id;
    }

private:
    std::mt19937 rng_;
};

TEST(EqlsRecRoundTrip, EveryPairCheckPassesBuildsBackFromItsDump) {
    Generator gen(20261224);
    constexpr int kPairs = 400;
    int passed = 0;
    for (int pair = 0; pair < kPairs; ++pair) {
        std::vector<recwriter::Person> persons(static_cast<std::size_t>(1 + gen.below(5)));
        std::vector<std::string> names;
        std::unordered_set<std::string> folded;
        for (recwriter::Person& p : persons) {
            for (int f = 0; f < rec::kFieldCount; ++f)
                p.field[f] = gen.text(rec::kFields[f].room - 1);
            p[rec::IDNO] = gen.identifier();
            p[rec::AGE] = gen.number(2);
            p[rec::HEIGHT] = gen.number(3);
            p[rec::WEIGHT] = gen.number(3);
            for (rec::FieldId id : {rec::STATE, rec::CITY, rec::OCCUPATION, rec::RACE})
                if (!p[id].empty() && folded.insert(text::fold_case(p[id])).second && gen.below(2))
                    names.push_back(p[id]);
        }
        recwriter::PersonFileOptions options;
        options.year = gen.below(2) ? "98" : "A7";
        const auto mas = recwriter::person_file(persons, options);
        const auto sub = recwriter::directory_file(names);
        if (!rectool::check_files({"mas.rec", rectest::bytes(mas)},
                                  {"sub.rec", rectest::bytes(sub)})
                 .problems.empty())
            continue;
        ++passed;
        rectool::RecordFiles back;
        ASSERT_EQ(rectest::make(rectest::dump_of(mas).text, back, rectest::dump_of(sub).text,
                                options.year),
                  "")
            << "pair " << pair;
        EXPECT_EQ(rectest::bytes(back.persons), rectest::bytes(mas)) << "pair " << pair;
        EXPECT_EQ(rectest::bytes(back.directories), rectest::bytes(sub)) << "pair " << pair;
    }
    // The generator makes faulty pairs too; enough must pass to mean something.
    EXPECT_GT(passed, kPairs / 5);
    EXPECT_LT(passed, kPairs);
}

}  // namespace
