#include "vcl/filectrl/TFileListBox.h"

#include "vcl/classes/PropertyTable.h"
#include "vcl/filectrl/internal/EntryModel.h"
#include "vcl/filectrl/internal/EntryView.h"
#include "vcl/filectrl/PathNames.h"
#include "vcl/forms/Dispatch.h"
#include "vcl/stdctrls/TEdit.h"

namespace {

constexpr std::string_view kParent = "..";

} // namespace

TFileListBox::TFileListBox(TComponent* AOwner)
    : TControl(AOwner),
      view_(MakeWidget<vcl::EntryView>()),
      model_(new vcl::EntryModel(view_)),
      lister_({[this](vcl::DirectoryLister::Batch& entries, std::size_t remaining) { Receive(entries, remaining); }, {}}),
      slots_(std::make_unique<QObject>()),
      directory_(vcl::StartingDirectory())
{
    view_->setModel(model_);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, slots_.get(),
                     [this] { vcl::Guarded([this] { CurrentChanged(); }); });
    QObject::connect(view_, &QAbstractItemView::doubleClicked, slots_.get(),
                     [this] { vcl::Fire(onDblClick_, this); });
}

TFileListBox::~TFileListBox() = default;

void TFileListBox::SetDirectory(const AnsiString& directory)
{
    std::string path = vcl::NormalPath(directory.str());
    if (Loading()) {
        directory_ = path;
        return;
    }
    List(path);
}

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
    view_->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
}

int TFileListBox::ItemHeight() const noexcept { return view_->ItemHeight(); }
void TFileListBox::SetItemHeight(int height) { view_->SetItemHeight(height); }

void TFileListBox::SetFileEdit(TEdit* edit)
{
    fileEdit_ = edit;
    if (!Loading())
        CurrentChanged();
}

AnsiString TFileListBox::GetFileName() const
{
    int row = ItemIndex();
    return row < 0 ? AnsiString() : AnsiString(PathOf(row));
}

int TFileListBox::Count() const noexcept { return model_->Count(); }

AnsiString TFileListBox::Items(int index) const
{
    const vcl::EntryRow& row = model_->Row(index);
    return row.bracketed ? AnsiString("[" + row.name + "]") : AnsiString(row.name);
}

int TFileListBox::ItemIndex() const
{
    QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TFileListBox::SetItemIndex(int index)
{
    if (index < 0) {
        view_->selectionModel()->clearCurrentIndex();
        return;
    }
    model_->ShowUpTo(index + 1);
    view_->setCurrentIndex(model_->index(index));
}

bool TFileListBox::Selected(int index) const
{
    return view_->selectionModel()->isSelected(model_->index(index));
}

void TFileListBox::SetSelected(int index, bool selected)
{
    model_->ShowUpTo(index + 1);
    view_->selectionModel()->select(model_->index(index),
                                    selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void TFileListBox::Loaded()
{
    // A directory list linked to this one may have listed it already.
    if (!listed_)
        vcl::Guarded([this] { List(directory_.str()); });
}

void TFileListBox::Notification(TComponent* component, TOperation operation)
{
    if (operation == TOperation::opRemove && component == fileEdit_)
        fileEdit_ = nullptr;
}

void TFileListBox::List(const std::string& directory)
{
    auto opened = vcl::OpenDirectory::Open(directory); // throws before anything changes
    directory_ = directory;
    listed_ = true;
    vcl::ListingRule rule{vcl::FileMask(mask_.str()), fileType_};
    std::vector<vcl::EntryRow> rows;
    if (directory != "/" && (fileType_ & ftDirectory) && rule.mask.Matches(kParent))
        rows.push_back({std::string(kParent), true});
    model_->Reset(std::move(rows));
    lister_.Start(std::move(opened), std::move(rule));
    CurrentChanged();
}

void TFileListBox::Relist()
{
    if (listed_ && !Loading())
        List(directory_.str());
}

void TFileListBox::Receive(vcl::DirectoryLister::Batch& entries, std::size_t remaining)
{
    model_->Reserve(model_->Count() + remaining);
    std::vector<vcl::EntryRow> rows;
    rows.reserve(entries.size());
    for (auto& entry : entries)
        rows.push_back({std::move(entry.name), entry.kind == vcl::EntryKind::Directory});
    model_->Append(std::move(rows));
}

// The edit box shows the current entry's name, or the mask when none is current.
void TFileListBox::CurrentChanged()
{
    if (!fileEdit_)
        return;
    int row = ItemIndex();
    fileEdit_->SetText(row < 0 ? mask_ : AnsiString(model_->Row(row).name));
}

std::string TFileListBox::PathOf(int row) const
{
    const vcl::EntryRow& entry = model_->Row(row);
    if (entry.bracketed && entry.name == kParent)
        return vcl::ParentPath(directory_.str());
    return vcl::JoinPath(directory_.str(), entry.name);
}

const vcl::PropertyTable& TFileListBox::ClassProperties()
{
    static const vcl::PropertyTable table = vcl::PropertyTable(&TControl::ClassProperties())
        .Reference("FileEdit", &TFileListBox::SetFileEdit)
        .String("Mask", &TFileListBox::SetMask)
        .Set("FileType", vcl::FileTypeElements(), &TFileListBox::SetFileType)
        .Boolean("MultiSelect", &TFileListBox::SetMultiSelect)
        .Integer("ItemHeight", &TFileListBox::SetItemHeight)
        .Event("OnDblClick", &TFileListBox::SetOnDblClick);
    return table;
}
