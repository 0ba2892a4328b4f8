/*
 * Turns raw request text into usable values: percent-decoding, form and query fields, one cookie's
 * value, session ids that carry a worker number, a checked path below the static folder, and a
 * content type from a file suffix. DecodeFormFields cuts a body into fields and passes each one to
 * decodeField, which runs PercentDecode on the name and the value. SessionIdWorker reads back the
 * worker byte that NewSessionId puts first. No function keeps state between calls.
 */
#include "webserver/httpforms.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <array>

namespace pw::webserver {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Splits at the first "=", so "a=b=c" gives name "a" and value "b=c". With no "=", the value is
// decoded from an empty view and comes out as an empty string. If either half has a broken escape,
// nothing is added.
bool decodeField(QByteArrayView field, FormFields &fields)
{
    const qsizetype equals = field.indexOf('=');
    const auto name = PercentDecode(equals < 0 ? field : field.first(equals), true);
    const auto value =
        PercentDecode(equals < 0 ? QByteArrayView() : field.sliced(equals + 1), true);
    if (!name || !value)
        return false;
    fields.append({QString::fromUtf8(*name), QString::fromUtf8(*value)});
    return true;
}

} // namespace

std::optional<QByteArray> PercentDecode(QByteArrayView text, bool plusIsSpace)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // An escape needs two characters after "%". For "ab%4", i is 2 and i + 2 is 4, which
            // is not below the size 4, so the text is refused.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out.append(char(high * 16 + low));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.append(' ');
        } else {
            out.append(c);
        }
    }
    return out;
}

// Worked case: a=1&"b=x&y"tail&c gives ("a","1"), then ("b","x&y") with the quoted "&" kept, then
// ("c",""), with "tail" dropped. A quote that never closes runs to the end of the body.
std::optional<FormFields> DecodeFormFields(QByteArrayView body, int maxFields)
{
    FormFields fields;
    qsizetype i = 0;
    while (i < body.size()) {
        while (i < body.size() && (body[i] == '\r' || body[i] == '\n'))
            ++i;
        if (i >= body.size())
            break;
        QByteArrayView field;
        if (body[i] == '"') {
            const qsizetype close = body.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? body.size() : close;
            field = body.sliced(i + 1, end - i - 1);
            i = close < 0 ? body.size() : close + 1;
            // Whatever follows the closing quote up to the next "&" is dropped.
            const qsizetype amp = body.indexOf('&', i);
            i = amp < 0 ? body.size() : amp + 1;
        } else {
            const qsizetype amp = body.indexOf('&', i);
            const qsizetype end = amp < 0 ? body.size() : amp;
            field = body.sliced(i, end - i);
            i = amp < 0 ? body.size() : amp + 1;
        }
        // Line breaks at a field's end are trimmed too. A field made only of line breaks, or the
        // empty one in "a&&b", is then skipped and does not count toward maxFields.
        while (!field.isEmpty() && (field.back() == '\r' || field.back() == '\n'))
            field.chop(1);
        if (field.isEmpty())
            continue;
        if (fields.size() >= maxFields || !decodeField(field, fields))
            return std::nullopt;
    }
    return fields;
}

QByteArray CookieValue(QByteArrayView cookieHeader, QByteArrayView name)
{
    // The first part whose trimmed name matches wins: "x=1; PWSESSION=ab " gives "ab" for
    // PWSESSION. A part that starts with "=" or has no "=" is passed over.
    for (QByteArrayView part : QByteArray(cookieHeader.toByteArray()).split(';')) {
        part = part.trimmed();
        const qsizetype equals = part.indexOf('=');
        if (equals > 0 && part.first(equals).trimmed() == name)
            return part.sliced(equals + 1).trimmed().toByteArray();
    }
    return {};
}

QByteArray NewSessionId(int worker)
{
    std::array<quint32, 4> random;
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    QByteArray bytes(1, char(worker & 0xff));
    bytes.append(reinterpret_cast<const char *>(random.data()), sizeof random);
    return bytes.toHex();
}

int SessionIdWorker(QByteArrayView id, int workers)
{
    // Only the exact lowercase form that NewSessionId makes is accepted: one worker byte plus 16
    // random bytes, giving 34 digits. NewSessionId(3) starts with "03". A worker number at or
    // above workers also gives -1.
    if (id.size() != 34)
        return -1;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return -1;
    const int worker = hexValue(id[0]) * 16 + hexValue(id[1]);
    return worker < workers ? worker : -1;
}

QString StaticFilePath(const QString &root, const QByteArray &relative)
{
    if (root.isEmpty() || relative.isEmpty() || relative.contains('\0') ||
        relative.contains('\\') || relative.startsWith('/'))
        return {};
    // Splitting at "/" leaves an empty segment for "a//b" or for a trailing "/". Such paths are
    // refused along with "." and "..", before the file system is asked.
    for (const QByteArray &segment : relative.split('/'))
        if (segment.isEmpty() || segment == "." || segment == "..")
            return {};
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return {};
    const QFileInfo file(QDir(canonicalRoot).filePath(QString::fromUtf8(relative)));
    // canonicalFilePath resolves links and is empty for a file that does not exist. The "/" added
    // in the prefix test below stops a sibling folder from passing: a root "/srv/a" against
    // "/srv/ab/x" fails.
    const QString canonical = file.canonicalFilePath();
    // Links that lead out of the folder count as outside.
    if (canonical.isEmpty() || !canonical.startsWith(canonicalRoot + QLatin1Char('/')) ||
        !QFileInfo(canonical).isFile())
        return {};
    return canonical;
}

QByteArray ContentTypeOf(const QString &fileName)
{
    static const std::pair<const char *, const char *> types[] = {
        {"html", "text/html; charset=utf-8"},
        {"htm", "text/html; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"json", "application/json"},
        {"txt", "text/plain; charset=utf-8"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"svg", "image/svg+xml"},
        {"ico", "image/x-icon"},
        {"webp", "image/webp"},
        {"pdf", "application/pdf"},
        {"woff2", "font/woff2"},
    };
    // Only the text after the last dot counts, lowercased. "logo.PNG" gives image/png, while
    // "a.tar.gz" looks up "gz" and falls to the octet-stream default.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const auto &[ext, type] : types)
        if (suffix == QLatin1String(ext))
            return type;
    return "application/octet-stream";
}

} // namespace pw::webserver
