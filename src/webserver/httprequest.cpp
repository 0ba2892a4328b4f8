/*
 * Reads an HTTP request with Boost.Beast and turns it into a route plus a web request. A live
 * connection calls CheckHeader between reading the header and reading the body, and
 * StatusForParseError when the parser fails. ParseRequestBytes replays that same two-step read
 * over a byte buffer and then calls InterpretRequest, as the connection does. InterpretRequest
 * decodes the path, takes the client address and the session cookie, and decodes fields from the
 * query or the body, depending on the route.
 */
#include "webserver/httpforms.h"
#include "webserver/httprequest_p.h"

#include <boost/beast/core/buffers_to_string.hpp>

namespace pw::webserver {

namespace http = boost::beast::http;

namespace {

QByteArray bytesOf(boost::beast::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The client's address and whether it came over TLS: what a trusted proxy
// says, else the peer.
void readClient(const BeastRequest &message, const ServerConfig &config, const QString &peer,
                web::WebRequest &request)
{
    request.clientAddress = peer;
    // Forwarding headers are read only when the direct peer is a listed trusted proxy. From any
    // other peer they are ignored, the peer address stands, and secure is not touched.
    if (!config.trustedProxies.contains(peer))
        return;
    const auto forwarded = message.find("X-Forwarded-For");
    if (forwarded != message.end()) {
        const QList<QByteArray> hops = bytesOf(forwarded->value()).split(',');
        const QString last = QString::fromLatin1(hops.last().trimmed());
        if (!last.isEmpty())
            request.clientAddress = last;
    }
    const auto proto = message.find("X-Forwarded-Proto");
    // Only "https", in any letter case, marks the request secure. That flag later decides the
    // Secure attribute on cookies.
    request.secure = proto != message.end() &&
                     bytesOf(proto->value()).trimmed().compare("https", Qt::CaseInsensitive) == 0;
}

} // namespace

int CheckHeader(const http::fields &fields, const boost::optional<std::uint64_t> &contentLength,
                const ServerConfig &config)
{
    int count = 0;
    // Gives 431 as soon as the count passes maxHeaderFields, so a limit of 50 still allows exactly
    // 50 fields.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (++count > config.maxHeaderFields)
            return 431;
    if (contentLength && *contentLength > config.maxBodyBytes)
        return 413;
    return 0;
}

int StatusForParseError(const boost::beast::error_code &error)
{
    if (error == http::error::header_limit)
        return 431;
    if (error == http::error::body_limit)
        return 413;
    // Any other parser error in Beast's HTTP category means malformed input and gives 400.
    // end_of_stream, partial_message and need_more share that category but mean the stream ended
    // or stalled, so they give 0 and the connection is simply closed.
    if (error.category() == http::make_error_code(http::error::bad_target).category() &&
        error != http::error::end_of_stream && error != http::error::partial_message &&
        error != http::error::need_more)
        return 400;
    return 0;
}

ParsedRequest InterpretRequest(const BeastRequest &message, const ServerConfig &config,
                               const QString &peerAddress)
{
    ParsedRequest parsed;
    parsed.keepAlive = message.keep_alive();
    const QByteArray target = bytesOf(message.target());
    const qsizetype question = target.indexOf('?');
    // The path is decoded without treating "+" as a space, unlike query and body fields, so
    // "/static/a+b.css" names a file that has a plus in its name.
    const auto path = PercentDecode(question < 0 ? target : target.first(question), false);
    if (!path || !path->startsWith('/') || path->contains('\0')) {
        parsed.status = 400;
        return parsed;
    }
    parsed.request.path = *path;
    parsed.request.method = bytesOf(message.method_string());
    readClient(message, config, peerAddress, parsed.request);
    const auto cookie = message.find(http::field::cookie);
    if (cookie != message.end())
        parsed.sessionId = CookieValue(bytesOf(cookie->value()), "PWSESSION");

    const bool get = message.method() == http::verb::get;
    const bool post = message.method() == http::verb::post;
    std::optional<FormFields> fields;
    if (*path == "/") {
        parsed.route = get ? Route::Page : Route::WrongMethod;
        fields = DecodeFormFields(question < 0 ? QByteArrayView()
                                               : QByteArrayView(target).sliced(question + 1),
                                  config.maxFormFields);
    } else if (*path == "/event") {
        parsed.route = post ? Route::Event : Route::WrongMethod;
        fields = DecodeFormFields(
            QByteArrayView(message.body().data(), qsizetype(message.body().size())),
            config.maxFormFields);
    } else if (path->startsWith("/pw/")) {
        parsed.route = get ? Route::BuiltIn : Route::WrongMethod;
        // A name that contains "/" or is empty, as with "/pw/" alone, is not found, whatever the
        // method.
        parsed.resource = path->sliced(4);
        if (parsed.resource.contains('/') || parsed.resource.isEmpty())
            parsed.route = Route::NotFound;
    } else if (path->startsWith("/static/")) {
        parsed.route = get ? Route::Static : Route::WrongMethod;
        parsed.resource = path->sliced(8);
    } else {
        parsed.route = Route::NotFound;
    }
    if (parsed.route == Route::Page || parsed.route == Route::Event) {
        if (!fields) {
            parsed.status = 400;
            return parsed;
        }
        parsed.request.form = std::move(*fields);
    }
    return parsed;
}

ParsedRequest ParseRequestBytes(QByteArrayView bytes, const ServerConfig &config,
                                const QString &peerAddress)
{
    http::request_parser<http::string_body> parser;
    // Uses the same limits as a connection's parser. eager(false) makes put() stop at the end of
    // the header, so CheckHeader runs before any body byte is taken, just as in a live read.
    parser.header_limit(std::uint32_t(config.maxHeaderBytes));
    parser.body_limit(config.maxBodyBytes);
    parser.eager(false);
    ParsedRequest refused;
    boost::beast::error_code error;
    std::size_t used = 0;
    auto feed = [&] {
        while (used < std::size_t(bytes.size()) && !error) {
            const std::size_t n = parser.put(
                boost::asio::buffer(bytes.data() + used, std::size_t(bytes.size()) - used), error);
            used += n;
            // need_more is not a failure: the parser took what it could. With n at 0 it can make
            // no progress on the bytes left, so the loop ends and the checks below decide.
            if (error == http::error::need_more) {
                error = {};
                if (n == 0)
                    break;
            }
            if (parser.is_header_done())
                break;
        }
    };
    feed();
    if (error || !parser.is_header_done()) {
        // qMax turns the 0 that StatusForParseError gives for a stream that ends early into 400,
        // because such bytes are an incomplete request.
        refused.status = error ? qMax(400, StatusForParseError(error)) : 400;
        return refused;
    }
    if (const int status = CheckHeader(parser.get().base(), parser.content_length(), config)) {
        refused.status = status;
        return refused;
    }
    parser.eager(true);
    while (!parser.is_done() && used < std::size_t(bytes.size()) && !error) {
        const std::size_t n = parser.put(
            boost::asio::buffer(bytes.data() + used, std::size_t(bytes.size()) - used), error);
        used += n;
        if (error == http::error::need_more) {
            error = {};
            if (n == 0)
                break;
        }
    }
    if (!parser.is_done()) {
        // A body that needs its end of stream ends here.
        if (!error)
            parser.put_eof(error);
    }
    if (error || !parser.is_done()) {
        refused.status = error ? qMax(400, StatusForParseError(error)) : 400;
        return refused;
    }
    return InterpretRequest(parser.get(), config, peerAddress);
}

} // namespace pw::webserver
