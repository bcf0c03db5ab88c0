#pragma once
// The table from a class name in a form stream to the component kind it
// makes. The form loader is handed one; it names no component kind itself.

#include "vcl/classes/TComponent.h"

#include <span>
#include <string_view>

namespace vcl {

using ComponentFactory = TComponent* (*)(TComponent* owner);

struct ComponentClass {
    std::string_view name;
    ComponentFactory make;
};

using ComponentClasses = std::span<const ComponentClass>;

// Names compare as a form stream's do, without regard to case; nullptr when
// no kind in `classes` has that name.
ComponentFactory FindComponentClass(ComponentClasses classes, std::string_view className);

} // namespace vcl
