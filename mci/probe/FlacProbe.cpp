#include "mci/probe/FlacProbe.h"

#include "mci/probe/FlacFrameHeader.h"

namespace mci {
namespace {

bool HoldsNextHeader(std::span<const std::uint8_t> bytes, const FlacFrameHeader& first)
{
    for (std::size_t at = first.size; at + 1 < bytes.size(); ++at) {
        if (bytes[at] != 0xFF)
            continue;
        const auto next = ParseFlacFrameHeader(bytes.subspan(at));
        if (next && next->SameStreamAs(first))
            return true;
    }
    return false;
}

} // namespace

bool StartsWithFlacFrames(const ProbedFile& probed)
{
    const auto first = ParseFlacFrameHeader(probed.head);
    // Without STREAMINFO nothing else would tell these.
    if (!first || first->rate == 0 || first->bits == 0)
        return false;
    constexpr std::size_t kLongestHeader = 16;
    const std::size_t window = first->LargestFrameBytes() + kLongestHeader;
    if (window <= probed.head.size())
        return HoldsNextHeader(std::span(probed.head).first(window), *first);
    const auto bytes = probed.ReadFromBegin(window);
    // A file that ends before the next frame could begin holds this one frame only.
    return bytes.size() < window || HoldsNextHeader(bytes, *first);
}

} // namespace mci
