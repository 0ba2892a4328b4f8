#pragma once

#include "database/filterexpression.h"
#include "objects/props/dbprops.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace pw {

enum class DataSetState
{
    Inactive = 0,
    Browse = 1,
    Edit = 2,
    Insert = 3
};

enum class FieldKind
{
    Data,
    Calculated,
    Lookup
};

class DataSet;

struct DataField
{
    QString name;
    FieldKind kind = FieldKind::Data;
    TFieldType type = ftUnknown;
    int size = 0;
    bool autoValue = false; // the database fills it (serials, auto-increments)
    // Lookup fields: the value of lookupResultField in lookupDataSet where
    // lookupKeyFields equal this record's keyFields.
    QStringList keyFields;
    QPointer<DataSet> lookupDataSet;
    QStringList lookupKeyFields;
    QString lookupResultField;
    // Calculated fields.
    TTableCalField calc;
    // The display format ("" = plain text).
    QString format;
};

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false;
};

// A buffered data set over one Qt SQL connection: a table by name (with
// filter, order and a master link) or a query text with bound values. Rows
// are fetched as they are needed, so a large result opens at once; the
// current record can be edited, appended, inserted and deleted, and changes
// are written with bound values only.
//
// Lock types: read-only refuses every change; pessimistic opens a
// transaction and locks the row when editing starts (committed by post,
// rolled back by cancel); optimistic, batch optimistic and unspecified write
// at post only where the row still holds the values that were read.
class DataSet : public QObject
{
    Q_OBJECT

public:
    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    // --- Settings (take effect at the next open) ------------------------------
    void setDatabase(const QSqlDatabase &db, bool readOnly);
    void setTableName(const QString &table);
    // Query text with "?" placeholders and their values.
    void setQuery(const QString &sql, const QVariantList &values);
    QString tableName() const { return m_table; }
    QString queryText() const { return m_sql; }
    bool isTable() const { return !m_table.isEmpty(); }
    // The filter is parsed when the table opens (FilterCondition): a filter
    // that is refused makes the open fail with the reason.
    void setFilter(const QString &filter, bool filtered);
    QString filter() const { return m_filter; }
    bool filtered() const { return m_filtered; }
    // Why the filter would be refused on this table's fields; empty when it is fine.
    QString checkFilter(const QString &filter) const;
    void setIndexFieldNames(const QString &names); // "A;B": ordered by A, then B
    // Master-detail: the detail's detailFields equal the master's
    // masterFields of the master's current record.
    void setMaster(DataSet *master, const QStringList &masterFields,
                   const QStringList &detailFields);
    void setLockType(TDBLockType lock) { m_lock = lock; }
    // Lookup and calculated fields added after the data fields.
    void setExtraFields(const QList<DataField> &fields);
    void setFormats(const QList<TFieldFormat> &formats);
    // Runs after every calculation of a record's calculated fields.
    std::function<void()> onCalcFields;

    // --- Opening ---------------------------------------------------------------
    bool open();
    void close();
    // Runs the query text as a command.
    bool execute();
    bool active() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }
    QString lastError() const { return m_lastError; }
    bool readOnly() const;

    // --- Records ---------------------------------------------------------------
    int recordCount(); // fetches every row
    int fetchedCount() const { return int(m_rows.size()); }
    bool canFetchMore() const { return m_more; }
    void fetchMore(int count);
    int recNo() const { return m_cur; } // 0-based; -1 when empty
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const { return m_rows.empty(); }

    void first();
    void last();
    void next();
    void prior();
    bool moveTo(int row);

    // --- Fields ----------------------------------------------------------------
    int fieldCount() const { return int(m_fields.size()); }
    const DataField &field(int index) const { return m_fields[size_t(index)]; }
    int fieldIndex(const QString &name) const; // any letter case; -1 when none
    QVariant value(int row, int field);
    QString text(int row, int field);        // plain text
    QString displayText(int row, int field); // with the display format
    QVariant fieldValue(const QString &name);
    // Puts the data set into edit mode when it browses.
    bool setFieldValue(int field, const QVariant &value);
    bool setFieldValue(const QString &name, const QVariant &value);

    // --- Changes ---------------------------------------------------------------
    bool edit();
    bool append();
    bool insert();
    bool post();
    void cancel();
    bool remove();
    bool refresh();

    bool locate(const QString &fields, const QVariantList &values, LocateOptions options);
    QVariant lookup(const QStringList &keyFields, const QVariantList &keys,
                    const QString &resultField);

    bool loadBlobFromFile(const QString &field, const QString &path);
    bool saveBlobToFile(const QString &field, const QString &path);

signals:
    void opened();
    void closed();
    void scrolled(); // the current record moved
    void stateChanged();
    void recordChanged(); // values of the current record changed
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended();
    void rowAboutToBeInserted(int row);
    void rowInserted();
    void rowAboutToBeRemoved(int row);
    void rowRemoved();
    void rowChanged(int row);
    void reset(); // rows replaced: open, refresh
    void afterScroll();
    void afterInsert();
    void afterPost();
    void afterDelete();
    void failed(const QString &message);

private:
    using Row = QVector<QVariant>;
    bool runSelect();
    void fetchUpTo(int row);
    void fetchAll();
    Row readRow();
    void calculate(Row &row);
    bool fail(const QString &message);
    bool checkWritable();
    bool browse(); // posts pending changes
    void setCurrent(int row);
    QString quoted(const QString &identifier) const;
    FilterCondition filterCondition(const QString &filter) const;
    QString whereKey(const Row &original, QVariantList &binds, const QList<int> &alsoFields);
    QList<int> keyFields() const;
    bool beginLock();
    void endLock(bool commit);
    void masterMoved();
    void invalidateLookups();
    Row &currentRow();

    QSqlDatabase m_db;
    bool m_connectionReadOnly = false;
    QString m_table;
    QString m_sql;
    QVariantList m_values;
    QString m_filter;
    bool m_filtered = false;
    QStringList m_index;
    QPointer<DataSet> m_master;
    QStringList m_masterFields, m_detailFields;
    TDBLockType m_lock = ltOptimistic;
    QList<DataField> m_extra;
    QList<TFieldFormat> m_formats;

    std::unique_ptr<QSqlQuery> m_query;
    bool m_more = false;
    std::vector<DataField> m_fields;
    int m_dataFields = 0;
    QList<int> m_primary; // primary key fields of a table
    std::vector<Row> m_rows;
    int m_cur = -1;
    bool m_bof = true, m_eof = true;
    DataSetState m_state = DataSetState::Inactive;
    Row m_edit;     // the record being edited or inserted
    Row m_original; // as it was read
    bool m_locked = false;
    QString m_lastError;
    QHash<QString, QHash<QString, QVariant>> m_lookupCache;
    bool m_calculating = false;
};

} // namespace pw
