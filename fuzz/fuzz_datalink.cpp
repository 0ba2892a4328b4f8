// Reads arbitrary bytes as a data-link file and maps the connection string
// found there. The bytes go to the same temporary file on every input.
#include "database/connectionstring.h"
#include "fuzzfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString folder;
QString path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    folder = dir.path();
    path = dir.filePath(QStringLiteral("input.udl"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    pw::fuzzing::writeInputFile(path, data, size);
    QString error;
    const auto text = pw::ReadDataLinkFile(path, &error);
    // Either a connection string or the reason there is none.
    if (text.has_value() == !error.isEmpty())
        std::abort();
    if (text) {
        const pw::ConnectionSpec mapping = pw::MapConnectionString(*text, folder);
        if (mapping.driver.isEmpty() == mapping.error.isEmpty())
            std::abort();
    }
    return 0;
}
