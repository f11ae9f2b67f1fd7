#include "directories.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "csv_reader.hpp"
#include "text/case_fold.hpp"
#include "text/cp437_text.hpp"

namespace rectool {
namespace {

// The names seen so far, folded as the directory lookup compares them, each
// with the line it was first seen on: an open-addressed table, at most half
// full, of keys of three words, so that folding, hashing and comparing a
// name take a few word operations (a build looks up four values a person).
class SeenNames {
public:
    // The line a name of at most rec::kDirNameMax bytes was first seen on, or
    // nullopt when it is new and now taken, with line.
    std::optional<int> insert(std::string_view name, int line) {
        Entry entry{};
        std::memcpy(entry.words, name.data(), name.size());
        for (std::uint64_t& word : entry.words) word = fold::upper8(word);
        entry.size = static_cast<int>(name.size());
        entry.line = line;
        for (std::size_t s = hash_of(entry) & (slots_.size() - 1);;
             s = (s + 1) & (slots_.size() - 1)) {
            if (slots_[s] < 0) {
                slots_[s] = static_cast<int>(entries_.size());
                entries_.push_back(entry);
                if (2 * entries_.size() > slots_.size()) grow();
                return std::nullopt;
            }
            const Entry& held = entries_[static_cast<std::size_t>(slots_[s])];
            if (held.size == entry.size &&
                std::memcmp(held.words, entry.words, sizeof entry.words) == 0)
                return held.line;
        }
    }

private:
    struct Entry {
        std::uint64_t words[(rec::kDirNameMax + 7) / 8];  // zeros after the name
        int size;
        int line;
    };

    static std::size_t hash_of(const Entry& entry) {
        std::uint64_t h = static_cast<std::uint64_t>(entry.size);
        for (const std::uint64_t word : entry.words) {
            h = (h ^ word) * 0x9E3779B97F4A7C15u;
            h ^= h >> 29;
        }
        return static_cast<std::size_t>(h);
    }

    void grow() {
        slots_.assign(2 * slots_.size(), -1);
        for (std::size_t e = 0; e < entries_.size(); ++e) {
            std::size_t s = hash_of(entries_[e]) & (slots_.size() - 1);
            while (slots_[s] >= 0) s = (s + 1) & (slots_.size() - 1);
            slots_[s] = static_cast<int>(e);
        }
    }

    std::vector<Entry> entries_;
    std::vector<int> slots_ = std::vector<int>(1024, -1);
};

// Collects names in order, refusing what the directory field could not take.
class NameList {
public:
    NameList(const std::string& path, Refusals& refusals) : path_(path), refusals_(refusals) {}

    void add(std::string_view name, int line, std::string_view field) {
        if (auto reason = misfit(name)) return refusals_.add(path_, line, field, *reason);
        if (const std::optional<int> earlier = seen_.insert(name, line)) {
            if (!merge_case_) {
                refusals_.add(
                    path_, line, field,
                    "same name as line " + std::to_string(*earlier) + ", letter case aside");
            }
        } else if (names_.size() < static_cast<std::size_t>(rec::kMaxDirectories)) {
            names_.emplace_back(name);
        } else if (!over_) {
            over_ = true;
            refusals_.add(path_, line, field,
                          "more than " + std::to_string(rec::kMaxDirectories) + " directories");
        }
    }
    // Names that differ only in letter case become one instead of a refusal.
    void merge_case() { merge_case_ = true; }
    std::vector<std::string> take() { return std::move(names_); }

private:
    static std::optional<std::string> misfit(std::string_view name) {
        if (name.size() > static_cast<std::size_t>(rec::kDirNameMax))
            return std::to_string(name.size()) + " characters; a directory name takes at most " +
                   std::to_string(rec::kDirNameMax);
        if (name.back() == ' ')
            return "ends in a blank, which the directory field drops, so it could never be chosen";
        return std::nullopt;
    }

    const std::string& path_;
    Refusals& refusals_;
    std::vector<std::string> names_;
    SeenNames seen_;
    bool merge_case_ = false;
    bool over_ = false;
};

}  // namespace

std::vector<std::string> directories_from(const PersonRecords& persons, const std::string& path,
                                          Refusals& refusals) {
    NameList list(path, refusals);
    list.merge_case();
    for (int p = 0; p < persons.count(); ++p) {
        for (rec::FieldId id : {rec::STATE, rec::CITY, rec::OCCUPATION, rec::RACE}) {
            const std::string_view value = persons.value(p, id);
            if (!value.empty())
                list.add(value, persons.lines[static_cast<std::size_t>(p)][id],
                         rec::kFields[id].name);
        }
    }
    return list.take();
}

std::vector<std::string> read_directory_names(const Source& source, Refusals& refusals) {
    NameList list(source.path, refusals);
    std::string_view text = source.text;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    for (int line = 1; !text.empty(); ++line) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::string name;
        text::TextFault fault;
        if (raw.find('\r') != std::string_view::npos)
            refusals.add(source.path, line, "directory", kLoneCr);
        else if (!text::utf8_to_cp437(raw, name, fault) || text::find_control(raw, fault))
            refusals.add(source.path, line, "directory", fault.reason);
        else if (!name.empty())
            list.add(name, line, "directory");
    }
    return list.take();
}

}  // namespace rectool
