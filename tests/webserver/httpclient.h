/*
 * A test client that runs one TCP connection to the loopback address through Boost.Beast. Each
 * method sets the stream's deadline, starts one asynchronous step, and drives the private
 * io_context until that step's handler stores its error in m_error. The method then checks that
 * error. The constructor connects, and send, read, request and closedByServer all reuse that one
 * connection. m_buffer keeps bytes read past one response for the next read. Two free functions
 * pick one named cookie out of a response's Set-Cookie headers.
 */
#pragma once

// A blocking HTTP client for the server tests. Every step has a generous
// deadline that only bounds a failing run.
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace pw::testing {

namespace beast = boost::beast;
namespace http = beast::http;
using HttpResponse = http::response<http::string_body>;

class HttpClient
{
public:
    // A failed connect does not throw. It leaves connected() false and the error readable through
    // error().
    explicit HttpClient(int port, std::chrono::milliseconds deadline = std::chrono::seconds(10))
        : m_deadline(deadline)
    {
        boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"),
                                                static_cast<unsigned short>(port));
        // A tcp_stream deadline covers the operations started after it is set, so each step sets
        // it again and gets the full span.
        m_stream.expires_after(m_deadline);
        m_stream.async_connect(endpoint, [this](beast::error_code error) { m_error = error; });
        run();
        m_connected = !m_error;
    }

    bool connected() const { return m_connected; }
    beast::error_code error() const { return m_error; }

    bool send(const std::string &bytes)
    {
        m_stream.expires_after(m_deadline);
        boost::asio::async_write(m_stream, boost::asio::buffer(bytes),
                                 [this](beast::error_code error, std::size_t) { m_error = error; });
        run();
        return !m_error;
    }

    // Reads one whole response. A 100 Continue answer counts as one, so a caller can read it and
    // then send the body.
    std::optional<HttpResponse> read()
    {
        HttpResponse response;
        m_stream.expires_after(m_deadline);
        http::async_read(m_stream, m_buffer, response,
                         [this](beast::error_code error, std::size_t) { m_error = error; });
        run();
        if (m_error)
            return std::nullopt;
        return response;
    }

    // One request and its answer on this connection.
    std::optional<HttpResponse> request(http::verb method, const std::string &target,
                                        const std::string &cookie = {},
                                        const std::string &body = {},
                                        const std::string &extraHeaders = {})
    {
        // The request is built as raw text. Host is always localhost. POST adds a form content
        // type and the body's length. Each line of extraHeaders must end in CRLF, because the
        // blank line comes right after it.
        std::string text = std::string(http::to_string(method)) + " " + target +
                           " HTTP/1.1\r\nHost: localhost\r\n";
        if (!cookie.empty())
            text += "Cookie: " + cookie + "\r\n";
        if (method == http::verb::post)
            text += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n";
        text += extraHeaders + "\r\n" + body;
        if (!send(text))
            return std::nullopt;
        return read();
    }

    // True when the server closes the connection (or resets it) before the
    // deadline, whatever it sent first.
    bool closedByServer()
    {
        // Reads and throws away whatever arrives until a read fails. Only end of stream or a reset
        // counts as closed. Running into the deadline returns false.
        char bytes[4096];
        for (;;) {
            std::size_t got = 0;
            m_stream.expires_after(m_deadline);
            m_stream.async_read_some(boost::asio::buffer(bytes),
                                     [&](beast::error_code error, std::size_t n) {
                                         m_error = error;
                                         got = n;
                                     });
            run();
            if (m_error)
                return m_error != beast::error::timeout;
            (void)got;
        }
    }

private:
    void run()
    {
        // run returns once it runs out of work and leaves the context stopped. Without restart,
        // the next run would return at once and the handler would never run.
        m_context.restart();
        m_context.run();
    }

    boost::asio::io_context m_context;
    beast::tcp_stream m_stream{m_context};
    beast::flat_buffer m_buffer;
    beast::error_code m_error;
    std::chrono::milliseconds m_deadline;
    bool m_connected = false;
};

// The value of a cookie set by a response; empty when it sets none.
inline std::string SetCookieValue(const HttpResponse &response, const std::string &name)
{
    // Example: with "PWSESSION=abc; HttpOnly" and the name PWSESSION, the value starts at 10 and
    // ';' sits at 13, so substr(10, 3) gives "abc". With no ';', find gives npos and substr takes
    // the rest.
    for (const auto &field : response) {
        if (field.name() != http::field::set_cookie)
            continue;
        const std::string value(field.value());
        // An rfind starting at position 0 tests only for a prefix, so a cookie named "XPWSESSION"
        // does not match.
        if (value.rfind(name + "=", 0) == 0)
            return value.substr(name.size() + 1, value.find(';') - name.size() - 1);
    }
    return {};
}

// Returns the whole header with its attributes, so tests can look for HttpOnly, Secure or Max-Age
// in it.
inline std::string SetCookieLine(const HttpResponse &response, const std::string &name)
{
    for (const auto &field : response)
        if (field.name() == http::field::set_cookie &&
            std::string(field.value()).rfind(name + "=", 0) == 0)
            return std::string(field.value());
    return {};
}

} // namespace pw::testing
