/*
 * Runs the web application's server from the command line. It parses the options, falls back to
 * the project's own port, points the static folder beside the program, and starts the server
 * before entering the event loop. With a display the loop runs until the window is closed; without
 * one it prints the start line and runs until a stop signal quits the loop. Every failure before
 * the loop is written to stderr, shown in a message box where a display exists, and returned as a
 * failure status.
 */
#include "webserver/runwebserver.h"
#include "webserver/httpserver.h"
#include "webserver/serveroptions.h"
#include "webserver/serverwindow.h"

#include "platform/messagebox.h"
#include "platform/stopsignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace pw::webserver {

namespace {

bool hasDisplay()
{
    // A core-only application has no GUI at all, and the offscreen and minimal platforms have no
    // visible screen, so a message box or window would not be seen there.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

int failWith(const QString &text, const QString &title)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
    if (hasDisplay())
        platform::ShowMessage(text, title, platform::MessageIcon::Error);
    return EXIT_FAILURE;
}

} // namespace

QString ServerStartedText(int port)
{
    return QStringLiteral("The application server started, listening on port: %1").arg(port);
}

int RunWebServer(web::WebApplication &app, const QStringList &arguments)
{
    ServerConfig config;
    QString error;
    if (!ParseServerOptions(arguments, config, &error))
        return failWith(error, app.title());
    // Only a port from the project is range-checked here; a --port value was already checked by
    // the parser.
    if (!config.portGiven) {
        config.port = app.port();
        if (config.port <= 0 || config.port > 65535)
            return failWith(QStringLiteral("The project's web port %1 is not a port number "
                                           "(1 to 65535).")
                                .arg(config.port),
                            app.title());
    }
    config.staticFolder =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("static"));

    HttpServer server(app, config);
    if (!server.start(&error))
        return failWith(error, app.title());

    const QString started = ServerStartedText(server.port());
    platform::StopSignalWatcher stopSignals([] { QCoreApplication::quit(); });
    int status = EXIT_SUCCESS;
    if (hasDisplay()) {
        ServerWindow window(app.title(), started);
        window.show();
        status = QCoreApplication::exec();
    } else {
        std::printf("%s\n", qPrintable(started));
        std::fflush(stdout);
        status = QCoreApplication::exec();
    }
    // The server is stopped after the loop ends and before the window and signal watcher go out of
    // scope.
    server.stop();
    return status;
}

} // namespace pw::webserver
