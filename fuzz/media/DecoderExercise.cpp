/*
 * Checks the decoder's format before using it to size buffers and count frames, then alternates
 * reads and seeks on that one decoder. ReadFrames tests each block as it arrives, and its total
 * goes unused here.
 */
#include "DecoderExercise.h"

#include <cstdint>
#include <stop_token>
#include <vector>

#include "Contract.h"

namespace fuzz {
namespace {

constexpr std::int64_t kDecodeSeconds = 3;
constexpr std::size_t kBlockFrames = 1024;
// Bounds the work on a header that claims an absurd rate or channel count.
constexpr int kMaxReads = 64;

std::int64_t ReadFrames(mci::Decoder& decoder, std::int64_t wanted)
{
    const mci::Format format = decoder.PcmFormat();
    // Stereo needs 2048 samples. A negative channel count would turn into a huge size, so
    // ExerciseDecoder rejects it first.
    std::vector<std::int16_t> block(kBlockFrames * static_cast<std::size_t>(format.channels));
    std::int64_t total = 0;
    // At 8000 Hz the opening 24000 frames take 24 full reads; at high rates kMaxReads stops at
    // 65536 frames.
    for (int reads = 0; reads < kMaxReads && total < wanted; ++reads) {
        const std::size_t got = decoder.Read(block);
        if (got == 0)
            break;
        // Read counts frames, not samples, so this limit holds for every channel count.
        if (got > kBlockFrames)
            Fault("Read returned more frames than fit the buffer");
        total += static_cast<std::int64_t>(got);
    }
    return total;
}

} // namespace

void ExerciseDecoder(mci::Decoder& decoder)
{
    const mci::Format format = decoder.PcmFormat();
    if (format.rate <= 0 || format.channels <= 0)
        Fault("an opened stream reports no rate or no channels");
    const mci::Length length = decoder.StreamLength();
    if (length.frames < 0)
        Fault("negative length");

    ReadFrames(decoder, kDecodeSeconds * format.rate);
    decoder.Seek(length.frames / 2);
    ReadFrames(decoder, static_cast<std::int64_t>(kBlockFrames));
    decoder.Seek(0);
    ReadFrames(decoder, static_cast<std::int64_t>(kBlockFrames));

    // A default stop_token never asks for a stop. A scan without a result passes.
    if (const auto scanned = decoder.ScanLength(std::stop_token{}); scanned && *scanned < 0)
        Fault("the length scan counted a negative number of frames");
}

} // namespace fuzz
