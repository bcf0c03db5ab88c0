#pragma once
// A top-level window built from its form stream: title bar, optional menu bar
// and a client area in which its controls sit at fixed positions.

#include "vcl/forms/ComponentClasses.h"
#include "vcl/forms/FormClass.h"
#include "vcl/forms/FormMenu.h"
#include "vcl/forms/TControl.h"
#include "vcl/graphics/TFont.h"

#include <memory>
#include <vector>

class QObject;
class QWidget;
namespace vcl {
class FormWindow;
}

class TCustomForm : public TControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // The class's published members and handlers; each form class has one.
    virtual const vcl::FormClass& FormClass() const = 0;
    // Applies the form stream stored as a resource named after the class in
    // upper case, making its components from `classes`.
    void LoadFromResource(vcl::ComponentClasses classes);

    void Show();
    // Shows the window unminimised, in front and active, as a desktop's "raise" means.
    void BringToFront();
    void Hide();
    void Close();
    bool Visible() const;

    // The caption keeps its exact bytes (a file name in it need not be valid
    // UTF-8); the title bar shows what can be shown of them.
    AnsiString GetText() const override { return caption_; }
    void SetText(const AnsiString& caption) override;
    void SetCaption(const AnsiString& caption) { SetText(caption); }
    void SetBounds(int left, int top, int width, int height) override;

    TColor Color() const noexcept { return color_; }
    void SetColor(TColor color);
    TFont* Font() noexcept { return &font_; }
    vcl::FormMenu* Menu() const noexcept { return menu_; }
    void SetMenu(vcl::FormMenu* menu);
    // The control that gets the focus when the window first shows.
    TControl* ActiveControl() const noexcept { return activeControl_; }
    // The control that has the focus, or had it last while the window was active.
    TControl* FocusedControl() const noexcept { return focusedControl_; }
    void SetActiveControl(TControl* control);
    int PixelsPerInch() const noexcept { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
    int TextHeight() const noexcept { return textHeight_; }
    void SetTextHeight(int height) { textHeight_ = height; }
    bool OldCreateOrder() const noexcept { return oldCreateOrder_; }
    void SetOldCreateOrder(bool old) { oldCreateOrder_ = old; }

    // Where the controls go; positions are relative to it.
    QWidget* ClientArea() const noexcept;

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    void ApplyFont();
    std::vector<TControl*> TabChain() const;
    void ApplyTabOrder();
    void FocusFirst();
    void FocusChanged(QWidget* now);

    vcl::FormWindow* window_;
    AnsiString caption_;
    TFont font_;
    TColor color_ = clBtnFace;
    vcl::FormMenu* menu_ = nullptr;
    TControl* activeControl_ = nullptr;
    TControl* focusedControl_ = nullptr;
    std::unique_ptr<QObject> focusWatch_; // the context of the focus connection
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    bool oldCreateOrder_ = false;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};
