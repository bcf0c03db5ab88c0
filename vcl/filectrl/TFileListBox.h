#pragma once
// The entries of one directory that match a mask and are of the kinds in
// FileType, listed in the background so a huge directory never holds the
// window. Its current entry's name goes to a linked edit box (the mask when
// there is none); a double-click raises OnDblClick. Names stay bytes: the
// full path it hands on is exactly the one on disk.

#include "vcl/filectrl/DirectoryLister.h"
#include "vcl/filectrl/FileKinds.h"
#include "vcl/forms/TControl.h"

#include <memory>

class TEdit;
class QObject;

namespace vcl {
class EntryModel;
class EntryView;
}

class TFileListBox : public TControl {
public:
    explicit TFileListBox(TComponent* AOwner);
    ~TFileListBox() override;

    AnsiString Directory() const { return directory_; }
    // Lists `directory` (made absolute). Throws EInOutError, and stays where
    // it was, when the directory cannot be opened.
    void SetDirectory(const AnsiString& directory);
    AnsiString Mask() const { return mask_; }
    void SetMask(const AnsiString& mask);
    TFileType FileType() const noexcept { return fileType_; }
    void SetFileType(unsigned fileType);
    bool MultiSelect() const noexcept { return multiSelect_; }
    void SetMultiSelect(bool multiSelect);
    int ItemHeight() const noexcept;
    void SetItemHeight(int height);
    TEdit* FileEdit() const noexcept { return fileEdit_; }
    void SetFileEdit(TEdit* edit);
    void SetOnDblClick(TNotifyEvent handler) { onDblClick_ = std::move(handler); }

    // Full path of the current entry (for "[..]" the parent directory); empty
    // when no entry is current.
    AnsiString GetFileName() const;

    // The rows as listed so far: a file's name, a directory's name in brackets.
    int Count() const noexcept;
    AnsiString Items(int index) const;
    // The current row, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    // True while the listing of the directory is still under way.
    bool Listing() const noexcept { return lister_.Busy(); }

    bool CanFocus() const override { return true; }
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    void List(const std::string& directory);
    void Relist();
    void Receive(vcl::DirectoryLister::Batch& entries, std::size_t remaining);
    void CurrentChanged();
    std::string PathOf(int row) const;

    vcl::EntryView* view_;
    vcl::EntryModel* model_; // owned by the view
    vcl::DirectoryLister lister_;
    // The context of every Qt connection into this control: it goes before
    // the widget does, so no signal of a dying view reaches a dead control.
    std::unique_ptr<QObject> slots_;
    AnsiString directory_;
    AnsiString mask_ = "*.*";
    TFileType fileType_ = ftNormal;
    bool multiSelect_ = false;
    bool listed_ = false;
    TEdit* fileEdit_ = nullptr;
    TNotifyEvent onDblClick_;
};
