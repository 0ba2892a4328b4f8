/*
 * Builds the rows of the designer's property grid for objects, form pages and the project, and
 * reads and writes the values behind those rows. Each row list starts as a compact declaration
 * string. parse turns it into rows with sections, ranges, word lists and bindings, and resolve
 * then matches each row against the type's reflected property record to pick an editor and the
 * word-to-token mapping. A binding is one of three things: a path into the object's property
 * block, a path into the page's panel block after "@panel:", or a special "@" name handled by
 * specialValue and setSpecial. The public value functions try the block first and fall back to the
 * special handlers. Fixed rows translate between the words shown in the grid and the tokens that
 * are stored.
 */
#include "designer/gridrows.h"

#include "common/namedcolors.h"
#include "designer/gridrows_p.h"
#include "objects/props/chartprops.h"
#include "objects/props/typeregistry.h"

#include <QDate>
#include <QHash>

#include <cmath>

namespace pw {

using gridrows::AllTypeRows;
using gridrows::TypeRows;

namespace {

// Binding prefix that sends the path lookup to the page panel's block instead of the selected
// object's block. It is stripped before findPath sees the path.
const QLatin1String kPanelPrefix("@panel:");

// --- The declaration language ------------------------------------------------

struct Declared
{
    // The row as parsed. Its editor and any missing tokens are filled in later by complete.
    GridRow row;
    // Set by a trailing "..." in the declaration. In complete it makes the row a Dialog editor,
    // but only when the row has no word list and no dynamic list.
    bool dialog = false;
    // Set by any "[..]" range, even an empty one. It yields a Number editor unless words, a list
    // or "..." take precedence.
    bool number = false;
};

// Maps the name after a "#" header to its section. An unknown or misspelt header falls back to
// Properties rather than failing.
RowSection sectionNamed(const QString &name)
{
    static const QHash<QString, RowSection> sections = {
        {QStringLiteral("Properties"), RowSection::Properties},
        {QStringLiteral("Align"), RowSection::Align},
        {QStringLiteral("Cursor"), RowSection::Cursor},
        {QStringLiteral("Location"), RowSection::Location},
        {QStringLiteral("Actions"), RowSection::Actions},
        {QStringLiteral("CustomEvents"), RowSection::CustomEvents},
        {QStringLiteral("Alpha"), RowSection::Alpha},
        {QStringLiteral("FontEffect"), RowSection::FontEffect},
        {QStringLiteral("Shape"), RowSection::Shape},
        {QStringLiteral("Web"), RowSection::Web},
        {QStringLiteral("TrayIcon"), RowSection::TrayIcon},
        {QStringLiteral("Security"), RowSection::Security},
        {QStringLiteral("Database"), RowSection::Database},
        {QStringLiteral("Variables"), RowSection::Variables},
        {QStringLiteral("MenuBar"), RowSection::MenuBar},
        {QStringLiteral("FormPanel"), RowSection::FormPanel},
    };
    return sections.value(name, RowSection::Properties);
}

// Parses items separated by ';', skipping empty items. An item is either "#Section" or
// "Name=binding{Word:token,...}<list>[min..max]...!". The suffixes are peeled off from the end in
// a fixed order: "!", then "...", then the range, list, words and binding. Each marker is found at
// its first occurrence and everything after it is dropped. Example: "Width=@width[2..]" gives name
// Width, binding @width, min 2, max left at its default, and number set.
QList<Declared> parse(const QString &layout, RowSection first)
{
    QList<Declared> rows;
    RowSection section = first;
    // True until the first row after the start or after a header. That row gets startsSection, so
    // every section's first row is marked once.
    bool opens = true;
    for (QString item : layout.split(u';', Qt::SkipEmptyParts)) {
        item = item.trimmed();
        if (item.startsWith(u'#')) {
            section = sectionNamed(item.mid(1));
            opens = true;
            continue;
        }
        Declared d;
        d.row.section = section;
        d.row.startsSection = opens;
        opens = false;
        // "!" must be the very last character. It is checked before "..." so that "x...!" still
        // counts as a dialog row.
        if (item.endsWith(u'!')) {
            d.row.webDisabled = true;
            item.chop(1);
        }
        if (item.endsWith(QLatin1String("..."))) {
            d.dialog = true;
            item.chop(3);
        }
        // The text between '[' and ']' is split at "..". An empty side such as "[..]" or "[2..]"
        // leaves that bound at GridRow's default, and a range without ".." sets only the number
        // flag.
        if (const qsizetype open = item.indexOf(u'['); open >= 0) {
            const QString range = item.mid(open + 1, item.indexOf(u']') - open - 1);
            const QStringList ends = range.split(QStringLiteral(".."));
            if (ends.size() == 2) {
                if (!ends[0].isEmpty())
                    d.row.min = ends[0].toLongLong();
                if (!ends[1].isEmpty())
                    d.row.max = ends[1].toLongLong();
            }
            d.number = true;
            item.truncate(open);
        }
        if (const qsizetype open = item.indexOf(u'<'); open >= 0) {
            d.row.list = item.mid(open + 1, item.indexOf(u'>') - open - 1);
            item.truncate(open);
        }
        if (const qsizetype open = item.indexOf(u'{'); open >= 0) {
            const QString words = item.mid(open + 1, item.indexOf(u'}') - open - 1);
            // Each word is split at its first colon. "{None:0,Left:3}" gives words None and Left
            // with tokens "0" and "3". A word without a colon gets an empty token, which complete
            // may fill in later.
            for (const QString &w : words.split(u',')) {
                const qsizetype colon = w.indexOf(u':');
                d.row.words << (colon < 0 ? w : w.left(colon));
                d.row.tokens << (colon < 0 ? QString() : w.mid(colon + 1));
            }
            item.truncate(open);
        }
        if (const qsizetype eq = item.indexOf(u'='); eq >= 0) {
            d.row.binding = item.mid(eq + 1);
            item.truncate(eq);
        }
        d.row.name = item;
        // With no "=", the binding is the row name itself, so a plain "Caption" row binds to the
        // block property named Caption.
        if (d.row.binding.isEmpty())
            d.row.binding = d.row.name;
        rows.append(d);
    }
    return rows;
}

// --- Properties of blocks ----------------------------------------------------

// The row of a record by path ("Back/Caption"); a single name is looked for
// depth-first through the nested records. *owner moves to the struct the row
// points into.
const PropertyInfo *findPath(const RecordInfo &record, QStringView path, void **owner)
{
    // Only the first path segment is matched at this level. The rest is passed down into the
    // nested record.
    const qsizetype slash = path.indexOf(u'/');
    const QStringView head = slash < 0 ? path : path.left(slash);
    for (const PropertyInfo &p : record.props) {
        // Repeated and unnamed properties cannot be addressed by a path, so they are skipped.
        if (p.isRepeated() || !p.name)
            continue;
        if (head == QLatin1String(p.name)) {
            if (slash < 0)
                return &p;
            // A path that tries to go through a property that is not a record fails at once.
            if (p.kind != PropKind::Record)
                return nullptr;
            // The nested struct is found only when the caller supplied a live owner. resolve
            // passes null to look up metadata alone.
            void *inner = owner && *owner ? p.ref(*owner) : nullptr;
            const PropertyInfo *found = findPath(*p.record, path.mid(slash + 1), &inner);
            if (found && owner)
                *owner = inner;
            return found;
        }
    }
    // A path with a slash whose head matched nothing fails here. Only a bare name gets the
    // depth-first search below.
    if (slash >= 0)
        return nullptr;
    // Depth-first search in declaration order. The first nested record that holds the name wins,
    // so a name that occurs in two sub-records always resolves to the earlier one.
    for (const PropertyInfo &p : record.props) {
        if (p.kind != PropKind::Record)
            continue;
        void *inner = owner && *owner ? p.ref(*owner) : nullptr;
        if (const PropertyInfo *found = findPath(*p.record, path, &inner)) {
            if (owner)
                *owner = inner;
            return found;
        }
    }
    return nullptr;
}

// Drops the leading lowercase letters of a stored enum name, so "bsSingle" becomes "Single". A
// name made only of lowercase letters, or an empty one, comes back whole.
QString stripPrefix(const QString &stored)
{
    qsizetype i = 0;
    while (i < stored.size() && stored[i].isLower())
        ++i;
    return i < stored.size() ? stored.mid(i) : stored;
}

// Only these integer kinds count as numeric. Double and Extended get their own Float editor in
// complete.
bool isNumericKind(PropKind k)
{
    switch (k) {
    case PropKind::Byte:
    case PropKind::UInt16:
    case PropKind::Int16:
    case PropKind::Int32:
        return true;
    default:
        return false;
    }
}

// Narrows [min, max] to what the kind can store and never widens it. Byte gives 0..255, UInt16
// gives 0..65535, Int16 gives -32768..32767, and every other kind gives the qint32 range. A Byte
// row declared "[..]" ends up with 0..255.
void storageRange(PropKind k, qint64 &min, qint64 &max)
{
    qint64 lo = std::numeric_limits<qint32>::min();
    qint64 hi = std::numeric_limits<qint32>::max();
    if (k == PropKind::Byte)
        lo = 0, hi = 255;
    else if (k == PropKind::UInt16)
        lo = 0, hi = 65535;
    else if (k == PropKind::Int16)
        lo = -32768, hi = 32767;
    min = std::max(min, lo);
    max = std::min(max, hi);
}

// A block row's editor and word tokens, from its declaration and its kind.
GridRow complete(Declared d, const PropertyInfo *prop)
{
    GridRow &r = d.row;
    if (prop && prop->kind == PropKind::Enum32 && !r.words.isEmpty()) {
        // fall through to the name mapping below
    }
    // A declared word list makes the row Fixed whatever its kind. This branch is first in the
    // order of precedence: words, then list, then dialog, then number, then kind.
    if (!r.words.isEmpty()) {
        r.editor = RowEditor::Fixed;
        for (int i = 0; i < r.words.size(); ++i) {
            // Tokens given explicitly in the declaration are kept as written.
            if (!r.tokens[i].isEmpty())
                continue;
            // False and True map to "0" and "1", which matches the token text tokenOf produces for
            // Bool and special rows.
            if (r.words[i] == QLatin1String("False") || r.words[i] == QLatin1String("True")) {
                r.tokens[i] =
                    r.words[i] == QLatin1String("True") ? QStringLiteral("1") : QStringLiteral("0");
                continue;
            }
            // A word may name an enum value either in full or with its lowercase prefix stripped.
            // The token becomes the full stored name, for example "Single" to "bsSingle". A word
            // that matches nothing keeps an empty token and is treated as naming itself.
            if (prop && (prop->kind == PropKind::Enum || prop->kind == PropKind::Enum32)) {
                for (int n = 0; n < prop->names.count; ++n) {
                    const QString stored = QString::fromLatin1(prop->names.names[n]);
                    if (stored == r.words[i] || stripPrefix(stored) == r.words[i]) {
                        r.tokens[i] = stored;
                        break;
                    }
                }
            }
        }
    } else if (!r.list.isEmpty()) {
        r.editor = RowEditor::Dynamic;
    } else if (d.dialog) {
        r.editor = RowEditor::Dialog;
    } else if (d.number) {
        r.editor = RowEditor::Number;
    } else if (prop) {
        switch (prop->kind) {
        case PropKind::Bool:
            r.editor = RowEditor::Fixed;
            r.words = QStringList{QStringLiteral("False"), QStringLiteral("True")};
            r.tokens = QStringList{QStringLiteral("0"), QStringLiteral("1")};
            break;
        case PropKind::Enum:
        case PropKind::Enum32:
            r.editor = RowEditor::Fixed;
            for (int n = 0; n < prop->names.count; ++n) {
                const QString stored = QString::fromLatin1(prop->names.names[n]);
                // The grid shows the stripped name and the full stored name is the token, so
                // "bsNone" appears as "None".
                r.words << stripPrefix(stored);
                r.tokens << stored;
            }
            break;
        case PropKind::Double:
        case PropKind::Extended:
            r.editor = RowEditor::Float;
            break;
        case PropKind::String:
            r.editor = RowEditor::Text;
            break;
        default:
            // Int32 and the other integer kinds land here as Number. Every remaining kind, such as
            // colours, fonts and records, is edited through a dialog.
            r.editor = isNumericKind(prop->kind) ? RowEditor::Number : RowEditor::Dialog;
        }
    }
    // The storage clamp applies to every numeric block row, including Fixed ones, and on top of
    // any declared range. If prop is null, the editor stays at GridRow's default.
    if (prop && isNumericKind(prop->kind))
        storageRange(prop->kind, r.min, r.max);
    return r;
}

// The reflected record of the panel type. It is null if that type is not registered, and then
// "@panel:" rows resolve to nothing.
const RecordInfo *panelBlock()
{
    const TypeInfo *info = FindTypeInfo(otPanel);
    return info ? &info->block : nullptr;
}

// The block row behind a row and the struct it points into; null for a
// special row or a row bound to nothing.
const PropertyInfo *blockRow(const GridRow &row, const GridTarget &t, void **owner)
{
    const RecordInfo *record = nullptr;
    QStringView path = row.binding;
    void *props = nullptr;
    // A panel row uses the panel's record, but it gets an instance only when the target page has a
    // panel object. Without one, the check below returns null.
    if (row.binding.startsWith(kPanelPrefix)) {
        record = panelBlock();
        path = path.mid(kPanelPrefix.size());
        if (t.page && t.page->PanelObject)
            props = t.page->PanelObject->Properties.get();
    } else if (row.binding.startsWith(u'@')) {
        return nullptr;
    } else if (t.object && t.object->Properties) {
        const TypeInfo *info = FindTypeInfo(t.object->ObjectType);
        record = info ? &info->block : nullptr;
        props = t.object->Properties.get();
    }
    if (!record || !props)
        return nullptr;
    void *member = static_cast<TObjectProps *>(props);
    // member starts at the top-level struct, and findPath moves it into whichever nested struct
    // actually holds the row.
    const PropertyInfo *p = findPath(*record, path, &member);
    if (owner)
        *owner = member;
    return p;
}

// Resolves rows at build time without any instance. Special rows get a null property, so complete
// has only their declaration to go on. The common sections pass a null record, so only "@panel:"
// rows in them could find a property.
QList<GridRow> resolve(const QList<Declared> &declared, const RecordInfo *record)
{
    QList<GridRow> rows;
    for (const Declared &d : declared) {
        const PropertyInfo *p = nullptr;
        if (d.row.binding.startsWith(kPanelPrefix)) {
            if (const RecordInfo *panel = panelBlock())
                p = findPath(*panel, QStringView(d.row.binding).mid(kPanelPrefix.size()), nullptr);
        } else if (!d.row.binding.startsWith(u'@') && record) {
            p = findPath(*record, d.row.binding, nullptr);
        }
        rows.append(complete(d, p));
    }
    return rows;
}

// --- Common sections -----------------------------------------------------------

const char kAlignRows[] = "#Align;Align=@align{None:0,Left:3,Top:1,Right:4,Bottom:2,Client:5};"
                          "Enabled=@enabled{False,True};Visible=@visible{False,True};"
                          "Locked=@locked{False,True}";
const char kCursorRows[] =
    "#Cursor;Cursor=@cursor{Default:0,None:-1,Arrow:-2,Cross:-3,IBeam:-4,SizeNESW:-6,"
    "SizeNS:-7,SizeNWSE:-8,SizeWE:-9,UpArrow:-10,HourGlass:-11,Drag:-12,NoDrop:-13,HSplit:-14,"
    "VSplit:-15,MultiDrag:-16,SQLWait:-17,No:-18,AppStart:-19,Help:-20,HandPoint:-21,"
    "Size:-22};Hint=@hint;PopupMenu=@popup...";
const char kLocationRows[] =
    "#Location;Left=@left[..];Top=@top[..];Width=@width[2..];Height=@height[2..]";
// The number after "@action:" is the index into the object's eventLists() that actionsOf accepts,
// 0 to 5.
const char kActionRows[] = "#Actions;OnClick=@action:0...;OnDoubleClick=@action:1...;"
                           "OnMouseEnter=@action:2...;OnMouseLeave=@action:3...;"
                           "OnMouseDown=@action:4...;OnMouseUp=@action:5...";

// Bit flags for the shared sections. commonSections combines them and ObjectGridRows tests each
// one.
enum Common : quint8
{
    cAlign = 1,
    cCursor = 2,
    cLocation = 4,
    cActions = 8
};

// Chooses the shared sections an object type gets after its own rows. Most types get all four. The
// range check in the default case relies on the report types from otRepBand to otRepImage being
// contiguous in the enum.
int commonSections(TObjectType type)
{
    switch (type) {
    case otTabSheet:
        return cCursor | cActions;
    case otDBNavigator:
    case otDBGrid:
    case otDBCheckBox:
    case otDBLookupListBox:
    case otDBLookupComboBox:
    case otDBChart:
    case otColorBox:
    case otTrackBar:
    case otProgressBar:
    case otScrollBar:
        return cAlign | cCursor | cLocation;
    case otReport:
    case otWebBrowser:
    case otFlashPlayer:
    case otPDFReader:
        return cAlign | cLocation;
    case otDBQuery:
    case otDBTable:
    case otTimer:
    case otVariableList:
    case otRepContainer:
        return cLocation;
    case otImageList:
        return cCursor | cLocation | cActions;
    default:
        if (type >= otRepBand && type <= otRepImage)
            return cLocation;
        return cAlign | cCursor | cLocation | cActions;
    }
}

// Linear search of the declaration table. It returns a pointer into that table, or null for a type
// that has no declaration.
const TypeRows *typeRows(TObjectType type)
{
    for (const TypeRows &t : AllTypeRows())
        if (t.type == type)
            return &t;
    return nullptr;
}

// Adds one Dialog row per custom event, named after the event's StringParam and bound to prefix
// plus its position, for example "@event:2". Only the first row opens the CustomEvents section.
// The binding stores the position, so the rows must be rebuilt after the group changes.
void appendEvents(QList<GridRow> &rows, const TAuActionsGroup *group, const QString &prefix)
{
    if (!group)
        return;
    bool first = true;
    for (qsizetype i = 0; i < qsizetype(group->ActionsGroup.size()); ++i) {
        GridRow r;
        r.name = group->ActionsGroup[std::size_t(i)].StringParam;
        r.section = RowSection::CustomEvents;
        r.editor = RowEditor::Dialog;
        r.binding = prefix + QString::number(i);
        r.startsSection = first;
        first = false;
        rows.append(r);
    }
}

// Null when the object has no Properties, in which case appendEvents adds nothing.
TAuActionsGroup *customEvents(TAuObject &object)
{
    return object.Properties ? PropsCustomEvents(*object.Properties) : nullptr;
}

// --- Values outside blocks -----------------------------------------------------

TObjectProps *propsOf(const GridTarget &t)
{
    return t.object ? t.object->Properties.get() : nullptr;
}

// Finds a Font-kind row by name, searching depth-first through the object's own block. The type
// comes from props->objectType() rather than from the object. A name that resolves to some other
// kind gives null.
TFont *fontOf(const GridTarget &t, const QString &rowName)
{
    TObjectProps *props = propsOf(t);
    const TypeInfo *info = props ? FindTypeInfo(props->objectType()) : nullptr;
    if (!info)
        return nullptr;
    void *member = props;
    const PropertyInfo *p = findPath(info->block, rowName, &member);
    return p && p->kind == PropKind::Font ? static_cast<TFont *>(PropertyAddress(*p, member))
                                          : nullptr;
}

// Typed pointer to a block field, reached through a throwaway row bound to path. The kind check
// guards the cast, and the caller must pick a T that matches how that kind is stored. The result
// is null when the field is absent or has another kind.
template <class T> T *blockMember(const GridTarget &t, const QString &path, PropKind kind)
{
    GridRow probe;
    probe.binding = path;
    void *owner = nullptr;
    const PropertyInfo *p = blockRow(probe, t, &owner);
    return p && p->kind == kind ? static_cast<T *>(PropertyAddress(*p, owner)) : nullptr;
}

// Maps an actions binding to its list, or returns null. specialValue and GridRowText use the null
// result to tell that a row is not an actions row. The index is whatever follows the last ':', so
// "@event:3" gives 3.
TAuActions *actionsOf(const GridRow &row, const GridTarget &t)
{
    const QString &b = row.binding;
    const int n = b.section(u':', -1).toInt();
    if (b.startsWith(QLatin1String("@action:")) && t.object)
        return n >= 0 && n < 6 ? t.object->eventLists()[std::size_t(n)] : nullptr;
    if (b.startsWith(QLatin1String("@event:")) && t.object) {
        TAuActionsGroup *g = customEvents(*t.object);
        return g && n >= 0 && n < int(g->ActionsGroup.size()) ? &g->ActionsGroup[std::size_t(n)]
                                                              : nullptr;
    }
    if (b.startsWith(QLatin1String("@paction:")) && t.page) {
        TAuObject *panel = t.page->PanelObject.get();
        // Page action rows: 0 and 1 belong to the page itself, while 2 and 3 belong to its panel
        // object and give null when there is no panel.
        switch (n) {
        case 0:
            return &t.page->OnShowActions;
        case 1:
            return &t.page->OnCloseActions;
        case 2:
            return panel ? &panel->OnClickActions : nullptr;
        case 3:
            return panel ? &panel->OnDblClickActions : nullptr;
        default:
            return nullptr;
        }
    }
    if (b.startsWith(QLatin1String("@pevent:")) && t.page)
        return n >= 0 && n < int(t.page->CustomEvents.ActionsGroup.size())
                   ? &t.page->CustomEvents.ActionsGroup[std::size_t(n)]
                   : nullptr;
    if (b == QLatin1String("@prj:OnStart") && t.project)
        return &t.project->OnStartActions;
    if (b == QLatin1String("@prj:OnExit") && t.project)
        return &t.project->OnExitActions;
    if (b.startsWith(QLatin1String("@prjevent:")) && t.project)
        return n >= 0 && n < int(t.project->CustomEvents.ActionsGroup.size())
                   ? &t.project->CustomEvents.ActionsGroup[std::size_t(n)]
                   : nullptr;
    return nullptr;
}

// The image style words over the flags of a picture object.
const char *const kImageFlags[] = {"AutoSize", "Proportional", "Stretch", "Center"};

// Getter for "@" bindings. Which group applies depends on the target: object rows need t.object,
// page rows need a page with no object selected, and project rows need "@prj:". An invalid
// QVariant means the row is not bound, and GridRowBound relies on that. Actions rows fall through
// to the end and report 1 or 0.
QVariant specialValue(const GridRow &row, const GridTarget &t)
{
    const QString &b = row.binding;
    TAuObject *o = t.object;
    TPageData *pg = t.page;
    TAutoRunProject *pr = t.project;
    if (o) {
        if (b == QLatin1String("@name"))
            return o->ObjectName;
        if (b == QLatin1String("@align"))
            return int(o->Align);
        if (b == QLatin1String("@enabled"))
            return int(o->Enable);
        if (b == QLatin1String("@visible"))
            return int(o->Visible);
        if (b == QLatin1String("@locked"))
            return int(o->Locked);
        if (b == QLatin1String("@cursor"))
            return int(o->Cursor);
        if (b == QLatin1String("@hint"))
            return o->Hint;
        if (b == QLatin1String("@left"))
            return o->Left;
        if (b == QLatin1String("@top"))
            return o->Top;
        if (b == QLatin1String("@width"))
            return o->Width;
        if (b == QLatin1String("@height"))
            return o->Height;
        // Only the number of menu entries is returned. GridRowText shows any non-zero count as a
        // bracketed label.
        if (b == QLatin1String("@popup"))
            return int(o->PopupMenu.size());
        // Either "@fontcolor" for the row named Font, or "@fontcolor:Other" for another font row
        // by name.
        if (b.startsWith(QLatin1String("@fontcolor"))) {
            const QString font = b.contains(u':') ? b.section(u':', 1) : QStringLiteral("Font");
            const TFont *f = fontOf(t, font);
            return f ? QVariant(f->Color) : QVariant();
        }
        // Two enum fields are folded into one value. A Border of 0 with a non-zero BorderStyle
        // reads as -1; otherwise Border itself is returned. Border 0 with style 1 gives -1, and
        // Border 3 gives 3 whatever the style.
        if (b == QLatin1String("@panelborder")) {
            auto *border = blockMember<quint8>(t, QStringLiteral("Back/Border"), PropKind::Enum);
            auto *style = blockMember<quint8>(t, QStringLiteral("BorderStyle"), PropKind::Enum);
            if (!border || !style)
                return {};
            return *border == 0 && *style != 0 ? -1 : int(*border);
        }
        // Reports the first flag that is set in kImageFlags order. Flags this object lacks are
        // skipped, and with none set the result is "Normal".
        if (b == QLatin1String("@imagestyle")) {
            for (const char *flag : kImageFlags)
                if (bool *f = blockMember<bool>(t, QLatin1String(flag), PropKind::Bool); f && *f)
                    return QString::fromLatin1(flag);
            return QStringLiteral("Normal");
        }
        if (b == QLatin1String("@passwordchar")) {
            auto *c = blockMember<quint16>(t, QStringLiteral("PasswordChar"), PropKind::UInt16);
            // Reduced to on or off: 1 whenever any password character is stored.
            return c ? QVariant(int(*c != 0)) : QVariant();
        }
        // "@bit:Name:3" reads bit 3 of the set field Name. A Set16 field is tried first, then a
        // Set8 field, and the result is invalid when neither exists.
        if (b.startsWith(QLatin1String("@bit:"))) {
            const QString set = b.section(u':', 1, 1);
            const int bit = b.section(u':', 2).toInt();
            if (auto *s16 = blockMember<quint16>(t, set, PropKind::Set16))
                return int((*s16 >> bit) & 1);
            if (auto *s8 = blockMember<quint8>(t, set, PropKind::Set8))
                return int((*s8 >> bit) & 1);
            return {};
        }
        if (b == QLatin1String("@noise")) {
            auto *n = blockMember<qint32>(t, QStringLiteral("Effect/Noise"), PropKind::Int32);
            // Scales the stored 0..255 noise to a percentage. A stored 128 gives 12800/255, which
            // is 50 with a remainder below half, so 50.
            return n ? QVariant(NoiseToPercent(*n)) : QVariant();
        }
        if (b == QLatin1String("@effectgradient")) {
            auto *on =
                blockMember<bool>(t, QStringLiteral("Effect/Gradual.Enabled"), PropKind::Bool);
            auto *style =
                blockMember<quint8>(t, QStringLiteral("Effect/Gradual.Style"), PropKind::Enum);
            if (!on || !style)
                return {};
            // A disabled gradient reads as -1 whatever its stored style, so the word list can
            // offer one "off" entry.
            return *on ? int(*style) : -1;
        }
        if (b == QLatin1String("@chartgradient")) {
            auto *on = blockMember<bool>(t, QStringLiteral("GradientVisible"), PropKind::Bool);
            auto *dir = blockMember<quint8>(t, QStringLiteral("GradientDirection"), PropKind::Byte);
            if (!on || !dir)
                return {};
            return *on ? int(*dir) : -1;
        }
        if (b == QLatin1String("@defaultsheet")) {
            auto *index =
                blockMember<qint32>(t, QStringLiteral("DefaultActivePageIndex"), PropKind::Int32);
            if (!index)
                return {};
            // The stored index is shown as the name of that child. An index out of range gives an
            // empty string, which still counts as bound.
            return *index >= 0 && *index < int(o->Objects.size())
                       ? o->Objects[std::size_t(*index)].ObjectName
                       : QString();
        }
        // These rows only trigger an action in the editor. An empty but valid string keeps them
        // bound, and GridRowText shows them blank.
        if (b == QLatin1String("@addtabsheet") || b == QLatin1String("@adddetailcolumns") ||
            b == QLatin1String("@addcolumns"))
            return QString();
    }
    if (pg && !o) {
        if (b == QLatin1String("@formname"))
            return t.form ? QVariant(t.form->FormName) : QVariant();
        if (b == QLatin1String("@caption"))
            return pg->Caption;
        if (b == QLatin1String("@formicon"))
            return QVariant::fromValue(pg->Icon);
        if (b == QLatin1String("@bordericons")) {
            const int bits = pg->BorderIcons;
            if (!(bits & TPageData::biSystemMenu))
                return 0;
            const bool min = bits & TPageData::biMinimize, max = bits & TPageData::biMaximize;
            // Without the system menu the value is 0. Otherwise it is 1, plus 2 for minimize and 4
            // for maximize: both give 7, minimize alone 3 and maximize alone 5. The help bit is
            // ignored here.
            return min && max ? 7 : min ? 3 : max ? 5 : 1;
        }
        if (b == QLatin1String("@borderstyle"))
            return int(pg->BorderStyle);
        if (b == QLatin1String("@windowstate"))
            return int(pg->FormWindowState);
        if (b == QLatin1String("@positionby"))
            return int(pg->FormPositionType);
        if (b == QLatin1String("@positionmargin"))
            return pg->FormPositionMargin;
        if (b == QLatin1String("@position"))
            return int(pg->FormPosition);
        // Only FormStyle 3 reads as true. The setter writes 3 or 0, so any other stored style
        // reads as false.
        if (b == QLatin1String("@stayontop"))
            return int(pg->FormStyle == 3);
        if (b == QLatin1String("@transparent"))
            return int(pg->TransparentColor);
        if (b == QLatin1String("@transparentcolor"))
            return pg->TransparentColorValue;
        if (b == QLatin1String("@variables"))
            return int(pg->Variables.size());
        if (b == QLatin1String("@custommethods"))
            return int(pg->CustomMethods.ActionsGroup.size());
        if (b == QLatin1String("@panelfontcolor")) {
            auto *props = pg->PanelObject ? pg->PanelObject->Properties.get() : nullptr;
            const QVariant f = props ? PropsRoleValue(*props, PropRole::FontColor) : QVariant();
            return f;
        }
        if (b == QLatin1String("@alpha"))
            return pg->FormAlpha;
        if (b == QLatin1String("@fade"))
            return int(pg->FormFade);
        if (b == QLatin1String("@fadein"))
            return pg->FormFadeInStep;
        if (b == QLatin1String("@fadeout"))
            return pg->FormFadeOutStep;
        if (b == QLatin1String("@menubar"))
            return int(pg->MainMenu.size());
        if (b == QLatin1String("@statuspanels"))
            return int(pg->StatusPanels.size());
        if (b == QLatin1String("@statusfont"))
            return QVariant::fromValue(pg->StatusBarFont);
        if (b == QLatin1String("@statusfontcolor"))
            return pg->StatusBarFont.Color;
        if (b == QLatin1String("@statusheight"))
            return pg->StatusBarHeight;
        if (b == QLatin1String("@pleft"))
            return pg->FormPositionX;
        if (b == QLatin1String("@ptop"))
            return pg->FormPositionY;
        if (b == QLatin1String("@pwidth"))
            return pg->Width;
        if (b == QLatin1String("@pheight"))
            return pg->Height;
        // The page's Cursor, Hint and PopupMenu rows belong to the panel object. The binding is
        // rewritten to the object form and the call recurses with the panel as the target object.
        // Without a panel these rows stay invalid, and so they count as unbound.
        if (pg->PanelObject) {
            GridTarget panel = t;
            panel.object = pg->PanelObject.get();
            if (b == QLatin1String("@pcursor") || b == QLatin1String("@phint") ||
                b == QLatin1String("@ppopup")) {
                GridRow r = row;
                r.binding = b == QLatin1String("@pcursor") ? QStringLiteral("@cursor")
                            : b == QLatin1String("@phint") ? QStringLiteral("@hint")
                                                           : QStringLiteral("@popup");
                return specialValue(r, panel);
            }
        }
    }
    if (pr && b.startsWith(QLatin1String("@prj:"))) {
        // Drops the "@prj:" prefix, five characters, leaving the field name to compare.
        const QString f = b.mid(5);
        if (f == QLatin1String("AppTitle"))
            return pr->AppTitle;
        if (f == QLatin1String("Icon"))
            return pr->AppIconFileStream;
        if (f == QLatin1String("AppFileDescription"))
            return pr->AppFileDescription;
        if (f == QLatin1String("AppCompanyName"))
            return pr->AppCompanyName;
        if (f == QLatin1String("AppLegalCopyright"))
            return pr->AppLegalCopyright;
        if (f == QLatin1String("VersionMajor"))
            return pr->AppFileVersionMajor;
        if (f == QLatin1String("VersionMinor"))
            return pr->AppFileVersionMinor;
        if (f == QLatin1String("VersionRelease"))
            return pr->AppFileVersionRelease;
        if (f == QLatin1String("VersionBuild"))
            return pr->AppFileVersionBuild;
        if (f == QLatin1String("AppFileName"))
            return pr->AppFileName;
        if (f == QLatin1String("Variables"))
            return int(pr->Variables.size());
        if (f == QLatin1String("CustomMethods"))
            return int(pr->CustomMethods.ActionsGroup.size());
        if (f == QLatin1String("UserName"))
            return pr->UserName;
        if (f == QLatin1String("UserLabel"))
            return pr->UserLabel;
        if (f == QLatin1String("Password"))
            return pr->Password;
        if (f == QLatin1String("PasswordLabel"))
            return pr->PasswordLabel;
        if (f == QLatin1String("LoginErrorMessage"))
            return pr->LoginErrorMessage;
        if (f == QLatin1String("LoginTitle"))
            return pr->LoginTitle;
        if (f == QLatin1String("LoginButtonCaption"))
            return pr->LoginButtonCaption;
        if (f == QLatin1String("CancelButtonCaption"))
            return pr->CancelButtonCaption;
        // The database row has no value of its own. An empty string keeps it bound, and
        // GridRowText shows it as "[Connections]".
        if (f == QLatin1String("Database"))
            return QString();
        // Widened to qint64 so that the unsigned 32-bit port cannot go negative inside the
        // QVariant.
        if (f == QLatin1String("WebPort"))
            return qint64(pr->WebPort);
        if (f == QLatin1String("WebSessionTimeout"))
            return pr->WebSessionTimeout;
        if (f == QLatin1String("TerminateMessage"))
            return pr->TerminateMessage;
    }
    // Last resort for the object, page and project rows handled in actionsOf: 1 when the list has
    // entries, 0 when it is empty.
    if (TAuActions *a = actionsOf(row, t))
        return int(!a->isEmpty());
    return {};
}

// Setter mirroring specialValue, with the same target conditions. It returns true once the value
// is written, and false for an unknown binding, a missing field or a rejected value. The value is
// read once as an int; text that is not numeric becomes 0.
bool setSpecial(const GridRow &row, GridTarget &t, const QVariant &v)
{
    const QString &b = row.binding;
    TAuObject *o = t.object;
    TPageData *pg = t.page;
    TAutoRunProject *pr = t.project;
    const int i = v.toInt();
    if (o) {
        if (b == QLatin1String("@name"))
            return o->ObjectName = v.toString(), true;
        if (b == QLatin1String("@align"))
            return o->Align = TAlign(i), true;
        if (b == QLatin1String("@enabled"))
            return o->Enable = i != 0, true;
        if (b == QLatin1String("@visible"))
            return o->Visible = i != 0, true;
        if (b == QLatin1String("@locked"))
            return o->Locked = i != 0, true;
        if (b == QLatin1String("@cursor"))
            return o->Cursor = qint16(i), true;
        if (b == QLatin1String("@hint"))
            return o->Hint = v.toString(), true;
        if (b == QLatin1String("@left"))
            return o->Left = i, true;
        if (b == QLatin1String("@top"))
            return o->Top = i, true;
        if (b == QLatin1String("@width"))
            return o->Width = i, true;
        if (b == QLatin1String("@height"))
            return o->Height = i, true;
        if (b.startsWith(QLatin1String("@fontcolor"))) {
            TFont *f = fontOf(t, b.contains(u':') ? b.section(u':', 1) : QStringLiteral("Font"));
            // False when the named font row does not exist. In that case nothing is written.
            return f && (f->Color = i, true);
        }
        if (b == QLatin1String("@panelborder")) {
            auto *border = blockMember<quint8>(t, QStringLiteral("Back/Border"), PropKind::Enum);
            auto *style = blockMember<quint8>(t, QStringLiteral("BorderStyle"), PropKind::Enum);
            // Only -1 to 6 are accepted. -1 means no border of the panel's own but a drawn style,
            // which is the reverse of the mapping in specialValue.
            if (!border || !style || i < -1 || i > 6)
                return false;
            // "Standard" is the panel's own single border without a drawn one.
            *border = quint8(std::max(i, 0));
            *style = i == -1 ? 1 : 0;
            return true;
        }
        // The word is checked first: "Normal", or a flag this object actually has. So an unknown
        // word changes nothing. Then exactly the chosen flag is set and every other flag is
        // cleared; "Normal" clears all of them.
        if (b == QLatin1String("@imagestyle")) {
            const QString word = v.toString();
            bool known = word == QLatin1String("Normal");
            for (const char *flag : kImageFlags)
                if (blockMember<bool>(t, QLatin1String(flag), PropKind::Bool) &&
                    word == QLatin1String(flag))
                    known = true;
            if (!known)
                return false;
            for (const char *flag : kImageFlags)
                if (bool *f = blockMember<bool>(t, QLatin1String(flag), PropKind::Bool))
                    *f = word == QLatin1String(flag);
            return true;
        }
        if (b == QLatin1String("@passwordchar")) {
            auto *c = blockMember<quint16>(t, QStringLiteral("PasswordChar"), PropKind::UInt16);
            // Any non-zero value stores '*' and zero clears the field, so a different stored
            // character is not kept.
            return c && (*c = i ? u'*' : 0, true);
        }
        if (b.startsWith(QLatin1String("@bit:"))) {
            const QString set = b.section(u':', 1, 1);
            const int bit = b.section(u':', 2).toInt();
            // Sets or clears the single bit, Set16 first as in the getter. "@bit:Opts:2" with a
            // value of 1 ORs in 4.
            if (auto *s16 = blockMember<quint16>(t, set, PropKind::Set16))
                return *s16 = quint16(i ? *s16 | (1u << bit) : *s16 & ~(1u << bit)), true;
            if (auto *s8 = blockMember<quint8>(t, set, PropKind::Set8))
                return *s8 = quint8(i ? *s8 | (1u << bit) : *s8 & ~(1u << bit)), true;
            return false;
        }
        if (b == QLatin1String("@noise")) {
            auto *n = blockMember<qint32>(t, QStringLiteral("Effect/Noise"), PropKind::Int32);
            // Inverse of the getter's scaling: 50 percent gives 12750/100, which is 127 with an
            // exact half left over. The quotient is odd, so it rounds up to 128, and 128
            // round-trips.
            return n && (*n = PercentToNoise(i), true);
        }
        if (b == QLatin1String("@effectgradient")) {
            auto *on =
                blockMember<bool>(t, QStringLiteral("Effect/Gradual.Enabled"), PropKind::Bool);
            auto *style =
                blockMember<quint8>(t, QStringLiteral("Effect/Gradual.Style"), PropKind::Enum);
            if (!on || !style)
                return false;
            *on = i >= 0;
            if (i >= 0)
                *style = quint8(i);
            return true;
        }
        if (b == QLatin1String("@chartgradient")) {
            auto *on = blockMember<bool>(t, QStringLiteral("GradientVisible"), PropKind::Bool);
            auto *dir = blockMember<quint8>(t, QStringLiteral("GradientDirection"), PropKind::Byte);
            if (!on || !dir)
                return false;
            *on = i >= 0;
            if (i >= 0)
                *dir = quint8(i);
            return true;
        }
        if (b == QLatin1String("@defaultsheet")) {
            auto *index =
                blockMember<qint32>(t, QStringLiteral("DefaultActivePageIndex"), PropKind::Int32);
            if (!index)
                return false;
            // The value is matched against the child names and the first match is stored. A name
            // with no match returns false and leaves the index unchanged.
            for (qsizetype n = 0; n < qsizetype(o->Objects.size()); ++n)
                if (o->Objects[std::size_t(n)].ObjectName == v.toString())
                    return *index = qint32(n), true;
            return false;
        }
    }
    if (pg && !o) {
        if (b == QLatin1String("@formname"))
            return t.form && (t.form->FormName = v.toString(), true);
        if (b == QLatin1String("@caption"))
            return pg->Caption = v.toString(), true;
        if (b == QLatin1String("@formicon"))
            return pg->Icon = v.value<TPicture>(), true;
        if (b == QLatin1String("@bordericons")) {
            // Keeps only the help bit of the old value and ORs in the chosen code as raw bits. The
            // codes in the BorderIcons word list are therefore combinations of the flags that the
            // getter tests.
            pg->BorderIcons = quint8((pg->BorderIcons & TPageData::biHelp) | i);
            return true;
        }
        if (b == QLatin1String("@borderstyle"))
            return pg->BorderStyle = quint8(i), true;
        if (b == QLatin1String("@windowstate"))
            return pg->FormWindowState = quint8(i), true;
        if (b == QLatin1String("@positionby"))
            return pg->FormPositionType = TFormPositionType(i), true;
        if (b == QLatin1String("@positionmargin"))
            return pg->FormPositionMargin = i, true;
        if (b == QLatin1String("@position"))
            return pg->FormPosition = TFormPosition(i), true;
        if (b == QLatin1String("@stayontop"))
            return pg->FormStyle = i ? 3 : 0, true;
        if (b == QLatin1String("@transparent"))
            return pg->TransparentColor = i != 0, true;
        if (b == QLatin1String("@transparentcolor"))
            return pg->TransparentColorValue = i, true;
        if (b == QLatin1String("@panelfontcolor")) {
            auto *props = pg->PanelObject ? pg->PanelObject->Properties.get() : nullptr;
            return props && SetPropsRoleValue(*props, PropRole::FontColor, i);
        }
        if (b == QLatin1String("@alpha"))
            return pg->FormAlpha = i, true;
        if (b == QLatin1String("@fade"))
            return pg->FormFade = i != 0, true;
        if (b == QLatin1String("@fadein"))
            return pg->FormFadeInStep = i, true;
        if (b == QLatin1String("@fadeout"))
            return pg->FormFadeOutStep = i, true;
        if (b == QLatin1String("@statusfont"))
            return pg->StatusBarFont = v.value<TFont>(), true;
        if (b == QLatin1String("@statusfontcolor"))
            return pg->StatusBarFont.Color = i, true;
        if (b == QLatin1String("@statusheight"))
            return pg->StatusBarHeight = i, true;
        if (b == QLatin1String("@pleft"))
            return pg->FormPositionX = i, true;
        if (b == QLatin1String("@ptop"))
            return pg->FormPositionY = i, true;
        if (b == QLatin1String("@pwidth"))
            return pg->Width = i, true;
        if (b == QLatin1String("@pheight"))
            return pg->Height = i, true;
        if (pg->PanelObject && (b == QLatin1String("@pcursor") || b == QLatin1String("@phint"))) {
            GridTarget panel = t;
            panel.object = pg->PanelObject.get();
            GridRow r = row;
            r.binding = b == QLatin1String("@pcursor") ? QStringLiteral("@cursor")
                                                       : QStringLiteral("@hint");
            return setSpecial(r, panel, v);
        }
    }
    if (pr && b.startsWith(QLatin1String("@prj:"))) {
        const QString f = b.mid(5);
        const QString s = v.toString();
        // The text fields are matched first, then the integer fields. Names in neither group, such
        // as Variables, CustomMethods and Database, fall through to false.
        QString *text = f == QLatin1String("AppTitle")              ? &pr->AppTitle
                        : f == QLatin1String("AppFileDescription")  ? &pr->AppFileDescription
                        : f == QLatin1String("AppCompanyName")      ? &pr->AppCompanyName
                        : f == QLatin1String("AppLegalCopyright")   ? &pr->AppLegalCopyright
                        : f == QLatin1String("AppFileName")         ? &pr->AppFileName
                        : f == QLatin1String("UserName")            ? &pr->UserName
                        : f == QLatin1String("UserLabel")           ? &pr->UserLabel
                        : f == QLatin1String("Password")            ? &pr->Password
                        : f == QLatin1String("PasswordLabel")       ? &pr->PasswordLabel
                        : f == QLatin1String("LoginErrorMessage")   ? &pr->LoginErrorMessage
                        : f == QLatin1String("LoginTitle")          ? &pr->LoginTitle
                        : f == QLatin1String("LoginButtonCaption")  ? &pr->LoginButtonCaption
                        : f == QLatin1String("CancelButtonCaption") ? &pr->CancelButtonCaption
                        : f == QLatin1String("TerminateMessage")    ? &pr->TerminateMessage
                                                                    : nullptr;
        if (text)
            return *text = s, true;
        qint32 *number = f == QLatin1String("VersionMajor")        ? &pr->AppFileVersionMajor
                         : f == QLatin1String("VersionMinor")      ? &pr->AppFileVersionMinor
                         : f == QLatin1String("VersionRelease")    ? &pr->AppFileVersionRelease
                         : f == QLatin1String("VersionBuild")      ? &pr->AppFileVersionBuild
                         : f == QLatin1String("WebSessionTimeout") ? &pr->WebSessionTimeout
                                                                   : nullptr;
        if (number)
            return *number = i, true;
        if (f == QLatin1String("WebPort"))
            return pr->WebPort = quint32(i), true;
        if (f == QLatin1String("Icon"))
            return pr->AppIconFileStream = v.toByteArray(), true;
    }
    return false;
}

// The stored value behind a fixed row as its token text.
QString tokenOf(const GridRow &row, const GridTarget &t)
{
    void *owner = nullptr;
    if (const PropertyInfo *p = blockRow(row, t, &owner)) {
        // Enum values are offset by names.first. With first 0, a stored 2 gives names[2]; a value
        // outside the table falls back to its number.
        const QVariant v = PropertyValue(*p, owner);
        if (p->kind == PropKind::Bool)
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        if (p->kind == PropKind::Enum || p->kind == PropKind::Enum32) {
            const int i = v.toInt() - p->names.first;
            if (i >= 0 && i < p->names.count)
                return QString::fromLatin1(p->names.names[i]);
        }
        return QString::number(v.toLongLong());
    }
    const QVariant v = specialValue(row, t);
    // Special rows return either a string, such as image style words and names, or a number. A
    // number is turned into text so that it can match tokens like "-1" or "5".
    return v.typeId() == QMetaType::QString ? v.toString() : QString::number(v.toLongLong());
}

} // namespace

// --- Rows -------------------------------------------------------------------------

QList<GridRow> TypeGridRows(TObjectType type)
{
    const TypeRows *declared = typeRows(type);
    const TypeInfo *info = FindTypeInfo(type);
    if (!declared)
        return {};
    QList<GridRow> rows =
        resolve(parse(QString::fromLatin1(declared->rows), RowSection::Properties),
                info ? &info->block : nullptr);
    // Any row named Name is taken over by the object's own name field and edited as text, whatever
    // its declaration bound it to.
    for (GridRow &r : rows)
        if (r.name == QLatin1String("Name"))
            r.binding = QStringLiteral("@name"), r.editor = RowEditor::Text;
    return rows;
}

// The object's rows are its type rows, then the common sections in the order Align, Cursor,
// Location, Actions, then one row per custom event. The web flags are settled last. Outside a web
// project every "!" marker is cleared.
QList<GridRow> ObjectGridRows(TAuObject &object, bool webProject)
{
    QList<GridRow> rows = TypeGridRows(object.ObjectType);
    const int common = commonSections(object.ObjectType);
    for (auto [flag, layout] :
         {std::pair{cAlign, kAlignRows}, std::pair{cCursor, kCursorRows},
          std::pair{cLocation, kLocationRows}, std::pair{cActions, kActionRows}})
        if (common & flag)
            rows += resolve(parse(QString::fromLatin1(layout), RowSection::Properties), nullptr);
    // Index of the first custom event row. With no events it equals the final size and the check
    // in the loop never matches.
    const qsizetype firstEvent = rows.size();
    appendEvents(rows, customEvents(object), QStringLiteral("@event:"));
    if (!webProject) {
        for (GridRow &r : rows)
            r.webDisabled = false;
        return rows;
    }
    const TypeRows *declared = typeRows(object.ObjectType);
    const QStringList off =
        declared ? QString::fromLatin1(declared->webOff).split(u',') : QStringList();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        GridRow &r = rows[i];
        // In a web project, OnClick is the only shared action that stays enabled.
        if (r.section == RowSection::Actions && r.name != QLatin1String("OnClick"))
            r.webDisabled = true;
        // The type's comma-separated webOff list disables shared rows by name. Rows in the
        // Properties section are left alone, and they rely on "!" in their own declaration
        // instead.
        if (i < firstEvent && r.section != RowSection::Properties && off.contains(r.name))
            r.webDisabled = true;
        // "@event0" in webOff disables only the first custom event row.
        if (i == firstEvent && off.contains(QStringLiteral("@event0")))
            r.webDisabled = true;
    }
    return rows;
}

// Form page rows depend on the kind of project. A web form gets name, caption, background colour
// and variables; a desktop form gets the window, panel, alpha and menu bar sections. Both end with
// the panel's Cursor, Location and Actions rows and the page's custom events.
QList<GridRow> PageGridRows(const TPageData &page, bool webProject)
{
    QString layout = QStringLiteral("FormName=@formname;Caption=@caption;");
    if (webProject) {
        layout += QStringLiteral("BackColor=@panel:Color...;#Variables;Variables=@variables...;"
                                 "CustomMethods=@custommethods...;");
    } else {
        layout += QStringLiteral(
            "FormIcon=@formicon...;"
            "BorderIcons=@bordericons{None:0,Basic:1,Minimize:3,Maximize:5,All:7};"
            "BorderStyle=@borderstyle{None:0,Single:1,Sizeable:2,ToolWindow:4,SizeToolWin:5};"
            "WindowState=@windowstate{Normal:0,Minimized:1,Maximized:2};"
            "PositionBy=@positionby{Screen:0,WorkArea:1,Desktop:2};"
            "PositionMargin=@positionmargin[..];"
            "Position=@position{Designed:0,Center:1,LeftCenter:2,TopCenter:3,RightCenter:4,"
            "BottomCenter:5,Left:6,Top:7,Right:8,Bottom:9,LeftTopCorner:10,TopRightCorner:11,"
            "RightBottomCorner:12,BottomLeftCorner:13};"
            "StayOnTop=@stayontop{False,True};Transparent=@transparent{False,True};"
            "TransparentColor=@transparentcolor...;#Variables;Variables=@variables...;"
            "CustomMethods=@custommethods...;#FormPanel;Font=@panel:Font...;"
            "FontColor=@panelfontcolor...;BackColor=@panel:Color...;"
            "GradientStyle=@panel:Back/GradientStyle{None,TopBottom,BottomTop,LeftRight,"
            "RightLeft,MiddleTopBottom,TopBottomMiddle,MiddleLeftRight,LeftRightMiddle};"
            "GradientColor=@panel:Back/GradientColor...;BackImage=@panel:Back/Picture...;"
            "BackImageStyle=@panel:Back/BackImageStyle{Normal,Center,Stretch,Tile};"
            "#Alpha;Alpha (%)=@alpha[0..100];Fade=@fade{False,True};"
            "FadeInStep (%)=@fadein[0..100];FadeOutStep (%)=@fadeout[0..100];"
            "#MenuBar;MenuBarItems=@menubar...;StatusBarPanels=@statuspanels...;"
            "StatusBarFont=@statusfont...;StatusBarFontColor=@statusfontcolor...;"
            "StatusBarHeight=@statusheight[..];");
    }
    layout += QStringLiteral(
        "#Cursor;Cursor=@pcursor{Default:0,None:-1,Arrow:-2,Cross:-3,IBeam:-4,SizeNESW:-6,"
        "SizeNS:-7,SizeNWSE:-8,SizeWE:-9,UpArrow:-10,HourGlass:-11,Drag:-12,NoDrop:-13,"
        "HSplit:-14,VSplit:-15,MultiDrag:-16,SQLWait:-17,No:-18,AppStart:-19,Help:-20,"
        "HandPoint:-21,Size:-22};Hint=@phint;PopupMenu=@ppopup...;"
        "#Location;Left=@pleft[..];Top=@ptop[..];Width=@pwidth[2..];Height=@pheight[2..];"
        "#Actions;OnShow=@paction:0...;OnClose=@paction:1...;OnClick=@paction:2...;"
        "OnDoubleClick=@paction:3...");
    QList<GridRow> rows = resolve(parse(layout, RowSection::Properties), nullptr);
    appendEvents(rows, &page.CustomEvents, QStringLiteral("@pevent:"));
    // In the web layout the first three rows are FormName, Caption and BackColor. Those rows and
    // the Location and Variables sections stay enabled, and everything else is disabled, including
    // "!"-free rows and custom events.
    if (webProject)
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i].webDisabled = !(i < 3 || rows[i].section == RowSection::Location ||
                                    rows[i].section == RowSection::Variables);
    return rows;
}

// Project rows. The Security section appears only when AppScriptType is apstNone, and the Web
// section only for a stand-alone web application.
QList<GridRow> ProjectGridRows(const TAutoRunProject &project)
{
    QString layout = QStringLiteral(
        "ApplicationTitle=@prj:AppTitle;ApplicationIcon=@prj:Icon...;"
        "Description=@prj:AppFileDescription;CompanyName=@prj:AppCompanyName;"
        "LegalCopyright=@prj:AppLegalCopyright;VersionMajor=@prj:VersionMajor[0..65535];"
        "VersionMinor=@prj:VersionMinor[0..65535];VersionRelease=@prj:VersionRelease[0..65535];"
        "VersionBuild=@prj:VersionBuild[0..65535];OutputFileName=@prj:AppFileName;"
        "#Variables;Variables=@prj:Variables...;CustomMethods=@prj:CustomMethods...;");
    if (project.AppScriptType == apstNone)
        layout +=
            QStringLiteral("#Security;Username=@prj:UserName;UsernameLabel=@prj:UserLabel;"
                           "Password=@prj:Password;PasswordLabel=@prj:PasswordLabel;"
                           "LoginErrorMessage=@prj:LoginErrorMessage;LoginTitle=@prj:LoginTitle;"
                           "LoginButtonCaption=@prj:LoginButtonCaption;"
                           "CancelButtonCaption=@prj:CancelButtonCaption;");
    layout += QStringLiteral("#Database;Database=@prj:Database...;");
    const bool web = project.ApplicationType == atWebStandAlone;
    if (web)
        layout += QStringLiteral("#Web;WebPort=@prj:WebPort[1024..65535];"
                                 "SessionTimeout(m)=@prj:WebSessionTimeout[1..65535];"
                                 "TerminateMessage=@prj:TerminateMessage;");
    layout += QStringLiteral("#Actions;OnStart=@prj:OnStart...;OnExit=@prj:OnExit...");
    QList<GridRow> rows = resolve(parse(layout, RowSection::Properties), nullptr);
    appendEvents(rows, &project.CustomEvents, QStringLiteral("@prjevent:"));
    // Everything from the first Actions row onward is disabled for web projects. The custom event
    // rows come after it, so they stay disabled even though their section is CustomEvents.
    if (web) {
        bool fromActions = false;
        for (GridRow &r : rows) {
            fromActions = fromActions || r.section == RowSection::Actions;
            r.webDisabled = fromActions;
        }
    }
    return rows;
}

// --- Values -----------------------------------------------------------------------

TAuActions *GridRowActions(const GridRow &row, const GridTarget &target)
{
    return actionsOf(row, target);
}

// A row counts as bound when it resolves to a block field or when the special getter returns a
// valid value. Actions rows count through specialValue's final fallback.
bool GridRowBound(const GridRow &row, const GridTarget &target)
{
    void *owner = nullptr;
    return blockRow(row, target, &owner) || specialValue(row, target).isValid();
}

QVariant GridRowValue(const GridRow &row, const GridTarget &t)
{
    // Fixed rows show a word rather than the stored value. The stored token is matched against
    // each row's token, or against the word itself when that token is empty. Align 3 gives token
    // "3" and then the word "Left". A token that matches no word is returned as it is.
    if (row.editor == RowEditor::Fixed) {
        if (!GridRowBound(row, t))
            return {};
        const QString token = tokenOf(row, t);
        for (int i = 0; i < row.words.size(); ++i)
            if (row.tokens[i] == token || (row.tokens[i].isEmpty() && row.words[i] == token))
                return row.words[i];
        return token;
    }
    void *owner = nullptr;
    if (const PropertyInfo *p = blockRow(row, t, &owner)) {
        if (p->kind == PropKind::Lines && row.editor == RowEditor::Dialog)
            return PropertyValue(*p, owner);
        return PropertyValue(*p, owner);
    }
    // Neither a block row nor Fixed: the special getter supplies the value, or an invalid value
    // when nothing handles the binding.
    return specialValue(row, t);
}

bool SetGridRowValue(const GridRow &row, GridTarget &t, const QVariant &value)
{
    QVariant stored = value;
    // The word shown is turned back into its token. A numeric token is stored as an int, a name
    // token such as an enum name as a string, and a word with an empty token as itself. A word not
    // in the list is rejected.
    if (row.editor == RowEditor::Fixed) {
        const qsizetype i = row.words.indexOf(value.toString());
        if (i < 0)
            return false;
        const QString token = row.tokens[i];
        if (token.isEmpty()) {
            stored = row.words[i]; // a word that names itself (image styles)
        } else {
            bool isNumber = false;
            const int n = token.toInt(&isNumber);
            stored = isNumber ? QVariant(n) : QVariant(token);
        }
    }
    void *owner = nullptr;
    if (const PropertyInfo *p = blockRow(row, t, &owner)) {
        // Bool fields take the "0" or "1" token, or any other number, as false or true.
        if (p->kind == PropKind::Bool)
            stored = stored.toInt() != 0;
        // Numeric and colour values must parse as integers. Numeric kinds must also fall inside
        // the declared range narrowed by the storage range, so 300 on a Byte row declared "[..]"
        // fails against 255. Colours are only parsed. Declared ranges are enforced here only for
        // block rows; setSpecial receives special values unchecked.
        if (isNumericKind(p->kind) || p->kind == PropKind::Color) {
            bool ok = false;
            const qint64 n = stored.toLongLong(&ok);
            if (!ok)
                return false;
            qint64 lo = row.min, hi = row.max;
            storageRange(p->kind, lo, hi);
            if (p->kind != PropKind::Color && (n < lo || n > hi))
                return false;
        }
        return SetPropertyValue(*p, owner, stored);
    }
    return setSpecial(row, t, stored);
}

// Bracket text used for a dialog row's summary. Mapped names use their label, the names in own
// keep themselves, and any other name shows as "Items".
QString SummaryLabel(const QString &rowName)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("SQLParameters"), QStringLiteral("Parameters")},
        {QStringLiteral("LookupFields"), QStringLiteral("Fields")},
        {QStringLiteral("CalculatedFields"), QStringLiteral("Fields")},
        {QStringLiteral("FieldFormats"), QStringLiteral("Formats")},
        {QStringLiteral("ReportColumns"), QStringLiteral("Columns")},
        {QStringLiteral("StatusBarPanels"), QStringLiteral("Panels")},
        {QStringLiteral("CustomMethods"), QStringLiteral("Methods")},
        {QStringLiteral("ButtonHints"), QStringLiteral("Items")},
        {QStringLiteral("MenuBarItems"), QStringLiteral("Items")},
        {QStringLiteral("PopupMenu"), QStringLiteral("Items")},
    };
    static const QStringList own = {
        QStringLiteral("Items"),    QStringLiteral("Values"), QStringLiteral("Text"),
        QStringLiteral("RichText"), QStringLiteral("SQL"),    QStringLiteral("Columns"),
        QStringLiteral("Series"),   QStringLiteral("Images"), QStringLiteral("Variables"),
        QStringLiteral("Options"),  QStringLiteral("Frame"),
    };
    if (labels.contains(rowName))
        return labels.value(rowName);
    return own.contains(rowName) ? rowName : QStringLiteral("Items");
}

QString GridRowText(const GridRow &row, const GridTarget &t)
{
    // The chart's series are no stored list of their own rows.
    if (row.name == QLatin1String("Series") && t.object && t.object->ObjectType == otDBChart)
        if (auto *chart = dynamic_cast<const TAuDBChartProps *>(t.object->Properties.get()))
            return chart->Series.isEmpty() ? QStringLiteral("[None]") : QStringLiteral("[Series]");
    const QVariant v = GridRowValue(row, t);
    if (!v.isValid())
        return QString();
    // Non-dialog rows show their value directly. Doubles go through QString::number so that they
    // do not carry QVariant's long form.
    if (row.editor != RowEditor::Dialog)
        return v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString();
    const QString &b = row.binding;
    const QString label = QLatin1Char('[') + SummaryLabel(row.name) + QLatin1Char(']');
    static const QString none = QStringLiteral("[None]");
    // Dialog rows are tested in order: icon, database, actions, "@add" rows, then by value type
    // and kind. An earlier match wins, so an actions row never reaches the colour or count tests.
    if (b == QLatin1String("@prj:Icon"))
        return v.toByteArray().isEmpty() ? QStringLiteral("[Default]") : QStringLiteral("[Icon]");
    if (b == QLatin1String("@prj:Database"))
        return QStringLiteral("[Connections]");
    if (actionsOf(row, t))
        return v.toInt() ? QStringLiteral("[Actions]") : none;
    if (b.startsWith(QLatin1String("@add")))
        return QString();
    void *owner = nullptr;
    const PropertyInfo *p = blockRow(row, t, &owner);
    const PropKind kind = p ? p->kind : PropKind::Custom;
    // A font shows only its name.
    if (v.canConvert<TFont>() && v.typeId() == QMetaType::fromType<TFont>().id())
        return v.value<TFont>().Name;
    // A picture shows its class name without the leading 'T' in brackets, so "TXyz" becomes
    // "[Xyz]". An empty picture shows "[None]".
    if (v.typeId() == QMetaType::fromType<TPicture>().id()) {
        const TPicture pic = v.value<TPicture>();
        QString format = pic.ClassName;
        if (format.startsWith(u'T'))
            format.remove(0, 1);
        return pic.isEmpty() ? none : QLatin1Char('[') + format + QLatin1Char(']');
    }
    // Colours are recognised by kind, by a lowercase "color" in the binding (the special colour
    // rows), or by a name ending in "Color". This includes special rows that have no block
    // property.
    if (kind == PropKind::Color || b.contains(QLatin1String("color")) ||
        row.name.endsWith(QLatin1String("Color")))
        return ColorName(v.toInt());
    if (kind == PropKind::DateTime) {
        // The value counts days from the 1899-12-30 epoch, with the time of day as a fraction. The
        // floor keeps the day, so 1.75 gives the day after the epoch and -0.5 gives the day before
        // it.
        const QDate date = QDate(1899, 12, 30).addDays(qint64(std::floor(v.toDouble())));
        return QLocale().toString(date, QLocale::ShortFormat);
    }
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().isEmpty() ? none : label;
    // Plain String properties show their text, except rows named Text. Other strings, such as
    // special values, show a label or "[None]" depending on whether they are empty.
    if (v.typeId() == QMetaType::QString)
        return kind == PropKind::String && row.name != QLatin1String("Text")
                   ? v.toString()
                   : (v.toString().isEmpty() ? none : label);
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().isEmpty() ? none : label;
    // A record list shows the label only when it has entries.
    if (p && p->kind == PropKind::RecordList)
        return p->list->count(PropertyAddress(*p, owner)) ? label : none;
    if (p &&
        (p->kind == PropKind::Record || p->kind == PropKind::Set16 || p->kind == PropKind::Set8))
        return label;
    // Special counts such as variables, menu items and popup entries show the label when non-zero.
    if (!p && v.canConvert<int>())
        return v.toInt() ? label : none;
    return label;
}

// --- Numbers ----------------------------------------------------------------------

bool ParseGridInt(const QString &text, qint64 &out)
{
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.startsWith(u'-');
        s.remove(0, 1);
    }
    bool ok = false;
    qint64 v = 0;
    if (s.startsWith(u'$'))
        v = s.mid(1).toLongLong(&ok, 16);
    else if (!s.isEmpty() && s[0].isDigit())
        v = s.toLongLong(&ok, 10);
    if (!ok)
        return false;
    v = negative ? -v : v;
    // The check comes after the sign is applied, so -2147483648 is accepted while 2147483648 is
    // not.
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return false;
    out = v;
    return true;
}

bool ParseGridFloat(const QString &text, double &out)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

namespace {
// Integer division that rounds an exact half to the even quotient. It assumes a numerator of zero
// or more and a positive denominator, which both callers ensure by clamping at 0. 12750/100 gives
// 127 with remainder 50, an exact half with an odd quotient, so 128.
int roundHalfEven(qint64 numerator, qint64 denominator)
{
    qint64 q = numerator / denominator;
    const qint64 r = numerator % denominator;
    if (2 * r > denominator || (2 * r == denominator && (q & 1)))
        ++q;
    return int(q);
}
} // namespace

int NoiseToPercent(int stored)
{
    // Negative stored values count as 0, and 255 maps to 100.
    return roundHalfEven(qint64(std::max(stored, 0)) * 100, 255);
}

int PercentToNoise(int percent)
{
    // Negative percentages count as 0, and 100 maps back to 255.
    return roundHalfEven(qint64(std::max(percent, 0)) * 255, 100);
}

} // namespace pw
