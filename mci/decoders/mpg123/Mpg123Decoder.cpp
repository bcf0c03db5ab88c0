#include "mci/decoders/mpg123/Mpg123Decoder.h"

#include <cstdio>

#include "mci/Error.h"
#include "mci/Messages.h"

namespace mci {

Mpg123Decoder::Mpg123Decoder(std::shared_ptr<const File> file, ByteRange audio, bool length_in_header)
    : file_(std::move(file)), audio_(audio), reader_(file_, audio_, cancelled_), handle_(file_->path())
{
    handle_.Open(reader_);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle_.get(), &rate, &channels, &encoding) != MPG123_OK) {
        throw Error(Error::Kind::Damaged, msg::NoMpegFrame(file_->path()));
    }
    handle_.FixFormat(rate, channels);
    format_ = {static_cast<int>(rate), channels};
    const off_t frames = mpg123_length(handle_.get());
    length_ = {frames > 0 ? static_cast<std::int64_t>(frames) : 0, length_in_header};
}

std::size_t Mpg123Decoder::Read(std::span<std::int16_t> out)
{
    const std::size_t frame_bytes = sizeof(std::int16_t) * static_cast<std::size_t>(format_.channels);
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(handle_.get(), out.data(), out.size_bytes(), &done);
        if (done > 0)
            return done / frame_bytes;
        // libmpg123 may take the failed read of a file cut short for its end.
        if (reader_.shrunk())
            throw DecodeError(msg::FileShrank(file_->path()));
        if (result == MPG123_DONE)
            return 0;
        // A new format notice (the output stays fixed) delivers no samples: read on.
        if (result == MPG123_NEW_FORMAT || result == MPG123_OK)
            continue;
        throw DecodeError(msg::Mp3CannotDecode(file_->path(), handle_.LastError()));
    }
}

void Mpg123Decoder::Seek(std::int64_t frame)
{
    if (mpg123_seek(handle_.get(), static_cast<off_t>(frame), SEEK_SET) < 0) {
        if (reader_.shrunk())
            throw DecodeError(msg::FileShrank(file_->path()));
        throw DecodeError(msg::Mp3CannotSeek(file_->path(), handle_.LastError()));
    }
}

std::optional<std::int64_t> Mpg123Decoder::ScanLength(std::stop_token stop) const
{
    std::atomic<bool> cancelled{false};
    std::stop_callback on_stop(stop, [&cancelled] { cancelled.store(true); });
    RangeReader reader(file_, audio_, cancelled);
    Mpg123Handle scanner(file_->path());
    scanner.Open(reader);
    if (mpg123_scan(scanner.get()) != MPG123_OK || cancelled.load())
        return std::nullopt;
    const off_t frames = mpg123_length(scanner.get());
    if (frames < 0)
        return std::nullopt;
    return static_cast<std::int64_t>(frames);
}

} // namespace mci
