#include "mci/tags/Tags.h"

namespace mci {

void Tags::FillFrom(const Tags& other)
{
    if (title.empty())
        title = other.title;
    if (artists.empty())
        artists = other.artists;
    if (album.empty())
        album = other.album;
    if (track == 0)
        track = other.track;
}

} // namespace mci
