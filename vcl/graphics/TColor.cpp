/*
 * Maps colour names to stored values, and stored values to Qt colours: a plain value is split into
 * its bytes, a system one is looked up in the widget's palette.
 */
#include "vcl/graphics/TColor.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace vcl {

const IdentTable& ColorNames()
{
    // clang-format off
    static const IdentTable names("colour", {
        {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000},
        {"clOlive", 0x008080}, {"clNavy", 0x800000}, {"clPurple", 0x800080},
        {"clTeal", 0x808000}, {"clGray", 0x808080}, {"clSilver", 0xC0C0C0},
        {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
        {"clWhite", 0xFFFFFF},
        {"clScrollBar", clSystemColor | 0}, {"clBackground", clSystemColor | 1},
        {"clWindow", clWindow}, {"clWindowText", clWindowText},
        {"clBtnFace", clBtnFace}, {"clBtnShadow", clSystemColor | 16},
        {"clGrayText", clSystemColor | 17}, {"clBtnText", clSystemColor | 18},
        {"clHighlight", clSystemColor | 13}, {"clHighlightText", clSystemColor | 14},
    });
    // clang-format on
    return names;
}

QColor ToQColor(TColor color, const QWidget& widget)
{
    // The whole high byte must be set for a system colour. A plain 0x000080 has none of it and
    // gives red 128, green 0, blue 0, as red sits in the lowest byte.
    if ((color & clSystemColor) != clSystemColor)
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    const QPalette& palette = widget.palette();
    // clWindow is 0xFF000005, so its index is 5 and it takes the Base colour.
    switch (color & 0xFF) {
    case 5: return palette.color(QPalette::Base);
    case 8: return palette.color(QPalette::WindowText);
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 16: return palette.color(QPalette::Dark);
    case 17: return palette.color(QPalette::PlaceholderText);
    case 18: return palette.color(QPalette::ButtonText);
    // Takes clBtnFace (15) and every index without a case, such as 0 and 1.
    default: return palette.color(QPalette::Button);
    }
}

} // namespace vcl
