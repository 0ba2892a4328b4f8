#pragma once

#include "web/webapplication.h"
#include "webserver/serveroptions.h"

#include <QString>

#include <memory>

namespace pw::webserver {

// The HTTP server of a web application. Each worker thread runs its own
// event loop; a session is made on one worker and every call to it, and its
// end, happen there, whichever worker's connection read the request.
class HttpServer
{
public:
    HttpServer(web::WebApplication &application, ServerConfig config);
    ~HttpServer(); // stop()
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Binds and starts the workers; false with a message when the address
    // or port cannot be used.
    bool start(QString *error);
    // Ends every session on its worker and stops the threads.
    void stop();

    // The port listened on (the real one when 0 was asked for).
    int port() const;
    int sessionCount() const;
    int connectionCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace pw::webserver
