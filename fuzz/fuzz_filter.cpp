// Reads arbitrary bytes as a table filter, with the table's fields known and
// unknown. What is accepted holds no text of the filter beyond the quoted
// field names: no quote, no statement end, no comment, and one bound value
// for each placeholder.
#include "database/filterexpression.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(const QString &text, const QStringList &fields)
{
    // Every name becomes the same harmless identifier, so the statement can
    // be checked for anything else.
    const pw::FilterCondition f =
        pw::ParseFilter(text, fields, [](const QString &) { return QStringLiteral("F"); });
    if (!f.ok()) {
        if (!f.sql.isEmpty() || !f.values.isEmpty())
            std::abort();
        return;
    }
    if (f.sql.count(u'?') != f.values.size())
        std::abort();
    for (const char *bad : {"'", "\"", ";", "--", "/*", "[", "]"})
        if (f.sql.contains(QLatin1String(bad)))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    check(text, {QStringLiteral("city"), QStringLiteral("qty"), QStringLiteral("Last Name")});
    check(text, {});
    return 0;
}
