// The yardstick for the player's start-up: an empty Qt Widgets window of the
// player window's outer size and place, started the same way.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare");
    // 312 x 331 with the frame, as the player asks for, less a typical frame.
    window.setGeometry(188, 129, 310, 306);
    window.show();
    return app.exec();
}
