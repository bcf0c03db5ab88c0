#include "mci/decoders/mpg123/Mpg123Handle.h"

#include "mci/Error.h"
#include "mci/Messages.h"

namespace mci {
namespace {

constexpr long kSeekPreframes = 32;

RangeCursor& Cursor(void* cursor) { return *static_cast<RangeCursor*>(cursor); }

// libmpg123 reads as read(2) does: -1 (errno set) is an error it gives up on
// at once, 0 bytes the end of the file.
mpg123_ssize_t ReadCursor(void* cursor, void* buffer, size_t bytes)
{
    const ReadResult result = Cursor(cursor).Read({static_cast<std::byte*>(buffer), bytes});
    return result.status == ReadStatus::Done ? static_cast<mpg123_ssize_t>(result.bytes) : -1;
}

// And seeks as lseek(2) does: the new position, or -1 when refused.
off_t SeekCursor(void* cursor, off_t offset, int whence)
{
    const auto position = Cursor(cursor).Seek(offset, whence);
    return position ? static_cast<off_t>(*position) : -1;
}

} // namespace

Mpg123Handle::Mpg123Handle(bool trust_length_header) : handle_(mpg123_new(nullptr, nullptr))
{
    if (!handle_)
        throw Error(ErrorKind::Other, msg::Mp3DecoderNotStarted());
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    if (!trust_length_header)
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_IGNORE_STREAMLENGTH, 0.0);
    // Damage in the middle of a file can be longer than the default resync window.
    mpg123_param(handle_, MPG123_RESYNC_LIMIT, -1, 0.0);
    // After a seek, low-bitrate VBR frames need more frames before them to
    // refill the bit reservoir than the default gives; with fewer, the first
    // tenth of a second after a seek decodes wrong.
    mpg123_param(handle_, MPG123_PREFRAMES, kSeekPreframes, 0.0);
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
}

Mpg123Handle::~Mpg123Handle() { mpg123_delete(handle_); }

void Mpg123Handle::Open(RangeCursor& cursor)
{
    if (mpg123_replace_reader_handle(handle_, &ReadCursor, &SeekCursor, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle_, &cursor) != MPG123_OK) {
        throw Error(ErrorKind::Damaged, msg::Mp3CannotOpen(LastError()));
    }
}

void Mpg123Handle::FixFormat(long rate, int channels)
{
    mpg123_format_none(handle_);
    mpg123_format(handle_, rate, channels, MPG123_ENC_SIGNED_16);
}

std::string Mpg123Handle::LastError() const { return mpg123_strerror(handle_); }

} // namespace mci
