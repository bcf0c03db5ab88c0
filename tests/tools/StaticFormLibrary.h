#pragma once
// A static library that embeds a form, as the program's own library does.

#include <string_view>

std::string_view StaticLibraryFormName();
