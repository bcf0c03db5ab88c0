// The program icons as the build writes them: an .ico of one 32x32 image in
// 16 colours, embedded as MAINICON, and the scalable icon rendered as a PNG at
// each size a desktop asks for.

#include "ToolProcess.h"

#include "tests/support/TempDir.h"
#include "vcl/resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ByteVector = std::vector<std::uint8_t>;

ByteVector ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t Le(const ByteVector& b, std::size_t at, int size)
{
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | b.at(at + i);
    return v;
}

std::uint32_t Be(const ByteVector& b, std::size_t at)
{
    return b.at(at) << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 | b.at(at + 3);
}

// RGBA of every pixel, top row first, as the .ico shows it.
struct Pixels {
    std::array<std::uint32_t, 32 * 32> rgba{};
};

constexpr std::size_t Image = 22; // after the directory and its one entry

Pixels IcoPixels(const ByteVector& ico)
{
    Pixels pixels;
    const std::size_t palette = Image + 40, colours = palette + 64, mask = colours + 32 * 16;
    for (int y = 0; y < 32; ++y) {
        const int row = 31 - y; // stored bottom row first
        for (int x = 0; x < 32; ++x) {
            const std::uint8_t pair = ico.at(colours + row * 16 + x / 2);
            const int index = x % 2 ? pair & 15 : pair >> 4;
            const bool transparent = ico.at(mask + row * 4 + x / 8) >> (7 - x % 8) & 1;
            const std::size_t p = palette + 4 * index;
            pixels.rgba[y * 32 + x] = transparent ? 0 : (ico[p + 2] << 24 | ico[p + 1] << 16 | ico[p] << 8 | 0xFFu);
        }
    }
    return pixels;
}

TEST(Icon, TheIcoHoldsOne32By32ImageIn16Colours)
{
    const ByteVector ico = ReadBytes(ICON_ICO_PATH);
    ASSERT_EQ(ico.size(), 22u + 40 + 64 + 32 * 16 + 32 * 4);
    EXPECT_EQ(Le(ico, 0, 2), 0u);
    EXPECT_EQ(Le(ico, 2, 2), 1u) << "type: icon";
    EXPECT_EQ(Le(ico, 4, 2), 1u) << "one image";
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    EXPECT_EQ(ico[8], 16) << "colours";
    EXPECT_EQ(Le(ico, 12, 2), 4u) << "bits per pixel";
    EXPECT_EQ(Le(ico, 14, 4), ico.size() - Image);
    EXPECT_EQ(Le(ico, 18, 4), Image);

    EXPECT_EQ(Le(ico, Image, 4), 40u);
    EXPECT_EQ(Le(ico, Image + 4, 4), 32u);
    EXPECT_EQ(Le(ico, Image + 8, 4), 64u) << "colour rows and mask rows";
    EXPECT_EQ(Le(ico, Image + 12, 2), 1u);
    EXPECT_EQ(Le(ico, Image + 14, 2), 4u);
    EXPECT_EQ(Le(ico, Image + 16, 4), 0u) << "uncompressed";
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ico[Image + 40 + 4 * i + 3], 0) << "reserved byte of colour " << i;
}

TEST(Icon, TheImageIsADrawingNotABlankAndTransparentAroundIt)
{
    const Pixels pixels = IcoPixels(ReadBytes(ICON_ICO_PATH));
    int opaque = 0;
    std::vector<std::uint32_t> colours;
    for (std::uint32_t p : pixels.rgba) {
        if (p == 0)
            continue;
        ++opaque;
        if (std::find(colours.begin(), colours.end(), p) == colours.end())
            colours.push_back(p);
    }
    EXPECT_GT(opaque, 100);
    EXPECT_LT(opaque, 32 * 32 / 2);
    EXPECT_GE(colours.size(), 3u);
    EXPECT_EQ(pixels.rgba[0], 0u) << "top-left corner shows the desktop";
    EXPECT_EQ(pixels.rgba[31 * 32 + 31], 0u) << "bottom-right corner shows the desktop";
}

// Each size a desktop asks for is rsvg-convert's own rendering of the
// scalable icon at that size: byte for byte what it renders here and now,
// so none is another size scaled.
class IconSize : public testing::TestWithParam<int> {};

TEST_P(IconSize, IsTheScalableIconRenderedAtThatSize)
{
    const int size = GetParam();
    const std::string side = std::to_string(size);
    const std::string built = std::string(ICON_PNG_DIR) + "/" + side + "x" + side + "/tolvar-mp3.png";
    const ByteVector png = ReadBytes(built);
    const ByteVector signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 24u) << built;
    ASSERT_TRUE(std::equal(signature.begin(), signature.end(), png.begin())) << built << " is not a PNG";
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(Be(png, 16), std::uint32_t(size)) << "width";
    EXPECT_EQ(Be(png, 20), std::uint32_t(size)) << "height";

    test_support::TempDir dir;
    const std::string fresh = (dir / "fresh.png").string();
    const ToolRun run =
        RunBuildTool({RSVG_CONVERT_PATH, "--width", side, "--height", side, "--output", fresh, ICON_SVG_PATH});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(ReadBytes(fresh) == png) << built << " is not the scalable icon rendered at " << side;
}

INSTANTIATE_TEST_SUITE_P(DesktopSizes, IconSize, testing::Values(16, 22, 24, 32, 48, 64, 128, 256),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "px"; });

TEST(Icon, MainIconIsEmbeddedAsTheIcoFile)
{
    const auto embedded = vcl::FindResource("MAINICON");
    EXPECT_EQ(ByteVector(embedded.begin(), embedded.end()), ReadBytes(ICON_ICO_PATH));
}

} // namespace
