#include "vcl/startup/ExtensionButtonStyle.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QWidget>

namespace vcl {
namespace {

// Two chevrons pointing on, in the colour of a button's text.
QIcon ChevronIcon(const QPalette& palette, bool down)
{
    constexpr int kSide = 16;
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.color(QPalette::ButtonText), 1.5));
    if (down) {
        painter.translate(kSide, 0);
        painter.rotate(90);
    }
    for (int x : {4, 9}) {
        const QPointF chevron[] = {{x + 0.0, 4.0}, {x + 3.0, 8.0}, {x + 0.0, 12.0}};
        painter.drawPolyline(chevron, 3);
    }
    return QIcon(pixmap);
}

class ExtensionButtonStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
            return ChevronIcon(widget ? widget->palette() : QApplication::palette(),
                               icon == SP_ToolBarVerticalExtensionButton);
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

} // namespace

void DrawExtensionButtonIcon() { QApplication::setStyle(new ExtensionButtonStyle); }

} // namespace vcl
