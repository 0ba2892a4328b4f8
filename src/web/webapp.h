#pragma once

#include "model/appstate.h"
#include "web/webapplication.h"

#include <QString>

#include <functional>
#include <memory>

namespace pw::web {

struct WebOptions
{
    // An event's actions stop after this long (0: never).
    qint64 timeBudgetMs = 30000;
    // Sub-pages remembered for going back, per session.
    int historyCap = 256;
    // The server's log: errors a session swallows, never a password.
    std::function<void(const QString &)> log;
    // A steady clock in milliseconds for the login waits; tests give their own.
    std::function<qint64()> clock;
};

// The project loaded into `state` as a web application. Its pages come from
// the page blocks in memory, or from the built program (state.DataFileName),
// read once through one handle here: the file may be replaced by an upgrade
// while the server runs. Null with the reason in `error` for a project that is
// not a web application or whose pages cannot be read. `state` must outlive
// the application and stay unchanged.
std::unique_ptr<WebApplication> CreateWebApplication(AppState &state, const WebOptions &options,
                                                     QString *error = nullptr);

} // namespace pw::web
