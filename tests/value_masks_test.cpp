// The masks check reads a person record's values by: each fast form gives
// the bytewise masks, and the one test over all twenty fields agrees with
// a look at each field.
#include "value_masks.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "data/layout.hpp"
#include "text/cp437_text.hpp"

namespace {

// Whether each field's first control byte is its NUL, field by field.
bool each_value_ends_at_nul(const std::string& record) {
    for (const rec::Field& f : rec::kFields) {
        int i = f.offset;
        while (i < f.offset + f.room && !text::is_control(static_cast<unsigned char>(record[i])))
            ++i;
        if (i == f.offset + f.room || record[i] != '\0') return false;
    }
    return true;
}

// Records of values that mostly end at their NUL, with now and then a
// control byte, a field without its NUL, or bytes after the NUL.
std::string random_record(std::mt19937& rng) {
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    std::string record(rec::kRecordSize, '\0');
    for (const rec::Field& f : rec::kFields) {
        const int len = below(200) == 0 ? f.room : below(f.room);
        for (int i = 0; i < len; ++i) {
            const int kind = below(3000);
            record[f.offset + i] = static_cast<char>(kind == 0   ? below(32)
                                                     : kind == 1 ? 127
                                                                 : 32 + below(224));
        }
        for (int i = len + 1; i < f.room; ++i)
            if (below(30) == 0) record[f.offset + i] = static_cast<char>(below(256));
    }
    return record;
}

TEST(ValueMasks, EveryFormFindsTheBytewiseMasks) {
    std::mt19937 rng(612);
    const auto forms = rectool::mask_forms();
    ASSERT_EQ(forms.front(), rectool::MaskForm::Bytewise);
#if defined(__x86_64__)
    ASSERT_GE(forms.size(), 2u) << "SSE2 is part of x86-64";
#endif
    for (int n = 0; n < 2000; ++n) {
        const std::string record = random_record(rng);
        const rectool::ValueMasks expected =
            rectool::value_masks(record.data(), rectool::MaskForm::Bytewise);
        for (rectool::MaskForm form : forms) {
            const rectool::ValueMasks masks = rectool::value_masks(record.data(), form);
            EXPECT_EQ(masks.zero, expected.zero) << "form " << static_cast<int>(form);
            EXPECT_EQ(masks.control, expected.control) << "form " << static_cast<int>(form);
        }
    }
}

TEST(ValueMasks, TellsRecordsWhoseValuesEndAtTheirNul) {
    std::mt19937 rng(20261224);
    int clean = 0;
    for (int n = 0; n < 5000; ++n) {
        const std::string record = random_record(rng);
        const bool expected = each_value_ends_at_nul(record);
        clean += expected;
        EXPECT_EQ(rectool::values_end_at_nul(rectool::value_masks(record.data())), expected)
            << "record " << n;
    }
    // Both kinds must be common enough to mean something.
    EXPECT_GT(clean, 500);
    EXPECT_LT(clean, 4500);
}

TEST(ValueMasks, MeasuresTextsAcrossWords) {
    std::string record(rec::kRecordSize, '\0');
    // The weight field starts at byte 56 and its text runs into the second word.
    record.replace(56, 9, "123456789");
    const rectool::ValueMasks masks = rectool::value_masks(record.data());
    EXPECT_EQ(rectool::text_length(masks, 56), 9u);
    EXPECT_EQ(rectool::text_length(masks, 0), 0u);
    record.replace(rec::kFields[rec::AUX2].offset, 15, std::string(15, 'z'));
    EXPECT_EQ(
        rectool::text_length(rectool::value_masks(record.data()), rec::kFields[rec::AUX2].offset),
        15u);
}

}  // namespace
