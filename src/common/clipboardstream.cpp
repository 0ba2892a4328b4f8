/*
 * Moves a stream's bytes to and from the platform clipboard under a named format, framing them
 * with a 4-byte little-endian length so Get copies back exactly the bytes Put stored; a 10-byte
 * stream becomes a 14-byte block.
 */
#include "common/clipboardstream.h"

#include "platform/clipboard.h"

#include <QIODevice>
#include <QtEndian>

namespace pw {

bool PutStreamOnClipboard(QIODevice &stream, const QString &format)
{
    const QByteArray bytes = stream.readAll();
    QByteArray block(4, '\0');
    qToLittleEndian<qint32>(static_cast<qint32>(bytes.size()), block.data());
    block.append(bytes);
    return platform::SetClipboardData(format, block);
}

bool GetStreamFromClipboard(QIODevice &stream, const QString &format)
{
    const std::optional<QByteArray> block = platform::GetClipboardData(format);
    if (!block || block->size() < 4)
        return false;
    const qint32 length = qFromLittleEndian<qint32>(block->constData());
    // A negative length or one longer than the payload rejects the block; bytes after the payload
    // are ignored.
    if (length < 0 || length > block->size() - 4)
        return false;
    if (!stream.seek(0))
        return false;
    return stream.write(block->constData() + 4, length) == length;
}

} // namespace pw
