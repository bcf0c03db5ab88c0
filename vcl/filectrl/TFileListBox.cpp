#include "vcl/filectrl/TFileListBox.h"

#include "vcl/classes/IdentTable.h"
#include "vcl/classes/PropertyTable.h"
#include "vcl/filectrl/internal/EntryModel.h"
#include "vcl/filectrl/internal/EntryView.h"
#include "vcl/filectrl/filesystem/PathNames.h"
#include "vcl/forms/GuardedCalls.h"
#include "vcl/stdctrls/TEdit.h"

namespace {

constexpr std::string_view kParent = "..";

// The names of TFileType's bits, in their order.
const vcl::SetTable& FileTypeElements()
{
    static const vcl::SetTable elements(
        "file type", {"ftReadOnly", "ftHidden", "ftSystem", "ftVolumeID", "ftDirectory", "ftArchive", "ftNormal"});
    return elements;
}

} // namespace

TFileListBox::TFileListBox(TComponent* AOwner) : TEntryListBox(AOwner)
{
    QObject::connect(View().selectionModel(), &QItemSelectionModel::currentChanged, Slots(),
                     [this] { vcl::Guarded([this] { CurrentChanged(); }); });
    View().setAccessibleName("Files");
    QObject::connect(&View(), &QAbstractItemView::doubleClicked, Slots(), [this] { vcl::Fire(onDblClick_, this); });
    // Enter is the keyboard's double-click, on a file or a directory alike.
    View().onOpen = [this](const QModelIndex&) { vcl::Fire(onDblClick_, this); };
}

TFileListBox::~TFileListBox() = default;

void TFileListBox::SetDirectory(const AnsiString& directory) { ListOrKeep(directory); }

void TFileListBox::SetMask(const AnsiString& mask)
{
    mask_ = mask;
    Relist();
}

void TFileListBox::SetFileType(unsigned fileType)
{
    fileType_ = fileType;
    Relist();
}

void TFileListBox::SetMultiSelect(bool multiSelect)
{
    multiSelect_ = multiSelect;
    View().setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TFileListBox::SetFileEdit(TEdit* edit)
{
    fileEdit_ = edit;
    if (edit && edit->Widget())
        edit->Widget()->setAccessibleName("File name");
    if (!Loading())
        CurrentChanged();
}

AnsiString TFileListBox::GetFileName() const
{
    int row = ItemIndex();
    return row < 0 ? AnsiString() : AnsiString(PathOf(row));
}

AnsiString TFileListBox::Items(int index) const
{
    const vcl::EntryRow& row = Model().Row(index);
    return row.bracketed ? AnsiString("[" + row.name + "]") : AnsiString(row.name);
}

int TFileListBox::ItemIndex() const
{
    QModelIndex current = View().currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TFileListBox::SetItemIndex(int index)
{
    if (index < 0) {
        View().selectionModel()->clearCurrentIndex();
        return;
    }
    // ShowUpTo takes a number of rows, not an index: to reach row 4 it is asked for 5, before the
    // model is asked for that row's index.
    Model().ShowUpTo(index + 1);
    View().setCurrentIndex(Model().index(index));
}

bool TFileListBox::Selected(int index) const { return View().selectionModel()->isSelected(Model().index(index)); }

void TFileListBox::SetSelected(int index, bool selected)
{
    Model().ShowUpTo(index + 1);
    View().selectionModel()->select(Model().index(index),
                                    selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void TFileListBox::Loaded()
{
    // A directory list linked to this one may have listed it already.
    if (!Listed())
        vcl::Guarded([this] { List(Directory().str()); });
}

void TFileListBox::Notification(TComponent* component, TOperation operation)
{
    if (operation == TOperation::opRemove && component == fileEdit_)
        fileEdit_ = nullptr;
}

void TFileListBox::List(const std::string& directory)
{
    auto opened = vcl::OpenDirectory::Open(directory); // throws before anything changes
    vcl::ListingRule rule{vcl::FileMask(mask_.str()), fileType_};
    std::vector<vcl::EntryRow> rows;
    // The ".." row obeys the same filters as a listed directory: it needs ftDirectory and a mask
    // that matches "..". The root has no parent, so it gets none.
    if (directory != "/" && (fileType_ & ftDirectory) && rule.mask.Matches(kParent))
        rows.push_back({std::string(kParent), true});
    StartListing(std::move(opened), directory, std::move(rows), std::move(rule));
    // Called outright because a new mask need not change the current row: with none current before
    // or after, no signal would come and the edit box would keep the old mask.
    CurrentChanged();
}

void TFileListBox::Relist()
{
    // Before the first listing, or while the form loads, a new mask or file type is just stored;
    // the next List reads it.
    if (Listed() && !Loading())
        List(Directory().str());
}

vcl::EntryRow TFileListBox::RowOf(vcl::DirectoryEntry& entry) const
{
    return {std::move(entry.name), entry.kind == vcl::EntryKind::Directory};
}

// The edit box shows the current entry's name, or the mask when none is current.
void TFileListBox::CurrentChanged()
{
    if (!fileEdit_)
        return;
    int row = ItemIndex();
    // The bare name goes out, so a directory listed as "[src]" puts "src" in the edit box.
    fileEdit_->SetText(row < 0 ? mask_ : AnsiString(Model().Row(row).name));
}

std::string TFileListBox::PathOf(int row) const
{
    const vcl::EntryRow& entry = Model().Row(row);
    // Going up is done by name: in "/home/music" this row gives "/home", not "/home/music/..". The
    // brackets shown for other directories are not part of the stored name, so "[src]" there gives
    // "/home/music/src".
    if (entry.bracketed && entry.name == kParent)
        return vcl::ParentPath(Directory().str());
    return vcl::JoinPath(Directory().str(), entry.name);
}

const vcl::PropertyTable& TFileListBox::ClassProperties()
{
    // clang-format off
    static const vcl::PropertyTable table = vcl::PropertyTable(&TEntryListBox::ClassProperties())
        .Reference("FileEdit", &TFileListBox::SetFileEdit)
        .String("Mask", &TFileListBox::SetMask)
        .Set("FileType", FileTypeElements(), &TFileListBox::SetFileType)
        .Boolean("MultiSelect", &TFileListBox::SetMultiSelect)
        .Event("OnDblClick", &TFileListBox::SetOnDblClick);
    // clang-format on
    return table;
}
