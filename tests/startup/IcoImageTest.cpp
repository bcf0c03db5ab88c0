// The program reads its icon (.ico) itself, so that no image plugin is loaded
// at start-up. Qt's own ico plugin is the reference: what it reads from the
// same bytes, ours must read too, pixel for pixel; what holds less than the
// file's headers promise, or a kind of image an icon of ours never holds,
// gives no image and touches nothing outside the bytes.

#include "vcl/graphics/internal/IcoImage.h"
#include "vcl/resources/Resources.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using ByteVector = std::vector<std::uint8_t>;

void Put(ByteVector& out, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// One square palette image of `bits` per pixel with its mask, as an icon
// file stores it; every third pixel on a diagonal stripe is transparent.
ByteVector MakeIco(int bits, int side)
{
    const int colours = 1 << bits;
    const std::uint32_t colourStride = (side * bits + 31) / 32 * 4, maskStride = (side + 31) / 32 * 4;
    const std::uint32_t pixelBytes = (colourStride + maskStride) * side;
    const std::uint32_t imageSize = 40 + 4 * colours + pixelBytes;
    ByteVector out;
    Put(out, 0, 2);
    Put(out, 1, 2);
    Put(out, 1, 2);
    Put(out, side % 256, 1);
    Put(out, side % 256, 1);
    Put(out, colours % 256, 1);
    Put(out, 0, 1);
    Put(out, 1, 2);
    Put(out, bits, 2);
    Put(out, imageSize, 4);
    Put(out, 22, 4);
    for (std::uint32_t v : {40u, std::uint32_t(side), std::uint32_t(2 * side)})
        Put(out, v, 4);
    Put(out, 1, 2);
    Put(out, bits, 2);
    for (std::uint32_t v : {0u, pixelBytes, 0u, 0u, std::uint32_t(colours), 0u})
        Put(out, v, 4);
    for (int i = 0; i < colours; ++i)
        Put(out, (i * 37 % 256) | (i * 91 % 256) << 8 | (255 - i) % 256 << 16, 4); // blue, green, red, 0
    const auto index = [&](int x, int y) { return (x + 3 * y) % colours; };
    for (int row = side - 1; row >= 0; --row) {
        ByteVector line(colourStride, 0);
        for (int x = 0; x < side; ++x)
            line[x * bits / 8] |= index(x, row) << (8 - bits - x * bits % 8);
        out.insert(out.end(), line.begin(), line.end());
    }
    for (int row = side - 1; row >= 0; --row) {
        ByteVector line(maskStride, 0);
        for (int x = 0; x < side; ++x)
            if ((x + row) % 3 == 0)
                line[x / 8] |= 0x80 >> (x % 8);
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

QImage QtsReading(const ByteVector& ico)
{
    QImage image;
    image.loadFromData(ico.data(), static_cast<int>(ico.size()), "ICO");
    return image.convertToFormat(QImage::Format_ARGB32);
}

void ExpectSamePixels(const QImage& ours, const QImage& reference)
{
    ASSERT_FALSE(reference.isNull()) << "Qt's ico plugin could not read the fixture";
    ASSERT_FALSE(ours.isNull());
    ASSERT_EQ(ours.size(), reference.size());
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y), b = reference.pixel(x, y);
            ASSERT_EQ(qAlpha(a), qAlpha(b)) << "pixel " << x << "," << y;
            // Only a pixel that shows has a colour to compare.
            if (qAlpha(b)) {
                ASSERT_EQ(a, b) << "pixel " << x << "," << y;
            }
        }
}

TEST(IcoImage, MainIconReadsAsQtsIcoPluginReadsIt)
{
    const auto icon = vcl::FindResource("MAINICON");
    const ByteVector ico(icon.begin(), icon.end());
    ExpectSamePixels(vcl::DecodeIco(ico), QtsReading(ico));
}

struct Depth {
    int bits, side;
};

class IcoDepth : public testing::TestWithParam<Depth> {};

TEST_P(IcoDepth, ReadsAsQtsIcoPluginReadsIt)
{
    const ByteVector ico = MakeIco(GetParam().bits, GetParam().side);
    ExpectSamePixels(vcl::DecodeIco(ico), QtsReading(ico));
}

INSTANTIATE_TEST_SUITE_P(PaletteImages, IcoDepth,
                         testing::Values(Depth{1, 32}, Depth{4, 16}, Depth{4, 48}, Depth{8, 64}, Depth{8, 256}),
                         [](const testing::TestParamInfo<Depth>& info) {
                             return std::to_string(info.param.bits) + "bits" + std::to_string(info.param.side) + "px";
                         });

struct Damage {
    const char* name;
    std::function<void(ByteVector&)> apply;
};

void Set(ByteVector& ico, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        ico.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

constexpr std::size_t kImage = 22, kPixels = kImage + 40 + 16 * 4;

class IcoDamage : public testing::TestWithParam<Damage> {};

TEST_P(IcoDamage, GivesNoImage)
{
    ByteVector ico = MakeIco(4, 32);
    GetParam().apply(ico);
    EXPECT_TRUE(vcl::DecodeIco(ico).isNull());
}

const Damage kDamages[] = {
    {"Empty", [](ByteVector& ico) { ico.clear(); }},
    {"DirectoryCutShort", [](ByteVector& ico) { ico.resize(4); }},
    {"EntryCutShort", [](ByteVector& ico) { ico.resize(14); }},
    {"HeaderCutShort", [](ByteVector& ico) { ico.resize(kImage + 20); }},
    {"PixelsCutShort", [](ByteVector& ico) { ico.resize(kPixels + 100); }},
    {"MaskCutShort", [](ByteVector& ico) { ico.pop_back(); }},
    {"ACursorNotAnIcon", [](ByteVector& ico) { Set(ico, 2, 2, 2); }},
    {"NoImages", [](ByteVector& ico) { Set(ico, 4, 0, 2); }},
    {"MoreImagesThanItHolds", [](ByteVector& ico) { Set(ico, 4, 40, 2); }},
    {"ImagePastTheEnd", [](ByteVector& ico) { Set(ico, 18, 0xFFFFFFF0u, 4); }},
    {"ImageLargerThanTheFile", [](ByteVector& ico) { Set(ico, 14, 0x7FFFFFFFu, 4); }},
    {"TrueColour", [](ByteVector& ico) { Set(ico, kImage + 14, 24, 2); }},
    {"Compressed", [](ByteVector& ico) { Set(ico, kImage + 16, 1, 4); }},
    {"HugeWidth", [](ByteVector& ico) { Set(ico, kImage + 4, 0x40000000u, 4); }},
    {"NegativeHeight", [](ByteVector& ico) { Set(ico, kImage + 8, 0xFFFFFFC0u, 4); }},
    {"MoreColoursThanTheDepthHolds", [](ByteVector& ico) { Set(ico, kImage + 32, 17, 4); }},
    {"AnIndexPastThePalette", [](ByteVector& ico) { Set(ico, kImage + 32, 4, 4); }},
};

INSTANTIATE_TEST_SUITE_P(Damaged, IcoDamage, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

} // namespace
