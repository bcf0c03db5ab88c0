// Each bad form is one edit of a good one, and the loader must refuse it with
// the whole message: which form, which component, which property, and why.

#include "vcl/startup/ProgramClasses.h"
#include "vcl/forms/FormClass.h"
#include "vcl/forms/FormLoader.h"
#include "vcl/forms/TCustomForm.h"
#include "vcl/menus/TMainMenu.h"
#include "vcl/stdctrls/TEdit.h"
#include "vcl/stdctrls/TLabel.h"
#include "vcl/stream/FormStream.h"
#include "vcl/system/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads a small form from text and compares the loader's error message in full. The window class
// publishes two members and one handler, which the loader matches by name with the components and
// events in the text. LoadError turns a load into a string, empty on success, so the good form and
// its broken variants go through the same path. Each variant is made by replacing one piece of the
// good text.
class Tcheckform : public TForm {
public:
    TEdit* Edit1 = nullptr;
    TLabel* Label1 = nullptr;

    // Empty because the loader only has to find it by name and bind it to OnChange.
    void Edit1Change(TObject*) {}

    explicit Tcheckform(TComponent* Owner) : TForm(Owner) {}

    const vcl::FormClass& FormClass() const override
    {
        // Built once, on the first call, and shared by all instances; it holds pointers to
        // members, not to one object's fields.
        static const vcl::FormClass published = vcl::FormClass("Tcheckform")
                                                    .Field("Edit1", &Tcheckform::Edit1)
                                                    .Field("Label1", &Tcheckform::Label1)
                                                    .Method("Edit1Change", &Tcheckform::Edit1Change);
        return published;
    }
};

// The form every case starts from: it loads.
constexpr char kGoodForm[] = R"(object checkform: Tcheckform
  Menu = MainMenu1
  object MainMenu1: TMainMenu
  end
  object Label1: TLabel
    Caption = 'name'
  end
  object Edit1: TEdit
    OnChange = Edit1Change
  end
end
)";

// One edit of kGoodForm and the exact message it must cause.
struct BadForm {
    const char* what;
    // Must occur in kGoodForm; its first occurrence is the one replaced.
    const char* replaced;
    const char* with;
    const char* message;
};

// The component named in the message is not always the one edited: renaming Label1 to Label2
// reports Label1, because that member is left without a component.
constexpr BadForm kBadForms[] = {
    {"no such component kind", "Label1: TLabel", "Label1: TLable",
     R"(Form "TCHECKFORM", component "Label1": there is no component kind named TLable)"},
    {"no such property", "Caption = 'name'", "Capton = 'name'",
     R"(Form "TCHECKFORM", component "Label1", property "Capton": there is no such property)"},
    {"no such handler", "OnChange = Edit1Change", "OnChange = Edit1Changed",
     R"(Form "TCHECKFORM", component "Edit1", property "OnChange": the form has no handler named "Edit1Changed")"},
    {"a wrong link kind", "Menu = MainMenu1", "Menu = Edit1",
     R"(Form "TCHECKFORM", component "checkform", property "Menu": "Edit1" is not a component of the kind this link needs)"},
    {"a name used twice", "  object Edit1: TEdit", "  object Label1: TLabel\n  end\n  object Edit1: TEdit",
     R"(Form "TCHECKFORM", component "Label1": the name is used twice)"},
    {"cannot be placed inside", "OnChange = Edit1Change\n",
     "OnChange = Edit1Change\n    object Label2: TLabel\n    end\n",
     R"(Form "TCHECKFORM", component "Label2": Component "Label2" cannot be placed inside "Edit1")"},
    {"a member no component fills", "Label1: TLabel", "Label2: TLabel",
     R"(Form "TCHECKFORM", component "Label1": the window has a member of this name, but the form has no component to fill it)"},
};

// What loading `text` into a fresh window throws; empty when it loads.
std::string LoadError(const std::string& text)
{
    // A new window for each call, so nothing filled in by a failed load reaches the next case.
    Tcheckform form(nullptr);
    try {
        vcl::LoadForm(form, vcl::stream::WriteBinary(vcl::stream::ParseText(text, "checkform.dfm")), "TCHECKFORM",
                      vcl::ProgramClasses());
    } catch (const Exception& error) {
        // Only Exception is turned into text; another type would leave this function and fail the
        // test by itself.
        return error.Message.str();
    }
    return "";
}

TEST(FormLoad, GoodFormLoads) { EXPECT_EQ(LoadError(kGoodForm), ""); }

TEST(FormLoad, BadFormsSayWhereAndWhy)
{
    for (const BadForm& bad : kBadForms) {
        // Starts from the good text each time, so edits don't add up from case to case.
        std::string text = kGoodForm;
        std::size_t at = text.find(bad.replaced);
        // Without a match there is no position to replace at, and std::string::replace would
        // throw, so the test stops and names the case.
        ASSERT_NE(at, std::string::npos) << bad.what;
        text.replace(at, std::string(bad.replaced).size(), bad.with);
        EXPECT_EQ(LoadError(text), bad.message) << bad.what;
    }
}

} // namespace
