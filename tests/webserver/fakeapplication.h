/*
 * A scripted web application and its sessions for driving the server from tests. startSession
 * records the client address and the calling thread under the mutex, then numbers each new session
 * from the atomic started counter, so the first is 1. Each session remembers the thread that made
 * it. page, event and its destructor compare the current thread against it and raise wrongThread
 * on any mismatch. page and event both count into the application's calls and the session's own
 * count, then render a small page showing those values. The application's counters are atomics, so
 * test threads can read them while workers run. Because sessions keep a reference to the
 * application, the application must outlive every session.
 */
#pragma once

// A web application that stands in for the real one: it counts its
// sessions and every call, and notes calls that come on another thread than
// the one the session was made on.
#include "web/webapplication.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace pw::testing {

class FakeWebApplication;

// One session. Its page shows its number, its own call count, the last text it was sent and the
// client address of the request being answered.
class FakeWebSession : public web::WebSession
{
public:
    FakeWebSession(FakeWebApplication &app, int number);
    ~FakeWebSession() override;

    web::WebResponse page(const web::WebRequest &request) override;
    web::WebResponse event(const web::WebRequest &request) override;
    bool ended() const override { return m_ended; }

private:
    void checkThread() const;
    web::WebResponse render(const web::WebRequest &request) const;

    FakeWebApplication &m_app;
    int m_number;
    int m_calls = 0;
    QString m_text;
    bool m_ended = false;
    // The thread that ran the constructor. checkThread compares against it on every call and in
    // the destructor.
    std::thread::id m_owner;
};

class FakeWebApplication : public web::WebApplication
{
public:
    // Records the address and thread before the session exists, so a session counts here even if a
    // test never calls it. Pre-incrementing started makes numbers run 1, 2, 3…
    std::unique_ptr<web::WebSession> startSession(const QString &clientAddress) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_clientAddresses.insert(clientAddress);
            m_threads.insert(std::this_thread::get_id());
        }
        return std::make_unique<FakeWebSession>(*this, ++started);
    }
    // Only "pw.js" yields content and a content type. Any other name returns an empty array and
    // leaves contentType as it was.
    QByteArray builtInFile(const QString &name, QByteArray &contentType) const override
    {
        if (name == QLatin1String("pw.js")) {
            contentType = "text/javascript; charset=utf-8";
            return "document.documentElement.dataset.pw = 'ready';\n";
        }
        return {};
    }
    int port() const override { return projectPort; }
    int sessionTimeoutMinutes() const override { return 10; }
    QString title() const override { return QStringLiteral("Fake application"); }

    // Returns a copy, so the caller can look at the set without holding the lock while workers
    // keep adding to it.
    std::set<std::thread::id> sessionThreads()
    {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }
    std::set<QString> clientAddresses()
    {
        std::lock_guard lock(m_mutex);
        return m_clientAddresses;
    }

    int projectPort = 0;
    // Also the source of session numbers. ended counts destructor runs, and calls counts page and
    // event calls across all sessions.
    std::atomic<int> started{0};
    std::atomic<int> ended{0};
    std::atomic<int> calls{0};
    // Calls (and ends) of a session on another thread than its own.
    std::atomic<int> wrongThread{0};
    // How long each call takes, so that calls of many sessions overlap.
    std::atomic<int> callMicroseconds{0};

private:
    std::mutex m_mutex;
    std::set<std::thread::id> m_threads;
    std::set<QString> m_clientAddresses;
};

// The owner is taken here, so the thread that calls startSession is the one every later call must
// match.
inline FakeWebSession::FakeWebSession(FakeWebApplication &app, int number)
    : m_app(app), m_number(number), m_owner(std::this_thread::get_id())
{}

// A destructor run on another thread counts in wrongThread as well as in ended.
inline FakeWebSession::~FakeWebSession()
{
    checkThread();
    ++m_app.ended;
}

inline void FakeWebSession::checkThread() const
{
    if (std::this_thread::get_id() != m_owner)
        ++m_app.wrongThread;
}

// Text and client address are HTML-escaped, so submitted "<b>" shows as "&lt;b&gt;". m_calls has
// already been raised, so a session's second request shows 2.
inline web::WebResponse FakeWebSession::render(const web::WebRequest &request) const
{
    web::WebResponse response;
    response.body = QStringLiteral("<!DOCTYPE html><html><head><title>Fake</title>"
                                   "<script src=\"/pw/pw.js\"></script></head><body>"
                                   "<p id=\"session\">%1</p><p id=\"calls\">%2</p>"
                                   "<p id=\"text\">%3</p><p id=\"client\">%4</p>"
                                   "<form method=\"post\" action=\"/event\">"
                                   "<input id=\"input\" name=\"text\">"
                                   "<button id=\"send\" type=\"submit\">Send</button>"
                                   "</form></body></html>")
                        .arg(m_number)
                        .arg(m_calls)
                        .arg(m_text.toHtmlEscaped(), request.clientAddress.toHtmlEscaped())
                        .toUtf8();
    return response;
}

inline web::WebResponse FakeWebSession::page(const web::WebRequest &request)
{
    checkThread();
    ++m_app.calls;
    ++m_calls;
    // The sleep only happens when callMicroseconds is non-zero. It holds the worker during the
    // call, so calls from other sessions overlap it.
    if (const int us = m_app.callMicroseconds.load())
        std::this_thread::sleep_for(std::chrono::microseconds(us));
    return render(request);
}

// Fields: text (kept and shown), action=end (the run ends), action=login
// (the session's id is renewed).
inline web::WebResponse FakeWebSession::event(const web::WebRequest &request)
{
    checkThread();
    ++m_app.calls;
    ++m_calls;
    bool renew = false;
    // Fields are taken in order, so a later text replaces an earlier one. Other names, and other
    // action values, are ignored.
    for (const auto &[name, value] : request.form) {
        if (name == QLatin1String("text"))
            m_text = value;
        else if (name == QLatin1String("action") && value == QLatin1String("end"))
            m_ended = true;
        else if (name == QLatin1String("action") && value == QLatin1String("login"))
            renew = true;
    }
    web::WebResponse response = render(request);
    // The page is rendered first either way. The flag only asks the server to issue a new id.
    response.renewSessionId = renew;
    // Once ended, this reply's body becomes a plain greeting instead of the page.
    if (m_ended)
        response.body = "Good bye.";
    return response;
}

} // namespace pw::testing
