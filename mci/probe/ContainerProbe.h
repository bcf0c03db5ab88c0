#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace mci {

enum class Container { Wave, Aiff, Flac, Ogg };

// The container whose signature starts bytes, if any of those libsndfile plays.
std::optional<Container> FindContainer(std::span<const std::uint8_t> bytes);

const char* ContainerName(Container container);

// Whether an Ogg stream starting bytes carries Vorbis (its first packet, the
// identification header, right after the first page's header).
bool IsOggVorbis(std::span<const std::uint8_t> bytes);

} // namespace mci
