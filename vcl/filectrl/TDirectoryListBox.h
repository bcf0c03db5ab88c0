#pragma once
// The current directory's path from the root, one row a level, then its
// subdirectories, listed in the background. Double-click or Enter opens a
// row. Each change of directory goes on to the linked label (which shows the
// path) and the linked file list (which lists it); nothing comes back.

#include "vcl/filectrl/TEntryListBox.h"

class TFileListBox;
class TLabel;
class QModelIndex;

class TDirectoryListBox : public TEntryListBox {
public:
    explicit TDirectoryListBox(TComponent* AOwner);
    ~TDirectoryListBox() override;

    // Moves to `directory` (made absolute) and tells the links. Throws
    // EInOutError, and stays where it was, when it cannot be opened.
    void SetDirectory(const AnsiString& directory);

    TLabel* DirLabel() const noexcept { return dirLabel_; }
    void SetDirLabel(TLabel* label);
    TFileListBox* FileList() const noexcept { return fileList_; }
    void SetFileList(TFileListBox* fileList);

    // The rows: the levels of the path ("/" first), then the subdirectories.
    AnsiString Items(int index) const;
    // Where opening row `index` leads.
    AnsiString PathOf(int index) const;
    // The row of the current directory itself.
    int DirectoryRow() const noexcept { return levels_ - 1; }

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    void List(const std::string& directory) override;
    void Open(const QModelIndex& index);
    vcl::EntryRow RowOf(vcl::DirectoryEntry& entry) const override;
    void ShowInLabel();
    int LabelRoom() const;

    int levels_ = 0;
    TLabel* dirLabel_ = nullptr;
    TFileListBox* fileList_ = nullptr;
};
