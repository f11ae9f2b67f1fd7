/*
 * Turns raw fuzz bytes into the two data files and a script of keys, and runs the program on them.
 * split_input cuts the input into parts, write_files repairs the header fields its flags choose
 * and writes the pair, and keys_from decodes bytes into keys. run_program then plays those keys
 * against whatever files the private folder holds, so the files must be written first.
 */
#include "fuzz_driver.hpp"

#include <cstring>
#include <string>

#include "data/layout.hpp"
#include "fuzz_folder.hpp"
#include "screen/console/answer_scanner.hpp"
#include "screen/console/conio.hpp"
#include "screen/console/scripted.hpp"
#include "shell/run.hpp"

namespace fuzz {

namespace {

constexpr unsigned char kMouseMark = 0xff;

// The SGR report that three bytes describe, read as the terminal's are: the
// left button's press or release, or a notch of the wheel up or down, at a
// cell of an 80 by 50 screen. What it gives (a release gives nothing) goes
// to keys.
void add_mouse(const unsigned char* b, std::vector<int>& keys) {
    static constexpr int kButtons[] = {0, 0, 64, 65};
    // The remainders keep each cell on the screen, counted from 1: the bytes 2, 79, 49 give button
    // 64 at column 80, row 50. A release differs from a press only in its final 'm'.
    const std::string report = "\x1b[<" + std::to_string(kButtons[b[0] & 3]) + ';' +
                               std::to_string(1 + b[1] % 80) + ';' + std::to_string(1 + b[2] % 50) +
                               ((b[0] & 3) == 1 ? 'm' : 'M');
    con::AnswerScanner scanner;
    for (const char c : report) {
        const con::AnswerScanner::Keys got = scanner.feed(static_cast<unsigned char>(c));
        for (int i = 0; i < got.count; ++i) keys.push_back(got.bytes[i]);
        if (got.mouse) keys.push_back(got.mouse);
    }
}

}  // namespace

std::vector<int> keys_from(const unsigned char* data, std::size_t size, std::size_t max_keys) {
    std::vector<int> keys;
    for (std::size_t i = 0; i < size && keys.size() < max_keys; ++i) {
        // A mouse report needs all three bytes after the mark; cut short, the 0 and 0xff are read
        // as an extended key instead.
        if (data[i] == 0 && i + 4 < size && data[i + 1] == kMouseMark) {
            add_mouse(data + i + 2, keys);
            i += 4;
        } else if (data[i] == 0 && i + 1 < size) {
            keys.push_back(key::extended(data[++i]));
        } else {
            // A 0 that ends the input has no byte to extend, so it lands here as a plain key.
            keys.push_back(data[i]);
        }
    }
    return keys;
}

bool split_input(const unsigned char* data, std::size_t size, FileInput& input) {
    if (size < 4) return false;
    input.flags = data[0];
    std::size_t split = static_cast<std::size_t>(data[1] | data[2] << 8);
    std::size_t part = data[3];
    data += 4;
    size -= 4;
    // Lengths beyond the input are cut to what is left, the part first: with 6 bytes after the
    // first four, a part of 3 and a split of 4 leave 3 bytes of persons and no directories.
    if (part > size) part = size;
    input.part.assign(data, data + part);
    data += part;
    size -= part;
    if (split > size) split = size;
    input.persons.assign(data, data + split);
    input.directories.assign(data + split, data + size);
    return true;
}

namespace {
void write(const std::string& path, const std::vector<unsigned char>& bytes) {
    write_file(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// n may have at most width digits, or the subtraction wraps; 7 in width 3 gives "007".
std::string digits(std::size_t n, std::size_t width) {
    const std::string text = std::to_string(n);
    return std::string(width - text.size(), '0') + text;
}
}  // namespace

void write_files(const FileInput& input, const std::string& folder) {
    const unsigned flags = input.flags;
    std::vector<unsigned char> persons = input.persons;
    constexpr auto kHeader = static_cast<std::size_t>(rec::kHeaderSize);
    // A short file grows with zero bytes to a whole header, so the writes below stay inside it; a
    // longer one keeps its size.
    if (flags & 3) persons.resize(persons.size() < kHeader ? kHeader : persons.size());
    if (flags & 1) {
        persons[0] = rec::kMark & 0xff;
        persons[1] = rec::kMark >> 8;
    }
    if (flags & 2) {
        const long present =
            rec::records_present(persons.size(), rec::kHeaderSize, rec::kRecordSize);
        // Bits 4-7 raise the count above the records present: flags 0x32 with 5 records writes 8.
        std::memcpy(
            persons.data() + rec::kCountAt,
            digits(static_cast<std::size_t>(present) + (flags >> 4), rec::kCountDigits).data(),
            rec::kCountDigits);
    }
    write(folder + "/mas98.rec", persons);
    std::vector<unsigned char> directories = input.directories;
    if (flags & 4) {
        constexpr auto kDirHeader = static_cast<std::size_t>(rec::kDirHeaderSize);
        directories.resize(directories.size() < kDirHeader ? kDirHeader : directories.size());
        const long present =
            rec::records_present(directories.size(), rec::kDirHeaderSize, rec::kDirRecordSize);
        // The remainder keeps the number to three digits, so 1002 records are counted as 2.
        std::memcpy(directories.data(),
                    digits(static_cast<std::size_t>(present) % 1000, rec::kDirCountDigits).data(),
                    rec::kDirCountDigits);
    }
    write(folder + "/sub98.rec", directories);
}

void run_program(const std::vector<int>& keys, bool with_year) {
    const InPrivateFolder in_folder;
    // Cleared before and after, so that no run sees the globals of another.
    reset_globals();
    con::Screen screen;
    con::ScriptedBackend backend;
    for (int k : keys) backend.keys({k});
    ::run_program(screen, backend, with_year ? "98" : nullptr);
    reset_globals();
}

}  // namespace fuzz
