#include "mci/decoders/OpenMedia.h"

#include <algorithm>
#include <vector>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/decoders/DecoderTable.h"
#include "mci/probe/Magic.h"
#include "mci/probe/ProbedFile.h"
#include "mci/tags/FileTags.h"

namespace mci {
namespace {

// The most a sound server plays (libpulse's own limits). A header that claims
// more is damaged, and playing it would ask for a buffer of gigabytes.
constexpr int kMostRate = 384000;
constexpr int kMostChannels = 32;

[[noreturn]] void ThrowNotAudio(const ProbedFile& probed)
{
    if (probed.file->Size() == 0) {
        throw Error(ErrorKind::Damaged, msg::EmptyFile());
    }
    if (MagicAt(probed.head, 0, "OggS")) {
        throw Error(ErrorKind::Damaged, msg::SoundFileCannotOpen("Ogg", "no page of it begins a stream"));
    }
    if (probed.begin > 0) {
        throw Error(ErrorKind::Damaged, msg::TagWithoutAudio());
    }
    throw Error(ErrorKind::NotAudio, msg::NotAudio());
}

void ExpectPlayableFormat(const Decoder& decoder)
{
    const Format format = decoder.PcmFormat();
    if (format.rate > kMostRate || format.channels > kMostChannels) {
        throw Error(ErrorKind::Damaged, msg::UnplayableFormat(format.rate, format.channels));
    }
}

// A header can promise audio the file does not hold: a first frame must decode
// before the file counts as open, or Play would end at once and say nothing.
void ExpectAudio(Decoder& decoder, Container container)
{
    std::vector<std::int16_t> first(1024 * static_cast<std::size_t>(std::max(1, decoder.PcmFormat().channels)));
    std::size_t got = 0;
    try {
        got = decoder.Read(first);
    } catch (const DecodeError&) {
        // Nothing decodable at all is said below, as for a file that simply ends.
    }
    if (got == 0)
        throw Error(ErrorKind::Damaged, msg::SoundFileWithoutAudio(ContainerName(container)));
    decoder.Seek(0);
}

} // namespace

OpenedMedia OpenMedia(const std::string& path)
{
    const ProbedFile probed = ProbedFile::Open(path);
    for (const DecoderEntry& entry : DecoderTable()) {
        if (!entry.claims(probed))
            continue;
        OpenedMedia media{entry.name, entry.open(probed), {}};
        ExpectPlayableFormat(*media.decoder);
        // Only a container's header can promise what is not there: an MPEG
        // stream was found by frames that are.
        if (probed.container)
            ExpectAudio(*media.decoder, *probed.container);
        media.tags = ReadFileTags(probed, *media.decoder);
        return media;
    }
    ThrowNotAudio(probed);
}

} // namespace mci
