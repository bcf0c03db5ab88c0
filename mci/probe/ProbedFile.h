#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mci/io/ByteRange.h"
#include "mci/io/File.h"
#include "mci/probe/ContainerProbe.h"
#include "mci/probe/OggProbe.h"

namespace mci {

// What every decoder's probe looks at, read once when a file is opened: where
// its audio lies between the tags, and the first bytes of it.
struct ProbedFile {
    std::shared_ptr<const File> file;
    std::int64_t begin = 0;         // after any ID3v2 tags
    std::int64_t end = 0;           // before any APEv2 and ID3v1 tags; begin when nothing lies past begin
    std::vector<std::uint8_t> head; // the first bytes from begin, as many as a probe needs
    // Found in head once, for every probe that asks.
    std::optional<Container> container;
    std::optional<OggStream> ogg; // where the container is Ogg

    // Opens path and reads what the probes need. Throws Error naming the file.
    static ProbedFile Open(const std::string& path);

    // The first count bytes from begin, fewer where the file ends first.
    // Throws Error naming the file.
    std::vector<std::uint8_t> ReadFromBegin(std::size_t count) const;

    // From skip bytes past begin to the end of the file: containers find their own end.
    ByteRange ToFileEnd(std::int64_t skip = 0) const { return {begin + skip, file->Size()}; }
};

} // namespace mci
