/*
 * Writes a generated tone to disk as a sound file. One path lays out a 16-bit WAV byte by byte,
 * with no audio library involved; the other hands the same kind of samples to libsndfile, which
 * encodes them in the chosen format and whose failures are thrown.
 */
#include <sndfile.h>
#include <stdexcept>

#include "tests/support/Fixtures.h"

namespace test_support {
namespace {

// Lowest byte first: 44100 in four bytes is 44 AC 00 00.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Chunk names are exactly four characters, written without a terminator, hence the trailing space
// in "fmt ".
void PutText(std::vector<std::uint8_t>& out, const char* text)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(text[i]));
}

int SndfileFormat(SoundFileKind kind)
{
    switch (kind) {
    case SoundFileKind::Wav: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case SoundFileKind::Aiff: return SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    case SoundFileKind::Flac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case SoundFileKind::OggVorbis: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case SoundFileKind::OggOpus: return SF_FORMAT_OGG | SF_FORMAT_OPUS;
    }
    // Reached only by a value outside the enumerators.
    throw std::logic_error("unknown sound file kind");
}

} // namespace

fs::path MakeWav(const fs::path& dir, const std::string& name, const ToneShape& tone)
{
    const auto samples = ToneSamples(tone);
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto block = static_cast<std::uint32_t>(tone.channels * 2);
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + data_bytes);
    PutText(wav, "RIFF");
    // The RIFF size leaves out its own name and size field, 8 of the 44 header bytes. One second
    // of stereo at 44100 has 176400 data bytes, so 176436 goes here.
    PutLittleEndian(wav, 36 + data_bytes, 4);
    PutText(wav, "WAVE");
    PutText(wav, "fmt ");
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2); // PCM
    PutLittleEndian(wav, static_cast<std::uint32_t>(tone.channels), 2);
    PutLittleEndian(wav, static_cast<std::uint32_t>(tone.sample_rate), 4);
    PutLittleEndian(wav, static_cast<std::uint32_t>(tone.sample_rate) * block, 4);
    PutLittleEndian(wav, block, 2);
    PutLittleEndian(wav, 16, 2);
    PutText(wav, "data");
    PutLittleEndian(wav, data_bytes, 4);
    for (const std::int16_t s : samples)
        PutLittleEndian(wav, static_cast<std::uint16_t>(s), 2);
    return WriteBytes(dir, name, wav);
}

fs::path MakeSoundFile(const fs::path& dir, const std::string& name, const ToneShape& tone, SoundFileKind kind)
{
    const fs::path path = dir / name;
    SF_INFO info{};
    info.samplerate = tone.sample_rate;
    info.channels = tone.channels;
    info.format = SndfileFormat(kind);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // There is no handle after a failed open, so the error text is asked for with null.
    if (!file)
        throw std::runtime_error("libsndfile cannot write " + path.string() + ": " + sf_strerror(nullptr));
    const auto samples = ToneSamples(tone);
    // The write call counts frames, one sample per channel, not single samples.
    const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(tone.channels));
    const sf_count_t written = sf_writef_short(file, samples.data(), frames);
    // Closed before the count is checked, so the handle is released even when the next step
    // throws.
    sf_close(file);
    if (written != frames)
        throw std::runtime_error("libsndfile wrote too little to " + path.string());
    return path;
}

} // namespace test_support
