#include "vcl/filectrl/filesystem/FileKinds.h"

namespace vcl {

bool ListingRule::AdmitsName(std::string_view name) const
{
    if (name == "." || name == "..")
        return false;
    if (IsHiddenName(name) && !(kinds & ftHidden))
        return false;
    return mask.Matches(name);
}

} // namespace vcl
