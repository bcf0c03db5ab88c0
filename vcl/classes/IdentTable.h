#pragma once
// Name tables: identifiers a form stream may use for an integer property
// (clBtnFace, DEFAULT_CHARSET) and element names of a set property (btPlay).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vcl {

class IdentTable {
public:
    IdentTable(std::string kind, std::vector<std::pair<std::string, std::int64_t>> entries)
        : kind_(std::move(kind)), entries_(std::move(entries))
    {
    }

    const std::string& Kind() const noexcept { return kind_; }
    std::optional<std::int64_t> ValueOf(std::string_view name) const;
    std::optional<std::string> NameOf(std::int64_t value) const;

private:
    std::string kind_;
    std::vector<std::pair<std::string, std::int64_t>> entries_;
};

// Elements of a set, each standing for one bit (element i is bit i).
class SetTable {
public:
    SetTable(std::string kind, std::vector<std::string> elements)
        : kind_(std::move(kind)), elements_(std::move(elements))
    {
    }

    const std::string& Kind() const noexcept { return kind_; }
    std::optional<unsigned> BitOf(std::string_view name) const;
    const std::vector<std::string>& Elements() const noexcept { return elements_; }

private:
    std::string kind_;
    std::vector<std::string> elements_;
};

} // namespace vcl
