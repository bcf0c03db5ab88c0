#include "vcl/filectrl/internal/EntryView.h"

#include "vcl/filectrl/internal/EntryAccessible.h"
#include "vcl/filectrl/internal/EntryModel.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace vcl {

class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    int itemHeight = 0;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Zero, the initial value, keeps the height Qt works out from the style and font.
        if (itemHeight > 0)
            size.setHeight(itemHeight);
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented(option);
        // Only the left edge moves: a row at level 3 starts 24 pixels in and ends where it did.
        indented.rect.adjust(index.data(EntryModel::IndentRole).toInt() * kIndentWidth, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

private:
    static constexpr int kIndentWidth = 8;
};

EntryView::EntryView() : delegate_(new EntryDelegate(this))
{
    // Installed before anything asks Qt about this widget, which would fix its accessible kind.
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(&EntryAccessibleFactory), true);
    setItemDelegate(delegate_);
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
    setTextElideMode(Qt::ElideMiddle);
}

void EntryView::SetItemHeight(int height)
{
    delegate_->itemHeight = height;
    // The view measures its uniform row once; make it measure again.
    doItemsLayout();
}

int EntryView::ItemHeight() const noexcept { return delegate_->itemHeight; }

void EntryView::Open(const QModelIndex& index)
{
    if (!index.isValid() || !onOpen)
        return;
    setCurrentIndex(index);
    onOpen(index);
}

void EntryView::keyPressEvent(QKeyEvent* event)
{
    bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && onOpen && currentIndex().isValid()) {
        onOpen(currentIndex());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace vcl
