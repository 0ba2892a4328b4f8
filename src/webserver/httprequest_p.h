#pragma once

#include "webserver/httprequest.h"

#include <boost/beast/http.hpp>
#include <boost/optional.hpp>

#include <cstdint>

namespace pw::webserver {

using BeastRequest = boost::beast::http::request<boost::beast::http::string_body>;

// The checks that come as soon as the header is in: too many fields (431), a
// declared body over the limit (413, the body is then never read); 0 when
// the body may be read.
int CheckHeader(const boost::beast::http::fields &fields,
                const boost::optional<std::uint64_t> &contentLength, const ServerConfig &config);

// The status for a failure of the parser (header or body over its limit,
// malformed); 0 for failures of the connection itself.
int StatusForParseError(const boost::beast::error_code &error);

// A whole request read: its route, decoded path and fields, client address.
ParsedRequest InterpretRequest(const BeastRequest &message, const ServerConfig &config,
                               const QString &peerAddress);

} // namespace pw::webserver
