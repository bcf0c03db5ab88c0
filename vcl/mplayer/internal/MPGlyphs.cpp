#include "vcl/mplayer/internal/MPGlyphs.h"

#include <QPainter>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

QColor OwnColor(TMPBtnType button)
{
    switch (button) {
    case btPlay: return QColor(0, 150, 0);
    case btPause: return QColor(210, 170, 0);
    case btStop:
    case btRecord: return QColor(200, 0, 0);
    case btNext:
    case btPrev:
    case btStep:
    case btBack: return QColor(0, 60, 200);
    case btEject: return QColor(110, 0, 160);
    }
    // Reached only by a value that has no case above.
    return Qt::darkGray;
}

// A triangle pointing right (or left) that fills `r`.
QPolygonF Triangle(const QRectF& r, bool right)
{
    if (right)
        return QPolygonF({r.topLeft(), QPointF(r.right(), r.center().y()), r.bottomLeft()});
    return QPolygonF({r.topRight(), QPointF(r.left(), r.center().y()), r.bottomRight()});
}

// The slice of `r` between the fractions `from` and `to` of its width.
QRectF Part(const QRectF& r, double from, double to)
{
    // For a square 20 wide starting at 0, the fractions 0.15 and 0.9 give a slice from 3 to 18, at
    // full height.
    return QRectF(r.left() + r.width() * from, r.top(), r.width() * (to - from), r.height());
}

void Fill(QPainter& p, const QPolygonF& shape) { p.drawPolygon(shape); }
void Fill(QPainter& p, const QRectF& shape) { p.drawRect(shape); }

void DrawShape(QPainter& p, TMPBtnType button, const QRectF& g)
{
    switch (button) {
    case btPlay: return Fill(p, Triangle(Part(g, 0.15, 0.9), true));
    case btPause: Fill(p, Part(g, 0.15, 0.4)); return Fill(p, Part(g, 0.6, 0.85));
    case btStop: return Fill(p, g.adjusted(g.width() * 0.1, g.height() * 0.1, -g.width() * 0.1, -g.height() * 0.1));
    // Next and Previous mirror each other: the bar at 0.8-0.95 here becomes 0.05-0.2 there, and
    // the triangle moves likewise.
    case btNext: Fill(p, Triangle(Part(g, 0.05, 0.75), true)); return Fill(p, Part(g, 0.8, 0.95));
    case btPrev: Fill(p, Part(g, 0.05, 0.2)); return Fill(p, Triangle(Part(g, 0.25, 0.95), false));
    case btStep: Fill(p, Triangle(Part(g, 0.05, 0.5), true)); return Fill(p, Triangle(Part(g, 0.5, 0.95), true));
    case btBack: Fill(p, Triangle(Part(g, 0.05, 0.5), false)); return Fill(p, Triangle(Part(g, 0.5, 0.95), false));
    case btRecord:
        return p.drawEllipse(g.adjusted(g.width() * 0.1, g.height() * 0.1, -g.width() * 0.1, -g.height() * 0.1));
    case btEject: {
        // The triangle takes the top 60% of the height and the bar the bottom 25%, leaving a gap
        // of 15%.
        QRectF top(g.left(), g.top(), g.width(), g.height() * 0.6);
        Fill(p, QPolygonF({top.bottomLeft(), QPointF(top.center().x(), top.top()), top.bottomRight()}));
        return Fill(p, QRectF(g.left(), g.top() + g.height() * 0.75, g.width(), g.height() * 0.25));
    }
    }
}

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c)
{
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

// Well over the 3:1 asked of graphics: a style shades the face (Fusion's
// dark face is lighter than its palette's button colour).
constexpr double kGlyphContrast = 4.5;

QColor Mixed(const QColor& from, const QColor& to, double amount)
{
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * amount),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * amount),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * amount));
}

double ContrastOf(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

// Towards black on a light face, towards white on a dark one: the same hue, told apart by its lightness.
QColor Shaded(const QColor& own, const QColor& face)
{
    const QColor toward = Luminance(face) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    QColor shade = own;
    for (int step = 1; step <= 20 && ContrastOf(Luminance(shade), Luminance(face)) < kGlyphContrast; ++step)
        shade = Mixed(own, toward, step * 0.05);
    return shade;
}

} // namespace

double Contrast(const QColor& a, const QColor& b) { return ContrastOf(Luminance(a), Luminance(b)); }

QColor GlyphColor(TMPBtnType button, bool colored, bool enabled, const QColor& face)
{
    if (!enabled)
        return QColor(160, 160, 160);
    return Shaded(colored ? OwnColor(button) : QColor(64, 64, 64), face);
}

void DrawGlyph(QPainter& painter, TMPBtnType button, const QRectF& box, const QColor& color)
{
    // A square in the middle of the button, small enough to leave a margin.
    double side = std::max(4.0, std::min(box.width(), box.height()) * 0.5);
    // A 60 by 30 button gets a square of 15; a 6 by 6 one gets the minimum of 4 instead of 3.
    QRectF glyph(0, 0, side, side);
    glyph.moveCenter(box.center());

    // The bar paints all its buttons with one painter, so without save and restore these settings
    // would carry over to the next bevel.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // With no outline, shapes end exactly at their fractions.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    DrawShape(painter, button, glyph);
    painter.restore();
}

} // namespace vcl
