#pragma once
// A file's URL as the desktop's player controls want it: "file://" and the
// path's bytes, every byte outside the URL's unreserved set percent-encoded,
// so a name that is not valid UTF-8 keeps its exact bytes.

#include <QString>

#include <string_view>

namespace vcl {

QString FileUrl(std::string_view path);

} // namespace vcl
