#include "tests/support/ProgramWindows.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "tests/support/Reports.h"
#include "vcl/startup/ProgramClasses.h"

namespace test_support {

ProgramWindows::ProgramWindows(std::vector<std::string>& reports) : application_(std::make_unique<TApplication>())
{
    CaptureReports(*application_, reports);
    application_->SetComponentClasses(vcl::ProgramClasses());
    application_->Initialize();
    application_->CreateForm(&mainform);
    application_->CreateForm(&openform);
    application_->CreateForm(&addform);
    mainform->Show();
}

ProgramWindows::~ProgramWindows()
{
    // The application goes first; the global pointers are cleared only afterwards.
    application_.reset();
    mainform = nullptr;
    openform = nullptr;
    addform = nullptr;
}

} // namespace test_support
