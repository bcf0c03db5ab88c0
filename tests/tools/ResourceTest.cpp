// Resources embedded by the build functions, found by name at run time, and
// overridden for a while by a test.

#include "StaticFormLibrary.h"

#include "tests/stream/Fixture.h"
#include "vcl/resources/Resources.h"
#include "vcl/stream/FormStream.h"
#include "vcl/system/Exception.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint8_t> Converted(const std::string& fixture)
{
    return vcl::stream::WriteBinary(vcl::stream::ParseText(ReadFixture(fixture), fixture));
}

std::vector<std::uint8_t> Found(std::string_view name)
{
    const auto bytes = vcl::FindResource(name);
    return {bytes.begin(), bytes.end()};
}

TEST(Resources, FormsAreEmbeddedAsTheirBinaryStream)
{
    EXPECT_EQ(Found("TOPENFORM"), Converted("openform.dfm"));
    EXPECT_EQ(Found("TMAINFORM"), Converted("menuform.dfm"));
    EXPECT_EQ(vcl::stream::ReadBinary(vcl::FindResource("TOPENFORM"), "TOPENFORM").name, "openform");
}

TEST(Resources, AFormEmbeddedThroughAStaticLibraryReachesTheExecutable)
{
    EXPECT_EQ(Found(StaticLibraryFormName()), Converted("openform.dfm"));
}

TEST(Resources, ARawFileIsEmbeddedByteForByte)
{
    const std::string text = ReadFixture("openform.dfm");
    EXPECT_EQ(Found("OPENFORMTEXT"), std::vector<std::uint8_t>(text.begin(), text.end()));
}

TEST(Resources, NamesMatchWithoutRegardToCaseAndUnknownNamesAreEmpty)
{
    EXPECT_EQ(Found("topenform"), Found("TOPENFORM"));
    EXPECT_TRUE(vcl::FindResource("TNOSUCHFORM").empty());
    EXPECT_TRUE(vcl::FindResource("").empty());
}

TEST(Resources, AnOverrideStandsInUntilItEndsAndNestedOnesUnwindInOrder)
{
    const auto original = Found("TOPENFORM");
    const std::vector<std::uint8_t> damaged(original.begin(), original.begin() + original.size() / 2);
    {
        vcl::ResourceOverride outer("TOPENFORM", damaged);
        EXPECT_EQ(Found("TOPENFORM"), damaged);
        EXPECT_THROW(vcl::stream::ReadBinary(vcl::FindResource("TOPENFORM"), "TOPENFORM"), EReadError);
        {
            vcl::ResourceOverride inner("topenform", {});
            EXPECT_TRUE(vcl::FindResource("TOPENFORM").empty());
        }
        EXPECT_EQ(Found("TOPENFORM"), damaged);
    }
    EXPECT_EQ(Found("TOPENFORM"), original);
}

TEST(Resources, AnOverrideKeepsItsOwnCopyAndCanAddAName)
{
    std::vector<std::uint8_t> bytes{1, 2, 3};
    {
        vcl::ResourceOverride added("TNEWFORM", bytes);
        bytes[0] = 9;
        EXPECT_EQ(Found("TNEWFORM"), (std::vector<std::uint8_t>{1, 2, 3}));
    }
    EXPECT_TRUE(vcl::FindResource("TNEWFORM").empty());
}

const std::uint8_t first[] = {1};
const std::uint8_t second[] = {2};
const vcl::ResourceRegistration once("TWICE", first);
const vcl::ResourceRegistration again("twice", second);

TEST(Resources, ANameEmbeddedTwiceIsAnErrorNotAGuess)
{
    try {
        vcl::FindResource("TWICE");
        FAIL() << "no error for a name embedded twice";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(),
                     "Resource \"TWICE\" is embedded twice in the program; each name must be embedded once");
    }
}

} // namespace
