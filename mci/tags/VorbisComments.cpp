#include "mci/tags/VorbisComments.h"

#include <algorithm>

#include "mci/tags/TagText.h"

namespace mci {
namespace {

bool IsKey(std::string_view key, std::string_view name)
{
    return key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
               return (a >= 'a' && a <= 'z' ? a - 'a' + 'A' : a) == b;
           });
}

} // namespace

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
        if (IsKey(key, "TITLE") && tags.title.empty())
            tags.title = std::move(value);
        else if (IsKey(key, "ARTIST"))
            tags.artists.push_back(std::move(value));
        else if (IsKey(key, "ALBUM") && tags.album.empty())
            tags.album = std::move(value);
        else if (IsKey(key, "TRACKNUMBER") && tags.track == 0)
            tags.track = TrackNumber(value);
    }
    return tags;
}

} // namespace mci
