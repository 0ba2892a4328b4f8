#pragma once

#include "model/records.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pw::web {

// What a page object shows beyond its record: the values of its data set and
// the pictures drawn for it. Objects without a data set leave it empty.
struct BoundView
{
    bool hasRecord = false; // the data set is open with a current record
    QString text;           // the bound field's text
    QStringList items;      // a lookup list's choices
    QString pictureUrl;     // a chart's or a data image's picture
    // A grid: column titles, the shown rows and which of them is current.
    QStringList columns;
    QList<QStringList> rows;
    int currentRow = -1;
};

// Whether the object takes clicks or selection changes from the browser:
// what the page's event check and the rendering agree on.
enum class WebHandler
{
    None,
    Click,
    Change
};
WebHandler HandlerOf(const TAuObject &object);

// True for the types a page shows in a browser: a web class and no nested objects.
bool IsWebObject(const TAuObject &object);

// One object as HTML: an absolutely placed native control whose id is the
// object's name and whose data-tag is its index. Invisible objects and data
// sets give nothing.
QString RenderObject(const TAuObject &object, int tag, const BoundView &bound);

// A whole page as the browser gets it.
struct PageDocument
{
    QString title;
    QString background; // CSS colour
    QByteArray token;
    quint64 seq = 0;
    QString body;         // the page's elements
    QStringList messages; // shown above the page, in order
};
QByteArray RenderDocument(const PageDocument &page);

// The built-in script and style the pages load from "/pw/".
QByteArray BuiltInScript();
QByteArray BuiltInStyle();

} // namespace pw::web
