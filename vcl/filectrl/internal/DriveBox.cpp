#include "vcl/filectrl/internal/DriveBox.h"

#include "vcl/forms/GuardedCalls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>

namespace vcl {
namespace {

// Qt's own combo box interface names the box by its current text; this one
// keeps the name it was given and says the current text as the value.
class DriveBoxInterface final : public QAccessibleWidget {
public:
    explicit DriveBoxInterface(DriveBox* box) : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? Box()->currentText() : QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = Box()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == Box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == showMenuAction() || name == pressAction())
            Box()->showPopup();
    }

private:
    DriveBox* Box() const { return static_cast<DriveBox*>(widget()); }
};

QAccessibleInterface* DriveBoxFactory(const QString&, QObject* object)
{
    auto* box = dynamic_cast<DriveBox*>(object);
    return box ? new DriveBoxInterface(box) : nullptr;
}

} // namespace

DriveBox::DriveBox()
{
    // Installed before anything asks Qt about this widget, which would fix its accessible kind.
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(&DriveBoxFactory), true);
    setAccessibleName("Drive");
}

void DriveBox::showPopup()
{
    if (onDropDown)
        Guarded(onDropDown);
    QComboBox::showPopup();
}

} // namespace vcl
