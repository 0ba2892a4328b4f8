/*
 * Turns stored object properties into HTML and CSS text. HtmlEscape is applied to every piece of
 * text or attribute. CssColor converts stored colours, either a palette index or blue-green-red
 * values, into `#rrggbb`. CssCursor and CssFont build style declarations from cursor numbers and
 * fonts, and CssFont filters the font name so it cannot leave its quotes. PictureDataUrl inlines a
 * picture as base64, passing web formats through and re-encoding the rest as PNG, after a size
 * check that reads only the image header.
 */
#include "web/webhtml.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace pw::web {

QString HtmlEscape(const QString &text)
{
    QString out;
    // Reserves about an eighth more than the input, since most text needs few entities; "a<b"
    // becomes "a&lt;b".
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        case 0:
            out += QChar(0xFFFD); // a browser would drop it silently
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString CssColor(TColor color)
{
    if (color == clNone)
        return QStringLiteral("transparent");
    quint32 rgb = static_cast<quint32>(color);
    // A set top byte marks a palette colour, whose low byte is the table index; any index past the
    // table's end gives black. clNone is tested before this so it becomes transparent and never
    // reaches the table.
    if ((rgb & 0xFF000000u) != 0) {
        // System colours of the light theme most browsers and desktops share.
        static const quint32 system[] = {
            0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
            0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
            0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
            0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};
        const quint32 index = rgb & 0xFF;
        const quint32 value = index < std::size(system) ? system[index] : 0x000000;
        return QStringLiteral("#%1").arg(value, 6, 16, QLatin1Char('0'));
    }
    // Stored as blue-green-red.
    const quint32 r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    return QStringLiteral("#%1").arg((r << 16) | (g << 8) | b, 6, 16, QLatin1Char('0'));
}

QString CssCursor(qint16 cursor)
{
    // Several stored numbers share one CSS cursor (for example, -5 and -22 both give move).
    // Unknown numbers give an empty text, and then no cursor declaration is written at all.
    switch (cursor) {
    case -2:
        return QStringLiteral("default");
    case -3:
        return QStringLiteral("crosshair");
    case -4:
        return QStringLiteral("text");
    case -5:
    case -22:
        return QStringLiteral("move");
    case -6:
        return QStringLiteral("nesw-resize");
    case -7:
    case -15:
        return QStringLiteral("ns-resize");
    case -8:
        return QStringLiteral("nwse-resize");
    case -9:
    case -14:
        return QStringLiteral("ew-resize");
    case -11:
    case -17:
        return QStringLiteral("wait");
    case -12:
    case -16:
        return QStringLiteral("grab");
    case -13:
    case -18:
        return QStringLiteral("not-allowed");
    case -19:
        return QStringLiteral("progress");
    case -20:
        return QStringLiteral("help");
    case -21:
        return QStringLiteral("pointer");
    default:
        return QString();
    }
}

QString CssFont(const TFont &font)
{
    // Only the characters a family name needs: the name ends up inside CSS.
    QString family;
    // Quotes, semicolons and braces are dropped, so the name cannot close the quoted family. A
    // name left with no characters writes no font-family.
    for (const QChar c : font.Name)
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_')
            family += c;
    QString css;
    if (!family.isEmpty())
        css += QStringLiteral("font-family:'%1',sans-serif;").arg(family);
    // Sizes outside 1 to 400 points are left out, so the page's 8pt default applies.
    if (font.Size > 0 && font.Size <= 400)
        css += QStringLiteral("font-size:%1pt;").arg(font.Size);
    css += QStringLiteral("color:%1;").arg(CssColor(font.Color));
    if (font.Style & TFont::fsBold)
        css += QLatin1String("font-weight:bold;");
    if (font.Style & TFont::fsItalic)
        css += QLatin1String("font-style:italic;");
    const bool under = font.Style & TFont::fsUnderline, strike = font.Style & TFont::fsStrikeOut;
    if (under || strike)
        css += QStringLiteral("text-decoration:%1;")
                   .arg(under && strike ? QStringLiteral("underline line-through")
                        : under         ? QStringLiteral("underline")
                                        : QStringLiteral("line-through"));
    return css;
}

QString PictureDataUrl(const TPicture &picture)
{
    if (picture.isEmpty() || picture.Data.isEmpty())
        return QString();
    QBuffer buffer;
    buffer.setData(picture.Data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the header without decoding the image. An unknown size, or a side over
    // kMaxPictureSide on either axis, rejects the picture before any decoding.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return QString();
    const QByteArray format = reader.format();
    const char *mime = format == "png"                       ? "image/png"
                       : format == "jpeg" || format == "jpg" ? "image/jpeg"
                       : format == "gif"                     ? "image/gif"
                                                             : nullptr;
    QByteArray bytes;
    // PNG, JPEG and GIF bytes are sent unchanged. Any other format that decodes, such as a 100 by
    // 50 bitmap, is decoded and written as PNG, giving "data:image/png;base64,…".
    if (mime) {
        bytes = picture.Data;
    } else {
        const QImage image = reader.read();
        if (image.isNull())
            return QString();
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        image.save(&out, "PNG");
        mime = "image/png";
    }
    return QStringLiteral("data:%1;base64,").arg(QLatin1String(mime)) +
           QString::fromLatin1(bytes.toBase64());
}

} // namespace pw::web
