/*
 * Feeds a Qt list view from a vector of rows while showing it only the front part. rows_ holds
 * everything and shown_ counts the rows the view knows of; shown_ changes only between the begin
 * and end calls by which Qt learns of a change. Hidden rows come into sight through ShowUpTo,
 * reached from Append or from the view's own fetchMore.
 */
#include "vcl/filectrl/internal/EntryModel.h"

#include "vcl/classes/internal/QtString.h"

#include <algorithm>
#include <iterator>

namespace vcl {

EntryModel::EntryModel(QObject* parent) : QAbstractListModel(parent) {}

void EntryModel::Reset(std::vector<EntryRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    shown_ = std::min(Count(), kChunk);
    endResetModel();
}

void EntryModel::Append(std::vector<EntryRow> rows)
{
    // Read before the insert, because Count() grows with it. With 100 of 100 rows shown, 3000 more
    // raise shown_ to 2148; with 2048 of 5000 shown, the view is left alone.
    bool allShown = shown_ == Count();
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    if (allShown)
        ShowUpTo(std::min(Count(), shown_ + kChunk));
}

void EntryModel::ShowUpTo(int count)
{
    count = std::min(count, Count());
    // The shown part never shrinks here, and an empty range must not be announced to Qt.
    if (count <= shown_)
        return;
    beginInsertRows({}, shown_, count - 1);
    shown_ = count;
    endInsertRows();
}

void EntryModel::SetFolderIcons(QIcon closed, QIcon open)
{
    closedIcon_ = std::move(closed);
    openIcon_ = std::move(open);
}

int EntryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

bool EntryModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && shown_ < Count(); }

void EntryModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        ShowUpTo(shown_ + kChunk);
}

QVariant EntryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= shown_)
        return {};
    const EntryRow& row = Row(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        QString text = DisplayName(row.name);
        return row.bracketed ? QLatin1Char('[') + text + QLatin1Char(']') : text;
    }
    case Qt::DecorationRole: {
        const QIcon& icon = row.open ? openIcon_ : closedIcon_;
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case IndentRole: return row.indent;
    default: return {};
    }
}

} // namespace vcl
