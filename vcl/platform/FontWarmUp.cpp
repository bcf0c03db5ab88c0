#include "vcl/platform/FontWarmUp.h"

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

} // namespace

FontWarmUp::FontWarmUp() : worker_(LoadFontList) {}

void FontWarmUp::Wait()
{
    if (worker_.joinable())
        worker_.join();
}

} // namespace vcl
