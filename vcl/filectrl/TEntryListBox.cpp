#include "vcl/filectrl/TEntryListBox.h"

#include "vcl/classes/PropertyTable.h"
#include "vcl/filectrl/filesystem/PathNames.h"
#include "vcl/filectrl/internal/EntryModel.h"
#include "vcl/filectrl/internal/EntryView.h"

#include <QObject>

TEntryListBox::TEntryListBox(TComponent* AOwner)
    : TControl(AOwner),
      view_(MakeWidget<vcl::EntryView>()),
      model_(new vcl::EntryModel(view_)),
      lister_(
          {[this](vcl::DirectoryLister::Batch& entries, std::size_t remaining) { Receive(entries, remaining); }, {}}),
      slots_(std::make_unique<QObject>()),
      directory_(vcl::StartingDirectory())
{
    view_->setModel(model_);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
}

TEntryListBox::~TEntryListBox() = default;

int TEntryListBox::ItemHeight() const noexcept { return view_->ItemHeight(); }
void TEntryListBox::SetItemHeight(int height) { view_->SetItemHeight(height); }

const vcl::PropertyTable& TEntryListBox::ClassProperties()
{
    static const vcl::PropertyTable table =
        vcl::PropertyTable(&TControl::ClassProperties()).Integer("ItemHeight", &TEntryListBox::SetItemHeight);
    return table;
}
int TEntryListBox::Count() const noexcept { return model_->Count(); }

bool TEntryListBox::ListOrKeep(const AnsiString& directory)
{
    std::string path = vcl::NormalPath(directory.str());
    // The path is stored without being opened, so a bad one does not throw here but when it is
    // listed.
    if (Loading()) {
        directory_ = std::move(path);
        return false;
    }
    List(path);
    return true;
}

void TEntryListBox::StartListing(vcl::OpenDirectory opened, std::string directory, std::vector<vcl::EntryRow> first,
                                 vcl::ListingRule rule)
{
    directory_ = std::move(directory);
    listed_ = true;
    // The first rows must be in the model before the lister starts, since Receive appends behind
    // whatever is there.
    model_->Reset(std::move(first));
    lister_.Start(std::move(opened), std::move(rule));
}

void TEntryListBox::Receive(vcl::DirectoryLister::Batch& entries, std::size_t remaining)
{
    model_->Reserve(model_->Count() + remaining);
    std::vector<vcl::EntryRow> rows;
    rows.reserve(entries.size());
    // RowOf may move the name out of the entry, so the batch's names must not be read after this
    // loop.
    for (auto& entry : entries)
        rows.push_back(RowOf(entry));
    model_->Append(std::move(rows));
}
