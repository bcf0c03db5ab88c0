#include "mci/probe/ContainerProbe.h"

#include <cstring>

namespace mci {
namespace {

bool MagicAt(std::span<const std::uint8_t> bytes, std::size_t at, const char* magic)
{
    const std::size_t n = std::strlen(magic);
    return at + n <= bytes.size() && std::memcmp(bytes.data() + at, magic, n) == 0;
}

} // namespace

std::optional<Container> FindContainer(std::span<const std::uint8_t> bytes)
{
    if ((MagicAt(bytes, 0, "RIFF") || MagicAt(bytes, 0, "RF64")) && MagicAt(bytes, 8, "WAVE")) {
        return Container::Wave;
    }
    if (MagicAt(bytes, 0, "FORM") && (MagicAt(bytes, 8, "AIFF") || MagicAt(bytes, 8, "AIFC"))) {
        return Container::Aiff;
    }
    if (MagicAt(bytes, 0, "fLaC"))
        return Container::Flac;
    if (MagicAt(bytes, 0, "OggS"))
        return Container::Ogg;
    return std::nullopt;
}

bool IsOggVorbis(std::span<const std::uint8_t> bytes)
{
    return MagicAt(bytes, 0, "OggS") && MagicAt(bytes, 28, "\x01vorbis");
}

const char* ContainerName(Container container)
{
    switch (container) {
    case Container::Wave:
        return "WAV";
    case Container::Aiff:
        return "AIFF";
    case Container::Flac:
        return "FLAC";
    case Container::Ogg:
        return "Ogg";
    }
    return "audio";
}

} // namespace mci
