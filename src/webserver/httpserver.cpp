/*
 * An HTTP/1.1 server over Boost.Asio and Beast that puts a web application's sessions behind a
 * port, with one io_context per worker thread. The acceptor lives on the first worker and hands
 * each socket to the next worker in turn, where a Connection reads, interprets and answers
 * requests under timeouts. Page and event requests are posted to the worker named in the session
 * id, whose thread alone touches its session map; the answer is posted back to the connection's
 * worker to be written. Atomic counters shared by all threads cap sessions and connections.
 */
#include "webserver/httpserver.h"
#include "webserver/httpforms.h"
#include "webserver/httprequest_p.h"

#include <QFile>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pw::webserver {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Inline styles place the widgets; scripts only come from our own files.
constexpr char kContentSecurityPolicy[] =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data:; object-src 'none'; base-uri 'none'; frame-ancestors 'none'; "
    "form-action 'self'";

// The headers a response of the application may not set: the server's own.
bool isServerHeader(const QByteArray &name)
{
    // Matched without regard to case. The server sets these itself on each answer, or adds
    // Set-Cookie for its own cookies, so a copy from the application would clash.
    static const char *const names[] = {
        "content-security-policy", "cache-control", "x-content-type-options", "set-cookie",
        "content-length",          "connection",    "transfer-encoding",      "content-type"};
    for (const char *own : names)
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

struct Answer
{
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    bool close = false;
};

Answer plainAnswer(int status)
{
    Answer answer;
    answer.status = status;
    answer.body = QByteArray(http::obsolete_reason(http::status(status)).data()) + '\n';
    // An error answer ends the connection, since the rest of a refused request may still be
    // arriving. A 404 or 405 follows a whole, well-formed request, so the connection may carry on.
    // The body is the status's reason phrase plus a newline.
    if (status >= 400 && status != 404 && status != 405)
        answer.close = true;
    return answer;
}

void addHeader(Answer &answer, const QByteArray &name, const QByteArray &value)
{
    answer.headers.append(std::pair<QByteArray, QByteArray>(name, value));
}

QByteArray cookie(const QByteArray &name, const QByteArray &value, bool secure, bool remove)
{
    // Each cookie covers the whole site and is hidden from scripts. remove appends Max-Age=0 so
    // the browser drops it, for example "PWSESSION=; Path=/; HttpOnly; SameSite=Strict;
    // Max-Age=0".
    QByteArray text = name + '=' + value + "; Path=/; HttpOnly; SameSite=Strict";
    if (secure)
        text += "; Secure";
    if (remove)
        text += "; Max-Age=0";
    return text;
}

// Our own io_context, whose services can be shut down (closing every socket
// and dropping every waiting handler) before any context of the server is
// freed: a connection's handler may sit in another worker's queue.
class WorkerContext : public net::io_context
{
public:
    WorkerContext() : net::io_context(1) {}
    using net::io_context::shutdown;
};

struct SessionEntry
{
    std::unique_ptr<web::WebSession> session;
    Clock::time_point lastUse;
};

struct Worker
{
    WorkerContext context;
    // Keeps run() from returning while the worker has nothing queued. The thread ends only when
    // stop() stops the context.
    std::optional<net::executor_work_guard<net::io_context::executor_type>> guard{
        context.get_executor()};
    // Touched only on this worker's thread.
    std::unordered_map<std::string, SessionEntry> sessions;
    net::steady_timer sweep{context};
    std::thread thread;
};

} // namespace

struct HttpServer::Impl
{
    Impl(web::WebApplication &application, ServerConfig serverConfig)
        : app(application), config(std::move(serverConfig))
    {}

    void accept();
    void scheduleSweep(Worker &worker);
    Answer serveSession(int workerIndex, std::string id, const ParsedRequest &parsed);
    Answer serveBuiltIn(const ParsedRequest &parsed) const;
    Answer serveStatic(const ParsedRequest &parsed) const;

    web::WebApplication &app;
    ServerConfig config;
    std::chrono::milliseconds sessionTimeout{600000};
    std::chrono::milliseconds sweepInterval{30000};
    std::vector<std::unique_ptr<Worker>> workers;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::unique_ptr<net::steady_timer> acceptPause;
    // These count across all workers, so maxSessions and maxConnections hold for the whole server.
    std::atomic<int> sessions{0};
    std::atomic<int> connections{0};
    std::atomic<unsigned> nextSessionWorker{0};
    std::atomic<unsigned> nextConnectionWorker{0};
    std::atomic<bool> stopping{false};
    int port = 0;
    bool running = false;
};

namespace {

class Connection : public std::enable_shared_from_this<Connection>
{
public:
    Connection(HttpServer::Impl &server, tcp::socket socket)
        : m_server(server), m_stream(std::move(socket))
    {
        // The count lasts from construction to destruction. The last shared_ptr held by a pending
        // handler decides when that is, so a connection still finishing a write still counts
        // toward maxConnections.
        ++m_server.connections;
        beast::error_code error;
        const tcp::endpoint peer = m_stream.socket().remote_endpoint(error);
        if (!error)
            m_peer = QString::fromStdString(peer.address().to_string());
    }
    ~Connection() { --m_server.connections; }

    void start() { waitForRequest(); }

private:
    const ServerConfig &config() const { return m_server.config; }

    // Waiting for the first byte of a request is idle time; from there the
    // header has its own, shorter, time.
    void waitForRequest()
    {
        // Bytes left over from a pipelined request are already the start of the next one, so no
        // idle wait is needed.
        if (m_buffer.size() > 0)
            return readHeader();
        m_stream.expires_after(config().idleTimeout);
        m_stream.async_read_some(
            m_buffer.prepare(4096),
            [self = shared_from_this()](beast::error_code error, std::size_t n) {
                if (error)
                    return self->close();
                self->m_buffer.commit(n);
                self->readHeader();
            });
    }

    void readHeader()
    {
        // A Beast parser reads one message, so each request gets a fresh parser with its limits
        // set again.
        m_parser.emplace();
        m_parser->header_limit(std::uint32_t(config().maxHeaderBytes));
        m_parser->body_limit(config().maxBodyBytes);
        m_stream.expires_after(config().headerTimeout);
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    self->onHeader(error);
                                });
    }

    void onHeader(beast::error_code error)
    {
        if (error)
            return fail(error);
        // Limits are checked before any body is read, and an oversized request is answered at
        // once. Because 413 and 431 close the connection, that body is drained rather than parsed.
        if (const int status =
                CheckHeader(m_parser->get().base(), m_parser->content_length(), config()))
            return write(plainAnswer(status));
        m_stream.expires_after(config().bodyTimeout);
        const auto expect = m_parser->get().find(http::field::expect);
        // 100 Continue is sent only after the checks pass, so a client that waits for it never
        // sends a body that would be refused.
        if (expect != m_parser->get().end() && beast::iequals(expect->value(), "100-continue")) {
            static const char goOn[] = "HTTP/1.1 100 Continue\r\n\r\n";
            net::async_write(m_stream, net::buffer(goOn, sizeof goOn - 1),
                             [self = shared_from_this()](beast::error_code error, std::size_t) {
                                 if (error)
                                     return self->close();
                                 self->readBody();
                             });
            return;
        }
        readBody();
    }

    void readBody()
    {
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             if (error)
                                 return self->fail(error);
                             self->dispatch();
                         });
    }

    void fail(beast::error_code error)
    {
        // A parse error gets its own status. A timeout, a reset or the end of the stream gives 0,
        // and the connection is closed without an answer.
        if (const int status = StatusForParseError(error))
            write(plainAnswer(status));
        else
            close();
    }

    void dispatch()
    {
        // The session may take any amount of time on another worker, so no timer runs until
        // write() sets the write timeout.
        m_stream.expires_never();
        const ParsedRequest parsed = InterpretRequest(m_parser->get(), config(), m_peer);
        m_keepAlive = parsed.keepAlive;
        if (parsed.status)
            return write(plainAnswer(parsed.status));
        switch (parsed.route) {
        case Route::Page:
        case Route::Event:
            return toSession(parsed);
        case Route::BuiltIn:
            return write(m_server.serveBuiltIn(parsed));
        case Route::Static:
            return write(m_server.serveStatic(parsed));
        case Route::WrongMethod: {
            Answer answer = plainAnswer(405);
            addHeader(answer, "Allow", parsed.route == Route::Event ? "POST" : "GET");
            return write(std::move(answer));
        }
        case Route::NotFound:
            break;
        }
        write(plainAnswer(404));
    }

    // The session's worker runs it, whichever worker read the request; the
    // answer comes back here to be written.
    void toSession(const ParsedRequest &parsed)
    {
        // worker is -1 when the cookie is missing or is not one of our ids. Then id stays empty
        // and the next worker in turn is picked, where serveSession starts a new session.
        const int workerCount = int(m_server.workers.size());
        int worker = SessionIdWorker(parsed.sessionId, workerCount);
        std::string id;
        if (worker >= 0)
            id = parsed.sessionId.toStdString();
        else
            worker = int(m_server.nextSessionWorker++ % unsigned(workerCount));
        // parsed is copied into the handler because dispatch's local dies on return, and self
        // keeps the connection alive until the answer is written. The stream is used only from its
        // own worker, so the answer is posted back instead of being written from the session's
        // thread.
        net::post(m_server.workers[std::size_t(worker)]->context,
                  [self = shared_from_this(), worker, id = std::move(id), parsed]() mutable {
                      Answer answer = self->m_server.serveSession(worker, std::move(id), parsed);
                      net::post(self->m_stream.get_executor(),
                                [self, answer = std::move(answer)]() mutable {
                                    self->write(std::move(answer));
                                });
                  });
    }

    void write(Answer answer)
    {
        // The connection ends after this answer when the answer asks for it, when the client did
        // not ask to keep the connection open, or when the server is stopping.
        const bool close = answer.close || !m_keepAlive || m_server.stopping;
        m_response = {};
        m_response.version(11);
        m_response.result(http::status(answer.status));
        m_response.set(http::field::content_type,
                       beast::string_view(answer.contentType.constData(),
                                          std::size_t(answer.contentType.size())));
        // Server headers use set(), which replaces any earlier value. The answer's own headers use
        // insert(), so repeated names such as two Set-Cookie lines all go out.
        m_response.set("Content-Security-Policy", kContentSecurityPolicy);
        m_response.set(http::field::cache_control, "no-store");
        m_response.set("X-Content-Type-Options", "nosniff");
        m_response.set("X-Frame-Options", "DENY");
        m_response.set("Referrer-Policy", "no-referrer");
        for (const auto &[name, value] : answer.headers)
            m_response.insert(beast::string_view(name.constData(), std::size_t(name.size())),
                              beast::string_view(value.constData(), std::size_t(value.size())));
        m_response.body().assign(answer.body.constData(), std::size_t(answer.body.size()));
        m_response.keep_alive(!close);
        // prepare_payload sets Content-Length from the body. m_response is a member because
        // async_write still reads it after this function returns.
        m_response.prepare_payload();
        m_stream.expires_after(config().writeTimeout);
        http::async_write(m_stream, m_response,
                          [self = shared_from_this(), close](beast::error_code error, std::size_t) {
                              if (error)
                                  return self->close();
                              if (close)
                                  return self->closeAfterAnswer();
                              self->waitForRequest();
                          });
    }

    // What the client still sends (a refused body) is not read; a little is
    // let through so that the client sees the answer before the close.
    void closeAfterAnswer()
    {
        beast::error_code ignored;
        // Only the sending side is shut here. Reads then continue for at most 500 ms and 64 KiB,
        // taken in 16 KiB pieces, before the full close.
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_stream.expires_after(std::chrono::milliseconds(500));
        drain();
    }

    void drain()
    {
        m_drain.resize(16 * 1024);
        m_stream.async_read_some(net::buffer(m_drain), [self = shared_from_this()](
                                                           beast::error_code error, std::size_t n) {
            self->m_drained += n;
            // When the 500 ms expiry passes, the read ends with an error, so either limit leads to
            // close().
            if (error || self->m_drained > 64 * 1024)
                return self->close();
            self->drain();
        });
    }

    void close()
    {
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        m_stream.close();
    }

    HttpServer::Impl &m_server;
    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    http::response<http::string_body> m_response;
    std::string m_drain;
    std::size_t m_drained = 0;
    QString m_peer;
    bool m_keepAlive = false;
};

} // namespace

void HttpServer::Impl::accept()
{
    // Round robin over workers. The socket is opened on that worker's context, so its connection
    // runs there, while this handler itself runs on the acceptor's executor, the first worker.
    const unsigned worker = nextConnectionWorker++ % unsigned(workers.size());
    acceptor->async_accept(
        workers[worker]->context, [this](beast::error_code error, tcp::socket socket) {
            if (error == net::error::operation_aborted || !acceptor->is_open())
                return;
            if (error) {
                // Out of descriptors or memory: try again a little later, not at once.
                acceptPause = std::make_unique<net::steady_timer>(acceptor->get_executor(),
                                                                  std::chrono::milliseconds(100));
                acceptPause->async_wait([this](beast::error_code waited) {
                    if (!waited && acceptor->is_open())
                        accept();
                });
                return;
            }
            {
                // A refused client gets a fixed 503 written without waiting. With non_blocking
                // set, write_some returns at once instead of stalling the accept loop on a slow
                // reader.
                if (connections.load() >= config.maxConnections) {
                    static const char busy[] = "HTTP/1.1 503 Service Unavailable\r\n"
                                               "Content-Length: 0\r\nConnection: close\r\n\r\n";
                    beast::error_code ignored;
                    socket.non_blocking(true, ignored);
                    socket.write_some(net::buffer(busy, sizeof busy - 1), ignored);
                    socket.close(ignored);
                } else {
                    std::make_shared<Connection>(*this, std::move(socket))->start();
                }
            }
            // Rearmed after every accepted or refused socket, so exactly one accept is pending at
            // a time.
            accept();
        });
}

void HttpServer::Impl::scheduleSweep(Worker &worker)
{
    worker.sweep.expires_after(sweepInterval);
    // Runs on the worker's own thread, the only one that touches its map. A cancel from stop()
    // ends the cycle without rearming.
    worker.sweep.async_wait([this, &worker](beast::error_code error) {
        if (error)
            return;
        const Clock::time_point now = Clock::now();
        for (auto it = worker.sessions.begin(); it != worker.sessions.end();) {
            // A session idle for the full timeout or longer is dropped. With a 10-minute timeout
            // and 30-second sweeps, a session ends between 10 and about 10.5 minutes after its
            // last request.
            if (now - it->second.lastUse >= sessionTimeout) {
                it = worker.sessions.erase(it);
                --sessions;
            } else {
                ++it;
            }
        }
        scheduleSweep(worker);
    });
}

Answer HttpServer::Impl::serveSession(int workerIndex, std::string id, const ParsedRequest &parsed)
{
    if (stopping)
        return plainAnswer(503);
    Worker &worker = *workers[std::size_t(workerIndex)];
    auto it = id.empty() ? worker.sessions.end() : worker.sessions.find(id);
    bool newId = false;
    // An id we do not know is never taken over: the browser gets a new one.
    if (it == worker.sessions.end()) {
        // The slot is taken before the session is made, so workers racing on their own threads
        // cannot pass the limit together. With maxSessions at 100 and 100 live, fetch_add returns
        // 100 and the slot is given back.
        if (sessions.fetch_add(1) >= config.maxSessions) {
            --sessions;
            Answer busy = plainAnswer(503);
            addHeader(busy, "Retry-After", "60");
            return busy;
        }
        std::unique_ptr<web::WebSession> session;
        try {
            // A failed start, whether thrown or returned as null, frees the slot and gives 500.
            session = app.startSession(parsed.request.clientAddress);
        } catch (...) {
        }
        if (!session) {
            --sessions;
            return plainAnswer(500);
        }
        // The id names this worker, so the browser's next request comes back to the same map.
        id = NewSessionId(workerIndex).toStdString();
        it = worker.sessions.emplace(id, SessionEntry{std::move(session), Clock::now()}).first;
        newId = true;
    }
    it->second.lastUse = Clock::now();
    web::WebSession &session = *it->second.session;
    web::WebResponse response;
    try {
        // An exception from the session becomes a 500 answer, and the session stays in the map.
        response = parsed.route == Route::Page ? session.page(parsed.request)
                                               : session.event(parsed.request);
    } catch (...) {
        response = {};
        response.status = 500;
        response.contentType = "text/plain; charset=utf-8";
        response.body = "Internal Server Error\n";
    }
    Answer answer;
    answer.status = response.status;
    answer.contentType = response.contentType;
    answer.body = std::move(response.body);
    // Headers the server owns are dropped from the application's answer. So are headers with a
    // line break, which could start a new header line.
    for (const auto &header : std::as_const(response.headers))
        if (!isServerHeader(header.first) && !header.first.contains('\n') &&
            !header.first.contains('\r') && !header.second.contains('\n') &&
            !header.second.contains('\r'))
            answer.headers.append(header);
    const bool secure = parsed.request.secure;
    // An ended session is freed now and its cookie removed. The session reference above is not
    // used after the erase.
    if (session.ended()) {
        worker.sessions.erase(it);
        --sessions;
        addHeader(answer, "Set-Cookie", cookie("PWSESSION", "", secure, true));
    } else {
        // A renewal keeps the session but moves it to a fresh random key, so the old id stops
        // working at once. An id issued in this same request needs no renewal.
        if (response.renewSessionId && !newId) {
            SessionEntry entry = std::move(it->second);
            worker.sessions.erase(it);
            id = NewSessionId(workerIndex).toStdString();
            worker.sessions.emplace(id, std::move(entry));
            newId = true;
        }
        if (newId)
            addHeader(answer, "Set-Cookie",
                      cookie("PWSESSION", QByteArray::fromStdString(id), secure, false));
    }
    // PWROUTE goes out with every session answer whenever a route is configured.
    if (!config.route.isEmpty())
        addHeader(answer, "Set-Cookie", cookie("PWROUTE", config.route.toLatin1(), secure, false));
    return answer;
}

Answer HttpServer::Impl::serveBuiltIn(const ParsedRequest &parsed) const
{
    Answer answer;
    // The application fills in the content type, and an empty body means no such file.
    const QByteArray body = app.builtInFile(QString::fromUtf8(parsed.resource), answer.contentType);
    if (body.isEmpty())
        return plainAnswer(404);
    answer.body = body;
    return answer;
}

Answer HttpServer::Impl::serveStatic(const ParsedRequest &parsed) const
{
    const QString path = StaticFilePath(config.staticFolder, parsed.resource);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return plainAnswer(404);
    Answer answer;
    answer.contentType = ContentTypeOf(path);
    answer.body = file.readAll();
    return answer;
}

HttpServer::HttpServer(web::WebApplication &application, ServerConfig config)
    : d(std::make_unique<Impl>(application, std::move(config)))
{}

HttpServer::~HttpServer()
{
    stop();
}

bool HttpServer::start(QString *error)
{
    if (d->running)
        return true;
    // Every failure clears the acceptor and the workers, so a later start() begins fresh.
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        d->acceptor.reset();
        d->workers.clear();
        return false;
    };
    const int minutes = d->app.sessionTimeoutMinutes();
    // The configured timeout wins, then the application's minutes, else 10 minutes. A 20-minute
    // timeout gives sweeps every min(5 min, 30 s) = 30 s, and a 1-minute timeout gives sweeps
    // every 15 s.
    d->sessionTimeout = d->config.sessionTimeout.count() > 0
                            ? d->config.sessionTimeout
                            : std::chrono::minutes(minutes <= 0 ? 10 : minutes);
    d->sweepInterval =
        d->config.expirySweep.count() > 0
            ? d->config.expirySweep
            : std::min<std::chrono::milliseconds>(d->sessionTimeout / 4, std::chrono::seconds(30));
    // Capped at 256 because a session id holds its worker index in one byte, so indices run from 0
    // to 255.
    const int threads = qBound(1, d->config.threads, 256);
    for (int i = 0; i < threads; ++i)
        d->workers.push_back(std::make_unique<Worker>());

    beast::error_code ec;
    const net::ip::address address = net::ip::make_address(d->config.bindAddress.toStdString(), ec);
    if (ec)
        return fail(
            QStringLiteral("The address %1 is not an IP address.").arg(d->config.bindAddress));
    if (d->config.port < 0 || d->config.port > 65535)
        return fail(
            QStringLiteral("The port %1 is not a port number (1 to 65535).").arg(d->config.port));
    // Port 0 passes the check above and lets the system choose a port, which is read back after
    // listen.
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(d->config.port));
    // The acceptor works on the first worker's context, so its handlers and the close in stop()
    // run on that thread.
    d->acceptor = std::make_unique<tcp::acceptor>(d->workers.front()->context);
    const auto cannot = [&](const beast::error_code &why) {
        return fail(QStringLiteral("The web server cannot listen on %1 port %2: %3.")
                        .arg(d->config.bindAddress)
                        .arg(d->config.port)
                        .arg(QString::fromStdString(why.message())));
    };
    d->acceptor->open(endpoint.protocol(), ec);
    if (ec)
        return cannot(ec);
    d->acceptor->set_option(net::socket_base::reuse_address(true), ec);
    d->acceptor->bind(endpoint, ec);
    if (ec)
        return cannot(ec);
    d->acceptor->listen(net::socket_base::max_listen_connections, ec);
    if (ec)
        return cannot(ec);
    d->port = d->acceptor->local_endpoint(ec).port();

    d->stopping = false;
    // The first accept and each sweep are queued before the threads start, so every context
    // already has work when run() begins.
    d->accept();
    for (auto &worker : d->workers) {
        d->scheduleSweep(*worker);
        worker->thread = std::thread([context = &worker->context] { context->run(); });
    }
    d->running = true;
    return true;
}

void HttpServer::stop()
{
    if (!d->running)
        return;
    d->running = false;
    d->stopping = true;
    // The acceptor is closed on its own thread, which ends the accept loop through
    // operation_aborted.
    net::post(d->workers.front()->context, [this] {
        beast::error_code ignored;
        d->acceptor->close(ignored);
    });
    // Each worker ends its own sessions, then its loop.
    for (auto &worker : d->workers) {
        net::post(worker->context, [this, w = worker.get()] {
            w->sweep.cancel();
            // Sessions are freed on their own worker's thread, and the shared count drops by the
            // same number.
            d->sessions -= int(w->sessions.size());
            w->sessions.clear();
            w->context.stop();
        });
    }
    // Every thread has ended before any context is shut down, so no handler is running while
    // others are destroyed.
    for (auto &worker : d->workers)
        worker->thread.join();
    // After this, no queued handler is left anywhere to run or to outlive its context.
    for (auto &worker : d->workers)
        worker->context.shutdown();
    // The timer and the acceptor use the first worker's context, so they go before the workers do.
    d->acceptPause.reset();
    d->acceptor.reset();
    d->workers.clear();
}

int HttpServer::port() const
{
    return d->port;
}

int HttpServer::sessionCount() const
{
    return d->sessions.load();
}

int HttpServer::connectionCount() const
{
    return d->connections.load();
}

} // namespace pw::webserver
