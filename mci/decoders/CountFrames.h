#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

namespace mci {

// What a length scan does where no header gives the count: decodes the whole
// stream a block at a time and adds up the frames. read_block fills the block
// it is given with whole frames of `channels` samples and returns how many, 0
// (or less) at the end. Gives nothing once stop is requested, or when failed()
// says at the end that a read went wrong: a file cut or unreadable ends early,
// and its short count would be taken for the length.
template <class ReadBlock, class Failed>
std::optional<std::int64_t> CountFrames(int channels, std::stop_token stop, ReadBlock read_block, Failed failed)
{
    constexpr std::size_t kBlockFrames = 4096;
    std::vector<std::int16_t> block(kBlockFrames * static_cast<std::size_t>(channels));
    std::int64_t frames = 0;
    while (!stop.stop_requested()) {
        const auto got = static_cast<std::int64_t>(read_block(std::span<std::int16_t>(block)));
        if (got <= 0)
            break;
        frames += got;
    }
    if (stop.stop_requested() || failed())
        return std::nullopt;
    return frames;
}

} // namespace mci
