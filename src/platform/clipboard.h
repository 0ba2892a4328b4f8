#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pw::platform {

// Puts data of a named format on the system clipboard, replacing what was there.
bool SetClipboardData(const QString &format, const QByteArray &data);
// The clipboard's data of the named format; nothing when it holds none.
std::optional<QByteArray> GetClipboardData(const QString &format);

} // namespace pw::platform
