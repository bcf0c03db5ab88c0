#pragma once

#include <cstdint>

namespace mci {

// The bytes of a file a decoder is shown: tags outside it stay hidden.
struct ByteRange {
    std::int64_t begin = 0;
    std::int64_t end = 0;

    std::int64_t Size() const { return end - begin; }
};

} // namespace mci
