#pragma once
// The list widget of the file-system controls: one uniform row height (the
// controls' ItemHeight), rows indented by their level, and Enter as a way to
// open the current row alongside the double-click.

#include <QListView>

#include <functional>

namespace vcl {

class EntryDelegate;

class EntryView : public QListView {
public:
    EntryView();

    void SetItemHeight(int height);
    int ItemHeight() const noexcept;

    // Runs on Enter with the current row; the caller guards it.
    std::function<void(const QModelIndex&)> onEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    EntryDelegate* delegate_;
};

} // namespace vcl
