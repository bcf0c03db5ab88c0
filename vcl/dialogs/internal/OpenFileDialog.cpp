#include "vcl/dialogs/internal/OpenFileDialog.h"

#include "vcl/dialogs/internal/NameOnDisk.h"
#include "vcl/system/Exception.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace vcl {

OpenFileDialog::OpenFileDialog(QWidget* parent) : QFileDialog(parent)
{
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
}

// Runs inside Qt's event handling: nothing may be thrown from here.
void OpenFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (files.size() != 1)
        return QFileDialog::accept();
    try {
        chosen_ = NameOnDisk(files.front());
    } catch (const Exception& error) {
        failure_ = error.Message.str();
        return done(QDialog::Rejected);
    }
    std::error_code error;
    const bool lossy = chosen_ != QFile::encodeName(files.front()).toStdString();
    // A name Qt can encode it checks for itself (and says when it is not found);
    // one it decoded lossily it would not find, so that one is checked here.
    if (lossy && std::filesystem::is_regular_file(chosen_, error))
        return QDialog::accept();
    QFileDialog::accept();
}

} // namespace vcl
