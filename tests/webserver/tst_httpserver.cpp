// The web server over real sockets, with a stand-in application.
#include "fakeapplication.h"
#include "httpclient.h"
#include "support/waitfor.h"

#include "webserver/httpserver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace pw;
using namespace pw::testing;
using http::verb;

namespace {

// Each test gets a fresh application and server. server is declared after app, so it is destroyed
// first, ending its sessions while app still exists.
class HttpServerTest : public ::testing::Test
{
protected:
    webserver::ServerConfig baseConfig() const
    {
        webserver::ServerConfig config;
        config.bindAddress = QStringLiteral("127.0.0.1");
        // Port 0 lets the system pick a free port. start reads back the real one.
        config.port = 0;
        config.threads = 4;
        return config;
    }

    void start(const webserver::ServerConfig &config)
    {
        // A new server replaces any previous one. The old one is destroyed only after the new one
        // is made.
        server = std::make_unique<webserver::HttpServer>(app, config);
        QString error;
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
        port = server->port();
    }

    // Every call opens a new connection, so any session carry-over comes only through the cookie.
    std::optional<HttpResponse> get(const std::string &target, const std::string &cookie = {})
    {
        HttpClient client(port);
        return client.request(verb::get, target, cookie);
    }

    static void expectSecurityHeaders(const HttpResponse &response)
    {
        // Every answer, refusals included, must forbid caching, turn off type sniffing and
        // restrict scripts to the server's own origin.
        EXPECT_NE(response[http::field::cache_control].find("no-store"), std::string::npos);
        EXPECT_EQ(response["X-Content-Type-Options"], "nosniff");
        EXPECT_NE(response["Content-Security-Policy"].find("script-src 'self'"), std::string::npos);
    }

    FakeWebApplication app;
    std::unique_ptr<webserver::HttpServer> server;
    int port = 0;
};

// Builds the Cookie header value the server reads its session id from.
std::string sessionCookie(const std::string &id)
{
    return "PWSESSION=" + id;
}

TEST_F(HttpServerTest, RefusesRequestsOverTheLimitsWithoutReadingThem)
{
    start(baseConfig());
    const std::string post = "POST /event HTTP/1.1\r\nHost: x\r\n";
    std::string manyFields = "GET / HTTP/1.1\r\n";
    // 150 fields, enough for the server to answer 431.
    for (int i = 0; i < 150; ++i)
        manyFields += "X-F" + std::to_string(i) + ": 1\r\n";
    const struct
    {
        const char *name;
        std::string bytes;
        unsigned status;
    } cases[] = {
        // Only a little of the 2 MiB is ever sent: the answer comes first.
        {"declared body", post + "Content-Length: 2097152\r\n\r\nabc=1&", 413},
        {"chunked body", post + "Transfer-Encoding: chunked\r\n\r\n200000\r\nabc", 413},
        {"header", "GET / HTTP/1.1\r\nX-Big: " + std::string(20000, 'a') + "\r\n\r\n", 431},
        {"fields", manyFields + "\r\n", 431},
        {"garbage", "NOT HTTP AT ALL\r\n\r\n", 400},
        {"broken escape", "GET /%zz HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"broken form", post + "Content-Length: 4\r\n\r\na=%4", 400},
    };
    // Each case uses its own connection. It expects the status, the usual headers and a close from
    // the server.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient client(port);
        ASSERT_TRUE(client.send(c.bytes));
        const auto response = client.read();
        ASSERT_TRUE(response);
        EXPECT_EQ(response->result_int(), c.status);
        expectSecurityHeaders(*response);
        EXPECT_TRUE(client.closedByServer());
    }
    // No refused request may reach the application or start a session.
    EXPECT_EQ(app.started, 0);
}

TEST_F(HttpServerTest, SessionIdsAreNewRandomAndNeverAdopted)
{
    start(baseConfig());
    const auto first = get("/");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->result_int(), 200);
    const std::string line = SetCookieLine(*first, "PWSESSION");
    EXPECT_NE(line.find("HttpOnly"), std::string::npos) << line;
    EXPECT_NE(line.find("SameSite=Strict"), std::string::npos) << line;
    // A plain connection with no proxy telling of https must get a cookie without Secure.
    EXPECT_EQ(line.find("Secure"), std::string::npos) << line;
    const std::string id = SetCookieValue(*first, "PWSESSION");
    ASSERT_EQ(id.size(), 34u); // 8 bits of worker, 128 random bits

    // The same session answers, and keeps its id.
    const auto again = get("/?a=1", sessionCookie(id));
    ASSERT_TRUE(again);
    EXPECT_TRUE(SetCookieValue(*again, "PWSESSION").empty());
    // The session counts 2 calls: the first get and this one.
    EXPECT_NE(again->body().find("<p id=\"calls\">2</p>"), std::string::npos);
    EXPECT_EQ(app.started, 1);

    // Ids we did not give out are replaced, whatever they look like.
    std::string forged = id;
    // Changes one character, so the id keeps its length of 34 but was never issued.
    forged[20] = forged[20] == 'a' ? 'b' : 'a';
    // Four ids it never gave out: the altered one, the right length but all zeros, too short, and
    // too long. Each one makes a new session, so started reaches 1 + 4 = 5.
    for (const std::string &unknown : {forged, std::string("00") + std::string(32, '0'),
                                       std::string("short"), std::string(200, 'z')}) {
        SCOPED_TRACE(unknown);
        const auto response = get("/", sessionCookie(unknown));
        ASSERT_TRUE(response);
        const std::string fresh = SetCookieValue(*response, "PWSESSION");
        EXPECT_EQ(fresh.size(), 34u);
        EXPECT_NE(fresh, unknown);
        EXPECT_NE(fresh, id);
    }
    EXPECT_EQ(app.started, 5);
}

TEST_F(HttpServerTest, LoginRenewsTheIdAndEndForgetsTheSession)
{
    start(baseConfig());
    const std::string id = SetCookieValue(*get("/"), "PWSESSION");
    HttpClient client(port);
    // This client keeps one connection for login and end, while get opens a new one each time.
    const auto login = client.request(verb::post, "/event", sessionCookie(id), "action=login");
    ASSERT_TRUE(login);
    const std::string renewed = SetCookieValue(*login, "PWSESSION");
    ASSERT_EQ(renewed.size(), 34u);
    EXPECT_NE(renewed, id);

    // The old id is gone; the new one is the same session.
    EXPECT_FALSE(SetCookieValue(*get("/", sessionCookie(id)), "PWSESSION").empty());
    const auto same = get("/", sessionCookie(renewed));
    EXPECT_TRUE(SetCookieValue(*same, "PWSESSION").empty());
    // Session 1 answers under the new id, so renewal kept the session and changed only its id.
    EXPECT_NE(same->body().find("<p id=\"session\">1</p>"), std::string::npos);

    const auto end = client.request(verb::post, "/event", sessionCookie(renewed), "action=end");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->body(), "Good bye.");
    // Max-Age=0 tells the browser to drop the cookie.
    EXPECT_NE(SetCookieLine(*end, "PWSESSION").find("Max-Age=0"), std::string::npos);
    // ended counts destructor runs. The wait allows that to happen after the response has already
    // arrived.
    PW_WAIT_UNTIL(app.ended == 1);
    EXPECT_EQ(server->sessionCount(), 1); // the one the old id made
    // The ended session's id is now unknown, so a new cookie comes back.
    EXPECT_FALSE(SetCookieValue(*get("/", sessionCookie(renewed)), "PWSESSION").empty());
}

TEST_F(HttpServerTest, EventFieldsArriveDecoded)
{
    start(baseConfig());
    const std::string id = SetCookieValue(*get("/"), "PWSESSION");
    HttpClient client(port);
    // %3C and %3E give angle brackets, '+' gives a space, %C3%A9 is the two UTF-8 bytes of é, and
    // %2F gives '/'. token is not a field the fake reads.
    const auto response = client.request(verb::post, "/event", sessionCookie(id),
                                         "token=t&text=%3Cb%3Ex+%C3%A9%3C%2Fb%3E");
    ASSERT_TRUE(response);
    // The decoded text comes back HTML-escaped by render.
    EXPECT_NE(response->body().find("&lt;b&gt;x \xc3\xa9&lt;/b&gt;"), std::string::npos)
        << response->body();

    // A client that asks before sending its body is told to go on.
    const std::string body = "text=" + std::string(3000, 'y');
    // Only the headers go out. The body is held back until the server answers 100.
    ASSERT_TRUE(client.send(
        "POST /event HTTP/1.1\r\nHost: x\r\nCookie: " + sessionCookie(id) +
        "\r\nExpect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"));
    const auto goOn = client.read();
    ASSERT_TRUE(goOn);
    EXPECT_EQ(goOn->result_int(), 100);
    ASSERT_TRUE(client.send(body));
    const auto answer = client.read();
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->body().find(std::string(3000, 'y')), std::string::npos);
}

TEST_F(HttpServerTest, TrustedProxyNamesTheClientAndTls)
{
    webserver::ServerConfig config = baseConfig();
    config.route = QStringLiteral("blue");
    const std::string forwarded = "X-Forwarded-For: 198.51.100.1, 203.0.113.9\r\n"
                                  "X-Forwarded-Proto: https\r\n";
    // With no trusted proxy, the forwarded headers are ignored: the page shows the socket's
    // address and the cookie lacks Secure. When loopback is trusted, the last address in
    // X-Forwarded-For is shown instead of the first.
    for (const bool trusted : {false, true}) {
        SCOPED_TRACE(trusted);
        config.trustedProxies = trusted ? QStringList{QStringLiteral("127.0.0.1")} : QStringList{};
        start(config);
        HttpClient client(port);
        const auto response = client.request(verb::get, "/", {}, {}, forwarded);
        ASSERT_TRUE(response);
        const bool secure =
            SetCookieLine(*response, "PWSESSION").find("Secure") != std::string::npos;
        EXPECT_EQ(secure, trusted);
        EXPECT_NE(response->body().find(trusted ? ">203.0.113.9<" : ">127.0.0.1<"),
                  std::string::npos);
        // The route cookie carries config.route whether or not the proxy is trusted.
        EXPECT_EQ(SetCookieValue(*response, "PWROUTE"), "blue");
        // The old server goes before start builds the next one.
        server.reset();
    }
}

TEST_F(HttpServerTest, SessionsStayOnTheWorkerThatMadeThem)
{
    start(baseConfig());
    // 300 µs per call makes calls from different sessions overlap across workers.
    app.callMicroseconds = 300;
    constexpr int clients = 12;
    constexpr int rounds = 15;
    // Twelve sessions are made one after another before any thread starts.
    std::vector<std::string> ids(clients);
    for (auto &id : ids)
        id = SetCookieValue(*get("/"), "PWSESSION");
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // Half the clients open a connection per request; the other half share
    // one connection that carries many sessions, as a balancer's does.
    for (int c = 0; c < clients / 2; ++c) {
        // Six threads, each opening a new connection per request to its own session.
        threads.emplace_back([&, c] {
            for (int r = 0; r < rounds; ++r) {
                HttpClient client(port);
                const auto response = client.request(verb::get, "/", sessionCookie(ids[c]));
                // A fresh cookie in the answer would mean the server lost the session and made a
                // new one, so it counts as a failure.
                if (!response || response->result_int() != 200 ||
                    !SetCookieValue(*response, "PWSESSION").empty())
                    ++failures;
            }
        });
    }
    // One thread sends the other six sessions' events in turn over one connection: 15 × 6 = 90
    // requests.
    threads.emplace_back([&] {
        HttpClient client(port);
        for (int r = 0; r < rounds; ++r)
            for (int c = clients / 2; c < clients; ++c) {
                const auto response =
                    client.request(verb::post, "/event", sessionCookie(ids[c]), "text=x");
                if (!response || response->result_int() != 200 ||
                    !SetCookieValue(*response, "PWSESSION").empty())
                    ++failures;
            }
    });
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(app.started, clients);
    // No call reached a session on a worker other than the one that made it.
    EXPECT_EQ(app.wrongThread, 0);
    // More than one worker made sessions, so the check above covered several threads.
    EXPECT_GT(app.sessionThreads().size(), 1u);
    server.reset(); // the sessions end on their own threads too
    // Destroying the server ends all twelve sessions.
    EXPECT_EQ(app.ended, clients);
    EXPECT_EQ(app.wrongThread, 0);
}

TEST_F(HttpServerTest, IdleSessionsExpireOnTheirWorker)
{
    webserver::ServerConfig config = baseConfig();
    // Idle time of 200 ms, checked every 20 ms.
    config.sessionTimeout = std::chrono::milliseconds(200);
    config.expirySweep = std::chrono::milliseconds(20);
    start(config);
    const std::string id = SetCookieValue(*get("/"), "PWSESSION");
    EXPECT_EQ(server->sessionCount(), 1);
    // The wait ends once the sweep has removed the session.
    PW_WAIT_UNTIL(server->sessionCount() == 0);
    EXPECT_EQ(app.ended, 1);
    EXPECT_EQ(app.wrongThread, 0);
    // The expired id is unknown now, so it gets a new cookie.
    EXPECT_FALSE(SetCookieValue(*get("/", sessionCookie(id)), "PWSESSION").empty());
}

TEST_F(HttpServerTest, CapsRefuseNewSessionsAndConnections)
{
    webserver::ServerConfig config = baseConfig();
    config.maxSessions = 2;
    config.maxConnections = 3;
    start(config);
    // Sessions a and b fill the cap of 2.
    const std::string a = SetCookieValue(*get("/"), "PWSESSION");
    const std::string b = SetCookieValue(*get("/"), "PWSESSION");
    const auto third = get("/");
    ASSERT_TRUE(third);
    // A new session over the cap is refused with 503 and a retry hint. An existing session is
    // still served.
    EXPECT_EQ(third->result_int(), 503);
    EXPECT_EQ((*third)["Retry-After"], "60");
    EXPECT_EQ(get("/", sessionCookie(a))->result_int(), 200);
    {
        // The braces close this connection at the end of the scope. Ending b frees a slot, so the
        // next new session is served.
        HttpClient ender(port);
        ender.request(verb::post, "/event", sessionCookie(b), "action=end");
    }
    EXPECT_EQ(get("/")->result_int(), 200);

    // Earlier connections must close first, so only the three below count against the cap of 3.
    PW_WAIT_UNTIL(server->connectionCount() == 0);
    std::vector<std::unique_ptr<HttpClient>> open;
    for (int i = 0; i < 3; ++i) {
        open.push_back(std::make_unique<HttpClient>(port));
        // A built-in file keeps each connection busy without a session. Sessions are at their cap,
        // so "/" would get 503.
        const auto response = open.back()->request(verb::get, "/pw/pw.js");
        ASSERT_TRUE(response);
        EXPECT_EQ(response->result_int(), 200);
    }
    HttpClient over(port);
    // The fourth connection sends nothing. The server must answer 503 on its own.
    const auto refused = over.read();
    ASSERT_TRUE(refused) << over.error().message();
    EXPECT_EQ(refused->result_int(), 503);
}

TEST_F(HttpServerTest, StaticFilesStayInTheirFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("static/sub")));
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("static/a.txt"), "public");
    write(QStringLiteral("static/sub/b.css"), "p{}");
    write(QStringLiteral("secret.txt"), "secret");
    // A link inside the static folder pointing outside it must still be refused.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("secret.txt")),
                            root.filePath(QStringLiteral("static/link.txt"))));
    webserver::ServerConfig config = baseConfig();
    config.staticFolder = root.filePath(QStringLiteral("static"));
    start(config);
    const struct
    {
        const char *target;
        unsigned status;
        const char *body;
    } cases[] = {
        {"/static/a.txt", 200, "public"},
        {"/static/sub/b.css", 200, "p{}"},
        {"/static/sub/../a.txt", 404, nullptr},
        {"/static/../secret.txt", 404, nullptr},
        {"/static/%2e%2e/secret.txt", 404, nullptr},
        {"/static/sub%2f..%2f..%2fsecret.txt", 404, nullptr},
        {"/static/..%5csecret.txt", 404, nullptr},
        {"/static//etc/passwd", 404, nullptr},
        {"/static/link.txt", 404, nullptr},
        {"/static/sub", 404, nullptr},
        {"/static/a.txt%00.png", 400, nullptr},
        {"/pw/pw.js", 200, "document.documentElement.dataset.pw = 'ready';\n"},
        {"/pw/missing.js", 404, nullptr},
        {"/pw/%2e%2e%2fsecret.txt", 404, nullptr},
        {"/favicon.ico", 404, nullptr},
    };
    // Each case checks its status, the body when one is expected, and the usual headers.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        const auto response = get(c.target);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->result_int(), c.status);
        if (c.body) {
            EXPECT_EQ(response->body(), c.body);
        } else {
            // No refusal may leak the content of the file outside the folder.
            EXPECT_EQ(response->body().find("secret"), std::string::npos);
        }
        expectSecurityHeaders(*response);
    }
    HttpClient client(port);
    // "/" takes GET only. No request in this test made a session.
    const auto wrongMethod = client.request(verb::post, "/", {}, "a=1");
    ASSERT_TRUE(wrongMethod);
    EXPECT_EQ(wrongMethod->result_int(), 405);
    EXPECT_EQ(app.started, 0);
}

TEST_F(HttpServerTest, SlowClientsAreCutOff)
{
    webserver::ServerConfig config = baseConfig();
    config.headerTimeout = std::chrono::milliseconds(150);
    config.bodyTimeout = std::chrono::milliseconds(150);
    config.idleTimeout = std::chrono::milliseconds(150);
    start(config);
    const struct
    {
        const char *name;
        std::string bytes;
        bool fullRequestFirst;
    } cases[] = {
        {"idle", "", false},
        {"idle after a request", "", true},
        {"header", "GET / HTTP/1.1\r\nHost: x\r\n", false},
        {"body", "POST /event HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nabc", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // 5 s is far above the server's 150 ms. A client timeout makes closedByServer false, so
        // passing means the server cut the connection.
        HttpClient client(port, std::chrono::seconds(5));
        if (c.fullRequestFirst) {
            // Checks the idle limit after a request has been served on the connection.
            ASSERT_TRUE(client.request(verb::get, "/pw/pw.js"));
        }
        if (!c.bytes.empty()) {
            ASSERT_TRUE(client.send(c.bytes));
        }
        EXPECT_TRUE(client.closedByServer());
    }
    // Every cut connection must leave the server's count.
    PW_WAIT_UNTIL(server->connectionCount() == 0);
}

TEST_F(HttpServerTest, ABusyPortIsAClearFailure)
{
    start(baseConfig());
    webserver::ServerConfig config = baseConfig();
    // The same port as the running server, so binding fails.
    config.port = port;
    webserver::HttpServer second(app, config);
    QString error;
    EXPECT_FALSE(second.start(&error));
    EXPECT_TRUE(error.contains(QString::number(port))) << error.toStdString();
    // error is reused. It must now name the bad address instead of the port.
    config.bindAddress = QStringLiteral("not-an-address");
    webserver::HttpServer third(app, config);
    EXPECT_FALSE(third.start(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("not-an-address"))) << error.toStdString();
}

} // namespace
