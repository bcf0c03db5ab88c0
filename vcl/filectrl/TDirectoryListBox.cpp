#include "vcl/filectrl/TDirectoryListBox.h"

#include "vcl/classes/PropertyTable.h"
#include "vcl/filectrl/internal/EntryModel.h"
#include "vcl/filectrl/internal/EntryView.h"
#include "vcl/filectrl/internal/FolderIcons.h"
#include "vcl/filectrl/PathNames.h"
#include "vcl/filectrl/TFileListBox.h"
#include "vcl/forms/Dispatch.h"
#include "vcl/forms/TCustomForm.h"
#include "vcl/stdctrls/TLabel.h"

#include <QWidget>

#include <algorithm>

namespace {

// Hidden directories stay out of the way, as in a file list without ftHidden.
vcl::ListingRule SubdirectoryRule()
{
    return vcl::ListingRule{vcl::FileMask("*"), ftDirectory};
}

// Room left between the label and the file list, so a long path never runs under it.
constexpr int kLabelGap = 4;

} // namespace

TDirectoryListBox::TDirectoryListBox(TComponent* AOwner)
    : TControl(AOwner),
      view_(MakeWidget<vcl::EntryView>()),
      model_(new vcl::EntryModel(view_)),
      lister_({[this](vcl::DirectoryLister::Batch& entries, std::size_t remaining) { Receive(entries, remaining); }, {}}),
      slots_(std::make_unique<QObject>()),
      directory_(vcl::StartingDirectory())
{
    model_->SetFolderIcons(vcl::ClosedFolderIcon(), vcl::OpenFolderIcon());
    view_->setModel(model_);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->onEnter = [this](const QModelIndex& index) { vcl::Guarded([&] { Open(index); }); };
    QObject::connect(view_, &QAbstractItemView::doubleClicked, slots_.get(),
                     [this](const QModelIndex& index) { vcl::Guarded([&] { Open(index); }); });
}

TDirectoryListBox::~TDirectoryListBox() = default;

void TDirectoryListBox::SetDirectory(const AnsiString& directory)
{
    std::string path = vcl::NormalPath(directory.str());
    if (Loading()) {
        directory_ = path;
        return;
    }
    List(path);
    ShowInLabel();
    if (fileList_)
        fileList_->SetDirectory(directory_);
}

void TDirectoryListBox::SetDirLabel(TLabel* label)
{
    dirLabel_ = label;
    if (listed_ && !Loading())
        ShowInLabel();
}

void TDirectoryListBox::SetFileList(TFileListBox* fileList)
{
    fileList_ = fileList;
    if (fileList_ && listed_ && !Loading())
        fileList_->SetDirectory(directory_);
}

int TDirectoryListBox::ItemHeight() const noexcept { return view_->ItemHeight(); }
void TDirectoryListBox::SetItemHeight(int height) { view_->SetItemHeight(height); }

int TDirectoryListBox::Count() const noexcept { return model_->Count(); }

AnsiString TDirectoryListBox::Items(int index) const
{
    return model_->Row(index).name;
}

AnsiString TDirectoryListBox::PathOf(int index) const
{
    if (index < levels_)
        return vcl::PathLevels(directory_.str()).at(static_cast<std::size_t>(index));
    return vcl::JoinPath(directory_.str(), model_->Row(index).name);
}

// Setting up the links fills the controls: the label and the file list show
// the directory as soon as the form is built.
void TDirectoryListBox::Loaded()
{
    vcl::Guarded([this] { SetDirectory(directory_); });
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
    directory_ = directory;
    listed_ = true;
    std::vector<std::string> levels = vcl::PathLevels(directory);
    levels_ = static_cast<int>(levels.size());
    std::vector<vcl::EntryRow> rows;
    for (std::size_t level = 0; level < levels.size(); ++level)
        rows.push_back({vcl::LastName(levels[level]), false, true, static_cast<unsigned char>(level)});
    model_->Reset(std::move(rows));
    view_->setCurrentIndex(model_->index(DirectoryRow()));
    lister_.Start(std::move(opened), SubdirectoryRule());
}

void TDirectoryListBox::Open(const QModelIndex& index)
{
    if (index.isValid())
        SetDirectory(PathOf(index.row()));
}

void TDirectoryListBox::Receive(vcl::DirectoryLister::Batch& entries, std::size_t remaining)
{
    model_->Reserve(model_->Count() + remaining);
    auto indent = static_cast<unsigned char>(levels_);
    std::vector<vcl::EntryRow> rows;
    rows.reserve(entries.size());
    for (auto& entry : entries)
        rows.push_back({std::move(entry.name), false, false, indent});
    model_->Append(std::move(rows));
}

void TDirectoryListBox::ShowInLabel()
{
    if (!dirLabel_)
        return;
    dirLabel_->SetRoom(LabelRoom());
    dirLabel_->SetText(directory_);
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
    static const vcl::PropertyTable table = vcl::PropertyTable(&TControl::ClassProperties())
        .Reference("DirLabel", &TDirectoryListBox::SetDirLabel)
        .Reference("FileList", &TDirectoryListBox::SetFileList)
        .Integer("ItemHeight", &TDirectoryListBox::SetItemHeight);
    return table;
}
