#pragma once

#include "web/webapplication.h"
#include "webserver/serveroptions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace pw::webserver {

// Where a request goes.
enum class Route
{
    Page,     // GET /
    Event,    // POST /event
    BuiltIn,  // GET /pw/NAME
    Static,   // GET /static/PATH
    NotFound, // no such thing here
    WrongMethod,
};

struct ParsedRequest
{
    int status = 0; // not 0: the request is refused with this status
    Route route = Route::NotFound;
    web::WebRequest request;
    QByteArray sessionId; // the PWSESSION cookie as sent, unchecked
    QByteArray resource;  // the decoded name below /pw/ or /static/
    bool keepAlive = false;
};

// Raw bytes parsed the way a connection parses them, with the same limits
// and the same reading of the header and the body; a request that is not
// complete in the bytes is refused with 400.
ParsedRequest ParseRequestBytes(QByteArrayView bytes, const ServerConfig &config,
                                const QString &peerAddress);

} // namespace pw::webserver
