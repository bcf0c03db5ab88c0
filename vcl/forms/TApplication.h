#pragma once
// The application object: owns the windows, runs the message loop and reports
// what reaches it. One exists for the program's whole run, through `Application`.

#include "vcl/classes/TComponent.h"
#include "vcl/forms/TCustomForm.h"
#include "vcl/system/Exception.h"
#include "vcl/system/ProgramIdentity.h"

#include <functional>
#include <memory>

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Runs the platform's start-up procedures (InitProc, when one is set).
    void Initialize();

    // Builds a window owned by the application. The instance pointer is written
    // before the form stream is applied, so handlers that run while the window
    // is being built find it. The first window built is the main window.
    template <class F>
    void CreateForm(F** reference)
    {
        F* form = CreateOwned<F>(this);
        *reference = form;
        form->LoadFromResource(classes_);
        if (!mainForm_)
            mainForm_ = form;
    }

    // The component kinds CreateForm makes the windows' components from:
    // given by the start-up, which knows them all.
    void SetComponentClasses(vcl::ComponentClasses classes) noexcept { classes_ = classes; }

    // Shows the main window and runs the loop until it is closed.
    void Run();
    void Terminate();
    TCustomForm* MainForm() const noexcept { return mainForm_; }

    void ShowException(Exception* E);
    // The default handling of an exception that escaped an event handler.
    void HandleException(const std::exception_ptr& error) noexcept;

    // Where reports go: by default a message box; tests install their own.
    using Reporter = std::function<void(const AnsiString& title, const AnsiString& message)>;
    void SetReporter(Reporter reporter) { reporter_ = std::move(reporter); }

    // The caption of its reports: the program's name unless set.
    AnsiString Title = vcl::Program().name;

    void Notification(TComponent* component, TOperation operation) override;

private:
    void DefaultReport(const AnsiString& title, const AnsiString& message);
    // The form whose window is active, else the main one: where a report goes back to.
    TCustomForm* ActiveForm() const;

    TCustomForm* mainForm_ = nullptr;
    vcl::ComponentClasses classes_;
    Reporter reporter_;
};

extern TApplication* Application;

// A start-up procedure that Initialize runs before any window exists; a
// library that needs setting up (or a test) installs one.
extern void (*InitProc)();
