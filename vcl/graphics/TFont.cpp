#include "vcl/graphics/TFont.h"

#include "vcl/classes/PropertyTable.h"
#include "vcl/classes/internal/QtString.h"
#include "vcl/graphics/internal/HanFallback.h"

#include <QFont>
#include <QString>

namespace {

const vcl::IdentTable& CharsetNames()
{
    // clang-format off
    static const vcl::IdentTable names("character set", {
        {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}, {"SYMBOL_CHARSET", 2},
        {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129}, {"GB2312_CHARSET", 134},
        {"CHINESEBIG5_CHARSET", 136}, {"OEM_CHARSET", 255},
    });
    // clang-format on
    return names;
}

const vcl::SetTable& StyleNames()
{
    static const vcl::SetTable names("font style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    return names;
}

} // namespace

const vcl::PropertyTable& TFont::ClassProperties()
{
    // clang-format off
    static const vcl::PropertyTable table = vcl::PropertyTable(&TPersistent::ClassProperties())
        .Ident("Charset", CharsetNames(), &TFont::SetCharset)
        .Ident("Color", vcl::ColorNames(), &TFont::SetColor)
        .Integer("Height", &TFont::SetHeight)
        .String("Name", &TFont::SetName)
        .Set("Style", StyleNames(), &TFont::SetStyle);
    // clang-format on
    return table;
}

QFont TFont::ToQFont() const
{
    // Asking Qt whether the family exists would load the whole font database
    // for each font; start-up asked fontconfig once for the default family.
    QFont font;
    font.setFamilies(vcl::FormFontFamilies(vcl::ToQString(name_)));
    font.setStyleHint(QFont::SansSerif);
    // A negative height is the character height without leading: Qt's pixel size.
    font.setPixelSize(height_ < 0 ? -height_ : (height_ > 0 ? height_ : 11));
    font.setBold(style_ & (1u << fsBold));
    font.setItalic(style_ & (1u << fsItalic));
    font.setUnderline(style_ & (1u << fsUnderline));
    font.setStrikeOut(style_ & (1u << fsStrikeOut));
    return font;
}
