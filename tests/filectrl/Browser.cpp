#include "tests/filectrl/Browser.h"

#include "PlayerForm.h"

#include "vcl/startup/ProgramClasses.h"
#include "vcl/forms/FormLoader.h"
#include "vcl/stream/FormStream.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>

#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace filectrl_tests {

const vcl::FormClass& Tbrowseform::FormClass() const
{
    // Made on the first call and shared by later forms. The strings have to match the object and
    // handler names in the form text, which is copied from the player's form.
    static const vcl::FormClass published = vcl::FormClass("Tbrowseform")
                                                .Field("DriveComboBox1", &Tbrowseform::DriveComboBox1)
                                                .Field("DirectoryListBox1", &Tbrowseform::DirectoryListBox1)
                                                .Field("FileListBox1", &Tbrowseform::FileListBox1)
                                                .Field("Edit1", &Tbrowseform::Edit1)
                                                .Field("Label1", &Tbrowseform::Label1)
                                                .Method("Edit1Change", &Tbrowseform::Edit1Change)
                                                .Method("FileListBox1DblClick", &Tbrowseform::FileListBox1DblClick);
    return published;
}

namespace {

// The "  object <name>: ... end" block of a top-level component.
std::string ObjectBlock(const std::string& form, const std::string& name)
{
    std::size_t start = form.find("  object " + name + ":");
    // Only an "end" indented by exactly two spaces closes the block, so the deeper "end" of a
    // nested object is passed over. If the object was not found, this search starts past the text
    // and fails too, and the check below covers both.
    std::size_t end = form.find("\n  end\n", start);
    if (start == std::string::npos || end == std::string::npos)
        throw std::runtime_error("the player's form has no object " + name);
    // The 7 is the length of the end marker with both its line breaks, so each block ends in a
    // full line and blocks can be joined directly.
    return form.substr(start, end + 7 - start);
}

} // namespace

std::string BrowserFormText()
{
    const std::string player = kPlayerForm;
    std::string text = "object browseform: Tbrowseform\n  Left = 0\n  Top = 0\n  Width = 312\n  Height = 331\n";
    for (const char* name : {"Label1", "DriveComboBox1", "DirectoryListBox1", "FileListBox1", "Edit1"})
        text += ObjectBlock(player, name);
    return text + "end\n";
}

std::unique_ptr<Tbrowseform> LoadBrowser()
{
    auto form = std::make_unique<Tbrowseform>(nullptr);
    auto bytes = vcl::stream::WriteBinary(vcl::stream::ParseText(BrowserFormText(), "browse.dfm"));
    vcl::LoadForm(*form, bytes, "TBROWSEFORM", vcl::ProgramClasses());
    if (!WaitListed(*form))
        throw std::runtime_error("the browsing controls did not finish listing");
    return form;
}

QListView* ViewOf(TControl* list) { return qobject_cast<QListView*>(list->Widget()); }

QComboBox* ComboOf(TDriveComboBox* drives) { return qobject_cast<QComboBox*>(drives->Widget()); }

std::string DisplayedText(TControl* list, int row)
{
    // Reads the text from the view's model rather than from the control's items, because the two
    // differ for names that cannot be shown as they are.
    QListView* view = ViewOf(list);
    return view->model()->index(row, 0).data().toString().toStdString();
}

testing::AssertionResult WaitListed(const Tbrowseform& form)
{
    return test_support::WaitForLists(*form.DirectoryListBox1, *form.FileListBox1);
}

// A fixed time rather than a condition, for tests that check that nothing more happens.
void Settle() { test_support::SpinFor(std::chrono::milliseconds(50)); }

void MakeFile(const std::string& path)
{
    // O_EXCL makes a name that already exists an error, so a test cannot silently reuse an entry.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot make file " + path);
    ::close(fd);
}

void MakeDir(const std::string& path)
{
    // Makes one level only: the parent must exist, and a directory already there is an error.
    if (::mkdir(path.c_str(), 0755) != 0)
        throw std::runtime_error("cannot make directory " + path);
}

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::string& directory)
{
    char buffer[4096];
    // The old directory is read before the change; if that fails, chdir is not tried. When this
    // throws, the process is still where it was, which matters because the destructor will not
    // run.
    if (!getcwd(buffer, sizeof buffer) || chdir(directory.c_str()) != 0)
        throw std::runtime_error("cannot change to " + directory);
    previous_ = buffer;
}

ScopedCurrentDirectory::~ScopedCurrentDirectory()
{
    // A destructor must not throw, and going on would run later tests in the wrong directory.
    if (chdir(previous_.c_str()) != 0)
        std::abort();
}

namespace {

// Reads or sets the capabilities of the calling thread, which is what process id 0 in the header
// means. Version 3 of the interface splits the sets over two structures, hence the array of two.
bool Capabilities(bool set, __user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

// Both capability numbers are below 32, so their bits belong in the first of the two structures.
constexpr unsigned kOverride = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

} // namespace

ScopedPermissionChecks::ScopedPermissionChecks()
{
    if (geteuid() != 0)
        return;
    __user_cap_data_struct data[2] = {};
    if (!Capabilities(false, data)) {
        unsupported_ = true;
        return;
    }
    saved_[0] = data[0].effective;
    saved_[1] = data[1].effective;
    // Only the effective set is cut. The permitted set keeps the bits, and that is what allows the
    // destructor to raise them again.
    data[0].effective &= ~kOverride;
    dropped_ = Capabilities(true, data);
    unsupported_ = !dropped_;
}

ScopedPermissionChecks::~ScopedPermissionChecks()
{
    if (!dropped_)
        return;
    // Reads the current sets first, so that the permitted and inheritable ones go back unchanged
    // and only the effective one is replaced.
    __user_cap_data_struct data[2] = {};
    Capabilities(false, data);
    data[0].effective = saved_[0];
    data[1].effective = saved_[1];
    Capabilities(true, data);
}

} // namespace filectrl_tests
