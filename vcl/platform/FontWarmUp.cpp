#include "vcl/platform/FontWarmUp.h"

#include "vcl/graphics/TFont.h"

#include <QFontMetrics>
#include <QString>

#include <fontconfig/fontconfig.h>

namespace vcl {
namespace {

// What Qt's font database asks fontconfig for first: every font's family and file.
void LoadFontList()
{
    if (!FcInit())
        return; // Qt meets the same failure and falls back on its own
    FcPattern* everything = FcPatternCreate();
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, FC_FILE, static_cast<char*>(nullptr));
    if (everything && fields)
        if (FcFontSet* fonts = FcFontList(nullptr, everything, fields))
            FcFontSetDestroy(fonts);
    if (fields)
        FcObjectSetDestroy(fields);
    if (everything)
        FcPatternDestroy(everything);
}

// Measures text in the font the forms give their windows by default; the
// Han character makes Qt look up, and keep, the fallback for that script.
void FillQtFontDatabase()
{
    QFontMetrics metrics(TFont([] {}).ToQFont());
    metrics.horizontalAdvance(QStringLiteral(u"Aa \u4e2d"));
}

} // namespace

FontWarmUp::FontWarmUp() : worker_(LoadFontList) {}

void FontWarmUp::Wait()
{
    if (worker_.joinable())
        worker_.join();
}

QtFontWarmUp::QtFontWarmUp() : worker_(FillQtFontDatabase) {}

} // namespace vcl
