#include "tests/support/ProgramWindows.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

namespace test_support {

ProgramWindows::ProgramWindows(std::vector<std::string>& reports) : application_(std::make_unique<TApplication>())
{
    application_->SetReporter(
        [&reports](const AnsiString&, const AnsiString& message) { reports.push_back(message.str()); });
    application_->Initialize();
    application_->CreateForm(&mainform);
    application_->CreateForm(&openform);
    application_->CreateForm(&addform);
    mainform->Show();
}

ProgramWindows::~ProgramWindows()
{
    application_.reset();
    mainform = nullptr;
    openform = nullptr;
    addform = nullptr;
}

} // namespace test_support
