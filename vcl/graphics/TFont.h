#pragma once
// The font a form stores and passes down to its controls.

#include "vcl/classes/TPersistent.h"
#include "vcl/graphics/TColor.h"
#include "vcl/system/AnsiString.h"

#include <functional>

class QFont;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
constexpr int DEFAULT_CHARSET = 1;

class TFont : public TPersistent {
public:
    // Called after every change, so the owner can show it.
    explicit TFont(std::function<void()> changed) : changed_(std::move(changed)) {}

    // The family a font has until its form names another.
    static constexpr const char* kDefaultName = "MS Sans Serif";

    void SetName(const AnsiString& name) { Change(name_, name); }
    void SetHeight(int height) { Change(height_, height); }
    void SetCharset(int charset) { Change(charset_, charset); }
    void SetColor(TColor color) { Change(color_, color); }
    void SetStyle(unsigned style) { Change(style_, style); }

    const AnsiString& Name() const noexcept { return name_; }
    int Height() const noexcept { return height_; }
    int Charset() const noexcept { return charset_; }
    TColor Color() const noexcept { return color_; }
    unsigned Style() const noexcept { return style_; }

    // The nearest font this machine has at the same pixel height: a missing
    // family falls back to the one that draws the menu's Han captions, or to
    // the system's sans font where there is none.
    QFont ToQFont() const;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    template <class T>
    void Change(T& field, const T& value)
    {
        field = value;
        changed_();
    }

    std::function<void()> changed_;
    AnsiString name_ = kDefaultName;
    int height_ = -11;
    int charset_ = DEFAULT_CHARSET;
    TColor color_ = clWindowText;
    unsigned style_ = 0;
};
