/*
 * Holds the rows of a list and answers the view's requests for them, decoding a name each time its
 * text is asked for. Reset and Append change the rows between Qt's begin and end calls, which
 * keeps attached views in step with the row count.
 */
#include "vcl/filectrl/EntryModel.h"

#include "vcl/filectrl/DisplayName.h"

#include <iterator>

namespace vcl {

EntryModel::EntryModel(QObject* parent) : QAbstractListModel(parent) {}

void EntryModel::Reset(std::vector<EntryRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void EntryModel::Append(std::vector<EntryRow> rows)
{
    // Qt takes an inclusive row range, so an empty batch would announce a last row before the
    // first.
    if (rows.empty())
        return;
    int first = Count();
    // Three rows appended to ten are announced as 10 to 12.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void EntryModel::SetFolderIcons(QIcon closed, QIcon open)
{
    closedIcon_ = std::move(closed);
    openIcon_ = std::move(open);
}

int EntryModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children: only the invalid index, which stands for the list itself, has a
    // count.
    return parent.isValid() ? 0 : Count();
}

QVariant EntryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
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
    case IndentRole:
        return row.indent;
    default:
        return {};
    }
}

} // namespace vcl
