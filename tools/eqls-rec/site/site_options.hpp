// What a site is made with: its title, the fields left out, whether search
// engines may index it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/layout.hpp"

namespace rectool::site {

struct SiteOptions {
    std::string title;  // UTF-8; empty for the directory's own
    std::array<bool, rec::kFieldCount> left_out{};
    bool indexable = false;

    bool shown(rec::FieldId id) const { return !left_out[id]; }
};

// Marks the fields --leave-out NAME leaves out: address (email, address2),
// about (readme1 to readme5), or one field by its CSV name. False for a name
// that is none of these.
bool leave_out(std::string_view name, SiteOptions& options);

}  // namespace rectool::site
