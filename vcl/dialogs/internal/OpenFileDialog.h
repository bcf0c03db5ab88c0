#pragma once
// Qt's file-open dialog, answering with the chosen file's name as bytes on
// disk, also where the dialog could show that name only lossily. Qt itself
// would refuse such a file as not found.

#include <QFileDialog>

#include <optional>
#include <string>

namespace vcl {

class OpenFileDialog final : public QFileDialog {
public:
    explicit OpenFileDialog(QWidget* parent);

    // The confirmed file, once exec() has returned Accepted.
    const std::string& Chosen() const noexcept { return chosen_; }
    // Why the confirmed name could not be mapped to one file; the dialog then
    // ends as if cancelled.
    const std::optional<std::string>& Failure() const noexcept { return failure_; }

protected:
    void accept() override;

private:
    std::string chosen_;
    std::optional<std::string> failure_;
};

} // namespace vcl
