#include "vcl/forms/TCustomForm.h"

#include "vcl/classes/AsciiCase.h"
#include "vcl/classes/PropertyTable.h"
#include "vcl/classes/internal/QtString.h"
#include "vcl/forms/GuardedCalls.h"
#include "vcl/forms/FormLoader.h"
#include "vcl/forms/internal/FormWindow.h"
#include "vcl/forms/TApplication.h"
#include "vcl/resources/Resources.h"
#include "vcl/system/Messages.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

TCustomForm::TCustomForm(TComponent* AOwner)
    : TControl(AOwner), window_(MakeWidget<vcl::FormWindow>()), font_([this] { ApplyFont(); })
{
    window_->onClose = [this] {
        vcl::Guarded([this] {
            if (Application && Application->MainForm() == this)
                Application->Terminate();
        });
    };
    window_->onFirstShow = [this] { FocusFirst(); };
    // A secondary window goes away with Escape as with its close button; the
    // main window does not, for closing it ends the program.
    window_->onEscape = [this] {
        if (!Application || Application->MainForm() != this)
            Close();
    };
    focusWatch_ = std::make_unique<QObject>();
    QObject::connect(qApp, &QApplication::focusChanged, focusWatch_.get(),
                     [this](QWidget*, QWidget* now) { FocusChanged(now); });
    SetColor(color_);
    ApplyFont();
}

// Before the controls go: their widgets hand the focus on as they are destroyed.
TCustomForm::~TCustomForm() { focusWatch_.reset(); }

void TCustomForm::LoadFromResource(vcl::ComponentClasses classes)
{
    std::string resource = FormClass().Name();
    // Resources are looked up by the class name in capitals: TMainForm is sought as TMAINFORM.
    std::transform(resource.begin(), resource.end(), resource.begin(), vcl::AsciiUpper);
    auto bytes = vcl::FindResource(resource);
    if (bytes.empty())
        throw EReadError(vcl::msg::FormNotBuiltIn(resource));
    vcl::LoadForm(*this, bytes, resource, classes);
}

void TCustomForm::Show()
{
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TCustomForm::BringToFront()
{
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    Show();
}

void TCustomForm::Hide() { window_->hide(); }
void TCustomForm::Close() { window_->close(); }
bool TCustomForm::Visible() const { return window_->isVisible(); }

void TCustomForm::SetText(const AnsiString& caption)
{
    caption_ = caption;
    window_->setWindowTitle(vcl::ToQString(caption));
}

void TCustomForm::SetBounds(int left, int top, int width, int height)
{
    TControl::SetBounds(left, top, width, height);
    // The base call stores the values and sets the widget's geometry; this call comes second and
    // so decides the window's final place.
    window_->SetOuterGeometry(QRect(left, top, width, height));
}

void TCustomForm::SetColor(TColor color)
{
    color_ = color;
    // Starts from the current palette and replaces one role, so the text colour set by ApplyFont
    // survives. ApplyFont does the same for the background.
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, vcl::ToQColor(color, *window_));
    window_->setPalette(palette);
}

void TCustomForm::SetMenu(vcl::FormMenu* menu)
{
    menu_ = menu;
    window_->SetMenuBar(menu ? menu->Bar() : nullptr);
}

void TCustomForm::SetActiveControl(TControl* control) { activeControl_ = control; }

QWidget* TCustomForm::ClientArea() const noexcept { return window_->Client(); }

void TCustomForm::ApplyFont()
{
    window_->setFont(font_.ToQFont());
    QPalette palette = window_->palette();
    palette.setColor(QPalette::WindowText, vcl::ToQColor(font_.Color(), *window_));
    window_->setPalette(palette);
}

std::vector<TControl*> TCustomForm::TabChain() const
{
    std::vector<TControl*> chain;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(Components(i)); control && control->CanFocus())
            chain.push_back(control);
    std::stable_sort(chain.begin(), chain.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return chain;
}

void TCustomForm::ApplyTabOrder()
{
    std::vector<TControl*> chain = TabChain();
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1]->Widget(), chain[i]->Widget());
}

// The active control gets the focus when it can take it; otherwise the next
// one in the tab chain that can, so the focus never sits on a control that
// does nothing.
void TCustomForm::FocusFirst()
{
    if (!activeControl_)
        return;
    std::vector<TControl*> chain = TabChain();
    auto start = std::find(chain.begin(), chain.end(), activeControl_);
    std::rotate(chain.begin(), start == chain.end() ? chain.begin() : start, chain.end());
    auto taker = std::find_if(chain.begin(), chain.end(), [](TControl* c) { return c->AcceptsFocus(); });
    if (taker == chain.end())
        return;
    window_->activateWindow();
    (*taker)->Widget()->setFocus(Qt::ActiveWindowFocusReason);
}

void TCustomForm::FocusChanged(QWidget* now)
{
    if (!now || now->window() != window_)
        return;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(Components(i));
            control && control != this && control->Widget() &&
            (control->Widget() == now || control->Widget()->isAncestorOf(now)))
            focusedControl_ = control;
}

// By now the whole stream has been applied, so each control has its final TabOrder.
void TCustomForm::Loaded() { ApplyTabOrder(); }

void TCustomForm::Notification(TComponent* component, TOperation operation)
{
    if (operation != TOperation::opRemove)
        return;
    if (component == menu_)
        SetMenu(nullptr);
    if (component == activeControl_)
        activeControl_ = nullptr;
    if (component == focusedControl_)
        focusedControl_ = nullptr;
}

// Built at the first call and shared by all forms. Font is entered as an object, which lets a
// stream use dotted names to reach the font's own properties.
const vcl::PropertyTable& TCustomForm::ClassProperties()
{
    // clang-format off
    static const vcl::PropertyTable table = vcl::PropertyTable(&TControl::ClassProperties())
        .String("Caption", &TCustomForm::SetCaption)
        .Ident("Color", vcl::ColorNames(), &TCustomForm::SetColor)
        .Object("Font", &TCustomForm::Font)
        .Reference("Menu", &TCustomForm::SetMenu)
        .Reference("ActiveControl", &TCustomForm::SetActiveControl)
        .Integer("PixelsPerInch", &TCustomForm::SetPixelsPerInch)
        .Integer("TextHeight", &TCustomForm::SetTextHeight)
        .Boolean("OldCreateOrder", &TCustomForm::SetOldCreateOrder);
    // clang-format on
    return table;
}
