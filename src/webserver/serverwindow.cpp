/*
 * Builds the window shown while the server runs: a label with the start text and, where the
 * desktop has a tray, a tray icon whose menu item closes the window. A second after construction
 * the window minimizes itself, and changeEvent then hides it into the tray. Closing the window
 * quits the application's event loop.
 */
#include "webserver/serverwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace pw::webserver {

ServerWindow::ServerWindow(const QString &title, const QString &balloonText, QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(balloonText, this);
    label->setObjectName(QStringLiteral("statusLabel"));
    layout->addWidget(label);
    resize(420, 120);

    // Without a tray, m_tray stays null, so changeEvent never hides the window and it stays
    // reachable on the desktop.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(this);
    // The application's own icon is used when one is set, otherwise a standard computer icon from
    // the style.
    const QIcon icon = QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_ComputerIcon)
                           : QApplication::windowIcon();
    m_tray->setIcon(icon);
    m_tray->setToolTip(title);
    auto *menu = new QMenu(this);
    QAction *shutDown = menu->addAction(tr("Shut Down..."));
    shutDown->setObjectName(QStringLiteral("shutDownAction"));
    connect(shutDown, &QAction::triggered, this, &QWidget::close);
    m_tray->setContextMenu(menu);
    m_tray->show();
    m_tray->showMessage(title, balloonText, QSystemTrayIcon::Information);
    // The server runs from the tray once the start is seen.
    QTimer::singleShot(1000, this, [this] { setWindowState(windowState() | Qt::WindowMinimized); });
}

ServerWindow::~ServerWindow() = default;

void ServerWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only a minimize with a tray present hides the window, so it can be restored from the tray
    // icon.
    if (event->type() == QEvent::WindowStateChange && m_tray &&
        (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, &QWidget::hide);
}

void ServerWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    QCoreApplication::quit();
}

} // namespace pw::webserver
