/*
 * Finds a property by walking from a class's own table through its bases, and supplies the two
 * tables at the root of that chain.
 */
#include "vcl/classes/PropertyTable.h"

#include "vcl/classes/NameCompare.h"

namespace vcl {

const PropertyInfo* PropertyTable::Find(std::string_view name) const
{
    // The derived table is searched first, so its entry hides a base entry of the same name.
    for (const PropertyTable* table = this; table; table = table->base_)
        for (const auto& property : table->properties_)
            if (SameName(property.name, name))
                return &property;
    return nullptr;
}

} // namespace vcl

const vcl::PropertyTable& TPersistent::ClassProperties()
{
    static const vcl::PropertyTable none;
    return none;
}

const vcl::PropertyTable& TComponent::ClassProperties()
{
    static const vcl::PropertyTable table(&TPersistent::ClassProperties());
    return table;
}
