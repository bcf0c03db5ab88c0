/*
 * Looks names up by linear search, ignoring ASCII case, and reports a miss as an empty optional so
 * that the caller decides whether it is an error.
 */
#include "vcl/classes/IdentTable.h"

#include "vcl/classes/NameCompare.h"

namespace vcl {

std::optional<std::int64_t> IdentTable::ValueOf(std::string_view name) const
{
    for (const auto& [ident, value] : entries_)
        if (SameName(ident, name))
            return value;
    return std::nullopt;
}

std::optional<std::string> IdentTable::NameOf(std::int64_t value) const
{
    // When several names share a value, the one listed first is returned.
    for (const auto& [ident, known] : entries_)
        if (known == value)
            return ident;
    return std::nullopt;
}

std::optional<unsigned> SetTable::BitOf(std::string_view name) const
{
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (SameName(elements_[i], name))
            return static_cast<unsigned>(i);
    return std::nullopt;
}

} // namespace vcl
