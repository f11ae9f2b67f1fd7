/*
 * Turns a name into marks in left_out, trying the two group names before the table of fields;
 * marks are only set, so calls add up.
 */
#include "site/site_options.hpp"

namespace rectool::site {

bool leave_out(std::string_view name, SiteOptions& options) {
    if (name == "address") {
        options.left_out[rec::EMAIL] = options.left_out[rec::ADDRESS2] = true;
        return true;
    }
    if (name == "about") {
        for (rec::FieldId id :
             {rec::README1, rec::README2, rec::README3, rec::README4, rec::README5})
            options.left_out[id] = true;
        return true;
    }
    for (int id = 0; id < rec::kFieldCount; ++id)
        if (name == rec::kFields[id].name) {
            options.left_out[id] = true;
            return true;
        }
    // No mark was set on the way here.
    return false;
}

}  // namespace rectool::site
