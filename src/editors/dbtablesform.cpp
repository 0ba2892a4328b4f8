/*
 * Dialogs for a database connection: browsing its tables, creating a table from a list of fields,
 * editing the SQL text used for each field type, and running typed SQL, plus entry functions that
 * run each one modally. The tables dialog reads the catalog under a busy cursor and reloads after
 * a create, drop or command that reports success. Create Table keeps its fields in m_list; the
 * tree rows and the editors below mirror that list, and m_filling stops the editors' own change
 * signals from writing back while they are being set. Creating and dropping build their statement
 * for the connection's dialect, are refused on a read-only connection, and show driver errors
 * through driverText.
 */
#include "editors/dbtablesform.h"

#include "database/connectionstring.h"
#include "database/dbcatalog.h"
#include "database/dbconnection.h"
#include "editors/dbformkit.h"
#include "model/types.h"
#include "objects/props/connectionprops.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pw {

using namespace dbforms;

namespace {

// Text for the Primary Key, Required and Unique columns of the field tree.
QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A driver's error text with the connection's password masked.
QString driverText(const TAuDBConnection &c, const QSqlError &error)
{
    // Every occurrence of the password taken from the connection string is replaced by "****";
    // when no password is found the driver text is returned unchanged.
    QString text = error.text();
    const QString password = MapConnectionString(c.connectionString(), QString()).password;
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("****"));
    return text;
}

// True after an information box when the connection is read-only, so the caller stops before
// running anything; for example what = "dropping a table" gives "The database is open read-only:
// dropping a table is not possible.", with a note on MDB Tools added for the Access dialect.
bool readOnlyRefused(const TAuDBConnection &c, const QString &what)
{
    if (!c.readOnly())
        return false;
    Inform(QStringLiteral("The database is open read-only") +
           (DialectOfConnection(c) == SqlDialect::Access
                ? QStringLiteral(" (Access files are read through MDB Tools)")
                : QString()) +
           QStringLiteral(": ") + what + QStringLiteral(" is not possible."));
    return true;
}

// Runs a statement; false after showing the driver's message.
bool run(const TAuDBConnection &c, const QString &sql)
{
    // The whole text goes to the driver as one exec on the connection's database; on failure the
    // message is masked by driverText before it is shown.
    QSqlQuery q(c.database());
    if (q.exec(sql))
        return true;
    ShowError(driverText(c, q.lastError()));
    return false;
}

} // namespace

// The dialect comes from the driver name together with a flag that is true only for a read-only
// connection whose type is dctAccess.
SqlDialect DialectOfConnection(const TAuDBConnection &connection)
{
    return DialectOfDriver(connection.driverName(),
                           connection.readOnly() &&
                               connection.props().DBConnectionType == dctAccess);
}

// ---- Database Tables ------------------------------------------------------

TDBTablesForm::TDBTablesForm(TAuDBConnection &connection, QWidget *parent)
    : QDialog(parent), m_connection(connection)
{
    setWindowTitle(QStringLiteral("Database Tables"));
    m_tables = new QListWidget(this);
    m_fields = new QTreeWidget(this);
    m_fields->setHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Internal Data Type")});
    m_fields->setRootIsDecorated(false);
    m_indexes = new QListWidget(this);
    m_create = new QPushButton(QStringLiteral("Create Table..."), this);
    m_delete = new QPushButton(QStringLiteral("Delete Table..."), this);
    m_sql = new QPushButton(QStringLiteral("SQL Command... "), this);
    auto *close = new QPushButton(QStringLiteral("Close"), this);

    auto *lists = new QHBoxLayout;
    auto *tablesColumn = new QVBoxLayout;
    tablesColumn->addWidget(new QLabel(QStringLiteral("Tables:"), this));
    tablesColumn->addWidget(m_tables);
    auto *fieldsColumn = new QVBoxLayout;
    fieldsColumn->addWidget(new QLabel(QStringLiteral("Fields:"), this));
    fieldsColumn->addWidget(m_fields, 2);
    fieldsColumn->addWidget(new QLabel(QStringLiteral("Indexes:"), this));
    fieldsColumn->addWidget(m_indexes, 1);
    lists->addLayout(tablesColumn, 1);
    lists->addLayout(fieldsColumn, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_create, m_delete, m_sql})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    // Each change of the selected table reloads its fields and indexes.
    connect(m_tables, &QListWidget::currentRowChanged, this, [this] { showTable(); });
    connect(m_create, &QPushButton::clicked, this, &TDBTablesForm::createTable);
    connect(m_delete, &QPushButton::clicked, this, &TDBTablesForm::deleteTable);
    connect(m_sql, &QPushButton::clicked, this, &TDBTablesForm::sqlCommand);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The key filter is parented to the list, so it is deleted with it; Insert runs Create Table
    // and Del runs Delete Table.
    new ListKeys(
        m_tables, [this] { createTable(); }, [this] { deleteTable(); });
    // The first fill also selects a table and shows its fields.
    reload();
}

void TDBTablesForm::reload()
{
    // The selected name is kept so the same table stays selected after the list is rebuilt.
    const QString before = m_tables->currentItem() ? m_tables->currentItem()->text() : QString();
    QStringList names;
    QString error;
    bool ok = false;
    {
        // The scope ends the wait cursor before any error box is shown.
        BusyCursor busy;
        ok = CatalogTableNames(m_connection.database(), names, &error);
    }
    // On failure the list is still rebuilt from whatever names holds, so it may come out empty.
    if (!ok)
        ShowError(error);
    // Signals are blocked so clearing and reselecting do not call showTable for each step; it is
    // called once below.
    m_tables->blockSignals(true);
    m_tables->clear();
    m_tables->addItems(names);
    const qsizetype again = names.indexOf(before);
    // The earlier table keeps its place if it still exists; for example after "orders" is dropped
    // the first row is selected, and with no tables nothing is.
    m_tables->setCurrentRow(again >= 0 ? int(again) : (names.isEmpty() ? -1 : 0));
    m_tables->blockSignals(false);
    showTable();
}

void TDBTablesForm::showTable()
{
    m_fields->clear();
    m_indexes->clear();
    const QListWidgetItem *item = m_tables->currentItem();
    // Delete Table is enabled only while a table is selected.
    m_delete->setEnabled(item);
    if (!item)
        return;
    QList<CatalogField> fields;
    QStringList indexes;
    QString error;
    bool ok = false;
    {
        BusyCursor busy;
        // Indexes are read only when the fields were read; either failure shows the error and
        // leaves both lists empty.
        ok = CatalogFields(m_connection.database(), item->text(), fields, &error) &&
             CatalogIndexNames(m_connection.database(), item->text(), indexes, &error);
    }
    if (!ok) {
        ShowError(error);
        return;
    }
    for (const CatalogField &f : fields)
        new QTreeWidgetItem(m_fields, {f.name, FieldTypeName(f.type)});
    m_indexes->addItems(indexes);
}

void TDBTablesForm::createTable()
{
    QStringList used;
    for (int i = 0; i < m_tables->count(); ++i)
        used << m_tables->item(i)->text();
    // The default name is newtable plus the first free number, e.g. newtable2 when newtable1
    // exists; the list is reloaded only when the dialog was accepted.
    if (CreateTable(this, m_connection, NextFreeName(QStringLiteral("newtable"), used)))
        reload();
}

void TDBTablesForm::deleteTable()
{
    const QListWidgetItem *item = m_tables->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    // Confirmation comes first, then the read-only check, then the dialect's DROP statement.
    if (!Ask(QStringLiteral("Are you sure you want to delete the table ") + Quoted(name) + u'?',
             QStringLiteral("Delete Table")))
        return;
    if (readOnlyRefused(m_connection, QStringLiteral("dropping a table")))
        return;
    const TableStatement drop = BuildDropTable(DialectOfConnection(m_connection), name);
    // A statement the builder cannot make is reported as information and nothing is run.
    if (!drop.error.isEmpty()) {
        Inform(drop.error);
        return;
    }
    if (run(m_connection, drop.sql))
        reload();
}

void TDBTablesForm::sqlCommand()
{
    // DoSQLCommand is true when any statement succeeded, which may have changed tables.
    if (DoSQLCommand(this, m_connection))
        reload();
}

// ---- Create Table -----------------------------------------------------------

TCreateTableForm::TCreateTableForm(TAuDBConnection &connection, const QString &tableName,
                                   QWidget *parent)
    : QDialog(parent), m_connection(connection), m_dialect(DialectOfConnection(connection)),
      m_sqlTypes(DefaultSqlTypes(m_dialect))
{
    setWindowTitle(QStringLiteral("Create Table"));
    m_table = new QLineEdit(tableName, this);
    m_fields = new QTreeWidget(this);
    m_fields->setHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Data Type"),
                               QStringLiteral("Field Size"), QStringLiteral("Primary Key"),
                               QStringLiteral("Required"), QStringLiteral("Unique")});
    m_fields->setRootIsDecorated(false);
    m_fields->setAllColumnsShowFocus(true);
    m_name = new QLineEdit(this);
    m_type = new QComboBox(this);
    // Combo rows follow the type numbers, so currentIndex is stored directly as a field's
    // dataType.
    for (int i = 0; i < kTableDataTypeCount; ++i)
        m_type->addItem(TableDataTypeName(i));
    m_size = new QSpinBox(this);
    m_size->setRange(1, 65535);
    m_required = new QCheckBox(QStringLiteral("Required"), this);
    m_unique = new QCheckBox(QStringLiteral("Unique"), this);
    m_add = new QPushButton(QStringLiteral("Add Field"), this);
    m_delete = new QPushButton(QStringLiteral("Delete Field"), this);
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_key = new QPushButton(QStringLiteral("Primary Key"), this);
    m_types = new QPushButton(QStringLiteral("Data Types in SQL..."), this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Table Name:"), m_table);
    auto *fieldButtons = new QVBoxLayout;
    for (QPushButton *b : {m_add, m_delete, m_clear, m_key, m_types})
        fieldButtons->addWidget(b);
    fieldButtons->addStretch(1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_fields, 1);
    middle->addLayout(fieldButtons);
    auto *props = new QFormLayout;
    props->addRow(QStringLiteral("Field Name:"), m_name);
    props->addRow(QStringLiteral("Data Type:"), m_type);
    props->addRow(QStringLiteral("Field Size:"), m_size);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_required);
    flags->addWidget(m_unique);
    flags->addStretch(1);
    props->addRow(QString(), flags);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(props);
    layout->addLayout(bottom);
    resize(640, 440);

    // All editors route to edited(); textEdited fires only on typing, so setText in showSelected
    // does not reach it.
    connect(m_fields, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });
    connect(m_name, &QLineEdit::textEdited, this, [this] { edited(); });
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { edited(); });
    connect(m_size, &QSpinBox::valueChanged, this, [this] { edited(); });
    connect(m_required, &QCheckBox::toggled, this, [this] { edited(); });
    connect(m_unique, &QCheckBox::toggled, this, [this] { edited(); });
    connect(m_add, &QPushButton::clicked, this, &TCreateTableForm::addField);
    connect(m_delete, &QPushButton::clicked, this, &TCreateTableForm::deleteField);
    connect(m_clear, &QPushButton::clicked, this, &TCreateTableForm::clearFields);
    connect(m_key, &QPushButton::clicked, this, &TCreateTableForm::makePrimaryKey);
    connect(m_types, &QPushButton::clicked, this, &TCreateTableForm::editSqlTypes);
    connect(m_ok, &QPushButton::clicked, this, &TCreateTableForm::tryCreate);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    new ListKeys(
        m_fields, [this] { addField(); }, [this] { deleteField(); });
    m_ok->setDefault(true);
    // Starts with no field selected, which disables the field editors.
    fill(-1);
}

int TCreateTableForm::current() const
{
    QTreeWidgetItem *item = m_fields->currentItem();
    // Row of the selected field in m_list, or -1 when none is selected.
    return item ? m_fields->indexOfTopLevelItem(item) : -1;
}

void TCreateTableForm::fill(int select)
{
    // m_filling stops the currentItemChanged signals caused by clear from reaching showSelected
    // while the rows are rebuilt.
    m_filling = true;
    m_fields->clear();
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        new QTreeWidgetItem(m_fields);
        refreshRow(int(i));
    }
    m_filling = false;
    // The requested row is clamped to the last row: deleting row 2 of three leaves two rows, so
    // row 1 is selected; -1 or an empty list selects nothing.
    if (select >= m_fields->topLevelItemCount())
        select = m_fields->topLevelItemCount() - 1;
    m_fields->setCurrentItem(select >= 0 ? m_fields->topLevelItem(select) : nullptr);
    // Called directly because selection changes made while m_filling was set were ignored.
    showSelected();
}

void TCreateTableForm::refreshRow(int row)
{
    QTreeWidgetItem *item = m_fields->topLevelItem(row);
    // Rows without a matching entry in m_list are left as they are.
    if (!item || row >= m_list.size())
        return;
    const NewTableField &f = m_list[row];
    item->setText(0, f.name);
    item->setIcon(0, f.primaryKey ? style()->standardIcon(QStyle::SP_DialogYesButton) : QIcon());
    item->setText(1, TableDataTypeName(f.dataType));
    // The size column is blank for types without a size.
    item->setText(2, TableDataTypeHasSize(f.dataType) ? QString::number(f.size) : QString());
    item->setText(3, trueFalse(f.primaryKey));
    item->setText(4, trueFalse(f.required));
    item->setText(5, trueFalse(f.unique));
}

void TCreateTableForm::showSelected()
{
    // m_filling is set again while the editors are loaded so their change signals return early in
    // edited().
    if (m_filling)
        return;
    const int row = current();
    const NewTableField *f = row >= 0 ? &m_list[row] : nullptr;
    m_filling = true;
    m_name->setText(f ? f->name : QString());
    // With nothing selected the editors show type 0 and size 10.
    m_type->setCurrentIndex(f ? f->dataType : 0);
    m_size->setValue(f ? f->size : 10);
    m_required->setChecked(f && f->required);
    m_unique->setChecked(f && f->unique);
    m_filling = false;
    // Required and Unique are offered only for types that allow them and never for the key field.
    const bool flags = f && TableDataTypeAllowsRequired(f->dataType) && !f->primaryKey;
    m_name->setEnabled(f);
    m_type->setEnabled(f);
    m_size->setEnabled(f && TableDataTypeHasSize(f->dataType));
    m_required->setEnabled(flags);
    m_unique->setEnabled(flags);
    m_delete->setEnabled(f);
    m_clear->setEnabled(!m_list.isEmpty());
    m_key->setEnabled(f && TableDataTypeAllowsKey(f->dataType));
}

void TCreateTableForm::edited()
{
    const int row = current();
    if (m_filling || row < 0)
        return;
    // All editors are copied into the selected field at once, whichever one changed.
    NewTableField &f = m_list[row];
    f.name = m_name->text();
    f.dataType = m_type->currentIndex();
    f.size = m_size->value();
    f.required = m_required->isChecked();
    f.unique = m_unique->isChecked();
    // A type without a key loses it.
    if (!TableDataTypeAllowsKey(f.dataType))
        f.primaryKey = false;
    // showSelected then re-enables the editors for the new type, for example the size box after a
    // change to a type with a size.
    refreshRow(row);
    showSelected();
}

void TCreateTableForm::addField()
{
    QStringList used;
    for (const NewTableField &f : m_list)
        used << f.name;
    NewTableField f;
    // New fields are named newfield plus the first number not yet used, then appended and
    // selected.
    f.name = NextFreeName(QStringLiteral("newfield"), used);
    m_list << f;
    fill(int(m_list.size()) - 1);
    m_name->setFocus();
}

void TCreateTableForm::deleteField()
{
    const int row = current();
    if (row < 0)
        return;
    m_list.removeAt(row);
    // The field that moved up into the deleted row is selected, or the new last one.
    fill(row);
}

void TCreateTableForm::clearFields()
{
    m_list.clear();
    fill(-1);
}

void TCreateTableForm::makePrimaryKey()
{
    const int row = current();
    if (row < 0 || !TableDataTypeAllowsKey(m_list[row].dataType))
        return;
    // Setting the key on one field clears it on every other, so there is at most one key field.
    for (qsizetype i = 0; i < m_list.size(); ++i)
        m_list[i].primaryKey = i == row;
    // The key is required and unique by itself.
    m_list[row].required = false;
    m_list[row].unique = false;
    fill(row);
}

void TCreateTableForm::editSqlTypes()
{
    QStringList names;
    for (int i = 0; i < kTableDataTypeCount; ++i)
        names << TableDataTypeName(i);
    // The names are in type-number order, so row i of the grid is type i; m_sqlTypes changes only
    // when that dialog is accepted.
    SetDataTypeSQL(this, names, m_sqlTypes, DefaultSqlTypes(m_dialect));
}

void TCreateTableForm::tryCreate()
{
    // The name is checked trimmed, but the text is passed to the builder as typed.
    if (m_table->text().trimmed().isEmpty()) {
        Inform(QStringLiteral("Table name is missing."));
        m_table->setFocus();
        return;
    }
    if (m_list.isEmpty()) {
        Inform(QStringLiteral("There is no table field."));
        return;
    }
    // A table without a key is allowed once the user confirms.
    const bool keyed = std::any_of(m_list.begin(), m_list.end(),
                                   [](const NewTableField &f) { return f.primaryKey; });
    if (!keyed && !Ask(QStringLiteral("There is no primary key defined. Continue?"),
                       QStringLiteral("Create Table")))
        return;
    const TableStatement create = BuildCreateTable(m_dialect, m_table->text(), m_list, m_sqlTypes);
    if (!create.error.isEmpty()) {
        Inform(create.error);
        return;
    }
    // The read-only check comes after the statement is built, so builder errors are reported
    // first.
    if (readOnlyRefused(m_connection, QStringLiteral("creating a table")))
        return;
    // The dialog closes only when the driver accepted the statement.
    if (run(m_connection, create.sql))
        accept();
}

// ---- Data Types in SQL ------------------------------------------------------

TDataTypeSQLForm::TDataTypeSQLForm(const QStringList &names, const QStringList &types,
                                   const QStringList &defaults, QWidget *parent)
    : QDialog(parent), m_defaults(defaults)
{
    setWindowTitle(QStringLiteral("Data Types in SQL"));
    // One row per type name; types.value gives an empty cell where types is shorter than names.
    m_grid = new QTableWidget(int(names.size()), 2, this);
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Data Type"), QStringLiteral("in SQL Statement")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < names.size(); ++i) {
        auto *name = new QTableWidgetItem(names[i]);
        // The type names cannot be edited; only the SQL column can.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(i, 0, name);
        m_grid->setItem(i, 1, new QTableWidgetItem(types.value(i)));
    }
    m_grid->resizeColumnToContents(0);
    m_default = new QPushButton(QStringLiteral("Set Default"), this);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_default);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(480, 400);
    // Set Default overwrites every row, leaving rows empty where defaults is shorter.
    connect(m_default, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_grid->rowCount(); ++i)
            m_grid->item(i, 1)->setText(m_defaults.value(i));
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList TDataTypeSQLForm::types() const
{
    QStringList result;
    // Texts are returned trimmed and in row order, one per type.
    for (int i = 0; i < m_grid->rowCount(); ++i)
        result << m_grid->item(i, 1)->text().trimmed();
    return result;
}

// ---- SQL Command ------------------------------------------------------------

TDBSQLCommandForm::TDBSQLCommandForm(TAuDBConnection &connection, QWidget *parent)
    : QDialog(parent), m_connection(connection)
{
    setWindowTitle(QStringLiteral("SQL Command"));
    m_text = new QPlainTextEdit(this);
    m_execute = new QPushButton(QStringLiteral("&Execute"), this);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_execute);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    resize(560, 360);
    connect(m_execute, &QPushButton::clicked, this, &TDBSQLCommandForm::execute);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TDBSQLCommandForm::execute()
{
    // Text that is empty or only whitespace is not sent.
    const QString sql = m_text->toPlainText();
    if (sql.trimmed().isEmpty())
        return;
    // The text is run as typed: a text of several statements either runs
    // whole or the driver refuses it with its message.
    if (!run(m_connection, sql))
        return;
    // The statement text is replaced by OK so a second Execute sends nothing; m_executed stays
    // true for the rest of the dialog.
    m_text->setPlainText(QStringLiteral("OK"));
    m_executed = true;
}

// ---- Entry functions --------------------------------------------------------

void EditDBTables(QWidget *parent, TAuDBConnection &connection)
{
    // No result is returned; the tables dialog has already reloaded after its own changes.
    TDBTablesForm form(connection, parent);
    form.exec();
}

bool CreateTable(QWidget *parent, TAuDBConnection &connection, const QString &tableName)
{
    TCreateTableForm form(connection, tableName, parent);
    // True only when a table was created, since OK accepts only after the statement succeeds.
    return form.exec() == QDialog::Accepted;
}

bool SetDataTypeSQL(QWidget *parent, const QStringList &names, QStringList &types,
                    const QStringList &defaults)
{
    TDataTypeSQLForm form(names, types, defaults, parent);
    // On cancel types is left as it was.
    if (form.exec() != QDialog::Accepted)
        return false;
    types = form.types();
    return true;
}

bool DoSQLCommand(QWidget *parent, TAuDBConnection &connection)
{
    TDBSQLCommandForm form(connection, parent);
    // Close always accepts, so the result is whether any Execute succeeded, not how the dialog was
    // closed.
    form.exec();
    return form.executed();
}

} // namespace pw
