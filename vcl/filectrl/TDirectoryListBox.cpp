#include "vcl/filectrl/TDirectoryListBox.h"

#include "vcl/classes/PropertyTable.h"
#include "vcl/filectrl/internal/EntryModel.h"
#include "vcl/filectrl/internal/EntryView.h"
#include "vcl/filectrl/internal/FolderIcons.h"
#include "vcl/filectrl/filesystem/PathNames.h"
#include "vcl/filectrl/TFileListBox.h"
#include "vcl/forms/GuardedCalls.h"
#include "vcl/forms/TCustomForm.h"
#include "vcl/stdctrls/TLabel.h"

#include <QWidget>

#include <algorithm>

namespace {

// Hidden directories stay out of the way, as in a file list without ftHidden.
vcl::ListingRule SubdirectoryRule() { return vcl::ListingRule{vcl::FileMask("*"), ftDirectory}; }

// Room left between the label and the file list, so a long path never runs under it.
constexpr int kLabelGap = 4;

} // namespace

TDirectoryListBox::TDirectoryListBox(TComponent* AOwner) : TEntryListBox(AOwner)
{
    Model().SetFolderIcons(vcl::ClosedFolderIcon(), vcl::OpenFolderIcon());
    View().setAccessibleName("Folders");
    View().onOpen = [this](const QModelIndex& index) { vcl::Guarded([&] { Open(index); }); };
    QObject::connect(&View(), &QAbstractItemView::doubleClicked, Slots(),
                     [this](const QModelIndex& index) { vcl::Guarded([&] { Open(index); }); });
}

TDirectoryListBox::~TDirectoryListBox() = default;

void TDirectoryListBox::SetDirectory(const AnsiString& directory)
{
    if (!ListOrKeep(directory))
        return;
    ShowInLabel();
    if (fileList_)
        fileList_->SetDirectory(Directory());
}

void TDirectoryListBox::SetDirLabel(TLabel* label)
{
    dirLabel_ = label;
    // It sits under this list and says which folder it shows: this list's label.
    if (label)
        label->SetFocusControl(this);
    if (Listed() && !Loading())
        ShowInLabel();
}

void TDirectoryListBox::SetFileList(TFileListBox* fileList)
{
    fileList_ = fileList;
    if (fileList_ && Listed() && !Loading())
        fileList_->SetDirectory(Directory());
}

AnsiString TDirectoryListBox::Items(int index) const { return Model().Row(index).name; }

AnsiString TDirectoryListBox::PathOf(int index) const
{
    if (index < levels_)
        return vcl::PathLevels(Directory().str()).at(static_cast<std::size_t>(index));
    return vcl::JoinPath(Directory().str(), Model().Row(index).name);
}

// Setting up the links fills the controls: the label and the file list show
// the directory as soon as the form is built.
void TDirectoryListBox::Loaded()
{
    vcl::Guarded([this] { SetDirectory(Directory()); });
}

void TDirectoryListBox::Notification(TComponent* component, TOperation operation)
{
    if (operation != TOperation::opRemove)
        return;
    if (component == dirLabel_)
        dirLabel_ = nullptr;
    if (component == fileList_)
        fileList_ = nullptr;
}

void TDirectoryListBox::List(const std::string& directory)
{
    auto opened = vcl::OpenDirectory::Open(directory); // throws before anything changes
    std::vector<std::string> levels = vcl::PathLevels(directory);
    levels_ = static_cast<int>(levels.size());
    std::vector<vcl::EntryRow> rows;
    for (std::size_t level = 0; level < levels.size(); ++level)
        rows.push_back({vcl::LastName(levels[level]), false, true, static_cast<unsigned char>(level)});
    StartListing(std::move(opened), directory, std::move(rows), SubdirectoryRule());
    View().setCurrentIndex(Model().index(DirectoryRow()));
}

void TDirectoryListBox::Open(const QModelIndex& index)
{
    if (index.isValid())
        SetDirectory(PathOf(index.row()));
}

vcl::EntryRow TDirectoryListBox::RowOf(vcl::DirectoryEntry& entry) const
{
    return {std::move(entry.name), false, false, static_cast<unsigned char>(levels_)};
}

void TDirectoryListBox::ShowInLabel()
{
    if (!dirLabel_)
        return;
    dirLabel_->SetRoom(LabelRoom());
    dirLabel_->SetText(Directory());
}

// From the label's left edge to the file list, when the file list lies to its
// right; otherwise to the right edge of the form.
int TDirectoryListBox::LabelRoom() const
{
    int right = 0;
    if (fileList_ && fileList_->Left() > dirLabel_->Left())
        right = fileList_->Left() - kLabelGap;
    else if (TCustomForm* form = dirLabel_->ParentForm())
        right = form->ClientArea()->width() - kLabelGap;
    return std::max(right - dirLabel_->Left(), 0);
}

const vcl::PropertyTable& TDirectoryListBox::ClassProperties()
{
    // clang-format off
    static const vcl::PropertyTable table = vcl::PropertyTable(&TEntryListBox::ClassProperties())
        .Reference("DirLabel", &TDirectoryListBox::SetDirLabel)
        .Reference("FileList", &TDirectoryListBox::SetFileList);
    // clang-format on
    return table;
}
