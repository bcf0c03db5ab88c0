#include "vcl/forms/TApplication.h"

#include "vcl/classes/internal/QtString.h"
#include "vcl/forms/GuardedCalls.h"
#include "vcl/forms/internal/FocusReturn.h"
#include "vcl/forms/internal/UncachedPaint.h"
#include "vcl/graphics/internal/IcoImage.h"
#include "vcl/resources/Resources.h"
#include "vcl/system/Messages.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

TApplication* Application = nullptr;
void (*InitProc)() = nullptr;

namespace {

// The windows' icon, MAINICON; none when it cannot be read.
void ShowMainIcon()
{
    const QImage icon = vcl::DecodeIco(vcl::FindResource("MAINICON"));
    if (!icon.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

} // namespace

TApplication::TApplication() : TComponent(nullptr) { Application = this; }

TApplication::~TApplication()
{
    // Owned windows go while this object is still whole, so code that runs as they are destroyed
    // can still report through Application.
    DestroyComponents();
    Application = nullptr;
}

void TApplication::Initialize()
{
    if (InitProc)
        InitProc();
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    ShowMainIcon();
    mainForm_->Show();
    QApplication::exec();
}

void TApplication::Terminate() { QApplication::quit(); }

void TApplication::ShowException(Exception* E)
{
    AnsiString message = E ? E->Message : AnsiString();
    if (reporter_)
        reporter_(Title, message);
    else
        DefaultReport(Title, message);
}

void TApplication::HandleException(const std::exception_ptr& error) noexcept
{
    try {
        // The inner handlers can throw too, and a catch clause does not cover its siblings; the
        // outer try keeps such an exception from ending the program through noexcept.
        try {
            std::rethrow_exception(error);
        } catch (Exception& exception) {
            ShowException(&exception);
        } catch (const std::exception& other) {
            Exception wrapped(other.what());
            ShowException(&wrapped);
        } catch (...) {
            Exception substitute("");
            ShowException(&substitute);
        }
    } catch (...) {
        // Reporting itself failed (no memory for a message box): nothing is left to tell.
        vcl::msg::WriteLastResort(vcl::msg::ReportFailed());
    }
}

void TApplication::DefaultReport(const AnsiString& title, const AnsiString& message)
{
    QWidget* parent = mainForm_ && mainForm_->Visible() ? mainForm_->Widget() : nullptr;
    vcl::FocusReturn focusReturn(ActiveForm());
    const vcl::UncachedPaint uncached;
    QMessageBox::critical(parent, vcl::ToQString(title), vcl::ToQString(message));
}

TCustomForm* TApplication::ActiveForm() const
{
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TCustomForm*>(Components(i)); form && form->Widget()->isActiveWindow())
            return form;
    return mainForm_;
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    if (operation == TOperation::opRemove && component == mainForm_)
        mainForm_ = nullptr;
}

namespace vcl {

void Guarded(const std::function<void()>& action) noexcept
{
    try {
        action();
    } catch (...) {
        if (Application)
            Application->HandleException(std::current_exception());
        else
            msg::WriteLastResort(msg::NoApplicationToReport());
    }
}

void Fire(const TNotifyEvent& event, TObject* sender) noexcept
{
    auto* component = dynamic_cast<TComponent*>(sender);
    // A sender that is no component gives a null cast and still gets its event; only a component
    // being destroyed is passed over.
    if (event && !(component && component->Destroying()))
        Guarded([&] { event(sender); });
}

} // namespace vcl
