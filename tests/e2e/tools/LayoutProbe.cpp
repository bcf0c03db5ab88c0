// e2e_layout < window.ppm
// Finds, in a screenshot of the player window's client area (binary PPM, as
// `import -window ID -depth 8 ppm:-` writes it), where a person would click:
//   menubar=<height> items=<x1>,<x2>,... bar=<x>,<y>
// The media player bar is found by its Play glyph, green or (nothing loaded)
// dimmed, in the columns of the bar's first button; it sits at the top of
// the form's client area, so its top edge is the height of the menu bar above
// it. Menu items are the runs of dark (text) columns inside the menu bar.
// Everything is in client coordinates; exit status 1 when something is missing.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

bool ReadPpm(std::istream& in, Image& image)
{
    std::string magic;
    int maxval = 0;
    in >> magic >> image.width >> image.height >> maxval;
    if (magic != "P6" || maxval != 255 || image.width <= 0 || image.height <= 0)
        return false;
    in.get();
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(image.rgb.data()), image.rgb.size()));
}

bool PlayGlyph(const unsigned char* p)
{
    const bool green = p[1] > 100 && p[0] + 50 < p[1] && p[2] + 50 < p[1];
    const bool dimmed = p[0] == 160 && p[1] == 160 && p[2] == 160;
    return green || dimmed;
}

bool TextDark(const unsigned char* p) { return p[0] * 299 + p[1] * 587 + p[2] * 114 < 110 * 1000; }

// Centre of the Play glyph: the first run of rows holding its colour in the
// top band where the bar lives, right of the menu captions and the drive
// selector (the bar's left is 152). Rows below the run (the file list's
// frame, say) are not the glyph.
bool FindPlayGlyph(const Image& image, int& cx, int& cy)
{
    int left = image.width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < std::min(image.height, 100); ++y) {
        bool found = false;
        for (int x = 148; x < std::min(image.width, 152 + 141 / 5); ++x)
            if (PlayGlyph(image.At(x, y))) {
                left = std::min(left, x), right = std::max(right, x);
                found = true;
            }
        if (found && top < 0)
            top = y;
        if (found)
            bottom = y;
        else if (top >= 0)
            break;
    }
    if (right < 0)
        return false;
    cx = (left + right + 1) / 2;
    cy = (top + bottom + 1) / 2;
    return true;
}

std::vector<int> MenuItemCentres(const Image& image, int menubar)
{
    std::vector<int> centres;
    constexpr int kGap = 6; // wider than the space between two glyphs of one caption
    int start = -1, last = -kGap - 1;
    for (int x = 0; x < image.width; ++x) {
        bool dark = false;
        for (int y = 1; y + 1 < menubar && !dark; ++y)
            dark = TextDark(image.At(x, y));
        if (!dark)
            continue;
        if (x - last > kGap) {
            if (start >= 0)
                centres.push_back((start + last) / 2);
            start = x;
        }
        last = x;
    }
    if (start >= 0)
        centres.push_back((start + last) / 2);
    return centres;
}

} // namespace

int main()
{
    Image image;
    if (!ReadPpm(std::cin, image)) {
        std::fprintf(stderr, "e2e_layout: input is not an 8-bit binary PPM\n");
        return 1;
    }
    constexpr int kBarHeight = 30, kButtonWidth = 141 / 5;
    int cx = 0, cy = 0;
    if (!FindPlayGlyph(image, cx, cy)) {
        std::fprintf(stderr, "e2e_layout: no Play glyph in the top of the window\n");
        return 1;
    }
    int barTop = cy - kBarHeight / 2;
    int barLeft = cx - kButtonWidth / 2;
    std::vector<int> items = MenuItemCentres(image, barTop);
    if (items.empty()) {
        std::fprintf(stderr, "e2e_layout: no menu captions above the bar (menu bar %d px)\n", barTop);
        return 1;
    }
    std::printf("menubar=%d items=", barTop);
    for (std::size_t i = 0; i < items.size(); ++i)
        std::printf(i ? ",%d" : "%d", items[i]);
    std::printf(" bar=%d,%d\n", barLeft, barTop);
    return 0;
}
