#include "mci/tags/StreamName.h"

#include "mci/tags/TagText.h"

namespace mci {

std::string StreamName(const Tags& tags, const std::string& path)
{
    const std::string title = tags.title.empty() ? ReplacingInvalidUtf8(path.substr(path.rfind('/') + 1)) : tags.title;
    if (tags.artists.empty())
        return title;
    std::string artists;
    for (const std::string& artist : tags.artists)
        artists += (artists.empty() ? "" : ", ") + artist;
    return artists + " - " + title;
}

} // namespace mci
