/*
 * Converts stored fonts, colours, cursor codes, alignment bytes and day-count dates into their Qt
 * forms, and applies fonts and backgrounds to widgets. SetControlFont converts through a one-entry
 * cache of the last font, and ApplyFont builds on it to add the text colour. ApplyFont and
 * ApplyBackground both compare against the widget's current palette before setting a new one.
 * DrawAlignedText converts its font on every call and leaves the painting to DrawAlignedCaption.
 * The two date functions share one epoch and undo each other up to millisecond rounding.
 */
#include "objects/widgets/widgetutil.h"

#include "objects/effects/painters.h"

#include "common/graphics.h"
#include "objects/widgets/control.h"

#include <QPainter>

#include <QWidget>
#include <cmath>

namespace pw {

QFont ToQFont(const TFont &font)
{
    // An empty name falls back to a generic family. Sizes are clamped to 1..400: Size -12 gives a
    // 12-pixel height, 0 gives 8 points, and 1000 gives 400 points.
    QFont f(font.Name.isEmpty() ? QStringLiteral("Sans Serif") : font.Name);
    // A negative size is a pixel height.
    if (font.Size < 0)
        f.setPixelSize(Bounded(-qint64(font.Size), 1, 400));
    else
        f.setPointSize(Bounded(font.Size == 0 ? 8 : font.Size, 1, 400));
    // Each style flag is tested on its own, so any combination of bold, italic, underline and
    // strike-out carries over.
    f.setBold(font.Style & TFont::fsBold);
    f.setItalic(font.Style & TFont::fsItalic);
    f.setUnderline(font.Style & TFont::fsUnderline);
    f.setStrikeOut(font.Style & TFont::fsStrikeOut);
    return f;
}

namespace {

// Pages repeat the same few fonts: the last conversion is kept (UI thread only).
const QFont &CachedFont(const TFont &font)
{
    // The cache starts as the conversion of a default TFont. A match returns the kept QFont by
    // reference. That reference stays valid, but its value changes on the next call with a
    // different font.
    static TFont last;
    static QFont converted = ToQFont(last);
    if (font.Name != last.Name || font.Size != last.Size || font.Style != last.Style) {
        last = font;
        converted = ToQFont(font);
    }
    return converted;
}

} // namespace

void SetControlFont(QWidget *widget, const TFont &font)
{
    const QFont &f = CachedFont(font);
    // An equal font needs no work, so the children are left untouched as well.
    if (widget->font() == f)
        return;
    // Child controls may sit in inner widgets (a scroll box's viewport).
    const auto children = widget->findChildren<QWidget *>();
    // Giving each inheriting child control its current font marks that font as set, so the
    // parent's change below no longer reaches it. Widgets that are not controls, and children that
    // already hold their own font, keep inheriting.
    for (QWidget *w : children)
        if (!w->testAttribute(Qt::WA_SetFont) && ControlOf(w))
            w->setFont(w->font());
    widget->setFont(f);
}

void ApplyFont(QWidget *widget, const TFont &font)
{
    SetControlFont(widget, font);
    // Setting a palette is costly (it is resolved and sent to every child):
    // only when a colour really changes.
    const QColor c = ToQColor(font.Color);
    const QPalette &now = widget->palette();
    // Window, plain and button text all take the one colour, so a mismatch in any one of them
    // rewrites all three.
    if (now.color(QPalette::WindowText) == c && now.color(QPalette::Text) == c &&
        now.color(QPalette::ButtonText) == c)
        return;
    QPalette pal = now;
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    widget->setPalette(pal);
}

void ApplyBackground(QWidget *widget, TColor color, QPalette::ColorRole role, bool baseOnly)
{
    // With no colour, autofill is turned off so whatever lies behind shows through; the palette is
    // left as it is.
    if (color == clNone) {
        widget->setAutoFillBackground(false);
        return;
    }
    const QColor c = ToQColor(color);
    const QPalette &now = widget->palette();
    // For example, role Base with baseOnly false sets both Base and Window, while baseOnly true
    // sets Base alone.
    const bool window = role == QPalette::Base && !baseOnly;
    if (now.color(role) != c || (window && now.color(QPalette::Window) != c)) {
        QPalette pal = now;
        pal.setColor(role, c);
        if (window)
            pal.setColor(QPalette::Window, c);
        widget->setPalette(pal);
    }
    // Autofill paints the Window role, so it is switched on only for that role.
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
}

Qt::CursorShape CursorShapeOf(qint16 cursor)
{
    // Several codes share one shape. Any code not listed, including 0 and every positive value,
    // gives the arrow.
    switch (cursor) {
    case -1:
        return Qt::BlankCursor;
    case -3:
        return Qt::CrossCursor;
    case -4:
        return Qt::IBeamCursor;
    case -5:
    case -22:
        return Qt::SizeAllCursor;
    case -6:
        return Qt::SizeBDiagCursor;
    case -7:
        return Qt::SizeVerCursor;
    case -8:
        return Qt::SizeFDiagCursor;
    case -9:
        return Qt::SizeHorCursor;
    case -10:
        return Qt::UpArrowCursor;
    case -11:
    case -17:
        return Qt::WaitCursor;
    case -12:
    case -16:
        return Qt::DragCopyCursor;
    case -13:
    case -18:
        return Qt::ForbiddenCursor;
    case -14:
        return Qt::SplitHCursor;
    case -15:
        return Qt::SplitVCursor;
    case -19:
        return Qt::BusyCursor;
    case -20:
        return Qt::WhatsThisCursor;
    case -21:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QString LinesToText(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

QStringList TextToLines(const QString &text)
{
    // Splitting an empty string would give one empty line, so empty text is returned as no lines.
    // "a\n" still gives two lines, "a" and "".
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

Qt::Alignment TextAlignment(quint8 alignment, quint8 layout)
{
    // Example: alignment 2 with layout 0 gives AlignHCenter | AlignTop. Unknown bytes fall back to
    // left and to vertical centre.
    Qt::Alignment a = alignment == 1   ? Qt::AlignRight
                      : alignment == 2 ? Qt::AlignHCenter
                                       : Qt::AlignLeft;
    a |= layout == 0 ? Qt::AlignTop : layout == 2 ? Qt::AlignBottom : Qt::AlignVCenter;
    return a;
}

void DrawAlignedText(QPainter &painter, const QString &text, const QRect &rect, bool wordWrap,
                     quint8 layout, quint8 alignment, const TFont &font)
{
    // Nothing to draw, so the font is not converted.
    if (text.isEmpty() || rect.isEmpty())
        return;
    DrawAlignedCaption(painter, text, rect, wordWrap, layout, alignment,
                       {ToQFont(font), ToQColor(font.Color)});
}

void DrawDesignFrame(QPainter &painter, const QRect &rect)
{
    // Saving and restoring keeps the dotted pen and empty brush from leaking into the caller's
    // later drawing.
    painter.save();
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a QRect one pixel wider and taller, so the rect is shrunk to keep the
    // frame inside it.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace pw

namespace pw {

namespace {
const QDateTime &epoch()
{
    static const QDateTime e(QDate(1899, 12, 30), QTime(0, 0));
    return e;
}
} // namespace

QDateTime DaysToDateTime(double days)
{
    // Example: 1.5 days is 129,600,000 ms, which gives 1899-12-31 12:00. NaN, infinities and days
    // outside the range all map to the epoch itself.
    if (!std::isfinite(days) || days < -693593.0 || days > 2958466.0)
        days = 0.0; // outside years 1..9999
    return epoch().addMSecs(static_cast<qint64>(std::llround(days * 86400000.0)));
}

double DateTimeToDays(const QDateTime &dateTime)
{
    // Times before the epoch come out negative. Example: 1900-01-01 06:00 gives 2.25.
    return double(epoch().msecsTo(dateTime)) / 86400000.0;
}

} // namespace pw
