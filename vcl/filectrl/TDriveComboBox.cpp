#include "vcl/filectrl/TDriveComboBox.h"

#include "vcl/classes/PropertyTable.h"
#include "vcl/classes/internal/QtString.h"
#include "vcl/filectrl/internal/DriveBox.h"
#include "vcl/filectrl/filesystem/PathNames.h"
#include "vcl/filectrl/TDirectoryListBox.h"
#include "vcl/forms/GuardedCalls.h"
#include "vcl/system/Exception.h"
#include "vcl/system/Messages.h"

#include <QAbstractItemView>

TDriveComboBox::TDriveComboBox(TComponent* AOwner)
    : TControl(AOwner),
      box_(MakeWidget<vcl::DriveBox>()),
      slots_(std::make_unique<QObject>()),
      source_(&vcl::MountedDrives)
{
    box_->onDropDown = [this] { RefreshDrives(); };
    // Qt sends `activated` for a user's choice, not for setCurrentIndex, so Show does not lead
    // back into PickDrive.
    QObject::connect(box_, &QComboBox::activated, slots_.get(),
                     [this](int index) { vcl::Guarded([&] { PickDrive(index); }); });
    vcl::Guarded([this] { StartOnCurrentDrive(); });
}

TDriveComboBox::~TDriveComboBox() = default;

void TDriveComboBox::SetDirList(TDirectoryListBox* dirList) { dirList_ = dirList; }

AnsiString TDriveComboBox::DriveText(const vcl::Drive& drive)
{
    return drive.label.empty() ? drive.mountPoint : drive.mountPoint + "  [" + drive.label + "]";
}

void TDriveComboBox::PickDrive(int index)
{
    // Copied before the refresh, which replaces drives_: if an earlier drive has gone, the one
    // picked at index 2 is now at 1. An index out of range throws here.
    std::string mountPoint = drives_.at(static_cast<std::size_t>(index)).mountPoint;
    // Besides renewing the drives, this puts the box back on the old pick, so a throw further down
    // leaves the box and picked_ agreeing.
    RefreshDrives();
    int now = Find(mountPoint);
    if (now < 0)
        throw EInOutError(vcl::msg::DriveNoLongerMounted(mountPoint));
    if (dirList_)
        dirList_->SetDirectory(mountPoint); // throws, and the old pick stays, if it cannot be opened
    Show(now);
}

void TDriveComboBox::RefreshDrives()
{
    std::string picked = picked_ >= 0 ? drives_[static_cast<std::size_t>(picked_)].mountPoint : std::string();
    std::vector<vcl::Drive> drives = source_();
    // The same drives keep their rows, and what a reader holds of them.
    if (drives != drives_ || box_->count() != static_cast<int>(drives.size())) {
        drives_ = std::move(drives);
        box_->clear();
        for (const auto& drive : drives_)
            box_->addItem(vcl::DisplayName(DriveText(drive).str()));
    }
    Show(picked.empty() ? -1 : Find(picked));
}

void TDriveComboBox::SetDriveSource(DriveSource source)
{
    source_ = std::move(source);
    StartOnCurrentDrive();
}

void TDriveComboBox::StartOnCurrentDrive()
{
    // With no pick to carry over, the refresh does not search the new drives for the old mount
    // point.
    picked_ = -1;
    RefreshDrives();
    Show(vcl::DriveIndexFor(vcl::StartingDirectory(), drives_));
}

void TDriveComboBox::Notification(TComponent* component, TOperation operation)
{
    if (operation == TOperation::opRemove && component == dirList_)
        dirList_ = nullptr;
}

int TDriveComboBox::Find(const std::string& mountPoint) const
{
    for (std::size_t i = 0; i < drives_.size(); ++i)
        if (drives_[i].mountPoint == mountPoint)
            return static_cast<int>(i);
    return -1;
}

void TDriveComboBox::Show(int picked)
{
    picked_ = picked;
    box_->setCurrentIndex(picked);
    // Accessibility tools read the chosen drive as the selected row of the box's list.
    QModelIndex chosen = box_->model()->index(picked, 0);
    box_->view()->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
}

const vcl::PropertyTable& TDriveComboBox::ClassProperties()
{
    // clang-format off
    static const vcl::PropertyTable table = vcl::PropertyTable(&TControl::ClassProperties())
        .Reference("DirList", &TDriveComboBox::SetDirList);
    // clang-format on
    return table;
}
