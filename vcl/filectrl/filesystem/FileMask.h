#pragma once
// Which names a file list shows: shell-style patterns ("*.mp3", "track??.*"),
// several separated by ';', matched without regard to ASCII case, on the raw
// bytes of the name. A pattern ending in ".*" also takes names without an
// extension, so "*.*" means every name, and one ending in a single "." takes
// only names without one ("*.").

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class FileMask {
public:
    // An empty mask, or one of nothing but separators, takes every name.
    explicit FileMask(std::string_view mask);

    bool Matches(std::string_view name) const;

private:
    std::vector<std::string> patterns_;
};

} // namespace vcl
