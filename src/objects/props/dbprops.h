#pragma once

#include "model/records.h"
#include "storage/streams.h"

#include <QJsonObject>
#include <QList>

namespace pw {

// Field kinds of the data-access layer; the ordinals are stored.
enum TFieldType : quint8
{
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
    ftFixedWideChar,
    ftWideMemo,
    ftOraTimeStamp,
    ftOraInterval,
    ftLongWord,
    ftShortint,
    ftByte,
    ftExtended,
    ftConnection,
    ftParams,
    ftStream,
    ftTimeStampOffset,
    ftObject,
    ftSingle,
};

enum TDBLockType : quint8
{
    ltUnspecified,
    ltReadOnly,
    ltPessimistic,
    ltOptimistic,
    ltBatchOptimistic
};

// A lookup field of a data set.
struct TTableField
{
    QString FieldName;
    TFieldType FieldType = ftWideString;
    qint32 FieldSize = 20;
    QString KeyFields;     // fields of this data set that hold the key
    QString LookupDataSet; // the data-set object looked up in
    QString LookupKeyFields;
    QString LookupResultField;

    bool operator==(const TTableField &) const = default;
};

// One term of a calculated field: Multiply * FieldName / Divide, each a field
// name or a number. New terms are "1" throughout, the neutral term.
struct TCalFieldParam
{
    QString Multiply = QStringLiteral("1");
    QString FieldName = QStringLiteral("1");
    QString Divide = QStringLiteral("1");

    bool operator==(const TCalFieldParam &) const = default;
};

// A calculated field: the sum of its plus terms minus the sum of its minus terms.
struct TTableCalField
{
    QString FieldName;
    TFieldType FieldType = ftCurrency;
    qint32 FieldSize = 20;
    QList<TCalFieldParam> PlusFields;
    QList<TCalFieldParam> MinusFields;

    bool operator==(const TTableCalField &) const = default;
};

// A query parameter: every occurrence of Name in the query text is replaced by
// the value of the page object ObjectName (its field FieldName for a data set).
struct TSQLParam
{
    QString Name;
    QString ObjectName;
    QString FieldName;

    bool operator==(const TSQLParam &) const = default;
};

// The display format of one field: a number or date-time format, or a text
// pattern in which "~" stands for the field's text.
struct TFieldFormat
{
    QString FieldName;
    QString Format;

    bool operator==(const TFieldFormat &) const = default;
};

// What tables and queries share. A new data set carries its five event lists.
class TAuDataSetProps : public TObjectProps
{
public:
    TAuDataSetProps();

    QString DatabaseName; // the connection's name
    bool Active = false;  // open the data set when the page loads
    TDBLockType LockType = ltOptimistic;
    QList<TTableField> Fields;
    QList<TTableCalField> CalFields;
    QList<TFieldFormat> FieldFormats;
    TAuActionsGroup
        CustomEvents; // "AfterScroll", "AfterInsert", "AfterPost", "AfterDelete", "OnCalcFields"
};

class TAuDBTableProps : public TAuDataSetProps
{
public:
    TObjectType objectType() const override { return otDBTable; }

    QString Filter;
    bool Filtered = false;
    QString IndexFieldNames; // applied only when not empty
    QString IndexName;       // applied only when not empty
    QString MasterFields;
    QString TableName;
    QString MasterSource; // the master data-set object
};

class TAuDBQueryProps : public TAuDataSetProps
{
public:
    TObjectType objectType() const override { return otDBQuery; }

    QString SQL; // the query text with the parameter names in it
    QList<TSQLParam> Params;
};

// The names of the event lists a data set creates, in order.
QStringList DataSetEventNames();

bool SaveDBTable(OutStream &s, const TAuDBTableProps &table);
bool LoadDBTable(InStream &s, TAuDBTableProps &table);
QJsonObject DescribeDBTable(const TAuDBTableProps &table);

bool SaveDBQuery(OutStream &s, const TAuDBQueryProps &query);
bool LoadDBQuery(InStream &s, TAuDBQueryProps &query);
QJsonObject DescribeDBQuery(const TAuDBQueryProps &query);

} // namespace pw
