// The server's window and tray icon in a real notification area (trayer
// under Xvfb).
#include "support/waitfor.h"

#include "webserver/runwebserver.h"
#include "webserver/serverwindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

// The session bus client, which the tray icon asks for a notification
// service, keeps a buffer to the end.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

using namespace pw;

namespace {

TEST(ServerWindow, GoesToTheTrayAndShutsDownFromThere)
{
    const QString trayer = QStandardPaths::findExecutable("trayer");
    if (trayer.isEmpty())
        GTEST_SKIP() << "trayer is the notification area of this test";
    QProcess host;
    host.start(trayer, {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
                        "120", "--height", "24"});
    ASSERT_TRUE(host.waitForStarted());
    PW_WAIT_UNTIL(QSystemTrayIcon::isSystemTrayAvailable());

    const QString text = webserver::ServerStartedText(8123);
    EXPECT_EQ(text, "The application server started, listening on port: 8123");
    webserver::ServerWindow window(QStringLiteral("Orders"), text);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Orders");
    EXPECT_EQ(window.findChild<QLabel *>("statusLabel")->text(), text);
    ASSERT_TRUE(window.trayIcon());
    EXPECT_TRUE(window.trayIcon()->isVisible());
    EXPECT_EQ(window.trayIcon()->toolTip(), "Orders");
    // Soon after the start the window leaves for the tray.
    PW_WAIT_UNTIL(!window.isVisible());

    QAction *shutDown = window.trayIcon()->contextMenu()->findChild<QAction *>("shutDownAction");
    ASSERT_TRUE(shutDown);
    EXPECT_EQ(shutDown->text(), "Shut Down...");
    bool quitAsked = false;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { quitAsked = true; });
    QMetaObject::invokeMethod(
        qApp, [&] { shutDown->trigger(); }, Qt::QueuedConnection);
    // The window's close ends the loop that serves.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(quitAsked);
    host.kill();
    host.waitForFinished();
}

} // namespace
