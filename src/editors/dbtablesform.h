#pragma once

#include "database/tablestatements.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTreeWidget;

namespace pw {

class TAuDBConnection;

// The dialect a connection's statements are written in.
SqlDialect DialectOfConnection(const TAuDBConnection &connection);

// "Database Tables": the tables of an open connection from its catalog, the
// selected table's fields and indexes, and creating, dropping and free SQL.
class TDBTablesForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDBTablesForm(TAuDBConnection &connection, QWidget *parent = nullptr);

    void reload();
    void createTable();
    void deleteTable();
    void sqlCommand();

    QListWidget *tableList() const { return m_tables; }
    QTreeWidget *fieldList() const { return m_fields; }
    QListWidget *indexList() const { return m_indexes; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *sqlButton() const { return m_sql; }

private:
    void showTable();

    TAuDBConnection &m_connection;
    QListWidget *m_tables;
    QTreeWidget *m_fields;
    QListWidget *m_indexes;
    QPushButton *m_create;
    QPushButton *m_delete;
    QPushButton *m_sql;
};

// "Create Table": a field list turned into one CREATE TABLE statement.
class TCreateTableForm : public QDialog
{
    Q_OBJECT

public:
    TCreateTableForm(TAuDBConnection &connection, const QString &tableName,
                     QWidget *parent = nullptr);

    QList<NewTableField> fields() const { return m_list; }
    QStringList sqlTypes() const { return m_sqlTypes; }
    void setSqlTypes(const QStringList &types) { m_sqlTypes = types; }

    void addField();
    void deleteField();
    void clearFields();
    void makePrimaryKey();
    void editSqlTypes();
    // Checks, builds and runs the statement; closes with Accepted when the
    // table was created.
    void tryCreate();

    QLineEdit *tableNameEdit() const { return m_table; }
    QTreeWidget *fieldList() const { return m_fields; }
    QLineEdit *fieldNameEdit() const { return m_name; }
    QComboBox *dataTypeBox() const { return m_type; }
    QSpinBox *sizeEdit() const { return m_size; }
    QCheckBox *requiredBox() const { return m_required; }
    QCheckBox *uniqueBox() const { return m_unique; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *keyButton() const { return m_key; }
    QPushButton *okButton() const { return m_ok; }

private:
    int current() const;
    void fill(int select);
    void refreshRow(int row);
    void showSelected();
    void edited();

    TAuDBConnection &m_connection;
    SqlDialect m_dialect;
    QList<NewTableField> m_list;
    QStringList m_sqlTypes;
    bool m_filling = false;

    QLineEdit *m_table;
    QTreeWidget *m_fields;
    QLineEdit *m_name;
    QComboBox *m_type;
    QSpinBox *m_size;
    QCheckBox *m_required;
    QCheckBox *m_unique;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_clear;
    QPushButton *m_key;
    QPushButton *m_types;
    QPushButton *m_ok;
};

// "Data Types in SQL": the SQL type of each data type, "Set Default" puts
// back defaults.
class TDataTypeSQLForm : public QDialog
{
    Q_OBJECT

public:
    TDataTypeSQLForm(const QStringList &names, const QStringList &types,
                     const QStringList &defaults, QWidget *parent = nullptr);
    QStringList types() const;
    QTableWidget *grid() const { return m_grid; }
    QPushButton *defaultButton() const { return m_default; }

private:
    QStringList m_defaults;
    QTableWidget *m_grid;
    QPushButton *m_default;
};

// "SQL Command": runs the text as typed on the connection.
class TDBSQLCommandForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDBSQLCommandForm(TAuDBConnection &connection, QWidget *parent = nullptr);
    bool executed() const { return m_executed; }
    void execute();
    QPlainTextEdit *textEdit() const { return m_text; }
    QPushButton *executeButton() const { return m_execute; }

private:
    TAuDBConnection &m_connection;
    bool m_executed = false;
    QPlainTextEdit *m_text;
    QPushButton *m_execute;
};

void EditDBTables(QWidget *parent, TAuDBConnection &connection);
bool CreateTable(QWidget *parent, TAuDBConnection &connection, const QString &tableName);
bool SetDataTypeSQL(QWidget *parent, const QStringList &names, QStringList &types,
                    const QStringList &defaults);
bool DoSQLCommand(QWidget *parent, TAuDBConnection &connection);

} // namespace pw
