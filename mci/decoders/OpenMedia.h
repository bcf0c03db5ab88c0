#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "mci/decoders/Decoder.h"

namespace mci {

struct OpenedMedia {
    std::string_view decoder_name; // the decoder table's name for the decoder chosen
    std::unique_ptr<Decoder> decoder;
    Tags tags;
};

// Opens path and gives it to the first decoder in the decoder table whose
// probe claims its bytes (after any ID3v2 tags), and reads its tags. Throws Error saying what is
// wrong with the file.
OpenedMedia OpenMedia(const std::string& path);

} // namespace mci
