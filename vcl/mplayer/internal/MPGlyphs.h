#pragma once
// The pictures on the media player's buttons, drawn with QPainter so they
// scale with the control and need no image files.

#include "vcl/mplayer/MPTypes.h"

#include <QColor>

class QPainter;
class QRectF;

namespace vcl {

// Coloured buttons get their own colour (play green, pause yellow, stop red,
// the seeking buttons blue...), the others dark grey; a disabled button's
// glyph is dimmed whatever its colour. An enabled glyph is shaded, darker on
// a light `face` and lighter on a dark one, until it stands out from the
// face by at least 4.5:1 (WCAG contrast), so no glyph is told by hue alone.
QColor GlyphColor(TMPBtnType button, bool colored, bool enabled, const QColor& face);

// The WCAG contrast ratio of two colours, 1 to 21.
double Contrast(const QColor& a, const QColor& b);

// Draws the glyph centred in `box`, filled with `color`.
void DrawGlyph(QPainter& painter, TMPBtnType button, const QRectF& box, const QColor& color);

} // namespace vcl
