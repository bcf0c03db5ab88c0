#include "mci/tags/VorbisComments.h"

#include "mci/tags/TagText.h"

namespace mci {
Tags FromVorbisComments(const std::vector<std::string_view>& comments)
{
    Tags tags;
    for (const std::string_view comment : comments) {
        const std::size_t equals = comment.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = comment.substr(0, equals);
        std::string value = CleanTagText(comment.substr(equals + 1));
        if (value.empty())
            continue;
        if (IsTagKey(key, "TITLE") && tags.title.empty())
            tags.title = std::move(value);
        else if (IsTagKey(key, "ARTIST"))
            tags.artists.push_back(std::move(value));
        else if (IsTagKey(key, "ALBUM") && tags.album.empty())
            tags.album = std::move(value);
        else if (IsTagKey(key, "TRACKNUMBER") && tags.track == 0)
            tags.track = TrackNumber(value);
    }
    return tags;
}

} // namespace mci
