// A window finds its built-in form whatever the locale: the resource is named
// after the class in ASCII capitals, while a Turkish locale upper-cases 'i'
// to a byte that is no 'I'.

#include "tests/support/TempDir.h"
#include "tests/support/Tool.h"
#include "vcl/startup/ProgramClasses.h"
#include "vcl/forms/FormClass.h"
#include "vcl/forms/TCustomForm.h"
#include "vcl/resources/Resources.h"
#include "vcl/stream/FormStream.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <stdexcept>

namespace {

class Tlistingform : public TForm {
public:
    explicit Tlistingform(TComponent* Owner) : TForm(Owner) {}

    const vcl::FormClass& FormClass() const override
    {
        static const vcl::FormClass published = vcl::FormClass("Tlistingform");
        return published;
    }
};

// While it lives, the process's character classes are Turkish in ISO-8859-9,
// from a locale compiled at test time into a directory of its own.
class TurkishCharacters {
public:
    TurkishCharacters()
    {
        test_support::RunTool({"localedef", "-i", "tr_TR", "-f", "ISO-8859-9", (locales_ / kName).string()});
        ::setenv("LOCPATH", locales_.path().c_str(), 1);
        if (!std::setlocale(LC_CTYPE, kName))
            throw std::runtime_error(std::string("the locale ") + kName + " made by localedef does not load");
    }
    ~TurkishCharacters()
    {
        std::setlocale(LC_CTYPE, previous_.c_str());
        ::unsetenv("LOCPATH");
    }
    TurkishCharacters(const TurkishCharacters&) = delete;
    TurkishCharacters& operator=(const TurkishCharacters&) = delete;

private:
    static constexpr const char* kName = "tr_TR.ISO-8859-9";
    test_support::TempDir locales_;
    std::string previous_ = std::setlocale(LC_CTYPE, nullptr);
};

TEST(ResourceName, TheFormIsFoundUnderATurkishLocale)
{
    TurkishCharacters turkish;
    ASSERT_NE(std::toupper('i'), 'I') << "a locale that upper-cases 'i' to 'I' proves nothing here";
    const auto stream =
        vcl::stream::WriteBinary(vcl::stream::ParseText("object listingform: Tlistingform\nend\n", "x"));
    const vcl::ResourceOverride resource("TLISTINGFORM", stream);
    Tlistingform form(nullptr);
    EXPECT_NO_THROW(form.LoadFromResource(vcl::ProgramClasses()));
}

} // namespace
