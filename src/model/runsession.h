#pragma once

#include "model/appstate.h"

#include <QString>

#include <optional>

namespace pw {

enum class SinkLevel
{
    Error,
    Information
};

// Receives the errors and notices a run produces besides its own message
// actions: failed operations, file, system and database errors. A desktop
// session shows them as message boxes; a test or a tool collects or prints
// them.
class ErrorSink
{
public:
    virtual ~ErrorSink();
    virtual void report(const QString &text, const QString &caption, SinkLevel level) = 0;
    // A yes/no question of the database layer; without a person to answer it: no.
    virtual bool ask(const QString &text, const QString &caption);
};

// One run of a project: a built application, a preview in the designer, one
// user of a web application. The project and the facts of the process are
// shared and stay unchanged while sessions run; what a run changes is its
// own: the stop flag (ctExit), the project variables (copied when the
// session starts), and where its errors go. The owner keeps the session's
// executor beside it (Executor is made over a session).
class RunSession
{
public:
    explicit RunSession(AppState &app, ErrorSink *errors = nullptr);
    RunSession(const RunSession &) = delete;
    RunSession &operator=(const RunSession &) = delete;
    ~RunSession();

    // The project and the process facts.
    AppState &app() const { return m_app; }
    const TAutoRunProject &project() const { return m_app.Project; }

    // Starts over: the stop flag clear and the variables copied from the
    // project again (a built application does this once its project is read).
    void restart();

    // Set by ctExit: nothing of this session runs any more.
    bool StopRequested = false;
    // A designer's preview, which runs its page as a built application would.
    bool Preview = false;
    // This session's copy of the project variables.
    OwnedList<TVariable> Variables;

    // Whether error boxes are shown: by default in the designer and in
    // desktop applications, never in a web application.
    bool messagesAllowed() const
    {
        return m_messagesAllowed ? *m_messagesAllowed : m_app.messagesAllowed();
    }
    void setMessagesAllowed(std::optional<bool> allowed) { m_messagesAllowed = allowed; }

    ErrorSink *errors() const { return m_errors; }
    void setErrors(ErrorSink *errors) { m_errors = errors; }
    // Hands the message to the sink (nothing without one); the message
    // policy is the caller's.
    void report(const QString &text, const QString &caption, SinkLevel level) const
    {
        if (m_errors)
            m_errors->report(text, caption, level);
    }

    // The session whose actions run on this thread right now; null outside
    // any run. Errors raised deep inside the run find their sink through it.
    static RunSession *current();

    // Makes a session the thread's current one for its lifetime.
    class Scope
    {
    public:
        explicit Scope(RunSession &session);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        RunSession *m_previous;
    };

private:
    AppState &m_app;
    ErrorSink *m_errors;
    std::optional<bool> m_messagesAllowed;
};

// The project and process facts of the running session, or the process's
// own (App()) outside any run.
AppState &CurrentApp();

} // namespace pw
