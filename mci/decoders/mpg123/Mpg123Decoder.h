#pragma once

#include <atomic>
#include <memory>

#include "mci/decoders/Decoder.h"
#include "mci/decoders/mpg123/Mpg123Handle.h"

namespace mci {

// MPEG audio through libmpg123: gapless (encoder delay and padding removed
// when a LAME header gives them), the exact length from a Xing/Info header,
// resync over damaged frames.
class Mpg123Decoder final : public Decoder {
public:
    // audio is the part of file between the leading and trailing tags;
    // length_in_header says a Xing/Info header counts its frames.
    // Throws Error(Damaged) when no frame can be decoded.
    Mpg123Decoder(std::shared_ptr<const File> file, ByteRange audio, bool length_in_header);

    Format format() const override { return format_; }
    Length length() const override { return length_; }
    std::size_t Read(std::span<std::int16_t> out) override;
    void Seek(std::int64_t frame) override;
    std::optional<std::int64_t> ScanLength(std::stop_token stop) const override;
    void Cancel() noexcept override { cancelled_.store(true); }

private:
    std::shared_ptr<const File> file_;
    ByteRange audio_;
    std::atomic<bool> cancelled_{false};
    RangeReader reader_;
    Mpg123Handle handle_;
    Format format_;
    Length length_;
};

} // namespace mci
