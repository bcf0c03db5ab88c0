#pragma once
// Applies a binary form stream to a form: makes its components by class name,
// sets their properties and the form's members of the same name, binds events
// to the form's handlers and resolves links once the whole stream is read.

#include "vcl/forms/ComponentClasses.h"

#include <cstdint>
#include <span>
#include <string_view>

class TCustomForm;

namespace vcl {

// Components are made from `classes`. Throws EReadError naming `formName`,
// the component and the property.
void LoadForm(TCustomForm& form, std::span<const std::uint8_t> bytes, std::string_view formName,
              ComponentClasses classes);

} // namespace vcl
