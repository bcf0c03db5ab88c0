#pragma once
// The rows behind a file-system list: names kept as bytes, turned into text
// only when the view asks for a row it shows. No widget per row, so a
// directory of 100,000 entries costs little more than its names. The model
// holds every row it is given but lets the view see them a chunk at a time,
// the way Qt's fetchMore works: the view asks for more as it is scrolled to
// the end, so laying out a huge list never costs the window more than a chunk.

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

    static constexpr int kChunk = 2048;

    void Reset(std::vector<EntryRow> rows);
    // While the view sees every row held, it sees one more chunk of what arrives.
    void Append(std::vector<EntryRow> rows);
    void Reserve(std::size_t rows) { rows_.reserve(rows); }
    // Lets the view see at least the first `count` rows.
    void ShowUpTo(int count);
    // Shows folder icons, for a directory list.
    void SetFolderIcons(QIcon closed, QIcon open);

    // Rows held; the view may see fewer.
    int Count() const noexcept { return static_cast<int>(rows_.size()); }
    int Shown() const noexcept { return shown_; }
    const EntryRow& Row(int row) const { return rows_.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<EntryRow> rows_;
    int shown_ = 0;
    QIcon closedIcon_, openIcon_;
};

} // namespace vcl
