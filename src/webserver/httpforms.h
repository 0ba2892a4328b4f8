#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace pw::webserver {

using FormFields = QList<std::pair<QString, QString>>;

// "%41" and, where plusIsSpace, "+" decoded; nullopt on a broken escape.
std::optional<QByteArray> PercentDecode(QByteArrayView text, bool plusIsSpace);

// A form-encoded body (or a query): fields split at "&", line breaks between
// fields skipped, a part in double quotes kept whole without its quotes, each
// field URL-decoded and read as UTF-8 ("name=value"; a field without "="
// has an empty value). nullopt past maxFields or on a broken escape.
std::optional<FormFields> DecodeFormFields(QByteArrayView body, int maxFields);

// The value of one cookie of a Cookie header; empty when it is not there.
QByteArray CookieValue(QByteArrayView cookieHeader, QByteArrayView name);

// Session ids: the owning worker's number and 128 random bits from the
// system's generator, as 34 lowercase hex digits.
QByteArray NewSessionId(int worker);
// The worker an id names; -1 for anything that is not an id of ours.
int SessionIdWorker(QByteArrayView id, int workers);

// The file under root that a decoded path below /static/ names; empty when
// it names nothing there: a missing file, a folder, or anything that leads
// outside root ("..", links, odd characters).
QString StaticFilePath(const QString &root, const QByteArray &relative);
// The content type of a file by its suffix.
QByteArray ContentTypeOf(const QString &fileName);

} // namespace pw::webserver
