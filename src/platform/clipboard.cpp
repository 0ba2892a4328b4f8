/*
 * Puts raw bytes on the system clipboard under a format name, and reads them back. The name is
 * carried as a private MIME type. Both calls do nothing when the program runs without a GUI
 * application object.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace pw::platform {

namespace {

// A registered clipboard format travels as a private MIME type of the same name.
QString mimeType(const QString &format)
{
    // Example: format "Rows" travels as "application/x-Rows".
    return QStringLiteral("application/x-") + format;
}

QClipboard *clipboard()
{
    // A core-only application, or none at all, has no clipboard; callers then get false or
    // nothing.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

} // namespace

bool SetClipboardData(const QString &format, const QByteArray &data)
{
    QClipboard *cb = clipboard();
    if (!cb)
        return false;
    auto *mime = new QMimeData;
    mime->setData(mimeType(format), data);
    // The clipboard takes ownership of the mime data and drops what it held before.
    cb->setMimeData(mime);
    return true;
}

std::optional<QByteArray> GetClipboardData(const QString &format)
{
    QClipboard *cb = clipboard();
    if (!cb)
        return std::nullopt;
    const QMimeData *mime = cb->mimeData();
    if (!mime || !mime->hasFormat(mimeType(format)))
        return std::nullopt;
    return mime->data(mimeType(format));
}

} // namespace pw::platform
