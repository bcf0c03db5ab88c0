#include "vcl/mplayer/internal/MPAccessible.h"

#include "vcl/mplayer/internal/MPButtonBar.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QPointer>

#include <algorithm>
#include <array>

namespace vcl {
namespace {

class ButtonInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ButtonInterface(MPButtonBar* bar, TMPBtnType button) : bar_(bar), button_(button) {}

    bool isValid() const override { return bar_ && Index() >= 0; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // The tooltip says the name too.
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name || t == QAccessible::Description ? QString::fromLatin1(MPButtonCaption(button_))
                                                                       : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!bar_)
            return {};
        QRect local = bar_->ButtonRect(button_);
        return QRect(bar_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!bar_)
            return state;
        state.disabled = !bar_->IsEnabled(button_);
        state.focusable = true;
        state.focused = bar_->hasFocus() && bar_->Focused() == button_;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (bar_ && name == pressAction())
            bar_->Press(button_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Index() const
    {
        const auto& shown = bar_->Shown();
        auto at = std::find(shown.begin(), shown.end(), button_);
        return at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
    }

private:
    QPointer<MPButtonBar> bar_;
    TMPBtnType button_;
};

class BarInterface final : public QAccessibleWidget {
public:
    explicit BarInterface(MPButtonBar* bar) : QAccessibleWidget(bar, QAccessible::ToolBar) {}

    // The button interfaces belong to Qt's registry once made; they go with the bar's.
    ~BarInterface() override
    {
        for (QAccessible::Id id : ids_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    // The focus is the focused button's: a reader that saw the bar focused too would announce the bar.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = false;
        return state;
    }

    int childCount() const override { return static_cast<int>(Bar()->Shown().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const auto& shown = Bar()->Shown();
        if (index < 0 || index >= static_cast<int>(shown.size()))
            return nullptr;
        TMPBtnType button = shown[static_cast<std::size_t>(index)];
        // The id is kept by button kind, so a button hidden and shown again gets the same
        // interface back. Zero means none has been made yet.
        QAccessible::Id& id = ids_[button];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new ButtonInterface(Bar(), button));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        auto* button = dynamic_cast<const ButtonInterface*>(child);
        return button ? button->Index() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        auto button = Bar()->ButtonAt(Bar()->mapFromGlobal(QPoint(x, y)));
        // ButtonAt finds shown buttons only, so the index is valid here; a point outside them
        // gives null.
        return button ? child(IndexOf(*button)) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        auto focused = Bar()->Focused();
        return Bar()->hasFocus() && focused ? child(IndexOf(*focused)) : nullptr;
    }

private:
    MPButtonBar* Bar() const { return static_cast<MPButtonBar*>(widget()); }
    // For a hidden button this gives the number of shown buttons, not -1; child turns that into
    // null as out of range.
    int IndexOf(TMPBtnType button) const
    {
        const auto& shown = Bar()->Shown();
        return static_cast<int>(std::find(shown.begin(), shown.end(), button) - shown.begin());
    }

    // Mutable because child, a const method, fills it on demand.
    mutable std::array<QAccessible::Id, kMPButtonCount> ids_{};
};

} // namespace

QAccessibleInterface* MPAccessibleFactory(const QString&, QObject* object)
{
    // The class name is no help: the bar declares no Q_OBJECT, so Qt knows it by its base's name.
    // Null for other objects leaves them to Qt's other factories.
    auto* bar = dynamic_cast<MPButtonBar*>(object);
    return bar ? new BarInterface(bar) : nullptr;
}

void NotifyMPFocus(MPButtonBar& bar)
{
    if (!QAccessible::isActive() || !bar.hasFocus() || !bar.Focused())
        return;
    const auto& shown = bar.Shown();
    QAccessibleEvent event(&bar, QAccessible::Focus);
    // Focused is one of the shown buttons whenever it is set, so the search succeeds.
    event.setChild(static_cast<int>(std::find(shown.begin(), shown.end(), *bar.Focused()) - shown.begin()));
    QAccessible::updateAccessibility(&event);
}

void NotifyMPEnabled(MPButtonBar& bar, TButtonSet toggled)
{
    if (!QAccessible::isActive() || toggled == 0)
        return;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&bar);
    if (!face)
        return;
    const auto& shown = bar.Shown();
    QAccessible::State disabled;
    // In a state change event the flag says which state changed, not its new value; the tool reads
    // that from the button.
    disabled.disabled = true;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!Contains(toggled, shown[i]))
            continue;
        QAccessibleStateChangeEvent event(face->child(static_cast<int>(i)), disabled);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace vcl
