#include "directories.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "csv_reader.hpp"
#include "text/case_fold.hpp"
#include "text/cp437_text.hpp"

namespace rectool {
namespace {

// Names folded as the directory lookup compares them, found by a view of a
// name without a copy of it.
struct FoldedHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using FoldedNames = std::unordered_map<std::string, int, FoldedHash, std::equal_to<>>;

// Collects names in order, refusing what the directory field could not take.
class NameList {
public:
    NameList(const std::string& path, Refusals& refusals) : path_(path), refusals_(refusals) {}

    void add(std::string_view name, int line, std::string_view field) {
        if (auto reason = misfit(name)) return refusals_.add(path_, line, field, *reason);
        char folded[rec::kDirNameMax] = {};
        for (std::size_t i = 0; i < name.size(); ++i)
            folded[i] = static_cast<char>(fold::upper(static_cast<unsigned char>(name[i])));
        const std::string_view key(folded, name.size());
        auto it = seen_.find(key);
        const bool fresh = it == seen_.end();
        if (fresh) it = seen_.emplace(std::string(key), line).first;
        if (!fresh) {
            if (!merge_case_) {
                refusals_.add(
                    path_, line, field,
                    "same name as line " + std::to_string(it->second) + ", letter case aside");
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
    FoldedNames seen_;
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
