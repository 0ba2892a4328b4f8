#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>

namespace pw::webserver {

// How the server runs: the command-line options, and limits that only tests
// and the program's own defaults set.
struct ServerConfig
{
    // --bind=ADDRESS, --port=N (0: from the project's web settings, or any
    // free port where the caller wants one)
    QString bindAddress = QStringLiteral("0.0.0.0");
    int port = 0;
    bool portGiven = false;
    int threads = 1;            // --threads=N, default: the cores
    int maxSessions = 5000;     // --max-sessions=N: more new sessions get 503
    int maxConnections = 1000;  // --max-connections=N: more are closed at once
    QString route;              // --route=NAME: the PWROUTE cookie behind a balancer
    QStringList trustedProxies; // --trusted-proxy=A[,B]: their forwarding headers count
    int timeBudgetSeconds = 30; // --time-budget=S: longest run of one event

    std::chrono::milliseconds headerTimeout{10000};
    std::chrono::milliseconds bodyTimeout{30000};
    std::chrono::milliseconds idleTimeout{60000};
    std::chrono::milliseconds writeTimeout{30000};
    // 0: the project's session time-out.
    std::chrono::milliseconds sessionTimeout{0};
    // 0: a quarter of the session time-out, at most 30 s.
    std::chrono::milliseconds expirySweep{0};

    std::size_t maxBodyBytes = 1024 * 1024;
    std::size_t maxHeaderBytes = 16 * 1024;
    int maxHeaderFields = 100;
    int maxFormFields = 2000;

    // Files served under /static/ ("static" beside the program); empty: none.
    QString staticFolder;
};

// Reads the "--name=value" options of the arguments (the program first);
// other arguments (the designer's window handle) are left alone. False with
// a message on an unknown option or a bad value.
bool ParseServerOptions(const QStringList &arguments, ServerConfig &config, QString *error);

} // namespace pw::webserver
