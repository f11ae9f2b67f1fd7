// Arbitrary bytes as the two data files, through the data layer alone: the
// header check, the counts, the directory lookup and names, the person
// lookups, both name orders and the listing's slice search, each checked
// against a plain reference. The error box draws on the cell model, so no
// screen is walked.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common.hpp"
#include "data/core.hpp"
#include "data/layout.hpp"
#include "data/sortname.hpp"
#include "data/stricmp.hpp"
#include "data_screens/records.hpp"
#include "features/lookup.hpp"
#include "fuzz_driver.hpp"
#include "fuzz_folder.hpp"
#include "screen/console/conio.hpp"
#include "screen/console/scripted.hpp"
#include "shell/run.hpp"

namespace {

constexpr std::size_t kSortedName = 31;  // the bytes the name order compares

void require(bool holds) {
    if (!holds) std::abort();
}

std::vector<char> bytes_at(RecordFile& file, long offset, std::size_t n) {
    std::vector<char> out(n);
    file.seek(offset);
    file.read(out.data(), n);
    return out;
}

int compare_at(RecordFile& file, long a, long b, std::size_t n) {
    const std::vector<char> x = bytes_at(file, a, n), y = bytes_at(file, b, n);
    return stricmp(x.data(), n, y.data(), n);
}

// Every record once, each name no greater than the next.
void require_order(RecordFile& file, const int* order, int n, long base, long jump,
                   std::size_t width) {
    std::vector<bool> seen(static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p) {
        require(order[p] >= 0 && order[p] < n && !seen[static_cast<std::size_t>(order[p])]);
        seen[static_cast<std::size_t>(order[p])] = true;
        if (p)
            require(compare_at(file, base + jump * order[p - 1], base + jump * order[p], width) <=
                    0);
    }
}

// The first record whose n bytes at `at` the file holds and that are word,
// letter case aside, as the person lookups find it; -1 if none.
int first_holding(RecordFile& file, int total, long at, std::size_t n, const char* word) {
    for (int r = 0; r < total; ++r) {
        file.seek(rec::person_offset(r) + at);
        std::vector<char> field(n);
        if (file.read(field.data(), n) == n && stricmp(field.data(), n, word, SIZE_MAX) == 0)
            return r;
    }
    return -1;
}

// The lookups of one person: by identifier and by name, the record read
// whole and the shown bytes of it.
void lookups(const core::Persons& file, const char* word) {
    require(core::find_identifier(file, word) ==
            first_holding(studptr, totalstud, rec::kFields[rec::IDNO].offset, 6, word));
    require(core::find_name(file, word) == first_holding(studptr, totalstud,
                                                         rec::kFields[rec::NAME].offset,
                                                         core::kNameLookupBytes, word));
    // A count that is not digits leaves the reader no person (-1).
    if (totalstud <= 0) return;
    const int r = totalstud - 1;
    char record[rec::kRecordSize];
    core::read_person(file, r, record);
    const std::vector<char> bytes = bytes_at(studptr, rec::person_offset(r), rec::kRecordSize);
    require(std::memcmp(record, bytes.data(), sizeof record) == 0);
    char shown[core::kShownRoom];
    const long city = rec::kFields[rec::CITY].offset;
    const std::size_t n = core::read_shown(file, r, city, 20, shown);
    require(n == 21 && std::memcmp(shown, record + city, n) == 0);
}

void persons(const char* word) {
    if (studopen("r")) return;
    sortname names;
    for (int r = 0; r < totalstud; ++r) names.add(r);
    const long name_at = rec::person_offset(0) + rec::kFields[rec::NAME].offset;
    require_order(studptr, names.getarray(), totalstud, name_at, rec::kRecordSize, kSortedName);
    for (int p = 0; p < totalstud; ++p) require(names.get(p) == names.getarray()[p]);

    const core::Persons file{studptr, totalstud};
    lookups(file, word);
    const std::vector<int> entries = core::listing_entries(file, word);
    std::size_t matches = 0;
    // A count that is not digits leaves the reader no person (-1).
    const int total = std::max(totalstud, 0);
    std::vector<int> refno(static_cast<std::size_t>(total));
    for (int k = 0; k < rec::kSlices; ++k) {
        std::vector<int> held;
        for (int r = 0; r < totalstud; ++r) {
            const std::vector<char> slice =
                bytes_at(studptr, rec::person_offset(r) + rec::slice_offset(k), rec::kSliceLen);
            if (stricmp(word, SIZE_MAX, slice.data(), rec::kSliceLen) == 0) held.push_back(r);
        }
        const int found =
            core::slice_matches(file, rec::slice_offset(k), word, rec::kSliceLen, refno.data());
        require(std::vector<int>(refno.begin(), refno.begin() + found) == held);
        matches += held.size();
    }
    require(entries.size() == matches);
    // Where the file holds every counted record whole, they are looked in as
    // one block.
    if (rec::records_present(studptr.size(), rec::kHeaderSize, rec::kRecordSize) >= total) {
        const std::vector<char> records = bytes_at(
            studptr, rec::person_offset(0), static_cast<std::size_t>(total) * rec::kRecordSize);
        // The name twice: a search of one pattern told for both.
        core::HeldNames held({word, word});
        held.look_in({records.data(), records.size()});
        require(held.held() == std::vector<bool>(2, matches > 0));
    }
    require(core::directory_counts(file, {word}) ==
            std::vector<std::int32_t>{static_cast<std::int32_t>(matches)});
    for (std::size_t p = 1; p < entries.size(); ++p)
        require(compare_at(studptr, name_at + rec::kRecordSize * entries[p - 1],
                           name_at + rec::kRecordSize * entries[p], kSortedName) <= 0);
    findname(word);
    studptr.close();
}

void directories(const char* word) {
    if (clsopen("r")) return;
    const int found = classcmp(word);
    const int clsno = totalCls();
    if (clsno >= 0) {
        // The first match, and no match before it.
        const int upto = found < 0 ? clsno : found + 1;
        for (int i = 0; i < upto; ++i) {
            const std::vector<char> name =
                bytes_at(clsptr, rec::dir_offset(i), rec::kDirRecordSize);
            require((stricmp(name.data(), name.size(), word, SIZE_MAX) == 0) == (i == found));
            require(core::directory_name(clsptr, i) ==
                    std::string(name.data(), strnlen(name.data(), name.size())));
        }
        std::vector<int> order(static_cast<std::size_t>(clsno));
        sortclass(order.data(), clsno);
        require_order(clsptr, order.data(), clsno, rec::dir_offset(0), rec::kDirRecordSize,
                      rec::kDirRecordSize);
    }
    clsptr.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FileInput input;
    if (!fuzz::split_input(data, size, input)) return 0;
    fuzz::write_files(input, fuzz::private_folder());
    std::string word(input.part.begin(), input.part.end());
    constexpr auto kSliceLen = static_cast<std::size_t>(rec::kSliceLen);
    word.resize(word.size() < kSliceLen ? word.size() : kSliceLen);
    // The data layer opens the files by the names the reader gives them.
    const fuzz::InPrivateFolder in_folder;
    reset_globals();
    std::strcpy(studfile, "mas98.rec");
    std::strcpy(clsfile, "sub98.rec");
    con::Screen screen;
    con::ScriptedBackend keys;
    // The error box waits for one key each time it is shown.
    for (int i = 0; i < 8; ++i) keys.keys({' '});
    con::attach(screen, keys);
    try {
        if (filetest()) persons(word.c_str());
        directories(word.c_str());
    } catch (const con::ScriptExhausted&) {
    }
    reset_globals();
    return 0;
}
