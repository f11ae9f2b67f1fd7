/*
 * Builds both kinds of record file in memory and puts bytes on disk. Each buffer starts at its
 * final size and filled with zeros, and texts are copied to fixed offsets, so the closing NULs and
 * the padding are simply the bytes never written. Writing to disk is a separate step that knows
 * nothing of the layout.
 */
#include "record_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace recwriter {

std::optional<rec::FieldId> field_by_name(const std::string& name) {
    for (int i = 0; i < rec::kFieldCount; ++i)
        if (name == rec::kFields[i].name) return static_cast<rec::FieldId>(i);
    return std::nullopt;
}

Person person(std::initializer_list<std::pair<const char*, std::string>> values) {
    Person p;
    for (const auto& [name, value] : values) {
        auto id = field_by_name(name);
        if (!id) {
            std::fprintf(stderr, "recwriter::person: no field '%s'\n", name);
            std::abort();
        }
        // A field named twice keeps its last value; one not named stays empty.
        p[*id] = value;
    }
    return p;
}

namespace {
void put_text(std::vector<unsigned char>& out, std::size_t at, const std::string& text,
              std::size_t room) {
    // The last byte of the room is left at the zero it already holds: with a room of 7, a text of
    // 9 bytes is cut to 6. The room must be at least 1, since room - 1 is unsigned.
    const std::size_t n = text.size() < room - 1 ? text.size() : room - 1;
    std::memcpy(out.data() + at, text.data(), n);
}

std::string five_digits(std::size_t n) {
    char digits[8];
    // The remainder holds the text to five digits: 42 gives 00042, 123456 gives 23456.
    std::snprintf(digits, sizeof digits, "%05zu", n % 100000);
    return digits;
}
}  // namespace

void put_person_header(std::vector<unsigned char>& file, std::size_t persons,
                       const PersonFileOptions& options) {
    // Low byte first, the order in which file_kind looks for the mark.
    file[0] = rec::kMark & 0xff;
    file[1] = rec::kMark >> 8;
    // A longer text is cut to its width so it cannot run into the next header field; a shorter one
    // leaves the remaining bytes as they were.
    const auto put = [&](std::size_t at, std::size_t width, const std::string& text) {
        std::memcpy(file.data() + at, text.data(), text.size() < width ? text.size() : width);
    };
    put(rec::kYearAt, rec::kYearDigits, options.year);
    put(rec::kCountAt, rec::kCountDigits, options.count.value_or(five_digits(persons)));
    put(rec::kRefCountAt, rec::kRefCountDigits, options.refcount);
}

std::vector<unsigned char> person_file(const std::vector<Person>& persons,
                                       const PersonFileOptions& options) {
    std::vector<unsigned char> out(
        static_cast<std::size_t>(rec::kHeaderSize + rec::kRecordSize * persons.size()), 0);
    put_person_header(out, persons.size(), options);
    for (std::size_t r = 0; r < persons.size(); ++r) {
        const std::size_t base = static_cast<std::size_t>(rec::person_offset(static_cast<int>(r)));
        for (int f = 0; f < rec::kFieldCount; ++f)
            put_text(out, base + rec::kFields[f].offset, persons[r].field[f],
                     static_cast<std::size_t>(rec::kFields[f].room));
    }
    return out;
}

std::vector<unsigned char> directory_file(const std::vector<std::string>& names) {
    std::vector<unsigned char> out(
        static_cast<std::size_t>(rec::kDirHeaderSize + rec::kDirRecordSize * names.size()), 0);
    char count[8];
    std::snprintf(count, sizeof count, "%03zu", names.size() % 1000);
    // Copies the digits only, without the NUL that snprintf adds.
    std::memcpy(out.data(), count, rec::kDirCountDigits);
    for (std::size_t r = 0; r < names.size(); ++r)
        put_text(out, static_cast<std::size_t>(rec::dir_offset(static_cast<int>(r))), names[r],
                 rec::kDirRecordSize);
    return out;
}

bool write_all(int fd, const unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write of 0 bytes sets no errno and would keep the loop going forever, so it is turned
        // into an error here.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool write_file(const std::string& path, const std::vector<unsigned char>& bytes,
                std::string& why) {
    std::string tmp = path + ".XXXXXX";
    // mkstemp replaces the X's in tmp with the name it created. Being in the same folder as path,
    // the file can be renamed over it in one step.
    const int fd = mkstemp(tmp.data());
    if (fd < 0) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp creates the file readable by its owner alone, hence the change of mode before the
    // rename.
    const bool ok = write_all(fd, bytes.data(), bytes.size()) && fchmod(fd, 0644) == 0;
    // Kept because close may overwrite errno before the reason is put together.
    const int saved = errno;
    // close stands first so that the descriptor is released even after a failed write; the rename
    // is reached only when both went well.
    if (::close(fd) != 0 || !ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        // When ok holds, the failure came from close or rename and errno is still theirs.
        why = path + ": " + std::strerror(ok ? errno : saved);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace recwriter
