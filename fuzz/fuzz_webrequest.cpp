// Reads arbitrary bytes as an HTTP request the way the web server does:
// header and body limits, the target, cookies and the form fields.
#include "webserver/httprequest.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const pw::webserver::ServerConfig config = [] {
        pw::webserver::ServerConfig c;
        c.trustedProxies = {QStringLiteral("127.0.0.1")};
        c.maxBodyBytes = 64 * 1024; // smaller than served, so inputs can reach it
        c.maxHeaderBytes = 4096;
        c.maxFormFields = 64;
        return c;
    }();
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const pw::webserver::ParsedRequest parsed =
        pw::webserver::ParseRequestBytes(bytes, config, QStringLiteral("127.0.0.1"));
    (void)parsed;
    return 0;
}
