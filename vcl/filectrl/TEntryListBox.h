#pragma once
// What the directory list and the file list share: a list view of one
// directory's entries, listed in the background into its model, batch after
// batch. Each kind says which first rows it shows and how a listed entry
// becomes a row.

#include "vcl/filectrl/DirectoryLister.h"
#include "vcl/forms/TControl.h"

#include <memory>
#include <string>
#include <vector>

class QObject;

namespace vcl {
class EntryModel;
class EntryView;
struct EntryRow;
} // namespace vcl

class TEntryListBox : public TControl {
public:
    explicit TEntryListBox(TComponent* AOwner);
    ~TEntryListBox() override;

    AnsiString Directory() const { return directory_; }
    int ItemHeight() const noexcept;
    void SetItemHeight(int height);
    int Count() const noexcept;
    // True while the directory's entries are still being listed.
    bool Listing() const noexcept { return lister_.Busy(); }

    bool CanFocus() const override { return true; }

    // What both lists take from a form stream: ItemHeight.
    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

protected:
    vcl::EntryView& View() const noexcept { return *view_; }
    vcl::EntryModel& Model() const noexcept { return *model_; }
    // The context of every Qt connection into this control: it goes before
    // the widget does, so no signal of a dying view reaches a dead control.
    QObject* Slots() const noexcept { return slots_.get(); }
    bool Listed() const noexcept { return listed_; }
    // Lists `directory` (made absolute); while the form stream fills the
    // control, keeps it for Loaded instead. Says whether it listed. Throws
    // EInOutError, and stays where it was, when it cannot be opened.
    bool ListOrKeep(const AnsiString& directory);
    virtual void List(const std::string& directory) = 0;

    // Shows `first` for `directory`, then lists its entries by `rule` behind them.
    void StartListing(vcl::OpenDirectory opened, std::string directory, std::vector<vcl::EntryRow> first,
                      vcl::ListingRule rule);
    virtual vcl::EntryRow RowOf(vcl::DirectoryEntry& entry) const = 0;

private:
    void Receive(vcl::DirectoryLister::Batch& entries, std::size_t remaining);

    vcl::EntryView* view_;
    vcl::EntryModel* model_; // owned by the view
    vcl::DirectoryLister lister_;
    std::unique_ptr<QObject> slots_;
    AnsiString directory_;
    bool listed_ = false;
};
