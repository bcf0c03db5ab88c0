#pragma once
// The current directory's path from the root, one row a level, then its
// subdirectories, listed in the background. Double-click or Enter opens a
// row. Each change of directory goes on to the linked label (which shows the
// path) and the linked file list (which lists it); nothing comes back.

#include "vcl/filectrl/DirectoryLister.h"
#include "vcl/forms/TControl.h"

#include <memory>

class TFileListBox;
class TLabel;
class QModelIndex;
class QObject;

namespace vcl {
class EntryModel;
class EntryView;
}

class TDirectoryListBox : public TControl {
public:
    explicit TDirectoryListBox(TComponent* AOwner);
    ~TDirectoryListBox() override;

    AnsiString Directory() const { return directory_; }
    // Moves to `directory` (made absolute) and tells the links. Throws
    // EInOutError, and stays where it was, when it cannot be opened.
    void SetDirectory(const AnsiString& directory);

    TLabel* DirLabel() const noexcept { return dirLabel_; }
    void SetDirLabel(TLabel* label);
    TFileListBox* FileList() const noexcept { return fileList_; }
    void SetFileList(TFileListBox* fileList);
    int ItemHeight() const noexcept;
    void SetItemHeight(int height);

    // The rows: the levels of the path ("/" first), then the subdirectories.
    int Count() const noexcept;
    AnsiString Items(int index) const;
    // Where opening row `index` leads.
    AnsiString PathOf(int index) const;
    // The row of the current directory itself.
    int DirectoryRow() const noexcept { return levels_ - 1; }
    // True while the subdirectories are still being listed.
    bool Listing() const noexcept { return lister_.Busy(); }

    bool CanFocus() const override { return true; }
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    void List(const std::string& directory);
    void Open(const QModelIndex& index);
    void Receive(vcl::DirectoryLister::Batch& entries, std::size_t remaining);
    void ShowInLabel();
    int LabelRoom() const;

    vcl::EntryView* view_;
    vcl::EntryModel* model_; // owned by the view
    vcl::DirectoryLister lister_;
    std::unique_ptr<QObject> slots_; // see TFileListBox
    AnsiString directory_;
    int levels_ = 0;
    bool listed_ = false;
    TLabel* dirLabel_ = nullptr;
    TFileListBox* fileList_ = nullptr;
};
