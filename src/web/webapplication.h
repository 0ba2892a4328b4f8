#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace pw::web {

// A request as the server hands it to a session, after parsing, limits and
// the session cookie have been dealt with.
struct WebRequest
{
    QByteArray method; // "GET" or "POST"
    QByteArray path;   // decoded, without the query: "/" or "/event"
    // The fields of a form-encoded body (or of the query), decoded, in order.
    QList<std::pair<QString, QString>> form;
    // The client's address: the peer, or what a trusted proxy says it is.
    QString clientAddress;
    bool secure = false; // came in over TLS (here or at a trusted proxy)
};

struct WebResponse
{
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    // Further headers (Location, Retry-After); the server adds the security
    // and cache headers and the session cookie itself.
    QList<std::pair<QByteArray, QByteArray>> headers;
    // The session changed who it runs for (a login): the server gives it a
    // new id before this response goes out.
    bool renewSessionId = false;
};

// One user's run of the project: its pages, variables and history. A session
// lives on one worker thread from start to end, and every call below comes
// on that thread; nothing in it may need an event loop.
class WebSession
{
public:
    virtual ~WebSession() = default;
    // GET /: the current page (a reload keeps the state).
    virtual WebResponse page(const WebRequest &request) = 0;
    // POST /event: token, seq, tag, event and the inputs' values.
    virtual WebResponse event(const WebRequest &request) = 0;
    // True once the run ended (Exit, failed logins, the last page closed):
    // the server answers this response and forgets the session.
    virtual bool ended() const = 0;
};

// The project as the server serves it, shared by every session and by all
// threads; read-only once made.
class WebApplication
{
public:
    virtual ~WebApplication() = default;
    // A new session; called on the worker thread that will own it.
    virtual std::unique_ptr<WebSession> startSession(const QString &clientAddress) = 0;
    // The built-in files the pages refer to ("pw.js", "pw.css"); empty when
    // there is no such file. The server serves them under "/pw/".
    virtual QByteArray builtInFile(const QString &name, QByteArray &contentType) const = 0;
    // From the project's web settings.
    virtual int port() const = 0;
    virtual int sessionTimeoutMinutes() const = 0; // <= 0 means 10
    virtual QString title() const = 0;             // the tray's and window's text
};

} // namespace pw::web
