/*
 * Starts the decoding in the constructor and collects the image in Apply, which makes the pixmap
 * because QPixmap belongs to the GUI thread.
 */
#include "vcl/forms/internal/IconDecode.h"

#include "vcl/resources/Resources.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

namespace vcl {
namespace {

QImage DecodeMainIcon()
{
    auto icon = FindResource("MAINICON");
    QImage image;
    if (!icon.empty())
        image.loadFromData(icon.data(), static_cast<int>(icon.size()));
    return image;
}

} // namespace

IconDecode::IconDecode() : image_(std::async(std::launch::async, DecodeMainIcon)) {}

void IconDecode::Apply()
{
    // get() empties the future, so a second Apply stops here.
    if (!image_.valid())
        return;
    QImage image = image_.get();
    if (!image.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

} // namespace vcl
