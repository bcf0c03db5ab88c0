#pragma once
// How a name's bytes are shown: decoded as UTF-8, each invalid byte as the
// replacement character, and control characters (a newline in a file name)
// as their visible pictures, so every name stays on its one line. Only for
// the eye: the bytes themselves are what the controls keep and hand on.

#include <QString>

#include <string_view>

namespace vcl {

QString DisplayName(std::string_view bytes);

} // namespace vcl
