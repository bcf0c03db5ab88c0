#include "mci/probe/DeviceChooser.h"

#include <algorithm>
#include <vector>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/decoders/flac/FlacDecoder.h"
#include "mci/decoders/mpg123/Mpg123Decoder.h"
#include "mci/decoders/sndfile/SndfileDecoder.h"
#include "mci/decoders/vorbis/VorbisDecoder.h"
#include "mci/io/File.h"
#include "mci/probe/ContainerProbe.h"
#include "mci/probe/MpegProbe.h"

namespace mci {
namespace {

// How far past the tags the first MPEG frame is looked for.
constexpr std::size_t kProbeBytes = 64 * 1024;
// The most a sound server plays (libpulse's own limits). A header that claims
// more is damaged, and playing it would ask for a buffer of gigabytes.
constexpr int kMostRate = 384000;
constexpr int kMostChannels = 32;

std::vector<std::uint8_t> ReadBytes(const File& file, std::int64_t offset, std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    bytes.resize(file.ReadAt(offset, std::as_writable_bytes(std::span(bytes))));
    return bytes;
}

// Where the audio begins after any ID3v2 tags (some files carry more than one).
std::int64_t SkipId3v2Tags(const File& file)
{
    std::int64_t offset = 0;
    for (;;) {
        const auto header = ReadBytes(file, offset, 10);
        const std::int64_t tag = Id3v2TagSize(header);
        if (tag == 0)
            return offset;
        offset += tag;
    }
}

std::int64_t AudioEnd(const File& file, std::int64_t begin)
{
    const std::int64_t room = file.size() - begin;
    const auto tail_bytes = static_cast<std::size_t>(std::min<std::int64_t>(room, kTrailingTagProbeBytes));
    const auto tail = ReadBytes(file, file.size() - static_cast<std::int64_t>(tail_bytes), tail_bytes);
    return file.size() - TrailingTagsSize(tail, room);
}

[[noreturn]] void ThrowNotAudio(const File& file, bool tagged)
{
    if (file.size() == 0) {
        throw Error(Error::Kind::Damaged, file.path(), msg::EmptyFile(file.path()));
    }
    if (tagged) {
        throw Error(Error::Kind::Damaged, file.path(), msg::TagWithoutAudio(file.path()));
    }
    throw Error(Error::Kind::NotAudio, file.path(), msg::NotAudio(file.path()));
}

// FLAC and Ogg Vorbis go to their reference libraries, which step over damage
// where libsndfile stops; the other containers (Ogg Opus too) to libsndfile.
std::unique_ptr<Decoder> SoundFileDecoder(std::shared_ptr<const File> file, ByteRange audio, Container container,
                                          std::span<const std::uint8_t> head)
{
    if (container == Container::Flac)
        return std::make_unique<FlacDecoder>(std::move(file), audio);
    if (container == Container::Ogg && IsOggVorbis(head))
        return std::make_unique<VorbisDecoder>(std::move(file), audio);
    return std::make_unique<SndfileDecoder>(std::move(file), audio, container);
}

// A header can promise audio the file does not hold: a first frame must decode
// before the file counts as open, or Play would end at once and say nothing.
void ExpectAudio(Decoder& decoder, const File& file, Container container)
{
    std::vector<std::int16_t> first(1024 * static_cast<std::size_t>(std::max(1, decoder.format().channels)));
    std::size_t got = 0;
    try {
        got = decoder.Read(first);
    } catch (const DecodeError&) {
        // Nothing decodable at all is said below, as for a file that simply ends.
    }
    if (got == 0)
        throw Error(Error::Kind::Damaged, file.path(),
                    msg::SoundFileWithoutAudio(file.path(), ContainerName(container)));
    try {
        decoder.Seek(0);
    } catch (const DecodeError& error) {
        throw Error(Error::Kind::Damaged, file.path(), error.what());
    }
}

OpenedMedia Playable(OpenedMedia media, const std::string& path)
{
    const Format format = media.decoder->format();
    if (format.rate > kMostRate || format.channels > kMostChannels) {
        throw Error(Error::Kind::Damaged, path, msg::UnplayableFormat(path, format.rate, format.channels));
    }
    return media;
}

} // namespace

OpenedMedia OpenMedia(const std::string& path)
{
    auto file = std::make_shared<const File>(File::OpenForReading(path));
    const std::int64_t begin = SkipId3v2Tags(*file);
    const auto head = ReadBytes(*file, begin, kProbeBytes);
    if (const auto container = FindContainer(head)) {
        auto media = Playable({Device::SoundFile, SoundFileDecoder(file, ByteRange{begin, file->size()}, *container, head)},
                              path);
        ExpectAudio(*media.decoder, *file, *container);
        return media;
    }
    if (begin < file->size()) {
        const std::int64_t end = AudioEnd(*file, begin);
        const auto window =
            std::span(head).first(static_cast<std::size_t>(std::min<std::int64_t>(head.size(), end - begin)));
        if (const auto stream = FindMpegStream(window, begin + static_cast<std::int64_t>(window.size()) == end)) {
            const ByteRange audio{begin + stream->first_frame, end};
            return Playable({Device::MpegAudio, std::make_unique<Mpg123Decoder>(file, audio, stream->header_frames)},
                            path);
        }
    }
    ThrowNotAudio(*file, begin > 0);
}

} // namespace mci
