// The yardstick for the player's start-up: a Qt Widgets window of the player
// window's outer size and place with one label of text, started the same way.
// The label sits in a layout, so that its text is measured before the window
// maps, as the player's texts are: both then pay for the first font lookup.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare");
    QVBoxLayout layout(&window);
    QLabel label("A bare window with one label of text");
    layout.addWidget(&label);
    // 312 x 331 with the frame, as the player asks for, less a typical frame.
    window.setGeometry(188, 129, 310, 306);
    window.show();
    return app.exec();
}
