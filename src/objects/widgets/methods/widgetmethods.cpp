/*
 * Holds the shared machinery behind the widget method bodies: the catalog entry point that runs
 * each family group's registration, the lookup of the control behind a call, the hand-off of web
 * calls to one replaceable handler, and helpers for bounds, fonts, files, text decoding and day
 * values. SetWebWidgetMethodHandler replaces the handler kept in a function-local static, and
 * handledAsWeb consults it on each call before any desktop body runs. Bounds and fonts are read
 * and written as runs of consecutive arguments starting at a given index, so callers choose where
 * the run begins.
 */
#include "objects/widgets/widgetmethods.h"

#include "methods/objectregistry.h"
#include "objects/widgets/methods/widgetmethods_p.h"
#include "platform/fileaccess.h"
#include "platform/system.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <QWidget>

#include <cmath>

namespace pw {

namespace {

WebWidgetMethodHandler &webHandler()
{
    // Built on first use and empty until SetWebWidgetMethodHandler fills it.
    static WebWidgetMethodHandler handler;
    return handler;
}

constexpr int kMaxPosition = 32767;

bool validPosition(qint32 v)
{
    // Symmetric range: -32767 to 32767 inclusive; sizes below use 0 to 32767.
    return v >= -kMaxPosition && v <= kMaxPosition;
}

bool validSize(qint32 v)
{
    return v >= 0 && v <= kMaxPosition;
}

} // namespace

void SetWebWidgetMethodHandler(WebWidgetMethodHandler handler)
{
    webHandler() = std::move(handler);
}

void AddWidgetMethods(MethodCatalog &catalog)
{
    widgetmethods::addBasicMethods(catalog);
    widgetmethods::addInputMethods(catalog);
    widgetmethods::addListMethods(catalog);
    widgetmethods::addItemMethods(catalog);
    widgetmethods::addEffectMethods(catalog);
    widgetmethods::addMediaMethods(catalog);
}

namespace widgetmethods {

TAuControl *controlOf(MethodContext &c)
{
    // The object must be registered as a Control kind; the cast from ObjectState then yields null
    // unless it is a TAuControl.
    return dynamic_cast<TAuControl *>(
        static_cast<ObjectState *>(FindMethodObject(c.object(), MethodObjectKind::Control)));
}

bool handledAsWeb(MethodContext &c, int family)
{
    if (!c.web())
        return false;
    // A web call counts as handled even when no handler is installed, so the desktop body never
    // runs for it.
    if (webHandler())
        webHandler()(c, family);
    return true;
}

void reapply(TAuControl &control)
{
    control.storeProps();
    control.applyProps();
}

void setBounds(MethodContext &c, QWidget &widget, int first)
{
    // Each value is checked on its own: left 10, top 40000 and width 200 keep the old top and
    // change left and width; setGeometry runs only when something changed.
    QRect r = widget.geometry();
    qint32 v = 0;
    if (c.readInteger(first, v) && validPosition(v))
        r.moveLeft(v);
    if (c.readInteger(first + 1, v) && validPosition(v))
        r.moveTop(v);
    if (c.readInteger(first + 2, v) && validSize(v))
        r.setWidth(v);
    if (c.readInteger(first + 3, v) && validSize(v))
        r.setHeight(v);
    if (r != widget.geometry())
        widget.setGeometry(r);
}

void getBounds(MethodContext &c, const QWidget &widget, int first)
{
    const QRect r = widget.geometry();
    c.writeInteger(first, r.left());
    c.writeInteger(first + 1, r.top());
    c.writeInteger(first + 2, r.width());
    c.writeInteger(first + 3, r.height());
}

void setFont(MethodContext &c, TFont &font, int first)
{
    QString name;
    if (c.readString(first, name))
        font.Name = name;
    qint32 v = 0;
    if (c.readColor(first + 1, v))
        font.Color = v;
    // A size the painters could not draw leaves the size as it was.
    if (c.readInteger(first + 2, v) && v >= -1638 && v <= 1638)
        font.Size = v;
    // Style bits in argument order bold, italic, underline, strike-out; each readable boolean sets
    // or clears its bit alone, so bold with italic true and bold false gives italic only.
    const quint8 bits[] = {TFont::fsBold, TFont::fsItalic, TFont::fsUnderline, TFont::fsStrikeOut};
    for (int i = 0; i < 4; ++i) {
        bool on = false;
        if (c.readBoolean(first + 3 + i, on))
            font.Style = on ? quint8(font.Style | bits[i]) : quint8(font.Style & ~bits[i]);
    }
}

void getFont(MethodContext &c, const TFont &font, int first)
{
    c.writeString(first, font.Name);
    c.writeColor(first + 1, font.Color);
    c.writeInteger(first + 2, font.Size);
    const quint8 bits[] = {TFont::fsBold, TFont::fsItalic, TFont::fsUnderline, TFont::fsStrikeOut};
    for (int i = 0; i < 4; ++i)
        c.writeBoolean(first + 3 + i, font.Style & bits[i]);
}

bool writeFileAtomically(const QString &fileName, const QByteArray &bytes)
{
    if (fileName.isEmpty())
        return false;
    QSaveFile file(platform::FromStoredPath(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels, so the target keeps its old content.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool readPlainFile(const QString &fileName, qint64 maxSize, QByteArray &bytes)
{
    return !fileName.isEmpty() &&
           platform::ReadWholeFile(platform::FromStoredPath(fileName), maxSize, bytes);
}

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Invalid UTF-8 anywhere turns the whole text into Latin-1, which maps each byte to one
    // character and cannot fail.
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

bool validDays(double days)
{
    // isfinite rejects NaN and infinities before the range comparisons.
    return std::isfinite(days) && days >= -657434.0 && days < 2958466.0;
}

} // namespace widgetmethods

} // namespace pw
