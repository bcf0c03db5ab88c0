/*
 * Compares the first bytes with fixed signatures and names the container that matches.
 */
#include "mci/probe/ContainerProbe.h"

#include "mci/probe/Magic.h"
#include "mci/probe/OggProbe.h"

namespace mci {

std::optional<Container> FindContainer(std::span<const std::uint8_t> bytes)
{
    // RIFF and FORM wrap other kinds of data too, so the type at byte 8, after the chunk size,
    // must match as well.
    if ((MagicAt(bytes, 0, "RIFF") || MagicAt(bytes, 0, "RF64")) && MagicAt(bytes, 8, "WAVE")) {
        return Container::Wave;
    }
    if (MagicAt(bytes, 0, "FORM") && (MagicAt(bytes, 8, "AIFF") || MagicAt(bytes, 8, "AIFC"))) {
        return Container::Aiff;
    }
    if (MagicAt(bytes, 0, "fLaC"))
        return Container::Flac;
    // Last, because it searches beyond the start and must not override a signature found there.
    if (FindOggStream(bytes))
        return Container::Ogg;
    return std::nullopt;
}

const char* ContainerName(Container container)
{
    switch (container) {
    case Container::Wave: return "WAV";
    case Container::Aiff: return "AIFF";
    case Container::Flac: return "FLAC";
    case Container::Ogg: return "Ogg";
    }
    return "audio";
}

} // namespace mci
