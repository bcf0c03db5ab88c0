/*
 * Searches the table from the front, so the first of two entries with the same name wins.
 */
#include "vcl/forms/ComponentClasses.h"

#include "vcl/classes/NameCompare.h"

namespace vcl {

ComponentFactory FindComponentClass(ComponentClasses classes, std::string_view className)
{
    for (const auto& [name, make] : classes)
        if (SameName(name, className))
            return make;
    return nullptr;
}

} // namespace vcl
