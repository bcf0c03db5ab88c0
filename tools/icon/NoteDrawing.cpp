#include "NoteDrawing.h"

#include <cmath>

namespace {

// The sixteen colours of the classic 4-bit display palette.
constexpr std::array<Rgb, 16> Palette{{
    {0x00, 0x00, 0x00},
    {0x80, 0x00, 0x00},
    {0x00, 0x80, 0x00},
    {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80},
    {0x80, 0x00, 0x80},
    {0x00, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80},
    {0xFF, 0x00, 0x00},
    {0x00, 0xFF, 0x00},
    {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF},
    {0xFF, 0x00, 0xFF},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

constexpr std::uint8_t Outline = 0; // black
constexpr std::uint8_t Body = 12;   // blue
constexpr std::uint8_t Shine = 14;  // aqua

struct Head {
    double cx, cy;
};

constexpr Head Heads[] = {{8.5, 25.5}, {23.5, 22.5}};
constexpr double Tilt = -0.45; // radians; note heads lean up to the right

// Position inside a tilted note head: (u, v) in units of its half-axes.
bool InHead(const Head& head, double x, double y, double* u = nullptr, double* v = nullptr)
{
    const double dx = x - head.cx, dy = y - head.cy;
    const double along = (dx * std::cos(Tilt) + dy * std::sin(Tilt)) / 5.2;
    const double across = (-dx * std::sin(Tilt) + dy * std::cos(Tilt)) / 3.6;
    if (u)
        *u = along;
    if (v)
        *v = across;
    return along * along + across * across <= 1.0;
}

bool InStem(double x, double y, double left, double top, double bottom)
{
    return x >= left && x <= left + 2.0 && y >= top && y <= bottom;
}

// The beam falls from the right stem's top to the left stem's.
bool InBeam(double x, double y)
{
    const double left = 11.8, right = 28.8;
    if (x < left || x > right)
        return false;
    const double top = 5.5 - 3.0 * (x - left) / (right - left);
    return y >= top && y <= top + 4.5;
}

bool InNote(double x, double y)
{
    return InHead(Heads[0], x, y) || InHead(Heads[1], x, y) || InStem(x, y, 11.8, 5.5, 25.5) ||
           InStem(x, y, 26.8, 2.5, 22.5) || InBeam(x, y);
}

bool InNotePixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= IndexedImage::Size || y >= IndexedImage::Size)
        return false;
    return InNote(x + 0.5, y + 0.5);
}

bool OnEdge(int x, int y)
{
    return !InNotePixel(x - 1, y) || !InNotePixel(x + 1, y) || !InNotePixel(x, y - 1) || !InNotePixel(x, y + 1);
}

// Light falls from the upper left onto the heads.
bool InShine(double x, double y)
{
    for (const Head& head : Heads) {
        double u = 0, v = 0;
        if (InHead(head, x, y, &u, &v) && u < -0.1 && v < -0.05 && u * u + v * v < 0.55)
            return true;
    }
    return false;
}

} // namespace

IndexedImage DrawNoteIcon()
{
    IndexedImage image;
    image.palette = Palette;
    for (int y = 0; y < IndexedImage::Size; ++y) {
        for (int x = 0; x < IndexedImage::Size; ++x) {
            if (!InNotePixel(x, y))
                continue;
            if (OnEdge(x, y))
                image.Set(x, y, Outline);
            else
                image.Set(x, y, InShine(x + 0.5, y + 0.5) ? Shine : Body);
        }
    }
    return image;
}
