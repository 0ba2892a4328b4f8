#include "host/namelists.h"

#include "objects/props/inputprops.h"
#include "storage/records.h"

#include <initializer_list>

namespace pw {

namespace {

const QString kJoin = QStringLiteral(" - ");

// A set of object types given as single types and inclusive ranges.
class TypeSet
{
public:
    TypeSet(std::initializer_list<std::pair<int, int>> ranges)
    {
        for (const auto &[from, to] : ranges)
            for (int t = from; t <= to; ++t)
                m_bits[std::size_t(t) / 64] |= quint64(1) << (unsigned(t) % 64);
    }
    bool has(TObjectType type) const
    {
        const auto t = unsigned(type);
        return t < 128 && (m_bits[t / 64] >> (t % 64)) & 1;
    }

private:
    quint64 m_bits[2] = {0, 0};
};

enum class Form
{
    Convention, // path without scripts, bare name with scripts
    Bare
};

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

void statusPanels(const PageNameSource &page, QStringList &names, bool scriptForm)
{
    if (!page.panels)
        return;
    for (int i = 0; i < page.panels->count(); ++i)
        names << ((scriptForm && page.syntax == apstScript)
                      ? QStringLiteral("StatusBar.Panel") + QString::number(i)
                      : QStringLiteral("StatusBar - Panel[") + QString::number(i) + u']');
}

const TypeSet kDataSets{{otDBQuery, otDBTable}};
const TypeSet kDataSources{{10, 10}, {42, 49}};

} // namespace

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
    objects(page, TypeSet{{otDBQuery, otDBQuery}}, names);
}

void GetDBGridObjectNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{{otDBGrid, otDBGrid}}, names);
}

void GetReportNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{{otReport, otReport}}, names);
}

void GetChartNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{{otDBChart, otDBChart}}, names);
}

void GetImageNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{{otImage, otImage}}, names);
}

void GetEnableVisibleNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{{0, 1}, {3, 127}}, names);
    GetMenuBarItemNames(page, names);
}

void GetFontObjectNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{{0, 1}, {3, 4}, {6, 6}, {9, 10}, {16, 25}, {42, 49}}, names);
}

void GetBackColorObjectNames(const PageNameSource &page, QStringList &names)
{
    objects(page,
            TypeSet{{0, 0}, {3, 5}, {9, 11}, {17, 19}, {21, 22}, {24, 28}, {42, 42}, {45, 48}},
            names);
}

void GetTextNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{{0, 0}, {2, 3}, {6, 7}, {9, 10}, {42, 44}}, names);
    statusPanels(page, names, false);
    GetMenuBarItemNames(page, names);
}

void GetSelectObjectNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{{43, 46}}, names);
    GetMenuBarItemNames(page, names);
}

void GetSetDataSetFieldValueObjectNames(const PageNameSource &page, QStringList &names)
{
    objects(page, kDataSources, names);
}

void GetDataSetLocateObjectNames(const PageNameSource &page, QStringList &names)
{
    objects(page, kDataSources, names);
}

void GetCallMethodObjectNames(const PageNameSource &page, QStringList &names)
{
    const bool script = page.syntax == apstScript;
    names << (script ? QStringLiteral("Form") : QStringLiteral("~Form"));
    GetMenuBarItemNames(page, names);
    // With scripts every object can be named in a call; without, the types
    // whose methods the catalog lists.
    if (script)
        objects(page, TypeSet{{0, 127}}, names);
    else
        objects(
            page,
            TypeSet{
                {0, 0}, {4, 4}, {6, 6}, {8, 11}, {13, 14}, {18, 22}, {24, 29}, {42, 56}, {58, 60}},
            names);
    statusPanels(page, names, true);
}

void GetImageListNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{{otImageList, otImageList}}, names);
}

void GetListViewNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{{otListView, otListView}}, names, Form::Bare);
}

void GetRepContainerObjectNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{{otPanel, otPanel}, {otDBChart, otDBChart}}, names, Form::Bare);
}

void GetSQLParamObjectNames(const PageNameSource &page, QStringList &names)
{
    objects(page, TypeSet{{10, 10}, {13, 14}, {42, 49}}, names, Form::Bare);
}

void GetCustomMethodNames(const TAuActionsGroup &methods, QStringList &names)
{
    for (const TAuActions &list : methods.ActionsGroup)
        names << list.StringParam;
}

void GetObjectItemNames(const TAuObject &object, QStringList &names)
{
    names.clear();
    const QStringList *items = nullptr;
    if (const auto *list = dynamic_cast<const TAuListBoxProps *>(object.Properties.get()))
        items = &list->Items;
    else if (const auto *combo = dynamic_cast<const TAuComboBoxProps *>(object.Properties.get()))
        items = &combo->Items;
    if (!items || (object.ObjectType != otListBox && object.ObjectType != otComboBox))
        return;
    for (int i = 0; i < items->size(); ++i)
        names << QString::number(i) + kJoin + items->at(i);
}

} // namespace pw
