#pragma once

#include "web/webapplication.h"

#include <QStringList>

namespace pw::webserver {

// Serves the application until the window is closed (with a display) or the
// process is asked to stop (without one). The options come from the
// arguments (ParseServerOptions); the port is the project's unless --port
// says otherwise. Returns the exit status: non-zero when the options are
// wrong or the port cannot be listened on.
int RunWebServer(web::WebApplication &app, const QStringList &arguments);

// The text the tray's balloon shows once the server listens.
QString ServerStartedText(int port);

} // namespace pw::webserver
