/*
 * Opens a file and gathers what the probes share. The order in Open matters: the leading tags are
 * skipped first, as AudioEnd measures its room from there and so keeps trailing tags from reaching
 * back into them, and the head is then read from the same point.
 */
#include "mci/probe/ProbedFile.h"

#include <algorithm>
#include <span>

#include "mci/probe/MpegProbe.h"

namespace mci {
namespace {

// How far past the tags a probe looks (the first MPEG frame, a container's header).
constexpr std::size_t kProbeBytes = 64 * 1024;

std::vector<std::uint8_t> ReadBytes(const File& file, std::int64_t offset, std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    bytes.resize(file.ReadAt(offset, std::as_writable_bytes(std::span(bytes))));
    return bytes;
}

// Where the audio begins after any ID3v2 tags (some files carry more than one).
std::int64_t SkipId3v2Tags(const File& file)
{
    // Ends because a recognised tag is at least 10 bytes long and fewer than 10 bytes read count
    // as no tag.
    std::int64_t offset = 0;
    for (;;) {
        const auto header = ReadBytes(file, offset, 10);
        const std::int64_t tag = Id3v2TagSize(header);
        if (tag == 0)
            return offset;
        offset += tag;
    }
}

std::int64_t AudioEnd(const File& file, std::int64_t begin)
{
    // Not positive when the leading tags fill the file or claim more than it holds; the audio
    // range is then empty.
    const std::int64_t room = file.Size() - begin;
    if (room <= 0)
        return begin;
    const auto last = [&](std::size_t wanted) {
        const auto bytes = static_cast<std::size_t>(std::min<std::int64_t>(room, static_cast<std::int64_t>(wanted)));
        return ReadBytes(file, file.Size() - static_cast<std::int64_t>(bytes), bytes);
    };
    // A Lyrics3v2 tag of 1000 bytes, footer included, raises the 160 bytes first read to 128 +
    // 1000 + 32 = 1160, capped at room.
    auto tail = last(kTrailingTagProbeBytes);
    if (const std::size_t wanted = TrailingTagBytesWanted(tail); wanted > tail.size())
        tail = last(wanted);
    return file.Size() - TrailingTagsSize(tail, room);
}

} // namespace

ProbedFile ProbedFile::Open(const std::string& path)
{
    auto file = std::make_shared<const File>(File::OpenForReading(path));
    const std::int64_t begin = SkipId3v2Tags(*file);
    const std::int64_t end = AudioEnd(*file, begin);
    ProbedFile probed{std::move(file), begin, end, {}, {}, {}};
    probed.head = probed.ReadFromBegin(kProbeBytes);
    probed.container = FindContainer(probed.head);
    if (probed.container == Container::Ogg)
        probed.ogg = FindOggStream(probed.head);
    return probed;
}

std::vector<std::uint8_t> ProbedFile::ReadFromBegin(std::size_t count) const { return ReadBytes(*file, begin, count); }

} // namespace mci
