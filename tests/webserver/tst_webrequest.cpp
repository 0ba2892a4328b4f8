// Reading requests: form bodies, options, session ids, whole requests.
#include "webserver/httpforms.h"
#include "webserver/httprequest.h"
#include "webserver/serveroptions.h"

#include <gtest/gtest.h>

#include <set>

using namespace pw::webserver;

namespace {

// Each body is decoded with a cap of 100 fields. Plus signs become spaces, percent escapes are
// read as UTF-8, and line breaks around separators are dropped. A double-quoted stretch keeps its
// ampersand in the value, and empty names and values are kept.
TEST(WebRequest, FormBodiesDecode)
{
    const struct
    {
        const char *body;
        FormFields fields;
    } cases[] = {
        {"", {}},
        {"a=1&b=two+words", {{"a", "1"}, {"b", "two words"}}},
        {"name=%C3%A9t%C3%A9&x=%26%3D%2B",
         {{"name", QString::fromUtf8("\xc3\xa9t\xc3\xa9")}, {"x", "&=+"}}},
        {"a=1\r\n&\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"\"q=a&b\"&c=3", {{"q", "a&b"}, {"c", "3"}}},
        {"flag&&=empty", {{"flag", ""}, {"", "empty"}}},
        {"v.3=%3Cscript%3E", {{"v.3", "<script>"}}},
        {"bad=%FF%FE", {{"bad", QString::fromUtf8("\xff\xfe")}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const auto fields = DecodeFormFields(c.body, 100);
        ASSERT_TRUE(fields);
        EXPECT_EQ(*fields, c.fields);
    }
    // A percent sign that is not followed by two hex digits makes the whole body fail, whether it
    // sits in a name or a value.
    for (const char *broken : {"a=%", "a=%4", "a=%zz", "%g0=1"})
        EXPECT_FALSE(DecodeFormFields(broken, 100)) << broken;
    // The second argument caps the field count: "a&b&c" has three fields and passes a cap of 3,
    // while a fourth field fails.
    EXPECT_TRUE(DecodeFormFields("a&b&c", 3));
    EXPECT_FALSE(DecodeFormFields("a&b&c&d", 3));
}

// An accepted case has an empty message, which every error contains, so only the return value
// counts there. Each refused case must name its option in the error.
TEST(WebRequest, OptionsAreReadOrRefusedClearly)
{
    const struct
    {
        QStringList arguments;
        bool ok;
        const char *message;
    } cases[] = {
        {{"app", "--port=8080", "--bind=127.0.0.1", "--threads=3", "--max-sessions=9",
          "--route=a-1", "--trusted-proxy=10.0.0.1,::1", "--time-budget=5"},
         true,
         ""},
        {{"app", "12345"}, true, ""}, // the designer's window handle stays out of it
        {{"app", "--port=70000"}, false, "--port"},
        {{"app", "--port=http"}, false, "--port"},
        {{"app", "--port"}, false, "--port"},
        {{"app", "--threads=0"}, false, "--threads"},
        {{"app", "--bind=localhost"}, false, "--bind"},
        {{"app", "--route=a;b"}, false, "--route"},
        {{"app", "--trusted-proxy="}, false, "--trusted-proxy"},
        {{"app", "--colour=red"}, false, "--colour=red"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        ServerConfig config;
        QString error;
        EXPECT_EQ(ParseServerOptions(c.arguments, config, &error), c.ok);
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
    }
    // The complete first case is parsed again with a null error pointer, and each field it set is
    // checked. The comma-separated proxy list splits into two entries.
    ServerConfig config;
    ASSERT_TRUE(ParseServerOptions(cases[0].arguments, config, nullptr));
    EXPECT_EQ(config.port, 8080);
    EXPECT_TRUE(config.portGiven);
    EXPECT_EQ(config.bindAddress, "127.0.0.1");
    EXPECT_EQ(config.threads, 3);
    EXPECT_EQ(config.maxSessions, 9);
    EXPECT_EQ(config.route, "a-1");
    EXPECT_EQ(config.trustedProxies, (QStringList{"10.0.0.1", "::1"}));
    EXPECT_EQ(config.timeBudgetSeconds, 5);
    ServerConfig defaults;
    ASSERT_TRUE(ParseServerOptions({"app"}, defaults, nullptr));
    EXPECT_FALSE(defaults.portGiven);
    EXPECT_GE(defaults.threads, 1);
}

// Each id made for worker i % 7 decodes to that index when there are 7 workers. The same id gives
// -1 when the worker count equals its index. Ids must also differ after their first two
// characters.
TEST(WebRequest, SessionIdsNameTheirWorkerAndDiffer)
{
    std::set<QByteArray> seen;
    for (int i = 0; i < 200; ++i) {
        const QByteArray id = NewSessionId(i % 7);
        EXPECT_EQ(SessionIdWorker(id, 7), i % 7);
        EXPECT_EQ(SessionIdWorker(id, i % 7), -1); // a worker this server does not have
        EXPECT_TRUE(seen.insert(id.mid(2)).second);
    }
    for (const char *bad :
         {"", "zz", "0A000000000000000000000000000000ff", "00000000000000000000000000000000000",
          "00-0000000000000000000000000000000"})
        EXPECT_EQ(SessionIdWorker(bad, 4), -1) << bad;
}

// Names match whole, so XPWSESSION is not taken for PWSESSION. Spaces around the equals sign are
// allowed, and a missing cookie gives an empty value.
TEST(WebRequest, CookiesAreFoundByExactName)
{
    EXPECT_EQ(CookieValue("a=1; PWSESSION=abc; b=2", "PWSESSION"), "abc");
    EXPECT_EQ(CookieValue("XPWSESSION=abc;PWSESSION = def", "PWSESSION"), "def");
    EXPECT_EQ(CookieValue("PWROUTE=x", "PWSESSION"), "");
}

TEST(WebRequest, WholeRequestsRouteAndDecode)
{
    ServerConfig config;
    config.trustedProxies = {QStringLiteral("10.0.0.2")};
    const struct
    {
        const char *bytes;
        int status;
        Route route;
        const char *path;
    } cases[] = {
        {"GET /?x=%41 HTTP/1.1\r\nHost: h\r\nCookie: PWSESSION=id1\r\n\r\n", 0, Route::Page, "/"},
        {"POST /event HTTP/1.1\r\nContent-Length: 7\r\n\r\ntag=1&e", 0, Route::Event, "/event"},
        {"GET /event HTTP/1.1\r\n\r\n", 0, Route::WrongMethod, "/event"},
        {"GET /pw/pw.css HTTP/1.1\r\n\r\n", 0, Route::BuiltIn, "/pw/pw.css"},
        {"GET /static/a%20b.png HTTP/1.1\r\n\r\n", 0, Route::Static, "/static/a b.png"},
        {"GET /other HTTP/1.1\r\n\r\n", 0, Route::NotFound, "/other"},
        {"POST /event HTTP/1.1\r\nContent-Length: 9\r\n\r\nabc", 400, Route::NotFound, ""},
        {"GET / HTTP/1.1\r\n", 400, Route::NotFound, ""},
        {"GET /%00 HTTP/1.1\r\n\r\n", 400, Route::NotFound, ""},
    };
    // A body shorter than its Content-Length, headers without the closing blank line, or an
    // encoded NUL in the path each give 400. Route and path are checked only when the status is 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        const ParsedRequest parsed = ParseRequestBytes(c.bytes, config, QStringLiteral("10.0.0.9"));
        EXPECT_EQ(parsed.status, c.status);
        if (c.status)
            continue;
        EXPECT_EQ(parsed.route, c.route);
        EXPECT_EQ(parsed.request.path, c.path);
        EXPECT_EQ(parsed.request.clientAddress, "10.0.0.9");
    }
    // A GET's query fills the form, with %41 decoding to A, and the session id comes from the
    // PWSESSION cookie.
    const ParsedRequest page = ParseRequestBytes(cases[0].bytes, config, "1.2.3.4");
    EXPECT_EQ(page.sessionId, "id1");
    EXPECT_EQ(page.request.form, (FormFields{{"x", "A"}}));
    const ParsedRequest event = ParseRequestBytes(cases[1].bytes, config, "1.2.3.4");
    EXPECT_EQ(event.request.form, (FormFields{{"tag", "1"}, {"e", ""}}));
    const ParsedRequest proxied = ParseRequestBytes(
        "GET / HTTP/1.1\r\nX-Forwarded-For: 5.6.7.8\r\nX-Forwarded-Proto: https\r\n\r\n", config,
        "10.0.0.2");
    EXPECT_EQ(proxied.request.clientAddress, "5.6.7.8");
    EXPECT_TRUE(proxied.request.secure);
}

} // namespace
