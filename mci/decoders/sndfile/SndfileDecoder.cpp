#include "mci/decoders/sndfile/SndfileDecoder.h"

#include <span>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/decoders/CountFrames.h"
#include "mci/tags/TagText.h"

namespace mci {
namespace {

RangeCursor& Cursor(void* cursor) { return *static_cast<RangeCursor*>(cursor); }

sf_count_t CursorLength(void* cursor) { return Cursor(cursor).Size(); }

// libsndfile's virtual read has no error value (it divides the count by its
// item size), so a failed or cancelled read gives it 0 bytes: it stops there
// as at the end, and the decoder asks the cursor why.
sf_count_t ReadCursor(void* buffer, sf_count_t bytes, void* cursor)
{
    if (bytes <= 0)
        return 0;
    return static_cast<sf_count_t>(
        Cursor(cursor).Read({static_cast<std::byte*>(buffer), static_cast<std::size_t>(bytes)}).bytes);
}

// It takes a seek as lseek(2)'s: the new position, or -1 when refused.
sf_count_t SeekCursor(sf_count_t offset, int whence, void* cursor)
{
    return Cursor(cursor).Seek(offset, whence).value_or(-1);
}

sf_count_t TellCursor(void* cursor) { return Cursor(cursor).Tell(); }

// libsndfile's strings come in whatever the writer used: a WAV's INFO chunk is often Latin-1.
Tags StringTags(SNDFILE* sndfile)
{
    const auto text = [sndfile](int which) {
        const char* string = sf_get_string(sndfile, which);
        return string ? Utf8OrLatin1TagText(string) : std::string();
    };
    Tags tags{text(SF_STR_TITLE), {}, text(SF_STR_ALBUM), TrackNumber(text(SF_STR_TRACKNUMBER))};
    if (std::string artist = text(SF_STR_ARTIST); !artist.empty())
        tags.artists.push_back(std::move(artist));
    return tags;
}

Length LengthOf(const SF_INFO& info, ByteRange audio)
{
    if (info.frames != SF_COUNT_MAX)
        return {info.frames, true};
    // libsndfile's word for "unknown". Guessed at Opus's usual 64 kbit/s.
    constexpr std::int64_t kGuessedBytesPerSecond = 64'000 / 8;
    return {audio.Size() * info.samplerate / kGuessedBytesPerSecond, false};
}

} // namespace

SndfileHandle::SndfileHandle(std::shared_ptr<const File> file, ByteRange range, Container container)
    : file_(std::move(file)), cursor_(file_, range)
{
    SF_VIRTUAL_IO io{&CursorLength, &SeekCursor, &ReadCursor, nullptr, &TellCursor};
    sndfile_ = sf_open_virtual(&io, SFM_READ, &info_, &cursor_);
    if (!sndfile_) {
        throw Error(ErrorKind::Damaged, msg::SoundFileCannotOpen(ContainerName(container), sf_strerror(nullptr)));
    }
    // Lossy and float streams overshoot full scale now and then: clip those samples rather than wrap them around.
    sf_command(sndfile_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

SndfileHandle::~SndfileHandle()
{
    if (sndfile_)
        sf_close(sndfile_);
}

SndfileDecoder::SndfileDecoder(std::shared_ptr<const File> file, ByteRange audio, Container container)
    : file_(std::move(file)),
      audio_(audio),
      container_(container),
      handle_(file_, audio, container),
      format_{handle_.Info().samplerate, handle_.Info().channels},
      length_(LengthOf(handle_.Info(), audio))
{
    if (handle_.Info().frames <= 0) {
        throw Error(ErrorKind::Damaged, msg::SoundFileWithoutAudio(ContainerName(container)));
    }
    tags_ = StringTags(handle_.Raw());
}

// Decodes a second handle to the end: the only count libsndfile gives where
// its header has none.
std::optional<std::int64_t> SndfileDecoder::ScanLength(std::stop_token stop) const
{
    if (length_.exact)
        return length_.frames;
    SndfileHandle scanner(file_, audio_, container_);
    std::stop_callback on_stop(stop, [&scanner] { scanner.Cancel(); });
    const int channels = scanner.Info().channels;
    return CountFrames(
        channels, stop,
        [&scanner, channels](std::span<std::int16_t> block) {
            return sf_readf_short(scanner.Raw(), block.data(), static_cast<sf_count_t>(block.size()) / channels);
        },
        [&scanner] { return scanner.ReadFailure().has_value(); });
}

std::size_t SndfileDecoder::Read(std::span<std::int16_t> out)
{
    if (failure_)
        throw DecodeError(*failure_);
    const auto channels = static_cast<std::size_t>(format_.channels);
    const auto wanted = static_cast<sf_count_t>(out.size() / channels);
    const sf_count_t got = sf_readf_short(handle_.Raw(), out.data(), wanted);
    // A read cut short by an error still hands over what it decoded; the error follows on the next read.
    if (got < wanted)
        failure_ = handle_.ReadFailure();
    if (got < wanted && !failure_ && sf_error(handle_.Raw()) != SF_ERR_NO_ERROR)
        failure_ = msg::AudioCannotDecode(sf_strerror(handle_.Raw()));
    if (failure_ && got <= 0)
        throw DecodeError(*failure_);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void SndfileDecoder::Seek(std::int64_t frame)
{
    failure_.reset();
    if (sf_seek(handle_.Raw(), frame, SEEK_SET) < 0) {
        throw DecodeError(msg::AudioCannotSeek(sf_strerror(handle_.Raw())));
    }
}

} // namespace mci
