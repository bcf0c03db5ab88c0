#include "tests/support/ProgramWindows.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QElapsedTimer>

#include <chrono>
#include <thread>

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

bool WaitForEvents(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace test_support
