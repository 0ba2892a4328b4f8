#pragma once

#include "methods/arguments.h"
#include "methods/methodcatalog.h"
#include "objects/widgets/control.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace pw::widgetmethods {

// The live control that entry 0 holds; null for anything else (a stale
// pointer, a page, a list item).
TAuControl *controlOf(MethodContext &c);

// A web call goes to the web handler; true when it was one.
bool handledAsWeb(MethodContext &c, int family);

template <class W> using Body = void (*)(MethodContext &, W &);

// Adds a body that runs on a control of class W only; any other object makes
// the call do nothing, or raise `wrongClass` when one is given.
template <class W>
void add(MethodCatalog &catalog, int family, const char *name, Body<W> body,
         const char *wrongClass = nullptr)
{
    catalog.setBody(family, QString::fromLatin1(name),
                    [family, body, wrongClass](MethodContext &c) {
                        if (handledAsWeb(c, family))
                            return;
                        void *object = c.object();
                        if (!object)
                            return;
                        if (auto *w = dynamic_cast<W *>(controlOf(c)))
                            body(c, *w);
                        else if (wrongClass)
                            c.raise(QString::fromLatin1(wrongClass));
                    });
}

// Registers the same body for each class the family set shares (W1 for the
// first family, W2 for the second), seen as their common base Q.
template <class W, class Q>
void addAs(MethodCatalog &catalog, int family, const char *name, Body<Q> body)
{
    catalog.setBody(family, QString::fromLatin1(name), [family, body](MethodContext &c) {
        if (handledAsWeb(c, family))
            return;
        if (auto *w = dynamic_cast<W *>(controlOf(c)))
            body(c, static_cast<Q &>(*w));
    });
}

// The stored props again from the widget, then the widget from the props:
// what a method changed in the props shows, and nothing the user changed is
// lost.
void reapply(TAuControl &control);

// Starts from the widget's bounds, replaces the arguments given from `first`
// on (left, top, width, height) and applies them at once. Positions beyond
// +-32767 and sizes below 0 or above 32767 leave the bounds as they were.
void setBounds(MethodContext &c, QWidget &widget, int first);
void getBounds(MethodContext &c, const QWidget &widget, int first);

// The font setter and getter lists from argument `first` on.
void setFont(MethodContext &c, TFont &font, int first);
void getFont(MethodContext &c, const TFont &font, int first);

// Files of the methods: written whole into a temporary file that then
// replaces the target; read only from a plain file of at most maxSize bytes.
bool writeFileAtomically(const QString &fileName, const QByteArray &bytes);
bool readPlainFile(const QString &fileName, qint64 maxSize, QByteArray &bytes);
// Text files: UTF-8 (Latin-1 when the bytes are not UTF-8).
QString decodeText(const QByteArray &bytes);

// Whether a date-time value can be shown (a finite day count of years 100
// to 9999); other values leave the control's value as it was.
bool validDays(double days);

// Registration of each group of families.
void addBasicMethods(MethodCatalog &catalog);
void addInputMethods(MethodCatalog &catalog);
void addListMethods(MethodCatalog &catalog);
void addItemMethods(MethodCatalog &catalog);
void addEffectMethods(MethodCatalog &catalog);
void addMediaMethods(MethodCatalog &catalog);

} // namespace pw::widgetmethods
