#include "vcl/startup/FontWarmUp.h"

#include "vcl/graphics/TFont.h"
#include "vcl/graphics/internal/HanFallback.h"
#include "threadname/ThreadName.h"

#include <QApplication>
#include <QFont>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <memory>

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

FontWarmUp::FontWarmUp()
    : worker_([this] {
          NameThisThread("vcl-fonts");
          if (!FcInit())
              return; // Qt meets the same failure and falls back on its own
          hanFamily_ = HanFamily();
          defaultMissing_ = !HasFamily(TFont::kDefaultName);
      })
{
}

void FontWarmUp::Apply()
{
    if (worker_.joinable())
        worker_.join();
    SetHanFallbackFamily(QString::fromStdString(hanFamily_),
                         defaultMissing_ ? QString::fromLatin1(TFont::kDefaultName) : QString());
    QApplication::setFont(TFont([] {}).ToQFont());
}

} // namespace vcl
