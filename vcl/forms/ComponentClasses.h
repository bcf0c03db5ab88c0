#pragma once
// The one registry from a class name in a form stream to the component kind it makes.

#include "vcl/classes/TComponent.h"

#include <string_view>

namespace vcl {

using ComponentFactory = TComponent* (*)(TComponent* owner);

// nullptr when no component kind has that name.
ComponentFactory FindComponentClass(std::string_view className);

} // namespace vcl
