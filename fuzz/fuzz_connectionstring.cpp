// Reads arbitrary bytes as a connection string, as UTF-8 and as UTF-16, parses
// it, writes the parts back quoted and parses that, and maps it to a driver.
// Relative file names resolve in a folder holding a data-link file and two
// database files, so the mapping reaches the file readers.
#include "database/connectionstring.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

QString folder;

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(QDir(folder).filePath(name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString quoted(QString value)
{
    return u'\'' + value.replace(u'\'', QLatin1String("''")) + u'\'';
}

void check(const QString &text)
{
    const auto parts = pw::ParseConnectionString(text);
    if (parts) {
        // Every part written back as key='value' reads back the same.
        QString again;
        for (const auto &[key, value] : *parts)
            again += key + u'=' + quoted(value) + u';';
        if (pw::ParseConnectionString(again) != parts)
            std::abort();
    }
    const pw::ConnectionSpec mapping = pw::MapConnectionString(text, folder, 5);
    // Either a driver or the reason there is none.
    if (mapping.driver.isEmpty() == mapping.error.isEmpty())
        std::abort();
    if (mapping.port != -1 && (mapping.port < 1 || mapping.port > 65535))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QTemporaryDir dir;
    folder = dir.path();
    if (!dir.isValid() ||
        !writeFile(QStringLiteral("link.udl"),
                   QByteArray("[oledb]\r\n; Everything after this line is an OLE DB "
                              "initstring\r\nProvider=SQLite;Data Source=data.db\r\n")) ||
        !writeFile(QStringLiteral("data.db"), QByteArray("SQLite format 3\0", 16)) ||
        !writeFile(QStringLiteral("data.mdb"), QByteArray("\0\1\0\0Standard Jet DB\0", 20)))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    check(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    QString wide(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(wide.data(), data, size / 2 * sizeof(char16_t));
    check(wide);
    return 0;
}
