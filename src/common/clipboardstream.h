#pragma once

#include <QString>

class QIODevice;

namespace pw {

// The designer's clipboard formats for copied objects and copied actions.
inline const QString ObjectsClipboardFormat = QStringLiteral("VeltranePagewrightObjects");
inline const QString ActionsClipboardFormat = QStringLiteral("VeltranePagewrightActions");

// The clipboard data is one block: a 32-bit little-endian length, then that
// many bytes. Put copies the stream from its current position to its end.
bool PutStreamOnClipboard(QIODevice &stream, const QString &format);
// Writes the bytes into the stream from position 0; false when the clipboard
// holds no data of the format or the block is malformed.
bool GetStreamFromClipboard(QIODevice &stream, const QString &format);

} // namespace pw
