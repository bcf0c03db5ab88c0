#pragma once
// A drop-down list of the machine's drives (mounted file systems), starting
// on the drive of the process's current directory. Picking one moves the
// linked directory list to it; nothing comes back from the directory list.

#include "vcl/filectrl/filesystem/MountTable.h"
#include "vcl/forms/TControl.h"

#include <functional>
#include <memory>
#include <vector>

class TDirectoryListBox;
class QObject;

namespace vcl {
class DriveBox;
}

class TDriveComboBox : public TControl {
public:
    using DriveSource = std::function<std::vector<vcl::Drive>()>;

    explicit TDriveComboBox(TComponent* AOwner);
    ~TDriveComboBox() override;

    TDirectoryListBox* DirList() const noexcept { return dirList_; }
    void SetDirList(TDirectoryListBox* dirList);

    const std::vector<vcl::Drive>& Drives() const noexcept { return drives_; }
    // The picked drive, -1 for none.
    int ItemIndex() const noexcept { return picked_; }
    // What the list shows for a drive: its mount point, and its label if any.
    static AnsiString DriveText(const vcl::Drive& drive);

    // Picks a drive as the user does: the directory list moves to its mount
    // point. Throws EInOutError, keeping the old pick, when the drive is gone
    // or cannot be opened.
    void PickDrive(int index);
    // Reads the drives again (the list does so each time it drops down),
    // keeping the pick while its drive is still there.
    void RefreshDrives();
    // Where the drives come from: the mount table unless told otherwise.
    void SetDriveSource(DriveSource source);

    bool CanFocus() const override { return true; }
    void Notification(TComponent* component, TOperation operation) override;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    void StartOnCurrentDrive();
    int Find(const std::string& mountPoint) const;
    void Show(int picked);

    vcl::DriveBox* box_;
    std::unique_ptr<QObject> slots_; // see TFileListBox
    DriveSource source_;
    std::vector<vcl::Drive> drives_;
    int picked_ = -1;
    TDirectoryListBox* dirList_ = nullptr;
};
