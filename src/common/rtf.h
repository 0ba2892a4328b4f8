#pragma once

#include <QByteArray>

class QTextDocument;

namespace pw {

// Replaces the document's content with the RTF's text, paragraph and
// character formats. Returns false, leaving the document untouched, when the
// bytes are not RTF; damaged RTF loads as far as it can be read. The loaded
// document is unmodified and has no undo history.
bool RtfToDocument(const QByteArray &rtf, QTextDocument &doc);

// The document as RTF 1 with its own font and colour tables; text outside
// ASCII is written as \uN with a '?' fallback.
QByteArray DocumentToRtf(const QTextDocument &doc);

} // namespace pw
