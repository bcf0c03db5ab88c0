#include "vcl/startup/FormFonts.h"

#include "vcl/graphics/TFont.h"
#include "vcl/graphics/internal/HanFallback.h"

#include <QApplication>
#include <QFont>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

namespace vcl {
namespace {

struct PatternDestroy {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDestroy>;

// The family fontconfig chooses for traditional Chinese, the captions'
// script, if that font has their characters; empty otherwise.
std::string HanFamily()
{
    constexpr FcChar32 kSampleCaptionCharacter = 0x6A94; // 檔
    Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-tw")));
    if (!wanted || !FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern))
        return {};
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, wanted.get(), &result));
    FcChar8* family = nullptr;
    FcCharSet* characters = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
        FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &characters) != FcResultMatch ||
        !FcCharSetHasChar(characters, kSampleCaptionCharacter))
        return {};
    return reinterpret_cast<const char*>(family);
}

struct ObjectSetDestroy {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDestroy {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// Whether an installed font has `family` among its names, as Qt's font
// database would find it: by name alone, no substitution.
bool HasFamily(const char* family)
{
    Pattern named(FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr));
    std::unique_ptr<FcObjectSet, ObjectSetDestroy> wanted(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!named || !wanted)
        return true; // as if it were there: Qt then asks for it as before
    std::unique_ptr<FcFontSet, FontSetDestroy> fonts(FcFontList(nullptr, named.get(), wanted.get()));
    return !fonts || fonts->nfont > 0;
}

} // namespace

void ChooseFormFonts()
{
    // Where fontconfig fails, Qt meets the same failure and falls back on its own.
    const bool loaded = FcInit();
    const std::string han = loaded ? HanFamily() : std::string();
    const bool defaultMissing = loaded && !HasFamily(TFont::kDefaultName);
    SetHanFallbackFamily(QString::fromStdString(han),
                         defaultMissing ? QString::fromLatin1(TFont::kDefaultName) : QString());
    QApplication::setFont(TFont([] {}).ToQFont());
}

} // namespace vcl
