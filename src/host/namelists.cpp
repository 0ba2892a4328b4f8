/*
 * Builds the target-name lists the action editors offer by walking a page's object tree depth
 * first and keeping objects whose type is in a TypeSet, with menu items and status panels added
 * where a list asks for them. A TypeSet is a 128-bit mask over type numbers, filled from given
 * types or by testing each type table entry; the sets built from the table are held in statics, so
 * each is built once. Each entry's form, a path joined by " - " or a bare name, follows from the
 * page's script syntax and the Form the list passes.
 */
#include "host/namelists.h"

#include "objects/props/inputprops.h"
#include "storage/records.h"

#include <initializer_list>

namespace pw {

namespace {

const QString kJoin = QStringLiteral(" - ");

// A set of object types: single types, or the types of the type table that
// pass a test.
class TypeSet
{
public:
    // Listed types, e.g. TypeSet{otPanel, otDBChart} for the report containers.
    TypeSet(std::initializer_list<TObjectType> types)
    {
        for (TObjectType t : types)
            add(t);
    }
    // Tests each of the ObjectTypeCount table entries once.
    template <class Test> static TypeSet where(const Test &test)
    {
        TypeSet set;
        for (int t = 0; t < ObjectTypeCount; ++t)
            if (test(objectTypeInfo(TObjectType(t))))
                set.add(TObjectType(t));
        return set;
    }
    bool has(TObjectType type) const
    {
        const auto t = unsigned(type);
        // Type 70 is word 1, bit 6; a type of 128 or above is reported absent.
        return t < 128 && (m_bits[t / 64] >> (t % 64)) & 1;
    }

private:
    // Private, so an empty set can only come from where.
    TypeSet() = default;
    void add(TObjectType type)
    {
        m_bits[unsigned(type) / 64] |= quint64(1) << (unsigned(type) % 64);
    }

    quint64 m_bits[2] = {0, 0};
};

// The types whose table settings include the given setting bit.
TypeSet taking(TObjectSettingBit setting)
{
    return TypeSet::where([setting](const ObjectTypeInfo &i) { return i.settings & setting; });
}

enum class Form
{
    Convention, // path without scripts, bare name with scripts
    Bare
};

// prefix is the path of the containers above parent. The path is extended for every child, matched
// or not, so a matched grandchild still gets its full path: Edit1 in Panel1 gives "Panel1 -
// Edit1". The root itself is never tested.
template <class Match>
void walkObjects(const TAuObject &parent, const QString &prefix, const PageNameSource &page,
                 Form form, const Match &match, QStringList &names)
{
    for (const TAuObject &child : parent.Objects) {
        const QString path =
            prefix.isEmpty() ? child.ObjectName : prefix + kJoin + child.ObjectName;
        if (match(child))
            names << ((form == Form::Bare || page.syntax == apstScript) ? child.ObjectName : path);
        walkObjects(child, path, page, form, match, names);
    }
}

void objects(const PageNameSource &page, const TypeSet &types, QStringList &names,
             Form form = Form::Convention)
{
    if (page.root)
        walkObjects(
            *page.root, QString(), page, form,
            [&](const TAuObject &o) { return types.has(o.ObjectType); }, names);
}

// A separator (caption "-") is not listed, but its sub-items still are, with the separator's own
// name in their path. With scripts an item is "MenuBar." plus its own name, without its parents.
void menuItems(const OwnedList<TMenuItemData> &items, const QString &prefix,
               const PageNameSource &page, QStringList &names)
{
    for (const TMenuItemData &item : items) {
        const QString own = ItemNameOf(item.Hint);
        const QString path = prefix.isEmpty() ? own : prefix + kJoin + own;
        if (item.Caption != QLatin1String("-"))
            names << (page.syntax == apstScript ? QStringLiteral("MenuBar.") + own : path);
        menuItems(item.Items, path, page, names);
    }
}

// With scriptForm false the path form "StatusBar - Panel[0]" is used even under scripts; with it
// true a script page gets "StatusBar.Panel0".
void statusPanels(const PageNameSource &page, QStringList &names, bool scriptForm)
{
    if (!page.panels)
        return;
    for (int i = 0; i < page.panels->count(); ++i)
        names << ((scriptForm && page.syntax == apstScript)
                      ? QStringLiteral("StatusBar.Panel") + QString::number(i)
                      : QStringLiteral("StatusBar - Panel[") + QString::number(i) + u']');
}

const TypeSet kDataSets =
    TypeSet::where([](const ObjectTypeInfo &i) { return i.kind == okDataSet; });
// The objects whose value a data set takes.
const TypeSet kValueSources =
    TypeSet::where([](const ObjectTypeInfo &i) { return i.value != vkNone; });

} // namespace

// No menu bar appends nothing.
void GetMenuBarItemNames(const PageNameSource &page, QStringList &names)
{
    if (page.menu)
        menuItems(*page.menu, QString(), page, names);
}

void GetDataSetObjectNames(const PageNameSource &page, QStringList &names)
{
    objects(page, kDataSets, names);
}

void GetDBQueryObjectNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{otDBQuery}, names);
}

void GetDBGridObjectNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{otDBGrid}, names);
}

void GetReportNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{otReport}, names);
}

void GetChartNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{otDBChart}, names);
}

void GetImageNames(const PageNameSource &page, QStringList &names)
{
    static const TypeSet types = taking(osImage);
    objects(page, types, names);
}

void GetEnableVisibleNames(const PageNameSource &page, QStringList &names)
{
    // A sheet is shown and hidden through its notebook: it is not offered.
    static const TypeSet types = TypeSet::where(
        [](const ObjectTypeInfo &i) { return (i.settings & osEnabled) && i.kind != okSheet; });
    objects(page, types, names);
    // Menu items come after all objects.
    GetMenuBarItemNames(page, names);
}

void GetFontObjectNames(const PageNameSource &page, QStringList &names)
{
    static const TypeSet types = taking(osFont);
    objects(page, types, names);
}

void GetBackColorObjectNames(const PageNameSource &page, QStringList &names)
{
    static const TypeSet types = taking(osColor);
    objects(page, types, names);
}

void GetTextNames(const PageNameSource &page, QStringList &names)
{
    static const TypeSet types = taking(osText);
    objects(page, types, names);
    // Status panels are listed in path form whatever the syntax.
    statusPanels(page, names, false);
    GetMenuBarItemNames(page, names);
}

void GetSelectObjectNames(const PageNameSource &page, QStringList &names)
{
    static const TypeSet types = taking(osSelect);
    objects(page, types, names);
    GetMenuBarItemNames(page, names);
}

void GetSetDataSetFieldValueObjectNames(const PageNameSource &page, QStringList &names)
{
    objects(page, kValueSources, names);
}

void GetDataSetLocateObjectNames(const PageNameSource &page, QStringList &names)
{
    objects(page, kValueSources, names);
}

void GetCallMethodObjectNames(const PageNameSource &page, QStringList &names)
{
    const bool script = page.syntax == apstScript;
    // The page itself is always the first entry.
    names << (script ? QStringLiteral("Form") : QStringLiteral("~Form"));
    GetMenuBarItemNames(page, names);
    // With scripts every object can be named in a call; without, the types
    // whose methods the catalog lists.
    static const TypeSet every = TypeSet::where([](const ObjectTypeInfo &) { return true; });
    static const TypeSet own = TypeSet::where([](const ObjectTypeInfo &i) { return i.ownMethods; });
    objects(page, script ? every : own, names);
    statusPanels(page, names, true);
}

void GetImageListNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{otImageList}, names);
}

void GetListViewNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{otListView}, names, Form::Bare);
}

void GetRepContainerObjectNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{otPanel, otDBChart}, names, Form::Bare);
}

void GetSQLParamObjectNames(const PageNameSource &page, QStringList &names)
{
    static const TypeSet types = TypeSet::where(
        [](const ObjectTypeInfo &i) { return i.value != vkNone || i.kind == okDataSet; });
    objects(page, types, names, Form::Bare);
}

// One entry per list in stored order; equal names are all kept.
void GetCustomMethodNames(const TAuActionsGroup &methods, QStringList &names)
{
    for (const TAuActions &list : methods.ActionsGroup)
        names << list.StringParam;
}

// Nothing is listed when the properties are neither list box nor combo box ones, or when the
// type's selection is not skItem. Items "Red" and "Blue" give "0 - Red" and "1 - Blue".
void GetObjectItemNames(const TAuObject &object, QStringList &names)
{
    names.clear();
    const QStringList *items = nullptr;
    if (const auto *list = dynamic_cast<const TAuListBoxProps *>(object.Properties.get()))
        items = &list->Items;
    else if (const auto *combo = dynamic_cast<const TAuComboBoxProps *>(object.Properties.get()))
        items = &combo->Items;
    if (!items || objectTypeInfo(object.ObjectType).selection != skItem)
        return;
    for (int i = 0; i < items->size(); ++i)
        names << QString::number(i) + kJoin + items->at(i);
}

} // namespace pw
