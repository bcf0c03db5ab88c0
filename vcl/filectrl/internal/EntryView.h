#pragma once
// The list widget of the file-system controls: one uniform row height (the
// controls' ItemHeight), rows indented by their level, and Enter (keypad
// Enter too) as a way to open the current row alongside the double-click.

#include <QListView>

#include <functional>

namespace vcl {

class EntryDelegate;

class EntryView : public QListView {
public:
    EntryView();

    void SetItemHeight(int height);
    int ItemHeight() const noexcept;

    // Makes `index` the current row and opens it, as Enter does.
    void Open(const QModelIndex& index);

    // Runs on Enter with the current row, and on Open; the caller guards it.
    std::function<void(const QModelIndex&)> onOpen;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    EntryDelegate* delegate_;
};

} // namespace vcl
