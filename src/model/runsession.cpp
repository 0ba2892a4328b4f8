/*
 * Tracks the session whose actions run on each thread through a thread-local pointer that Scope
 * objects set and restore; CurrentApp falls back to App() when none is set.
 */
#include "model/runsession.h"

namespace pw {

namespace {

thread_local RunSession *t_current = nullptr;

} // namespace

ErrorSink::~ErrorSink() = default;

bool ErrorSink::ask(const QString &, const QString &)
{
    return false;
}

RunSession::RunSession(AppState &app, ErrorSink *errors) : m_app(app), m_errors(errors)
{
    restart();
}

RunSession::~RunSession()
{
    if (t_current == this)
        t_current = nullptr;
}

void RunSession::restart()
{
    StopRequested = false;
    Variables.clear();
    for (const TVariable &v : m_app.Project.Variables)
        Variables.append(v.clone());
}

RunSession *RunSession::current()
{
    return t_current;
}

// Scopes nest: each saves the previous session and restores it when it ends, so they must end in
// reverse order.
RunSession::Scope::Scope(RunSession &session) : m_previous(t_current)
{
    t_current = &session;
}

RunSession::Scope::~Scope()
{
    t_current = m_previous;
}

AppState &CurrentApp()
{
    RunSession *session = t_current;
    return session ? session->app() : App();
}

} // namespace pw
