#pragma once

#include "model/pagedata.h"
#include "model/records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <limits>

namespace pw {

// The rows of the property grid, declared once per object type, for pages
// and for the project, without any window: what each row is called, which
// section it opens, how its value is edited, its limits, whether a web
// project supports it, and where its value lives. Value words map to stored
// values by name, never by their position in either list.

enum class RowEditor : quint8
{
    Text,    // typed text, applied as typed
    Number,  // typed whole number, validated when the cell is left
    Float,   // typed number with a fraction
    Fixed,   // a list of words
    Dynamic, // a list of names filled when it opens
    Dialog,  // a summary and a button that opens an editor
};

enum class RowSection : quint8
{
    Properties,
    Align,
    Cursor,
    Location,
    Actions,
    CustomEvents,
    Alpha,
    FontEffect,
    Shape,
    Web,
    TrayIcon,
    Security,
    Database,
    Variables,
    MenuBar,
    FormPanel,
};

struct GridRow
{
    QString name;
    RowSection section = RowSection::Properties;
    RowEditor editor = RowEditor::Text;
    QStringList words;  // Fixed: in shown order
    QStringList tokens; // per word: the stored value's name, or a number for special rows
    QString binding;    // a property path of the block ("Back.Caption") or "@key"
    QString list;       // Dynamic: which names ("datasets", "fields", ...)
    qint64 min = std::numeric_limits<qint32>::min();
    qint64 max = std::numeric_limits<qint32>::max();
    bool webDisabled = false; // in web projects: read-only, drawn "Disabled"
    bool startsSection = false;
    bool isPassword() const { return binding == QLatin1String("@prj:Password"); }
};

// What the rows read and change. Exactly one of object, page-with-form or
// project-only is meant: object set → an object row; page set → a page row.
struct GridTarget
{
    TAutoRunProject *project = nullptr;
    TFormData *form = nullptr; // the page's entry in the project
    TPageData *page = nullptr; // the loaded page
    TAuObject *object = nullptr;
};

// The rows in fill order. webProject fills in the disabled flags.
QList<GridRow> ObjectGridRows(TAuObject &object, bool webProject);
QList<GridRow> PageGridRows(const TPageData &page, bool webProject);
QList<GridRow> ProjectGridRows(const TAutoRunProject &project);
// Just the type's own rows (without the common sections).
QList<GridRow> TypeGridRows(TObjectType type);

// A row's value in the grid's terms: the word of a fixed row, a number, a
// text, or the stored value of a dialog row (TColor as int, TFont, TPicture,
// QStringList, QDate...). Invalid for a row bound to nothing.
QVariant GridRowValue(const GridRow &row, const GridTarget &target);
// False, nothing changed, for a value the row cannot take (an unknown word,
// a text where a number belongs).
bool SetGridRowValue(const GridRow &row, GridTarget &target, const QVariant &value);
// The cell text: the value or its summary.
QString GridRowText(const GridRow &row, const GridTarget &target);
// The action list an action or event row edits; null for other rows.
TAuActions *GridRowActions(const GridRow &row, const GridTarget &target);
// Whether the row reaches a stored value at all.
bool GridRowBound(const GridRow &row, const GridTarget &target);

// A whole number typed into a cell: decimal or "$" hexadecimal, optional
// sign, surrounding blanks ignored; anything beyond 32 bits fails.
bool ParseGridInt(const QString &text, qint64 &out);
bool ParseGridFloat(const QString &text, double &out);

// Noise is stored as 0 to 255 and shown in percent; both ways round to the
// nearest integer with halves going to the even neighbour.
int NoiseToPercent(int stored);
int PercentToNoise(int percent);

// The label of a summary: "Items" for "[Items]".
QString SummaryLabel(const QString &rowName);

} // namespace pw
