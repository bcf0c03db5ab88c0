#pragma once
// The rows behind a file-system list: names kept as bytes, turned into text
// only when the view asks for a row it shows. No widget per row, so a
// directory of 100,000 entries costs little more than its names.

#include <QAbstractListModel>
#include <QIcon>

#include <string>
#include <vector>

namespace vcl {

struct EntryRow {
    std::string name;       // exact bytes; "/" for the root
    bool bracketed = false; // shown as "[name]": a directory in a file list
    bool open = false;      // a directory on the way to the current one
    unsigned char indent = 0;
};

class EntryModel : public QAbstractListModel {
public:
    // The indent of a row, in levels, for the delegate that draws it.
    static constexpr int IndentRole = Qt::UserRole + 1;

    explicit EntryModel(QObject* parent);

    void Reset(std::vector<EntryRow> rows);
    void Append(std::vector<EntryRow> rows);
    // Shows folder icons, for a directory list.
    void SetFolderIcons(QIcon closed, QIcon open);

    int Count() const noexcept { return static_cast<int>(rows_.size()); }
    const EntryRow& Row(int row) const { return rows_.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<EntryRow> rows_;
    QIcon closedIcon_, openIcon_;
};

} // namespace vcl
