// The forms' fonts as the start-up chooses them, on this machine's real
// fontconfig: whatever the family a form names, its text is drawn in the
// font Qt would choose for it; where that family is missing, in the family
// that draws the menu's Han captions, which Qt is then asked for alone.

#include "vcl/graphics/TFont.h"
#include "vcl/graphics/internal/HanFallback.h"
#include "vcl/startup/FormFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

QString DrawnIn(const char* family)
{
    TFont font([] {});
    if (family)
        font.SetName(family);
    return QFontInfo(font.ToQFont()).family();
}

TEST(FormFont, EachFamilyIsDrawnInTheFontQtChoosesForIt)
{
    vcl::ChooseFormFonts();
    const QString han = vcl::HanFallbackFamily();
    ASSERT_FALSE(han.isEmpty()) << "no installed font has the menu's Han captions";
    if (QFontDatabase::hasFamily(TFont::kDefaultName)) {
        EXPECT_EQ(DrawnIn(nullptr), TFont::kDefaultName);
    } else {
        // As for any other missing family, the Han family stands in for it.
        EXPECT_EQ(vcl::FormFontFamilies(TFont::kDefaultName), QStringList{han});
        EXPECT_EQ(DrawnIn(nullptr), han);
    }
    EXPECT_EQ(DrawnIn("No Such Family Anywhere"), han);
    // An installed family is drawn in itself, the Han family after it.
    EXPECT_EQ(DrawnIn("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(vcl::FormFontFamilies("DejaVu Sans").back(), han);
}

} // namespace
