/*
 * Defines the stored blocks of the two data set types, tables and queries. It also defines their
 * nested records: fields, calculated fields with plus and minus terms, SQL parameters and field
 * formats. Both types share TAuDataSetProps, whose constructor creates five named event lists.
 * After each load, dataSetLoaded adds AfterPost and AfterDelete when a block holds fewer than four
 * lists. The Save, Load and Describe functions reach the blocks as kTypes[0] for tables and
 * kTypes[1] for queries, so the order of kTypes must stay fixed.
 */
#include "objects/props/dbprops.h"

#include "objects/props/typeregistry.h"

#include <iterator>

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

// A list matches when its StringParam equals the name in any case.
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
    // With four or more lists nothing is added, whatever their names are.
    if (group.ActionsGroup.count() >= 4)
        return;
    // Example: a block with AfterScroll and AfterInsert gets AfterPost and AfterDelete appended,
    // giving four lists. A block with three lists that already has AfterPost gets only
    // AfterDelete.
    for (const QString &name : {QStringLiteral("AfterPost"), QStringLiteral("AfterDelete")}) {
        if (!hasList(group, name))
            group.ActionsGroup.append().StringParam = name;
    }
}

const char *const kFieldTypeNames[] = {
    "ftUnknown",      "ftString",      "ftSmallint", "ftInteger",       "ftWord",
    "ftBoolean",      "ftFloat",       "ftCurrency", "ftBCD",           "ftDate",
    "ftTime",         "ftDateTime",    "ftBytes",    "ftVarBytes",      "ftAutoInc",
    "ftBlob",         "ftMemo",        "ftGraphic",  "ftFmtMemo",       "ftParadoxOle",
    "ftDBaseOle",     "ftTypedBinary", "ftCursor",   "ftFixedChar",     "ftWideString",
    "ftLargeint",     "ftADT",         "ftArray",    "ftReference",     "ftDataSet",
    "ftOraBlob",      "ftOraClob",     "ftVariant",  "ftInterface",     "ftIDispatch",
    "ftGuid",         "ftTimeStamp",   "ftFMTBcd",   "ftFixedWideChar", "ftWideMemo",
    "ftOraTimeStamp", "ftOraInterval", "ftLongWord", "ftShortint",      "ftByte",
    "ftExtended",     "ftConnection",  "ftParams",   "ftStream",        "ftTimeStampOffset",
    "ftObject",       "ftSingle"};
// The name table must have one entry per field type up to ftSingle, which is 52 names. Adding a
// field type without a name stops compilation.
static_assert(std::size(kFieldTypeNames) == ftSingle + 1);

const char *const kLockTypeNames[] = {"ltUnspecified", "ltReadOnly", "ltPessimistic",
                                      "ltOptimistic", "ltBatchOptimistic"};

// Smallest stored element of the lists of these blocks: a version word or a
// counted string.
constexpr quint8 kMinElement = 4;

using Tf = TTableField;
const PropertyInfo kTableField[] = {
    Prop<&Tf::FieldName>("FieldName", "Field"),
    EnumProp<&Tf::FieldType>("FieldType", "Field", Names(kFieldTypeNames)),
    Prop<&Tf::FieldSize>("FieldSize", "Field"),
    Prop<&Tf::KeyFields>("KeyFields", "Lookup"),
    Prop<&Tf::LookupDataSet>("LookupDataSet", "Lookup"),
    Prop<&Tf::LookupKeyFields>("LookupKeyFields", "Lookup"),
    Prop<&Tf::LookupResultField>("LookupResultField", "Lookup"),
};
// The table field record has its own version and codes. The term, parameter and format records
// below have NoVersion and zero codes.
const RecordInfo kTableFieldRecord{"TableField", 0, 4113, 4114, kTableField};

using Cp = TCalFieldParam;
const PropertyInfo kCalFieldParam[] = {
    Prop<&Cp::Multiply>("Multiply", "Term"),
    Prop<&Cp::FieldName>("FieldName", "Term"),
    Prop<&Cp::Divide>("Divide", "Term"),
};
const RecordInfo kCalFieldParamRecord{"CalFieldParam", RecordInfo::NoVersion, 0, 0, kCalFieldParam};

using Cf = TTableCalField;
const PropertyInfo kCalField[] = {
    Prop<&Cf::FieldName>("FieldName", "Field"),
    EnumProp<&Cf::FieldType>("FieldType", "Field", Names(kFieldTypeNames)),
    Prop<&Cf::FieldSize>("FieldSize", "Field"),
    ListProp<&Cf::PlusFields>("PlusFields", "Terms", kCalFieldParamRecord, kMinElement),
    ListProp<&Cf::MinusFields>("MinusFields", "Terms", kCalFieldParamRecord, kMinElement),
};
const RecordInfo kCalFieldRecord{"TableCalField", 0, 4131, 4132, kCalField};

using Sq = TSQLParam;
const PropertyInfo kSQLParam[] = {
    Prop<&Sq::Name>("Name", "Parameter"),
    Prop<&Sq::ObjectName>("ObjectName", "Parameter"),
    Prop<&Sq::FieldName>("FieldName", "Parameter"),
};
const RecordInfo kSQLParamRecord{"SQLParam", RecordInfo::NoVersion, 0, 0, kSQLParam};

using Ff = TFieldFormat;
const PropertyInfo kFieldFormat[] = {
    Prop<&Ff::FieldName>("FieldName", "Format"),
    Prop<&Ff::Format>("Format", "Format"),
};
const RecordInfo kFieldFormatRecord{"FieldFormat", RecordInfo::NoVersion, 0, 0, kFieldFormat};

// The newest fields come first in both blocks: an older block is the tail of
// a newer one.
using T = TAuDBTableProps;
// Each Since number matches one step of the table version history above, and the newest step, 4,
// is listed first.
const PropertyInfo kTable[] = {
    Since(4, ListProp<&T::FieldFormats>("FieldFormats", "Data", kFieldFormatRecord, kMinElement)),
    Since(3, Role(PropRole::Events, Prop<&T::CustomEvents>("CustomEvents", "Events"))),
    Since(2, EnumProp<&T::LockType>("LockType", "Data", Names(kLockTypeNames))),
    Since(1, ListProp<&T::CalFields>("CalFields", "Data", kCalFieldRecord, kMinElement)),
    Prop<&T::DatabaseName>("DatabaseName", "Data"),
    Prop<&T::Active>("Active", "Data"),
    Prop<&T::Filter>("Filter", "Data"),
    Prop<&T::Filtered>("Filtered", "Data"),
    Prop<&T::IndexFieldNames>("IndexFieldNames", "Data"),
    Prop<&T::IndexName>("IndexName", "Data"),
    Prop<&T::MasterFields>("MasterFields", "Data"),
    Prop<&T::TableName>("TableName", "Data"),
    Prop<&T::MasterSource>("MasterSource", "Data"),
    ListProp<&T::Fields>("Fields", "Data", kTableFieldRecord, kMinElement),
};

using Q = TAuDBQueryProps;
// The query has the same steps as the table, each one version later, because Params took version
// 1.
const PropertyInfo kQuery[] = {
    Since(5, ListProp<&Q::FieldFormats>("FieldFormats", "Data", kFieldFormatRecord, kMinElement)),
    Since(4, Role(PropRole::Events, Prop<&Q::CustomEvents>("CustomEvents", "Events"))),
    Since(3, EnumProp<&Q::LockType>("LockType", "Data", Names(kLockTypeNames))),
    Since(2, ListProp<&Q::CalFields>("CalFields", "Data", kCalFieldRecord, kMinElement)),
    Since(1, ListProp<&Q::Params>("Params", "Data", kSQLParamRecord, kMinElement)),
    Prop<&Q::DatabaseName>("DatabaseName", "Data"),
    Prop<&Q::Active>("Active", "Data"),
    Role(PropRole::Text, Prop<&Q::SQL>("SQL", "Data")),
    ListProp<&Q::Fields>("Fields", "Data", kTableFieldRecord, kMinElement),
};

// The static_cast relies on this function being registered only for the table and query types
// below, which both derive from TAuDataSetProps.
void dataSetLoaded(TObjectProps &props)
{
    addMissingEvents(static_cast<TAuDataSetProps &>(props).CustomEvents);
}

// kTypes[0] must stay the table and kTypes[1] the query, because the functions below index them
// directly.
const TypeInfo kTypes[] = {
    {otDBTable,
     "TAuDBTable",
     {"TAuDBTable", kTableVersion, kTableSave, kTableLoad, kTable},
     &MakeProps<T>,
     &dataSetLoaded},
    {otDBQuery,
     "TAuDBQuery",
     {"TAuDBQuery", kQueryVersion, kQuerySave, kQueryLoad, kQuery},
     &MakeProps<Q>,
     &dataSetLoaded},
};

} // namespace

std::span<const TypeInfo> DataSetTypes()
{
    return kTypes;
}

// A new data set starts with the five lists in kEventNames order, so addMissingEvents leaves it
// unchanged.
TAuDataSetProps::TAuDataSetProps()
{
    for (const char *name : kEventNames)
        CustomEvents.ActionsGroup.append().StringParam = QLatin1String(name);
}

// The names come from the same table the constructor uses, so both give the same names in the same
// order.
QStringList DataSetEventNames()
{
    QStringList names;
    for (const char *name : kEventNames)
        names << QLatin1String(name);
    return names;
}

bool SaveDBTable(OutStream &s, const TAuDBTableProps &table)
{
    return SaveRecord(s, kTypes[0].block, static_cast<const TObjectProps *>(&table));
}

bool LoadDBTable(InStream &s, TAuDBTableProps &table)
{
    // The formats are cleared first. A block older than version 4 has no formats to read, and
    // without this the table would keep the ones it held before.
    table.FieldFormats.clear();
    if (!LoadRecord(s, kTypes[0].block, static_cast<TObjectProps *>(&table)))
        return false;
    // The events are added only after a successful load. A failed load returns false and leaves
    // the lists as they were read.
    dataSetLoaded(table);
    return true;
}

QJsonObject DescribeDBTable(const TAuDBTableProps &table)
{
    return DescribeRecord(kTypes[0].block, static_cast<const TObjectProps *>(&table));
}

bool SaveDBQuery(OutStream &s, const TAuDBQueryProps &query)
{
    return SaveRecord(s, kTypes[1].block, static_cast<const TObjectProps *>(&query));
}

bool LoadDBQuery(InStream &s, TAuDBQueryProps &query)
{
    // For queries, field formats are read only from blocks at version 5 or later.
    query.FieldFormats.clear();
    if (!LoadRecord(s, kTypes[1].block, static_cast<TObjectProps *>(&query)))
        return false;
    dataSetLoaded(query);
    return true;
}

QJsonObject DescribeDBQuery(const TAuDBQueryProps &query)
{
    return DescribeRecord(kTypes[1].block, static_cast<const TObjectProps *>(&query));
}

} // namespace pw
