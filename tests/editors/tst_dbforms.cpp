// The database dialogs driven through their controls, on SQLite and (when
// test.sh started one) PostgreSQL: connections, tables, creating tables and
// free SQL.

#include "editors/scriptedmessages.h"

#include "database/dbcatalog.h"
#include "database/dbconnection.h"
#include "database/generalform.h"
#include "editors/connectionbuilderform.h"
#include "editors/dbconnectionsform.h"
#include "editors/dbtablesform.h"
#include "model/appstate.h"
#include "objects/props/connectionprops.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace pw;
using namespace pw::testing;
using platform::MessageResult;

namespace {

QStringList column(const QTreeWidget *list, int col)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(col);
    return out;
}

QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QString pgString()
{
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=%3;"
                          "User ID=%4;Password=%5")
        .arg(qEnvironmentVariable("PW_TEST_PG_HOST"), qEnvironmentVariable("PW_TEST_PG_PORT"),
             qEnvironmentVariable("PW_TEST_PG_DATABASE"), qEnvironmentVariable("PW_TEST_PG_USER"),
             qEnvironmentVariable("PW_TEST_PG_PASSWORD"));
}

} // namespace

class TestDbForms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TGeneralForm> m_live;
    TAuDBConnection *m_conn = nullptr;
    bool m_pg = false;
    QString m_schema;

    // One connection "DB" of the project, open, with a table keep of two rows.
    void openBackend()
    {
        QFETCH(bool, pg);
        m_pg = pg;
        if (pg && qEnvironmentVariableIsEmpty("PW_TEST_PG_PORT"))
            QSKIP("no PostgreSQL server (PW_TEST_PG_* unset; ./test.sh starts one)");
        App().DBConnections.clear();
        auto props = std::make_unique<TAuDBConnectionProps>();
        props->DBConnectionName = "DB";
        props->DBConnectionType = dctString;
        props->DBConnectionString =
            pg ? pgString() : "Provider=SQLite;Data Source=" + m_dir.filePath("forms.db");
        App().DBConnections.append(std::move(props));
        m_live = std::make_unique<TGeneralForm>();
        m_live->syncConnections(App());
        m_conn = m_live->findConnection("DB");
        QVERIFY(m_conn);
        QVERIFY2(m_conn->DoOpen(2), qPrintable(m_conn->lastError()));
        if (pg) {
            m_schema = QStringLiteral("forms_%1").arg(QCoreApplication::applicationPid());
            exec("SET client_min_messages TO warning");
            exec("DROP SCHEMA IF EXISTS " + m_schema + " CASCADE");
            exec("CREATE SCHEMA " + m_schema);
            exec("SET search_path TO " + m_schema);
        } else {
            for (const QString &t : tables())
                exec("DROP TABLE \"" + t + "\"");
        }
        exec("CREATE TABLE keep (id INTEGER PRIMARY KEY, v INTEGER)");
        exec("INSERT INTO keep VALUES (1, 10), (2, 20)");
    }
    void exec(const QString &sql)
    {
        QSqlQuery q(m_conn->database());
        QVERIFY2(q.exec(sql), qPrintable(sql + ": " + q.lastError().text()));
    }
    QStringList tables()
    {
        QStringList names;
        CatalogTableNames(m_conn->database(), names, nullptr);
        return names;
    }
    int keepRows()
    {
        QSqlQuery q("SELECT COUNT(*) FROM keep", m_conn->database());
        return q.next() ? q.value(0).toInt() : -1;
    }
    void backends()
    {
        QTest::addColumn<bool>("pg");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }

private slots:
    void init()
    {
        App().IsDesigner = true;
        App().DataFileName = m_dir.filePath("project.pwp");
    }
    void cleanup()
    {
        if (m_conn && m_pg && m_conn->Connected())
            QSqlQuery("DROP SCHEMA IF EXISTS " + m_schema + " CASCADE", m_conn->database());
        m_conn = nullptr;
        m_live.reset();
        App().DBConnections.clear();
    }

    // Default names, the masked settings, delete and clear, and the result.
    void connectionsList()
    {
        ScriptedMessages messages;
        m_live = std::make_unique<TGeneralForm>();
        TDBConnectionsForm form(App(), *m_live);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(!form.changed());
        QVERIFY(!form.deleteButton()->isEnabled());
        form.addButton()->click();
        QTest::keyClick(form.list(), Qt::Key_Insert);
        QCOMPARE(column(form.list(), 0), QStringList({"Database1", "Database2"}));
        QCOMPARE(form.list()->currentItem()->text(0), "Database2");

        form.list()->setCurrentItem(form.list()->topLevelItem(0));
        form.typeBox()->setCurrentIndex(dctString);
        form.connectionEdit()->setFocus();
        QTest::keyClicks(form.connectionEdit(), "Provider=PostgreSQL;Server=h;Password=Secret1");
        form.nameEdit()->setFocus();
        QCOMPARE(form.list()->topLevelItem(0)->text(2), "Connection String");
        QCOMPARE(form.list()->topLevelItem(0)->text(3),
                 "Provider=PostgreSQL;Server=h;Password=****");
        QCOMPARE(form.connectionEdit()->text(), "Provider=PostgreSQL;Server=h;Password=****");
        auto *stored = static_cast<TAuDBConnectionProps *>(&App().DBConnections[0]);
        QCOMPARE(stored->DBConnectionString, "Provider=PostgreSQL;Server=h;Password=Secret1");
        // Editing the box shows the real string again and keeps it.
        form.connectionEdit()->setFocus();
        QCOMPARE(form.connectionEdit()->text(), stored->DBConnectionString);
        form.nameEdit()->setFocus();
        QCOMPARE(stored->DBConnectionString, "Provider=PostgreSQL;Server=h;Password=Secret1");

        messages.answer({MessageResult::No});
        QTest::keyClick(form.list(), Qt::Key_Delete);
        QCOMPARE(messages.last(),
                 "Confirm: Are you sure you want to delete the database connection \"Database1\"?");
        QCOMPARE(form.list()->topLevelItemCount(), 2);
        form.deleteButton()->click(); // Yes
        QCOMPARE(column(form.list(), 0), QStringList({"Database2"}));
        form.addButton()->click();
        QCOMPARE(column(form.list(), 0), QStringList({"Database2", "Database1"}));
        QVERIFY(form.changed());

        form.clearButton()->click();
        QCOMPARE(messages.last(),
                 "Confirm: Are you sure you want to delete all the database connections?");
        QCOMPARE(App().DBConnections.size(), std::size_t(0));
        form.tablesButton()->click();
        QCOMPARE(form.list()->topLevelItemCount(), 0);
    }

    // Connecting locks the editor; a connection that data sets use closes
    // them before it is freed.
    void connectAndDeleteInUse_data() { backends(); }
    void connectAndDeleteInUse()
    {
        openBackend();
        m_conn->DoClose();
        ScriptedMessages messages;
        TDBConnectionsForm form(App(), *m_live);
        QCOMPARE(form.list()->topLevelItem(0)->text(1), "False");
        QVERIFY(!form.list()->topLevelItem(0)->text(3).contains(
                    qEnvironmentVariable("PW_TEST_PG_PASSWORD")) ||
                !m_pg);
        messages.shown.clear();
        form.tablesButton()->click();
        QCOMPARE(messages.last(), "Information: The connection is not connected.");
        form.connectButton()->click();
        QCOMPARE(form.list()->topLevelItem(0)->text(1), "True");
        QVERIFY(form.activeNotice()->isVisibleTo(&form));
        QVERIFY(!form.nameEdit()->isEnabled());
        QVERIFY(!form.connectionEdit()->isEnabled());
        TAuDBConnection *live = m_live->findConnection("DB");
        QVERIFY(live && live->Connected());

        int tablesOpened = 0;
        form.setTablesOpener([&](TAuDBConnection &c) { tablesOpened += c.Connected(); });
        form.tablesButton()->click();
        QCOMPARE(tablesOpened, 1);

        // A stand-in data set: it must see the close while the connection lives.
        QObject dataSet;
        QPointer<TAuDBConnection> watched = live;
        bool closedWhileAlive = false;
        QObject::connect(live, &TAuDBConnection::closing, &dataSet,
                         [&] { closedWhileAlive = !watched.isNull() && live->Connected(); });
        messages.answer({MessageResult::No});
        form.disconnectButton()->click();
        QCOMPARE(messages.last(), "Close Connection: There are dataset objects associated with "
                                  "the connection. Continue?");
        QVERIFY(live->Connected());
        form.deleteButton()->click(); // Yes
        QCOMPARE(messages.last(), "Delete Connection: There are dataset objects associated with "
                                  "the connection. Continue?");
        QVERIFY(closedWhileAlive);
        QVERIFY(watched.isNull());
        QCOMPARE(App().DBConnections.size(), std::size_t(0));
        QVERIFY(form.changed());
        m_conn = nullptr;
    }

    // The builder reads a string back, keeps keys it does not know, and tests it.
    void connectionBuilder()
    {
        ScriptedMessages messages;
        TConnectionBuilderForm form(
            "Provider=PostgreSQL;Data Source=db.example:6000;Initial Catalog=sales;User ID=ann;"
            "Password=\"p;w\";Application Name=pw");
        QCOMPARE(form.providerBox()->currentText(), "PostgreSQL");
        QCOMPARE(form.sourceEdit()->text(), "db.example");
        QCOMPARE(form.portEdit()->value(), 6000);
        QCOMPARE(form.passwordEdit()->text(), "p;w");
        QCOMPARE(form.connectionString(),
                 "Provider=PostgreSQL;Data Source=db.example;Port=6000;Initial Catalog=sales;"
                 "User ID=ann;Password=\"p;w\";Application Name=pw");
        form.providerBox()->setCurrentText("SQLite");
        form.sourceEdit()->setText(m_dir.filePath("built.db"));
        form.testButton()->click();
        QCOMPARE(messages.last(), "Test Connection: Test connection succeeded.");
        form.providerBox()->setCurrentText("PostgreSQL");
        form.sourceEdit()->setText("127.0.0.1");
        form.portEdit()->setValue(1);
        form.passwordEdit()->setText("Secret1");
        form.testButton()->click();
        QVERIFY(messages.last().startsWith("Test Connection: Test connection failed."));
        QVERIFY(!messages.last().contains("Secret1"));
    }

    // Listing, creating through the dialog, dropping and free SQL.
    void tablesAndCreate_data() { backends(); }
    void tablesAndCreate()
    {
        openBackend();
        ScriptedMessages messages;
        TDBTablesForm tablesForm(*m_conn);
        QCOMPARE(items(tablesForm.tableList()), QStringList{"keep"});
        QCOMPARE(column(tablesForm.fieldList(), 0), QStringList({"id", "v"}));
        QCOMPARE(column(tablesForm.fieldList(), 1).value(1), "Integer");
        QCOMPARE(tablesForm.indexList()->count(), m_pg ? 1 : 0);

        TCreateTableForm form(*m_conn, "my table");
        // Refusals first, each leaving the dialog open.
        form.tableNameEdit()->clear();
        form.okButton()->click();
        QCOMPARE(messages.last(), "Information: Table name is missing.");
        form.tableNameEdit()->setText("my table");
        form.okButton()->click();
        QCOMPARE(messages.last(), "Information: There is no table field.");

        form.addButton()->click();
        form.addButton()->click();
        QCOMPARE(column(form.fieldList(), 0), QStringList({"newfield1", "newfield2"}));
        QVERIFY(form.sizeEdit()->isEnabled());
        form.fieldList()->setCurrentItem(form.fieldList()->topLevelItem(0));
        form.keyButton()->click();
        QVERIFY(!form.requiredBox()->isEnabled());
        // The key moves; the first field's flags become editable again.
        form.fieldList()->setCurrentItem(form.fieldList()->topLevelItem(1));
        form.keyButton()->click();
        QCOMPARE(column(form.fieldList(), 3), QStringList({"False", "True"}));
        form.fieldList()->setCurrentItem(form.fieldList()->topLevelItem(0));
        QVERIFY(form.requiredBox()->isEnabled());

        form.fieldNameEdit()->selectAll();
        QTest::keyClicks(form.fieldNameEdit(), "order");
        form.dataTypeBox()->setCurrentText("Memo");
        QVERIFY(!form.sizeEdit()->isEnabled());
        QVERIFY(!form.requiredBox()->isEnabled());

        QStringList types = form.sqlTypes();
        types[1] = "INTEGER); DROP TABLE keep; --";
        form.setSqlTypes(types);
        messages.shown.clear();
        form.okButton()->click();
        QVERIFY(messages.last().contains("not a plain type name"));
        QCOMPARE(form.result(), 0);
        form.setSqlTypes(DefaultSqlTypes(DialectOfConnection(*m_conn)));

        form.okButton()->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(items(TDBTablesForm(*m_conn).tableList()), QStringList({"keep", "my table"}));

        // The same name again: the driver's error, the dialog stays.
        TCreateTableForm again(*m_conn, "my table");
        again.addButton()->click();
        messages.answer({MessageResult::Yes});
        again.okButton()->click();
        QVERIFY(
            messages.shown.contains("Create Table: There is no primary key defined. Continue?"));
        QVERIFY(messages.last().startsWith("Error: "));
        QCOMPARE(again.result(), 0);

        tablesForm.reload();
        QCOMPARE(tablesForm.tableList()->currentItem()->text(), "keep");
        tablesForm.tableList()->setCurrentRow(1);
        QCOMPARE(column(tablesForm.fieldList(), 0), QStringList({"order", "newfield2"}));
        messages.answer({MessageResult::No});
        tablesForm.deleteButton()->click();
        QCOMPARE(messages.last(), "Delete Table: Are you sure you want to delete the table \"my "
                                  "table\"?");
        QCOMPARE(tablesForm.tableList()->count(), 2);
        QTest::keyClick(tablesForm.tableList(), Qt::Key_Delete); // Yes
        QCOMPARE(items(tablesForm.tableList()), QStringList{"keep"});
        QCOMPARE(keepRows(), 2);
    }

    void sqlCommand_data() { backends(); }
    void sqlCommand()
    {
        openBackend();
        ScriptedMessages messages;
        TDBSQLCommandForm form(*m_conn);
        form.textEdit()->setPlainText("  \n\t \n");
        form.executeButton()->click();
        QVERIFY(!form.executed());
        QVERIFY(messages.shown.isEmpty());

        // Several statements run whole or not at all, never "OK" after the first.
        const QString two = "INSERT INTO keep VALUES (3, 30); INSERT INTO keep VALUES (4, 40)";
        form.textEdit()->setPlainText(two);
        form.executeButton()->click();
        if (m_pg) {
            QCOMPARE(form.textEdit()->toPlainText(), "OK");
            QCOMPARE(keepRows(), 4);
        } else {
            QCOMPARE(form.textEdit()->toPlainText(), two);
            QVERIFY(messages.last().startsWith("Error: "));
            QCOMPARE(keepRows(), 2);
        }
        form.textEdit()->setPlainText("DELETE FROM nowhere");
        form.executeButton()->click();
        QVERIFY(messages.last().startsWith("Error: "));
        QCOMPARE(form.textEdit()->toPlainText(), "DELETE FROM nowhere");
        QCOMPARE(form.executed(), m_pg);
        form.textEdit()->setPlainText("DELETE FROM keep WHERE id = 1");
        form.executeButton()->click();
        QCOMPARE(form.textEdit()->toPlainText(), "OK");
        QVERIFY(form.executed());
    }

    void dataTypesInSql()
    {
        const QStringList names = {"Text", "Memo"};
        TDataTypeSQLForm form(names, {"CHAR", "CLOB"}, {"VARCHAR", "TEXT"});
        QCOMPARE(form.types(), QStringList({"CHAR", "CLOB"}));
        form.defaultButton()->click();
        QCOMPARE(form.types(), QStringList({"VARCHAR", "TEXT"}));
        QCOMPARE(form.grid()->horizontalHeaderItem(1)->text(), "in SQL Statement");
    }
};

QTEST_MAIN(TestDbForms)
#include "tst_dbforms.moc"
