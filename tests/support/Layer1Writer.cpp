#include <random>
#include <stdexcept>

#include "tests/support/Fixtures.h"
#include "tests/support/MpegStreams.h"

namespace test_support {
namespace {

constexpr int kSubbands = 32;
constexpr int kSamplesPerSubband = 12;

// Writes bits most significant first, as MPEG audio holds them.
class BitWriter {
public:
    void Put(std::uint32_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            if (used_ % 8 == 0)
                bytes_.push_back(0);
            if ((value >> i) & 1)
                bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (used_ % 8));
            ++used_;
        }
    }
    std::size_t Used() const { return used_; }
    std::vector<std::uint8_t> Take(std::size_t size)
    {
        bytes_.resize(size, 0);
        return std::move(bytes_);
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t used_ = 0;
};

struct FrameShape {
    bool mpeg1 = true;
    int rate_index = 0;
    int channels = 2;
    std::size_t bytes = 0;
};

FrameShape ShapeOf(const Layer1Stream& stream)
{
    static constexpr int kMpeg1Rates[] = {44100, 48000, 32000};
    static constexpr int kMpeg2Rates[] = {22050, 24000, 16000};
    static constexpr int kMpeg1Kbps[] = {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448};
    static constexpr int kMpeg2Kbps[] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256};
    if (stream.bitrate_index < 1 || stream.bitrate_index > 14)
        throw std::invalid_argument("no Layer I bitrate index " + std::to_string(stream.bitrate_index));
    for (int i = 0; i < 3; ++i) {
        for (const bool mpeg1 : {true, false}) {
            if ((mpeg1 ? kMpeg1Rates : kMpeg2Rates)[i] != stream.sample_rate)
                continue;
            const int kbps = (mpeg1 ? kMpeg1Kbps : kMpeg2Kbps)[stream.bitrate_index];
            const auto bytes = static_cast<std::size_t>(12 * kbps * 1000 / stream.sample_rate * 4);
            return {mpeg1, i, stream.mode == ChannelMode::Mono ? 1 : 2, bytes};
        }
    }
    throw std::invalid_argument("no Layer I rate " + std::to_string(stream.sample_rate));
}

void PutHeader(BitWriter& out, const Layer1Stream& stream, const FrameShape& shape)
{
    out.Put(0x7FF, 11);
    out.Put(shape.mpeg1 ? 3 : 2, 2); // version
    out.Put(3, 2);                   // Layer I
    out.Put(1, 1);                   // no CRC
    out.Put(static_cast<std::uint32_t>(stream.bitrate_index), 4);
    out.Put(static_cast<std::uint32_t>(shape.rate_index), 2);
    out.Put(0, 2); // no padding, no private bit
    out.Put(static_cast<std::uint32_t>(stream.mode), 2);
    out.Put(0, 2); // mode extension, used by joint stereo only
    out.Put(0, 4); // not copyrighted, a copy, no emphasis
}

// Bit allocations (the samples' width less one, 0 for a silent subband)
// that fill the frame without overflowing it.
std::vector<int> Allocations(std::mt19937& random, const FrameShape& shape)
{
    std::size_t used = 32 + 4 * kSubbands * static_cast<std::size_t>(shape.channels);
    std::vector<int> allocation(kSubbands * static_cast<std::size_t>(shape.channels), 0);
    for (auto& a : allocation) {
        const int wanted = static_cast<int>(random() % 15); // 15 is forbidden
        const auto cost = static_cast<std::size_t>(6 + kSamplesPerSubband * (wanted + 1));
        if (wanted > 0 && used + cost <= shape.bytes * 8) {
            a = wanted;
            used += cost;
        }
    }
    return allocation;
}

std::vector<std::uint8_t> Frame(std::mt19937& random, const Layer1Stream& stream, const FrameShape& shape)
{
    BitWriter out;
    PutHeader(out, stream, shape);
    const auto allocation = Allocations(random, shape);
    for (const int a : allocation)
        out.Put(static_cast<std::uint32_t>(a), 4);
    for (const int a : allocation)
        if (a > 0)
            out.Put(12 + random() % 40, 6); // a scale factor well short of full scale
    for (int s = 0; s < kSamplesPerSubband; ++s) {
        for (const int a : allocation) {
            if (a > 0) // any code but all ones, which is forbidden
                out.Put(static_cast<std::uint32_t>(random() % ((1u << (a + 1)) - 1)), a + 1);
        }
    }
    if (out.Used() > shape.bytes * 8)
        throw std::logic_error("a Layer I frame overflows its size");
    return out.Take(shape.bytes);
}

} // namespace

fs::path MakeLayer1(const fs::path& dir, const std::string& name, const Layer1Stream& stream)
{
    const FrameShape shape = ShapeOf(stream);
    std::mt19937 random(stream.seed);
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < stream.frames; ++i) {
        const auto frame = Frame(random, stream, shape);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    return WriteBytes(dir, name, bytes);
}

} // namespace test_support
