// The reference of the start-up benchmark: a minimal Qt Widgets program that
// shows one window with the same few widgets and ends as soon as it is shown.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Start-up"));
    window.resize(696, 480);
    new QWidget(&window);
    (new QPushButton(QStringLiteral("Button"), &window))->move(10, 70);
    (new QLabel(QStringLiteral("Text"), &window))->move(10, 100);
    (new QLineEdit(&window))->move(10, 130);
    (new QCheckBox(QStringLiteral("Check"), &window))->move(10, 160);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
