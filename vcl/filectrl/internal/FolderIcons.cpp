/*
 * Paints a folder on a 16 by 16 pixmap and wraps it in an icon; the two public functions differ
 * only in the front flap they ask for.
 */
#include "vcl/filectrl/internal/FolderIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace vcl {
namespace {

constexpr int kSize = 16;
const QColor kOutline(0x2C, 0x5A, 0x8C);
const QColor kBack(0x9C, 0xC3, 0xE8);
const QColor kFront(0xC8, 0xE0, 0xF6);

// A tabbed folder; an open one has its front flap tilted forward.
QIcon Folder(bool open)
{
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined contents, so the area around the folder must be cleared.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kOutline, 1));
    painter.setBrush(kBack);
    painter.drawPolygon(QPolygonF({{1.5, 3.5}, {6.5, 3.5}, {8, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}));
    painter.setBrush(kFront);
    // Both flaps end on the back's lower edge at 13.5; the rectangle gets there as 6.5 + 7.
    if (open)
        painter.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
    else
        painter.drawRect(QRectF(1.5, 6.5, 13, 7));
    return QIcon(pixmap);
}

} // namespace

QIcon ClosedFolderIcon() { return Folder(false); }

QIcon OpenFolderIcon() { return Folder(true); }

} // namespace vcl
