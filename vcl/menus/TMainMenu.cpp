#include "vcl/menus/TMainMenu.h"

#include "vcl/classes/PropertyTable.h"
#include "vcl/classes/internal/QtString.h"
#include "vcl/forms/GuardedCalls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

TMainMenu::TMainMenu(TComponent* AOwner) : vcl::FormMenu(AOwner), bar_(std::make_unique<QMenuBar>()) {}

TMainMenu::~TMainMenu()
{
    // The items' actions live in the bar: they go before it.
    DestroyComponents();
}

const vcl::PropertyTable& TMainMenu::ClassProperties()
{
    // clang-format off
    static const vcl::PropertyTable table = vcl::PropertyTable(&TComponent::ClassProperties())
        .Integer("Left", &TMainMenu::SetDesignLeft)
        .Integer("Top", &TMainMenu::SetDesignTop);
    // clang-format on
    return table;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), action_(std::make_unique<QAction>())
{
    // The lambda holds a bare `this`; that holds good because the item owns the action, and the
    // connection ends with it.
    QObject::connect(action_.get(), &QAction::triggered, [this] { Click(); });
}

TMenuItem::~TMenuItem() = default;

void TMenuItem::SetCaption(const AnsiString& caption)
{
    caption_ = caption;
    action_->setText(vcl::ToQString(caption));
}

void TMenuItem::Click() { vcl::Fire(onClick_, this); }

QMenu* TMenuItem::SubMenu()
{
    // Made when the first child arrives, so an item without children stays a plain command.
    if (!subMenu_) {
        subMenu_ = std::make_unique<QMenu>();
        action_->setMenu(subMenu_.get());
    }
    return subMenu_.get();
}

void TMenuItem::SetParentComponent(TComponent* parent)
{
    // addAction lists the action without taking ownership; the item's unique_ptr still deletes it.
    if (auto* menu = dynamic_cast<TMainMenu*>(parent))
        return menu->Bar()->addAction(action_.get());
    if (auto* item = dynamic_cast<TMenuItem*>(parent))
        return item->SubMenu()->addAction(action_.get());
    TComponent::SetParentComponent(parent);
}

const vcl::PropertyTable& TMenuItem::ClassProperties()
{
    // clang-format off
    static const vcl::PropertyTable table = vcl::PropertyTable(&TComponent::ClassProperties())
        .String("Caption", &TMenuItem::SetCaption)
        .Event("OnClick", &TMenuItem::SetOnClick);
    // clang-format on
    return table;
}
