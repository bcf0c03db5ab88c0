/*
 * Finds resource bytes by name in two lists, the overrides first and the embedded entries after
 * them. Registrations append to the embedded list for good, while an override adds its entry when
 * made and takes it out when destroyed. The lists hold views, so the bytes must outlive their
 * entries.
 */
#include "vcl/resources/Resources.h"

#include "vcl/classes/NameCompare.h"
#include "vcl/system/Exception.h"
#include "vcl/system/Messages.h"

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

struct Entry {
    std::string name;
    std::span<const std::uint8_t> bytes;
    const void* owner = nullptr; // the ResourceOverride that made it
};

// Function-local, so registrations from other translation units' static
// initialisers find it constructed whatever the order.
std::vector<Entry>& Embedded()
{
    static std::vector<Entry> entries;
    return entries;
}

// Newest last, so nested overrides of one name unwind in order.
std::vector<Entry>& Overrides()
{
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

std::span<const std::uint8_t> FindResource(std::string_view name)
{
    const auto& overrides = Overrides();
    const auto overridden =
        std::find_if(overrides.rbegin(), overrides.rend(), [name](const Entry& e) { return SameName(e.name, name); });
    // An override with empty bytes also ends the search here, which is how it hides an embedded
    // resource.
    if (overridden != overrides.rend())
        return overridden->bytes;
    const auto& embedded = Embedded();
    const auto match = [name](const Entry& e) { return SameName(e.name, name); };
    const auto found = std::find_if(embedded.begin(), embedded.end(), match);
    if (found == embedded.end())
        return {};
    // A duplicate is noticed on lookup, not on registration, and an override of the name keeps it
    // from being reached.
    if (std::find_if(found + 1, embedded.end(), match) != embedded.end())
        throw Exception(msg::ResourceEmbeddedTwice(name));
    return found->bytes;
}

ResourceRegistration::ResourceRegistration(std::string_view name, std::span<const std::uint8_t> bytes)
{
    Embedded().push_back(Entry{std::string(name), bytes});
}

ResourceOverride::ResourceOverride(std::string_view name, std::span<const std::uint8_t> bytes)
    : name_(name), bytes_(bytes.begin(), bytes.end())
{
    // The entry views this object's own copy, so the caller's buffer may go, but a span found
    // through it ends with the override.
    Overrides().push_back(Entry{name_, bytes_, this});
}

ResourceOverride::~ResourceOverride()
{
    auto& overrides = Overrides();
    const auto mine =
        std::find_if(overrides.rbegin(), overrides.rend(), [this](const Entry& e) { return e.owner == this; });
    // A reverse iterator's base() is one element further on, so stepping first makes base() land
    // on the entry itself.
    overrides.erase(std::next(mine).base());
}

} // namespace vcl
