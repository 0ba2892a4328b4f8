#pragma once

#include <QWidget>

class QSystemTrayIcon;

namespace pw::webserver {

// The window of a running web application: it shows where the server
// listens, hides itself into the tray soon after the start and when
// minimized, and ends the program when closed ("Shut Down..." in the tray).
class ServerWindow : public QWidget
{
    Q_OBJECT
public:
    ServerWindow(const QString &title, const QString &balloonText, QWidget *parent = nullptr);
    ~ServerWindow() override;

    // The tray icon; null where the desktop has no tray.
    QSystemTrayIcon *trayIcon() const { return m_tray; }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QSystemTrayIcon *m_tray = nullptr;
};

} // namespace pw::webserver
