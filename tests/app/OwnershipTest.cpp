// A component that goes is let go by whoever held a reference to it: its
// siblings, its owner (the form's menu and active control), and the
// application (its main window). Nothing is left pointing at freed memory.

#include "Unit1.h"
#include "tests/support/ProgramWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct HeldReference {
    const char* name;
    std::function<TComponent*()> target; // what is deleted
    std::function<const void*()> holder; // the reference that must let it go
};

void PrintTo(const HeldReference& reference, std::ostream* out) { *out << reference.name; }

class Ownership : public ::testing::TestWithParam<HeldReference> {};

TEST_P(Ownership, DeletingTheReferencedComponentClearsTheReference)
{
    std::vector<std::string> reports;
    test_support::ProgramWindows windows(reports);
    TComponent* target = GetParam().target();
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(GetParam().holder(), target) << "the reference does not hold the component to begin with";

    delete target;

    EXPECT_EQ(GetParam().holder(), nullptr) << "still held after the component was deleted";
    if (Application->MainForm()) {
        Application->MainForm()->Hide();
        Application->MainForm()->Show();
    }
    EXPECT_TRUE(reports.empty()) << ::testing::PrintToString(reports);
}

INSTANTIATE_TEST_SUITE_P(References, Ownership,
                         ::testing::Values(HeldReference{"FormMenu", [] { return mainform->MainMenu1; },
                                                         [] { return mainform->Menu(); }},
                                           HeldReference{"FormActiveControl", [] { return mainform->MediaPlayer1; },
                                                         [] { return mainform->ActiveControl(); }},
                                           HeldReference{"ApplicationMainForm", [] { return mainform; },
                                                         [] { return Application->MainForm(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
