#pragma once
// A form's menu bar and its commands. Items are top-level commands of the bar
// (each with a click event) or, nested in another item, entries of its menu.

#include "vcl/classes/DesignPosition.h"
#include "vcl/forms/FormMenu.h"

#include <memory>

class QAction;
class QMenu;
class QMenuBar;

class TMenuItem;

class TMainMenu : public vcl::FormMenu, public vcl::DesignPosition {
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;

    QMenuBar* Bar() const noexcept override { return bar_.get(); }

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    std::unique_ptr<QMenuBar> bar_;
};

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    AnsiString Caption() const { return caption_; }
    void SetCaption(const AnsiString& caption);
    void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }
    // Runs what choosing the item runs; the menu calls it on a click.
    void Click();

    void SetParentComponent(TComponent* parent) override;
    QAction* Action() const noexcept { return action_.get(); }

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    QMenu* SubMenu();

    AnsiString caption_;
    TNotifyEvent onClick_;
    std::unique_ptr<QAction> action_;
    std::unique_ptr<QMenu> subMenu_;
};
