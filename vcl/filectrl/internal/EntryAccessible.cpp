#include "vcl/filectrl/internal/EntryAccessible.h"

#include "vcl/filectrl/internal/EntryView.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QPointer>

#include <unordered_map>

namespace vcl {
namespace {

class RowInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowInterface(EntryView* view, int row) : view_(view), row_(row) {}

    bool isValid() const override { return view_ && row_ < view_->model()->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? Index().data(Qt::DisplayRole).toString() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        QRect local = view_->visualRect(Index());
        return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.selectable = true;
        state.focusable = true;
        state.selected = view_->selectionModel()->isSelected(Index());
        state.focused = view_->hasFocus() && view_->currentIndex() == Index();
        state.offscreen = !view_->viewport()->rect().intersects(view_->visualRect(Index()));
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        if (name == pressAction())
            view_->Open(Index());
        else if (name == toggleAction())
            view_->selectionModel()->select(Index(), QItemSelectionModel::Toggle);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Row() const noexcept { return row_; }

private:
    QModelIndex Index() const { return view_->model()->index(row_, 0); }

    QPointer<EntryView> view_;
    int row_;
};

class ListInterface final : public QAccessibleWidget {
public:
    explicit ListInterface(EntryView* view) : QAccessibleWidget(view, QAccessible::List) {}

    // The row interfaces belong to Qt's registry once made; they go with the list's.
    ~ListInterface() override
    {
        for (const auto& [row, id] : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiSelectable = View()->selectionMode() == QAbstractItemView::ExtendedSelection;
        return state;
    }

    int childCount() const override { return View()->model()->rowCount(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        QAccessible::Id& id = ids_[index];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new RowInterface(View(), index));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        auto* row = dynamic_cast<const RowInterface*>(child);
        return row && row->parent() == this ? row->Row() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        QModelIndex index = View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        QModelIndex current = View()->currentIndex();
        return View()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }

private:
    EntryView* View() const { return static_cast<EntryView*>(widget()); }

    mutable std::unordered_map<int, QAccessible::Id> ids_;
};

} // namespace

QAccessibleInterface* EntryAccessibleFactory(const QString&, QObject* object)
{
    auto* view = dynamic_cast<EntryView*>(object);
    return view ? new ListInterface(view) : nullptr;
}

} // namespace vcl
