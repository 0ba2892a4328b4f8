#include "objects/props/dbprops.h"

#include "objects/props/dbreportblock_p.h"

namespace pw {

namespace {

constexpr int kTableSave = 4061, kTableLoad = 4062;
constexpr int kQuerySave = 4063, kQueryLoad = 4064;

// Table 1: calculated fields; 2: lock type; 3: event lists; 4: field formats.
constexpr qint32 kTableVersion = 4;
// Query 1: parameters; 2: calculated fields; 3: lock type; 4: event lists;
// 5: field formats.
constexpr qint32 kQueryVersion = 5;

const char *const kEventNames[] = {"AfterScroll", "AfterInsert", "AfterPost", "AfterDelete",
                                   "OnCalcFields"};

bool hasList(const TAuActionsGroup &group, const QString &name)
{
    for (const TAuActions &list : group.ActionsGroup)
        if (list.StringParam.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Blocks from before the post and delete events carry only the first two
// lists; give them the two that were added. A list the block already has is
// not added twice.
void addMissingEvents(TAuActionsGroup &group)
{
    if (group.ActionsGroup.count() >= 4)
        return;
    for (const QString &name : {QStringLiteral("AfterPost"), QStringLiteral("AfterDelete")}) {
        if (!hasList(group, name))
            group.ActionsGroup.append().StringParam = name;
    }
}

} // namespace

namespace blockio {

template <> struct Fields<TTableField>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4113, LoadCode = 4114;
    template <class V, class S> static void visit(V &v, S &f)
    {
        v("FieldName", f.FieldName)("FieldType", f.FieldType)("FieldSize", f.FieldSize);
        v("KeyFields", f.KeyFields)("LookupDataSet", f.LookupDataSet);
        v("LookupKeyFields", f.LookupKeyFields)("LookupResultField", f.LookupResultField);
    }
};

template <> struct Fields<TCalFieldParam>
{
    static constexpr qint32 Version = -1;
    template <class V, class S> static void visit(V &v, S &t)
    {
        v("Multiply", t.Multiply)("FieldName", t.FieldName)("Divide", t.Divide);
    }
};

template <> struct Fields<TTableCalField>
{
    static constexpr qint32 Version = 0;
    static constexpr int SaveCode = 4131, LoadCode = 4132;
    template <class V, class S> static void visit(V &v, S &f)
    {
        v("FieldName", f.FieldName)("FieldType", f.FieldType)("FieldSize", f.FieldSize);
        v("PlusFields", f.PlusFields)("MinusFields", f.MinusFields);
    }
};

template <> struct Fields<TSQLParam>
{
    static constexpr qint32 Version = -1;
    template <class V, class S> static void visit(V &v, S &p)
    {
        v("Name", p.Name)("ObjectName", p.ObjectName)("FieldName", p.FieldName);
    }
};

template <> struct Fields<TFieldFormat>
{
    static constexpr qint32 Version = -1;
    template <class V, class S> static void visit(V &v, S &f)
    {
        v("FieldName", f.FieldName)("Format", f.Format);
    }
};

template <> struct Fields<TAuDBTableProps>
{
    static constexpr qint32 Version = kTableVersion;
    static constexpr int SaveCode = kTableSave, LoadCode = kTableLoad;
    template <class V, class S> static void visit(V &v, S &t)
    {
        if (v.has(4))
            v("FieldFormats", t.FieldFormats);
        if (v.has(3))
            v("CustomEvents", t.CustomEvents);
        if (v.has(2))
            v("LockType", t.LockType);
        if (v.has(1))
            v("CalFields", t.CalFields);
        v("DatabaseName", t.DatabaseName)("Active", t.Active)("Filter", t.Filter);
        v("Filtered", t.Filtered)("IndexFieldNames", t.IndexFieldNames);
        v("IndexName", t.IndexName)("MasterFields", t.MasterFields)("TableName", t.TableName);
        v("MasterSource", t.MasterSource)("Fields", t.Fields);
    }
};

template <> struct Fields<TAuDBQueryProps>
{
    static constexpr qint32 Version = kQueryVersion;
    static constexpr int SaveCode = kQuerySave, LoadCode = kQueryLoad;
    template <class V, class S> static void visit(V &v, S &q)
    {
        if (v.has(5))
            v("FieldFormats", q.FieldFormats);
        if (v.has(4))
            v("CustomEvents", q.CustomEvents);
        if (v.has(3))
            v("LockType", q.LockType);
        if (v.has(2))
            v("CalFields", q.CalFields);
        if (v.has(1))
            v("Params", q.Params);
        v("DatabaseName", q.DatabaseName)("Active", q.Active)("SQL", q.SQL)("Fields", q.Fields);
    }
};

} // namespace blockio

TAuDataSetProps::TAuDataSetProps()
{
    for (const char *name : kEventNames)
        CustomEvents.ActionsGroup.append().StringParam = QLatin1String(name);
}

QStringList DataSetEventNames()
{
    QStringList names;
    for (const char *name : kEventNames)
        names << QLatin1String(name);
    return names;
}

bool SaveDBTable(OutStream &s, const TAuDBTableProps &table)
{
    return blockio::writeRecord(s, table, kTableSave);
}

bool LoadDBTable(InStream &s, TAuDBTableProps &table)
{
    table.FieldFormats.clear();
    if (!blockio::readRecord(s, table, kTableLoad))
        return false;
    addMissingEvents(table.CustomEvents);
    return true;
}

QJsonObject DescribeDBTable(const TAuDBTableProps &table)
{
    return blockio::describeRecord(table);
}

bool SaveDBQuery(OutStream &s, const TAuDBQueryProps &query)
{
    return blockio::writeRecord(s, query, kQuerySave);
}

bool LoadDBQuery(InStream &s, TAuDBQueryProps &query)
{
    query.FieldFormats.clear();
    if (!blockio::readRecord(s, query, kQueryLoad))
        return false;
    addMissingEvents(query.CustomEvents);
    return true;
}

QJsonObject DescribeDBQuery(const TAuDBQueryProps &query)
{
    return blockio::describeRecord(query);
}

} // namespace pw
