#pragma once
// The entries of one directory that match a mask and are of the kinds in
// FileType, listed in the background so a huge directory never holds the
// window. Its current entry's name goes to a linked edit box (the mask when
// there is none), which is named the file-name box for accessibility tools;
// a double-click, or Enter on the current entry, raises OnDblClick. Names stay bytes: the
// full path it hands on is exactly the one on disk.

#include "vcl/filectrl/filesystem/FileKinds.h"
#include "vcl/filectrl/TEntryListBox.h"

class TEdit;

class TFileListBox : public TEntryListBox {
public:
    explicit TFileListBox(TComponent* AOwner);
    ~TFileListBox() override;

    // Lists `directory` (made absolute). Throws EInOutError, and stays where
    // it was, when the directory cannot be opened.
    void SetDirectory(const AnsiString& directory);
    AnsiString Mask() const { return mask_; }
    void SetMask(const AnsiString& mask);
    TFileType FileType() const noexcept { return fileType_; }
    void SetFileType(unsigned fileType);
    bool MultiSelect() const noexcept { return multiSelect_; }
    void SetMultiSelect(bool multiSelect);
    TEdit* FileEdit() const noexcept { return fileEdit_; }
    void SetFileEdit(TEdit* edit);
    void SetOnDblClick(TNotifyEvent handler) { onDblClick_ = std::move(handler); }

    // Full path of the current entry (for "[..]" the parent directory); empty
    // when no entry is current.
    AnsiString GetFileName() const;

    // The rows as listed so far: a file's name, a directory's name in brackets.
    AnsiString Items(int index) const;
    // The current row, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    void List(const std::string& directory) override;
    void Relist();
    vcl::EntryRow RowOf(vcl::DirectoryEntry& entry) const override;
    void CurrentChanged();
    std::string PathOf(int row) const;

    AnsiString mask_ = "*.*";
    TFileType fileType_ = ftNormal;
    bool multiSelect_ = false;
    TEdit* fileEdit_ = nullptr;
    TNotifyEvent onDblClick_;
};
