#pragma once
// A window holding the player window's five browsing controls, built from a
// form stream whose objects are copied from the program's own form
// description, so the tests load exactly the properties the program stores.
// Plus what the tests need around it: reports, directory trees, bounded waits.

#include "tests/support/EventLoopWait.h"
#include "tests/support/ListDriving.h"
#include "tests/support/TempDir.h"
#include "tests/support/Reports.h"
#include "vcl/filectrl/TDirectoryListBox.h"
#include "vcl/filectrl/TDriveComboBox.h"
#include "vcl/filectrl/TFileListBox.h"
#include "vcl/forms/TCustomForm.h"
#include "vcl/stdctrls/TEdit.h"
#include "vcl/stdctrls/TLabel.h"

#include <Qt>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QListView;
class QComboBox;

namespace filectrl_tests {

using test_support::Reports;

class Tbrowseform : public TForm {
public:
    TDriveComboBox* DriveComboBox1 = nullptr;
    TDirectoryListBox* DirectoryListBox1 = nullptr;
    TFileListBox* FileListBox1 = nullptr;
    TEdit* Edit1 = nullptr;
    TLabel* Label1 = nullptr;

    // What the handlers saw: the edit text at each change, the file at each double-click.
    std::vector<std::string> edits;
    std::vector<std::string> doubleClicked;

    void Edit1Change(TObject*) { edits.push_back(Edit1->GetText().str()); }
    void FileListBox1DblClick(TObject*) { doubleClicked.push_back(FileListBox1->GetFileName().str()); }

    explicit Tbrowseform(TComponent* Owner) : TForm(Owner) {}
    const vcl::FormClass& FormClass() const override;
};

// Builds the window from the stored objects, started in the process's
// current directory, and waits until both lists are filled.
std::unique_ptr<Tbrowseform> LoadBrowser();
// The text form that LoadBrowser reads.
std::string BrowserFormText();

QListView* ViewOf(TControl* list);
QComboBox* ComboOf(TDriveComboBox* drives);
// The text a list shows in row `row`.
std::string DisplayedText(TControl* list, int row);

using test_support::ClickRow;
using test_support::DoubleClickRow;
using test_support::SpinUntil;
// Waits until neither list is still listing.
testing::AssertionResult WaitListed(const Tbrowseform& form);
// Runs the event loop for a moment, for what is posted to arrive.
void Settle();

// Entries made with the exact bytes given; paths are joined with '/'.
void MakeFile(const std::string& path);
void MakeDir(const std::string& path);

using test_support::TempDir;

// The process's current directory, changed for the life of the object.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::string& directory);
    ~ScopedCurrentDirectory();

private:
    std::string previous_;
};

// Makes the process unable to pass over file permissions while it lives, so
// that a directory with no read permission is unreadable even to root.
// Unsupported() when the system will not let it.
class ScopedPermissionChecks {
public:
    ScopedPermissionChecks();
    ~ScopedPermissionChecks();
    bool Unsupported() const noexcept { return unsupported_; }

private:
    bool unsupported_ = false;
    bool dropped_ = false;
    unsigned saved_[2] = {};
};

} // namespace filectrl_tests
