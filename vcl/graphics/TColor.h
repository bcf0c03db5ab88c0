#pragma once
// Colours as stored in forms: 0x00BBGGRR for plain colours, or a system colour
// (high byte 0xFF, low byte its index) that follows the desktop's palette.

#include "vcl/classes/IdentTable.h"

#include <cstdint>

class QColor;
class QWidget;

using TColor = std::int32_t;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

namespace vcl {

const IdentTable& ColorNames();
// The colour as it shows on `widget`'s screen (system colours from its palette).
QColor ToQColor(TColor color, const QWidget& widget);

} // namespace vcl
