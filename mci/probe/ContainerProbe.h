#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace mci {

enum class Container { Wave, Aiff, Flac, Ogg };

// The container whose signature starts bytes, if any of those libsndfile
// plays; an Ogg stream may begin anywhere in them (see FindOggStream).
std::optional<Container> FindContainer(std::span<const std::uint8_t> bytes);

const char* ContainerName(Container container);

} // namespace mci
