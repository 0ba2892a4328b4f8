#pragma once

#include "model/records.h"
#include "model/types.h"

#include <QString>

namespace pw::web {

// Text made safe for HTML content and for double- or single-quoted attributes.
QString HtmlEscape(const QString &text);

// A colour as CSS; system colours take the usual light theme's values (a
// browser has no such palette), clNone is transparent.
QString CssColor(TColor color);

// The CSS cursor nearest to a stored cursor number; empty for the default.
QString CssCursor(qint16 cursor);

// The declarations of a font: family, size in points, colour and style.
QString CssFont(const TFont &font);

// A picture as a data address a browser shows: web formats as they are, the
// others converted to PNG. Pictures beyond the size limits and ones that do
// not decode give an empty text.
QString PictureDataUrl(const TPicture &picture);

// Side of the largest picture a page shows, in pixels.
constexpr int kMaxPictureSide = 4096;

} // namespace pw::web
