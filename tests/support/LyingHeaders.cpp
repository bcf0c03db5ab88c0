/*
 * Makes MP3 files whose first header misdescribes what follows, either by overwriting its frame
 * count or by joining a stream of another sample rate behind it. Both work on the bytes of
 * finished encodes and write the result as a new file.
 */
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "tests/support/Fixtures.h"

namespace test_support {

fs::path WithClaimedFrameCount(const fs::path& mp3, const fs::path& dir, const std::string& name, std::uint32_t count)
{
    auto bytes = ReadBytes(mp3);
    // The tag follows the first frame's header and side information: within its first 40 bytes.
    constexpr std::size_t kTagWithin = 40;
    // The bound leaves room for the tag, its flags and the count, 12 bytes in all, even in a very
    // short file.
    for (std::size_t at = 4; at + 12 <= std::min(bytes.size(), kTagWithin + 12); ++at) {
        if (std::memcmp(&bytes[at], "Xing", 4) != 0 && std::memcmp(&bytes[at], "Info", 4) != 0)
            continue;
        bytes[at + 7] |= 1; // the frame count is present
        // Most significant byte first: 1000 is written as 00 00 03 E8.
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + i] = static_cast<std::uint8_t>(count >> (24 - 8 * i));
        return WriteBytes(dir, name, bytes);
    }
    throw std::runtime_error("no Xing/Info header in " + mp3.string());
}

fs::path MakeRateChangingMp3(const fs::path& dir, const std::string& name, double later)
{
    Mp3Encoding cbr;
    cbr.kbps = 64;
    Mp3Encoding headerless = cbr;
    headerless.info_header = false;
    // Both parts stay in dir beside the result, under name.16k and name.24k.
    auto bytes = ReadBytes(MakeMp3(dir, name + ".16k", {440.0, 1.0, 16000, 1, 0.5}, cbr));
    const auto rest = ReadBytes(MakeMp3(dir, name + ".24k", {660.0, later, 24000, 1, 0.5}, headerless));
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return WriteBytes(dir, name, bytes);
}

} // namespace test_support
