/*
 * Registers the script methods of the string family and of the string-list family in a
 * MethodCatalog. Each body that takes arguments reads them from the MethodContext by position, and
 * returns without writing when any read fails, so the result position keeps what it held. String
 * functions count characters from 1 and clip ranges to the text. String-list methods address items
 * from 0 and act on the QStringList registered for the call's object, doing nothing when none is
 * found.
 */
#include "methods/catalog.h"
#include "methods/families_p.h"
#include "methods/objectregistry.h"

#include <QStringList>

namespace pw::families {

namespace {

// 1-based Index and Count clipped to the text, as the string functions of
// our scripts have always done: an Index below 1 starts at the first character.
QString part(const QString &s, qint32 index, qint32 count)
{
    // Example: part("Hello", 2, 3) gives mid(1, 3), "ell"; an index of 0 or -5 is treated as 1,
    // and a count past the end is cut by mid to the characters that remain.
    if (index < 1)
        index = 1;
    if (count <= 0 || index > s.size())
        return QString();
    return s.mid(index - 1, count);
}

// Deletes count characters from a 1-based index, never past the end: for "Hello" with index 2 and
// count 10 the count is cut to 5 - 2 + 1 = 4, leaving "H". Unlike part, an index below 1 is not
// clipped; the text comes back unchanged.
QString removed(QString s, qint32 index, qint32 count)
{
    if (index < 1 || index > s.size() || count <= 0)
        return s;
    return s.remove(index - 1, qMin<qsizetype>(count, s.size() - index + 1));
}

// Blanks and control characters at both ends.
QString trimmed(const QString &s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    // Only code points up to 32 are stripped, so a non-breaking space or DEL stays; "\t ab \r\n"
    // becomes "ab", and an all-blank text becomes empty.
    while (first < last && s.at(first).unicode() <= u' ')
        ++first;
    while (last > first && s.at(last - 1).unicode() <= u' ')
        --last;
    return s.mid(first, last - first);
}

// Text at position 0, index at 1 and count at 2; the result replaces the text at position 0, and
// nothing is written unless all three read.
void substring(MethodContext &c, QString (*op)(QString, qint32, qint32))
{
    QString s;
    qint32 index = 0;
    qint32 count = 0;
    if (c.readString(0, s) && c.readInteger(1, index) && c.readInteger(2, count))
        c.writeString(0, op(s, index, count));
}

void inPlace(MethodContext &c, QString (*op)(const QString &))
{
    QString s;
    if (c.readString(0, s))
        c.writeString(0, op(s));
}

QStringList *stringList(MethodContext &c)
{
    return static_cast<QStringList *>(FindMethodObject(c.object(), MethodObjectKind::StringList));
}

// The lines form of an item list: CR LF after every item.
QString itemsText(const QStringList &items)
{
    QString text;
    for (const QString &item : items)
        text += item + QStringLiteral("\r\n");
    return text;
}

} // namespace

void addStringMethods(MethodCatalog &catalog)
{
    const auto add = [&](int code, const char *name, MethodCatalog::Body body) {
        catalog.setBody(code, QString::fromLatin1(name), std::move(body));
    };
    add(mfString, "Part", [](MethodContext &c) {
        // part takes a const reference while substring wants a function pointer taking the text by
        // value, so a captureless lambda adapts it.
        substring(c, [](QString s, qint32 i, qint32 n) { return part(s, i, n); });
    });
    add(mfString, "Delete", [](MethodContext &c) { substring(c, removed); });
    add(mfString, "Length", [](MethodContext &c) {
        QString s;
        // The text comes from position 1 and the length goes to position 0.
        if (c.readString(1, s))
            c.writeInteger(0, qint32(s.size()));
    });
    add(mfString, "LowerCase",
        [](MethodContext &c) { inPlace(c, [](const QString &s) { return s.toLower(); }); });
    add(mfString, "UpperCase",
        [](MethodContext &c) { inPlace(c, [](const QString &s) { return s.toUpper(); }); });
    add(mfString, "Pos", [](MethodContext &c) {
        QString sub;
        QString s;
        if (!c.readString(1, sub) || !c.readString(2, s))
            return;
        // indexOf is 0-based and gives -1 when absent, so adding 1 yields a 1-based position or 0;
        // an empty search text gives 0 rather than 1.
        c.writeInteger(0, sub.isEmpty() ? 0 : qint32(s.indexOf(sub) + 1));
    });
    add(mfString, "Replace", [](MethodContext &c) {
        QString s;
        QString before;
        QString after;
        if (!c.readString(0, s) || !c.readString(1, before) || !c.readString(2, after))
            return;
        bool all = false;
        bool ignoreCase = false;
        // Positions 3 and 4 are optional; if given but not readable as booleans, the text is left
        // unwritten.
        if (c.present(3) && !c.readBoolean(3, all))
            return;
        if (c.present(4) && !c.readBoolean(4, ignoreCase))
            return;
        // An empty search text writes the text back unchanged. Otherwise only the first match is
        // replaced unless all is set: "aXbx" with "x" and "?", ignoring case, becomes "a?bx".
        if (!before.isEmpty()) {
            const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
            if (all) {
                s.replace(before, after, cs);
            } else {
                const qsizetype at = s.indexOf(before, 0, cs);
                if (at >= 0)
                    s.replace(at, before.size(), after);
            }
        }
        c.writeString(0, s);
    });
    add(mfString, "Trim", [](MethodContext &c) { inPlace(c, trimmed); });

    add(mfStrings, "SetItemsText", [](MethodContext &c) {
        // A null list means the object is not registered as a string list, and the call does
        // nothing.
        QStringList *items = stringList(c);
        QString text;
        if (items && c.readString(0, text))
            *items = ArgumentLines(text);
    });
    add(mfStrings, "GetItemsText", [](MethodContext &c) {
        if (QStringList *items = stringList(c))
            c.writeString(0, itemsText(*items));
    });
    add(mfStrings, "GetItemCount", [](MethodContext &c) {
        if (QStringList *items = stringList(c))
            c.writeInteger(0, qint32(items->size()));
    });
    add(mfStrings, "GetItem", [](MethodContext &c) {
        QStringList *items = stringList(c);
        qint32 index = 0;
        // The index comes from position 1 and counts from 0; an index out of range writes nothing
        // and raises no error.
        if (items && c.readInteger(1, index) && index >= 0 && index < items->size())
            c.writeString(0, items->at(index));
    });
    add(mfStrings, "AddItem", [](MethodContext &c) {
        QStringList *items = stringList(c);
        QString item;
        if (items && c.readString(0, item))
            items->append(item);
    });
    add(mfStrings, "DeleteItem", [](MethodContext &c) {
        QStringList *items = stringList(c);
        qint32 index = 0;
        if (items && c.readInteger(0, index) && index >= 0 && index < items->size())
            items->removeAt(index);
    });
    add(mfStrings, "ClearItems", [](MethodContext &c) {
        if (QStringList *items = stringList(c))
            items->clear();
    });
}

} // namespace pw::families
