/*
 * Names the elements of the file type set and screens entry names: "." and ".." never pass, other
 * dot names need ftHidden, and the mask decides the rest.
 */
#include "vcl/filectrl/FileKinds.h"

namespace vcl {

const SetTable& FileTypeElements()
{
    static const SetTable elements(
        "file type", {"ftReadOnly", "ftHidden", "ftSystem", "ftVolumeID", "ftDirectory", "ftArchive", "ftNormal"});
    return elements;
}

bool ListingRule::AdmitsName(std::string_view name) const
{
    if (name == "." || name == "..")
        return false;
    if (IsHiddenName(name) && !(kinds & ftHidden))
        return false;
    return mask.Matches(name);
}

} // namespace vcl
