// The database dialogs driven through their controls, on SQLite and (when
// test.sh started one) PostgreSQL: connections, tables, creating tables and
// free SQL.

#include "editors/scriptedmessages.h"

#include "database/dbcatalog.h"
#include "database/dbconnection.h"
#include "database/generalform.h"
#include "editors/connectionbuilderform.h"
#include "editors/dbconnectionsform.h"
#include "editors/dbfieldforms.h"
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

#include <tuple>

using namespace pw;
using namespace pw::testing;
using platform::MessageResult;

// Registers QList<MessageResult> with Qt's meta-type system so that QTest::addColumn and QFETCH in
// gridColumnsAdd can carry one list of scripted answers per data row.
Q_DECLARE_METATYPE(QList<pw::platform::MessageResult>)

namespace {

// Gathers the text of one column from every top-level row, top to bottom, so a whole tree view can
// be checked with one QCOMPARE; child rows are not visited, and an empty tree gives an empty list.
QStringList column(const QTreeWidget *list, int col)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(col);
    return out;
}

// Gives the text of every row of a QListWidget in order, so a list can be compared with a
// QStringList in one step.
QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Fills a PostgreSQL connection string from the PW_TEST_PG_* environment variables; an unset
// variable becomes an empty field, which is why openBackend checks PW_TEST_PG_PORT before any
// PostgreSQL row uses this string.
QString pgString()
{
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=%3;"
                          "User ID=%4;Password=%5")
        .arg(qEnvironmentVariable("PW_TEST_PG_HOST"), qEnvironmentVariable("PW_TEST_PG_PORT"),
             qEnvironmentVariable("PW_TEST_PG_DATABASE"), qEnvironmentVariable("PW_TEST_PG_USER"),
             qEnvironmentVariable("PW_TEST_PG_PASSWORD"));
}

// Builds a TTableField with only FieldName set and every other member left at its default, enough
// for the field lists to be compared before and after a dialog.
TTableField lookupField(const QString &name)
{
    TTableField f;
    f.FieldName = name;
    return f;
}

// Runs act on the next modal dialog once it is open (the entry functions
// block in exec()).
void onModal(std::function<void(QDialog *)> act)
{
    // singleShot(0) queues the action, so it runs from the event loop that exec() starts after the
    // caller has entered the blocking call; QTRY_VERIFY then polls until a modal widget is really
    // active before it is handed over as a QDialog.
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        act(qobject_cast<QDialog *>(QApplication::activeModalWidget()));
    });
}

// Returns the first push button under the dialog whose text matches exactly, including the '&'
// accelerator marker (so "&OK", not "OK"), or nullptr when none matches; callers click the result
// directly.
QPushButton *button(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

// Test functions either build a dialog on its own or call openBackend for a live connection on
// SQLite or PostgreSQL; init and cleanup reset the global App() state around each function so
// connections do not carry over from one test to the next.
class TestDbForms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Owns the live connection objects; m_conn points into it, so the two must be dropped
    // together.
    std::unique_ptr<TGeneralForm> m_live;
    // Borrowed, not owned; tests that free the connection set it to nullptr so cleanup does not
    // touch a freed object.
    TAuDBConnection *m_conn = nullptr;
    // Records which backend row is running; cleanup drops the schema only when it is set.
    bool m_pg = false;
    // Holds "forms_" plus the process id, so each running test process gets its own schema on the
    // shared server.
    QString m_schema;

    // One connection "DB" of the project, open, with a table keep of two rows.
    void openBackend()
    {
        // QFETCH reads the "pg" column, so only a test whose _data function called backends() may
        // call openBackend.
        QFETCH(bool, pg);
        m_pg = pg;
        // PostgreSQL rows are skipped when no port is configured; the SQLite row needs no server.
        if (pg && qEnvironmentVariableIsEmpty("PW_TEST_PG_PORT"))
            QSKIP("no PostgreSQL server (PW_TEST_PG_* unset; ./test.sh starts one)");
        // Clearing the project first makes "DB" the only connection, so findConnection below
        // cannot pick up one left by an earlier test.
        App().DBConnections.clear();
        auto props = std::make_unique<TAuDBConnectionProps>();
        props->DBConnectionName = "DB";
        props->DBConnectionType = dctString;
        // The SQLite file lives in m_dir, which lasts for the whole test object, so every SQLite
        // test reuses the same database file.
        props->DBConnectionString =
            pg ? pgString() : "Provider=SQLite;Data Source=" + m_dir.filePath("forms.db");
        App().DBConnections.append(std::move(props));
        // syncConnections builds the live connection objects from App().DBConnections, so it must
        // come after the append, or "DB" would not be found.
        m_live = std::make_unique<TGeneralForm>();
        m_live->syncConnections(App());
        m_conn = m_live->findConnection("DB");
        QVERIFY(m_conn);
        // QVERIFY2 prints the connection's own error text when opening fails, which is the only
        // clue to a wrong PW_TEST_PG_* setting.
        QVERIFY2(m_conn->DoOpen(2), qPrintable(m_conn->lastError()));
        if (pg) {
            // client_min_messages hides notice-level server messages such as the one DROP ... IF
            // EXISTS sends; setting search_path makes unqualified names like keep land in the
            // fresh schema.
            m_schema = QStringLiteral("forms_%1").arg(QCoreApplication::applicationPid());
            exec("SET client_min_messages TO warning");
            exec("DROP SCHEMA IF EXISTS " + m_schema + " CASCADE");
            exec("CREATE SCHEMA " + m_schema);
            exec("SET search_path TO " + m_schema);
        } else {
            // Because the file is shared, every table left by an earlier test is dropped; names
            // are double-quoted because tablesAndCreate leaves a table called "my table".
            for (const QString &t : tables())
                exec("DROP TABLE \"" + t + "\"");
        }
        // Every backend test starts from keep holding exactly 2 rows; keepRows() == 2 later proves
        // a step left the table untouched.
        exec("CREATE TABLE keep (id INTEGER PRIMARY KEY, v INTEGER)");
        exec("INSERT INTO keep VALUES (1, 10), (2, 20)");
    }
    void exec(const QString &sql)
    {
        // Runs one statement on the live connection and fails the current test with the SQL and
        // the driver's error text when it does not succeed.
        QSqlQuery q(m_conn->database());
        QVERIFY2(q.exec(sql), qPrintable(sql + ": " + q.lastError().text()));
    }
    QStringList tables()
    {
        QStringList names;
        // Reads the table names from the catalog of the open database into names.
        CatalogTableNames(m_conn->database(), names, nullptr);
        return names;
    }
    int keepRows()
    {
        // Gives -1 when the count query yields no row, for example when keep is gone, so a
        // comparison with 2 fails instead of passing by chance.
        QSqlQuery q("SELECT COUNT(*) FROM keep", m_conn->database());
        return q.next() ? q.value(0).toInt() : -1;
    }
    void backends()
    {
        // Gives two rows, so each test whose _data function calls this runs once per backend, and
        // the PostgreSQL row may skip.
        QTest::addColumn<bool>("pg");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }

private slots:
    void init()
    {
        // App() is global, so designer mode and a project file path inside the temporary directory
        // are set again before every test function.
        App().IsDesigner = true;
        App().DataFileName = m_dir.filePath("project.pwp");
    }
    void cleanup()
    {
        // The schema is dropped only on PostgreSQL and only while the connection is still open; a
        // QSqlQuery built with a query string runs it at construction.
        if (m_conn && m_pg && m_conn->Connected())
            QSqlQuery("DROP SCHEMA IF EXISTS " + m_schema + " CASCADE", m_conn->database());
        m_conn = nullptr;
        // m_conn is cleared before m_live is reset because it points into objects that m_live
        // owns.
        m_live.reset();
        App().DBConnections.clear();
    }

    // Default names, the masked settings, delete and clear, and the result.
    void connectionsList()
    {
        // Records each message shown as "Title: text" and replies from the queue filled by
        // answer(); once that queue is empty, the later clicks go ahead, as the "// Yes" lines
        // show.
        ScriptedMessages messages;
        // This test needs no database, so a fresh general form with no open connection is enough.
        m_live = std::make_unique<TGeneralForm>();
        TDBConnectionsForm form(App(), *m_live);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(!form.changed());
        QVERIFY(!form.deleteButton()->isEnabled());
        form.addButton()->click();
        // The Insert key adds just as the Add button does; names are numbered in order and the new
        // entry becomes current.
        QTest::keyClick(form.list(), Qt::Key_Insert);
        QCOMPARE(column(form.list(), 0), QStringList({"Database1", "Database2"}));
        QCOMPARE(form.list()->currentItem()->text(0), "Database2");

        form.list()->setCurrentItem(form.list()->topLevelItem(0));
        form.typeBox()->setCurrentIndex(dctString);
        form.connectionEdit()->setFocus();
        // keyClicks types as a user would, so the edit's change signals fire; moving focus to
        // nameEdit then commits the value and masks the password.
        QTest::keyClicks(form.connectionEdit(), "Provider=PostgreSQL;Server=h;Password=Secret1");
        form.nameEdit()->setFocus();
        QCOMPARE(form.list()->topLevelItem(0)->text(2), "Connection String");
        // The password is shown as **** in list column 3 and in the edit, while the stored
        // properties at index 0 keep the real value.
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

        // Only the first question is answered No, so the list keeps both entries; the Delete
        // button that follows finds no queued answer and deletes.
        messages.answer({MessageResult::No});
        QTest::keyClick(form.list(), Qt::Key_Delete);
        QCOMPARE(messages.last(),
                 "Confirm: Are you sure you want to delete the database connection \"Database1\"?");
        QCOMPARE(form.list()->topLevelItemCount(), 2);
        form.deleteButton()->click(); // Yes
        QCOMPARE(column(form.list(), 0), QStringList({"Database2"}));
        form.addButton()->click();
        // With Database1 deleted, Add reuses the lowest free number, so the new "Database1" is
        // listed after "Database2".
        QCOMPARE(column(form.list(), 0), QStringList({"Database2", "Database1"}));
        QVERIFY(form.changed());

        // Clear has no queued answer, so it goes ahead and empties the project's list as well as
        // the view.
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
        // The connection that openBackend opened is closed, so the form starts with the Connected
        // column reading "False".
        m_conn->DoClose();
        ScriptedMessages messages;
        TDBConnectionsForm form(App(), *m_live);
        QCOMPARE(form.list()->topLevelItem(0)->text(1), "False");
        // On SQLite the password variable may be empty, and QString::contains("") is true, so "||
        // !m_pg" makes the masking check apply only to PostgreSQL.
        QVERIFY(!form.list()->topLevelItem(0)->text(3).contains(
                    qEnvironmentVariable("PW_TEST_PG_PASSWORD")) ||
                !m_pg);
        // Earlier messages are dropped so that last() below refers only to the Tables click.
        messages.shown.clear();
        form.tablesButton()->click();
        QCOMPARE(messages.last(), "Information: The connection is not connected.");
        // Connecting from the form opens the live "DB" object, shows the active notice and locks
        // the name and connection edits.
        form.connectButton()->click();
        QCOMPARE(form.list()->topLevelItem(0)->text(1), "True");
        QVERIFY(form.activeNotice()->isVisibleTo(&form));
        QVERIFY(!form.nameEdit()->isEnabled());
        QVERIFY(!form.connectionEdit()->isEnabled());
        TAuDBConnection *live = m_live->findConnection("DB");
        QVERIFY(live && live->Connected());

        int tablesOpened = 0;
        // The opener replaces what the Tables button opens; it counts only calls made with a
        // connected connection, so a count of 1 shows the open live object was passed.
        form.setTablesOpener([&](TAuDBConnection &c) { tablesOpened += c.Connected(); });
        form.tablesButton()->click();
        QCOMPARE(tablesOpened, 1);

        // A stand-in data set: it must see the close while the connection lives.
        QObject dataSet;
        // QPointer turns null once the connection object is destroyed, so the closing handler and
        // the check below can tell whether it still exists.
        QPointer<TAuDBConnection> watched = live;
        bool closedWhileAlive = false;
        // With a receiver attached to closing, disconnect and delete both ask about dataset
        // objects; the handler records whether the object still existed and was still connected
        // when closing fired.
        QObject::connect(live, &TAuDBConnection::closing, &dataSet,
                         [&] { closedWhileAlive = !watched.isNull() && live->Connected(); });
        messages.answer({MessageResult::No});
        // Disconnect is answered No, so the connection stays open.
        form.disconnectButton()->click();
        QCOMPARE(messages.last(), "Close Connection: There are dataset objects associated with "
                                  "the connection. Continue?");
        QVERIFY(live->Connected());
        // Delete finds no queued answer and goes ahead: closing fires while the object is alive
        // and connected, then the object is freed and the project list is empty.
        form.deleteButton()->click(); // Yes
        QCOMPARE(messages.last(), "Delete Connection: There are dataset objects associated with "
                                  "the connection. Continue?");
        QVERIFY(closedWhileAlive);
        QVERIFY(watched.isNull());
        QCOMPARE(App().DBConnections.size(), std::size_t(0));
        QVERIFY(form.changed());
        // The connection object is gone, so m_conn is cleared to keep cleanup from using it.
        m_conn = nullptr;
    }

    // The builder reads a string back, keeps keys it does not know, and tests it.
    void connectionBuilder()
    {
        ScriptedMessages messages;
        // The source host and port given together in Data Source are split into the source and
        // port fields, the quoted password loses its quotes in the edit, and the unknown
        // "Application Name" key is carried to the end of the rebuilt string, with Port written as
        // its own key.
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
        // Switching to SQLite with a file in the temporary directory gives a test that succeeds.
        form.providerBox()->setCurrentText("SQLite");
        form.sourceEdit()->setText(m_dir.filePath("built.db"));
        form.testButton()->click();
        QCOMPARE(messages.last(), "Test Connection: Test connection succeeded.");
        form.providerBox()->setCurrentText("PostgreSQL");
        // A local host on port 1 is expected to refuse, and the failure message must not echo the
        // typed password.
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
        // keep has two columns; the view's type column shows "Integer" for v.
        QCOMPARE(items(tablesForm.tableList()), QStringList{"keep"});
        QCOMPARE(column(tablesForm.fieldList(), 0), QStringList({"id", "v"}));
        QCOMPARE(column(tablesForm.fieldList(), 1).value(1), "Integer");
        // PostgreSQL lists one index for keep (the one backing its primary key), while SQLite
        // lists none for an INTEGER PRIMARY KEY.
        QCOMPARE(tablesForm.indexList()->count(), m_pg ? 1 : 0);

        // The constructor takes the starting table name; a name with a space checks that the
        // created table is quoted.
        TCreateTableForm form(*m_conn, "my table");
        // Refusals first, each leaving the dialog open.
        form.tableNameEdit()->clear();
        form.okButton()->click();
        QCOMPARE(messages.last(), "Information: Table name is missing.");
        form.tableNameEdit()->setText("my table");
        form.okButton()->click();
        QCOMPARE(messages.last(), "Information: There is no table field.");

        // New fields are named newfield1, newfield2 in order; the default type leaves the size
        // edit enabled.
        form.addButton()->click();
        form.addButton()->click();
        QCOMPARE(column(form.fieldList(), 0), QStringList({"newfield1", "newfield2"}));
        QVERIFY(form.sizeEdit()->isEnabled());
        form.fieldList()->setCurrentItem(form.fieldList()->topLevelItem(0));
        // The Key button marks the current field as the key, and a key field's required box is
        // locked.
        form.keyButton()->click();
        QVERIFY(!form.requiredBox()->isEnabled());
        // The key moves; the first field's flags become editable again.
        form.fieldList()->setCurrentItem(form.fieldList()->topLevelItem(1));
        form.keyButton()->click();
        // Column 3 shows the key flag; after the second click only field 2 is the key, so only one
        // field holds the key at a time.
        QCOMPARE(column(form.fieldList(), 3), QStringList({"False", "True"}));
        form.fieldList()->setCurrentItem(form.fieldList()->topLevelItem(0));
        QVERIFY(form.requiredBox()->isEnabled());

        // selectAll then typing replaces the name with "order", an SQL keyword that the created
        // table must still accept.
        form.fieldNameEdit()->selectAll();
        QTest::keyClicks(form.fieldNameEdit(), "order");
        // Memo disables both the size and the required controls.
        form.dataTypeBox()->setCurrentText("Memo");
        QVERIFY(!form.sizeEdit()->isEnabled());
        QVERIFY(!form.requiredBox()->isEnabled());

        QStringList types = form.sqlTypes();
        // One SQL type is replaced with text that holds a statement separator; the dialog refuses
        // it as a type name, stays open with result 0, and keep keeps its rows.
        types[1] = "INTEGER); DROP TABLE keep; --";
        form.setSqlTypes(types);
        messages.shown.clear();
        form.okButton()->click();
        QVERIFY(messages.last().contains("not a plain type name"));
        QCOMPARE(form.result(), 0);
        // The dialect's default types are restored before the real create.
        form.setSqlTypes(DefaultSqlTypes(DialectOfConnection(*m_conn)));

        form.okButton()->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // A fresh tables form reads the catalog again, so it lists the new table next to keep.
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

        // reload() reads the catalog again and makes the first table, keep, current.
        tablesForm.reload();
        QCOMPARE(tablesForm.tableList()->currentItem()->text(), "keep");
        tablesForm.tableList()->setCurrentRow(1);
        // The fields come back in creation order, with the first one renamed to "order".
        QCOMPARE(column(tablesForm.fieldList(), 0), QStringList({"order", "newfield2"}));
        messages.answer({MessageResult::No});
        tablesForm.deleteButton()->click();
        QCOMPARE(messages.last(), "Delete Table: Are you sure you want to delete the table \"my "
                                  "table\"?");
        QCOMPARE(tablesForm.tableList()->count(), 2);
        // The Delete key finds no queued answer and drops the table; keep still holds 2 rows, so
        // nothing else was dropped.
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
        // Text made only of whitespace is ignored: nothing runs and no message is shown.
        form.textEdit()->setPlainText("  \n\t \n");
        form.executeButton()->click();
        QVERIFY(!form.executed());
        QVERIFY(messages.shown.isEmpty());

        // Several statements run whole or not at all, never "OK" after the first.
        const QString two = "INSERT INTO keep VALUES (3, 30); INSERT INTO keep VALUES (4, 40)";
        form.textEdit()->setPlainText(two);
        form.executeButton()->click();
        // PostgreSQL runs both inserts in one call and replaces the text with "OK"; on SQLite the
        // same text ends in an error, the text stays for editing and keep still has 2 rows.
        if (m_pg) {
            QCOMPARE(form.textEdit()->toPlainText(), "OK");
            QCOMPARE(keepRows(), 4);
        } else {
            QCOMPARE(form.textEdit()->toPlainText(), two);
            QVERIFY(messages.last().startsWith("Error: "));
            QCOMPARE(keepRows(), 2);
        }
        // A failing statement keeps its text; executed() stays true on PostgreSQL after the
        // earlier success, and false on SQLite, where nothing has succeeded yet in this form.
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

    // Each copy-editing dialog: the caller's list changes only on OK after an edit.
    void okCancelUnchanged_data()
    {
        // Each row names the dialog, whether it gets edited, the label of the closing button and
        // the value its entry function should return.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("close");
        QTest::addColumn<bool>("result");
        // Five dialogs with three rows each give fifteen rows.
        for (const char *dialog : {"lookup", "params", "formats", "mask", "options"}) {
            // The label is "&OK" with its accelerator marker because button() compares the text
            // exactly.
            QTest::addRow("%s edited OK", dialog) << dialog << true << "&OK" << true;
            QTest::addRow("%s edited Cancel", dialog) << dialog << true << "Cancel" << false;
            // The options dialog answers OK itself; the others only a change.
            QTest::addRow("%s unchanged OK", dialog)
                << dialog << false << "&OK" << (QString(dialog) == "options");
        }
    }
    void okCancelUnchanged()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, edit);
        QFETCH(QString, close);
        QFETCH(bool, result);
        ScriptedMessages messages;
        // A default context with no data sets is enough, since each dialog is only edited through
        // its Add control.
        const DataSetContext context;
        QList<TTableField> fields = {lookupField("City")};
        QList<TSQLParam> params;
        QList<TFieldFormat> formats = {{"Price", "0.00"}};
        QString mask = "00000;1;_";
        quint16 options = 0xE001;
        // A snapshot of all five variables is taken; one tuple comparison later shows whether any
        // of them changed.
        const auto before = std::make_tuple(fields, params, formats, mask, options);
        // onModal must be queued before the Edit call, because that call blocks in exec() and the
        // queued action then runs inside the dialog's own event loop.
        onModal([&](QDialog *d) {
            if (edit) {
                // Each dialog is edited through its own control: the mask dialog picks its second
                // sample, the options dialog clicks its third box, and the rest click an Add
                // button whose label differs by dialog.
                if (dialog == "mask")
                    static_cast<TMaskForm *>(d)->samples()->setCurrentRow(1);
                else if (dialog == "options")
                    static_cast<TDBGridOptionsForm *>(d)->boxes()[2]->click();
                else
                    button(d, dialog == "formats"  ? "&Add"
                              : dialog == "lookup" ? "Add..."
                                                   : "Add")
                        ->click();
            }
            // The dialog is closed with the row's button, either "&OK" or "Cancel".
            button(d, close)->click();
        });
        bool got = false;
        if (dialog == "lookup")
            got = EditTableFields(nullptr, fields, context);
        else if (dialog == "params")
            got = EditSQLParams(nullptr, params, context);
        else if (dialog == "formats")
            got = EditFieldFormats(nullptr, formats, context);
        else if (dialog == "mask")
            got = EditMask(nullptr, mask);
        else
            got = EditDBGridOptions(nullptr, options);
        QCOMPARE(got, result);
        // The variables stay equal to the snapshot unless the dialog was edited and closed with
        // OK.
        const bool same = before == std::make_tuple(fields, params, formats, mask, options);
        QCOMPARE(same, !(edit && close == "&OK"));
        if (result && edit) {
            // After one Add, each list ends with the dialog's default new entry.
            if (dialog == "lookup")
                QCOMPARE(fields.last().FieldName, "LookupField1");
            if (dialog == "params")
                QCOMPARE(params.value(0).Name, "[Param1]");
            if (dialog == "formats")
                QCOMPARE(formats.last(), (TFieldFormat{"FielName", "#,##0.##"}));
            if (dialog == "mask")
                QCOMPARE(mask, "!99999;1;_");
            if (dialog == "options")
                QCOMPARE(options, quint16(0xE005));
        }
    }

    // Names, questions and messages of the copy-editing lists.
    void fieldListMessages()
    {
        ScriptedMessages messages;
        // The context lists two data sets and two value objects, and fieldsOf returns the names
        // "<set>.id" and "<set>.name" for any set.
        DataSetContext context;
        context.ownName = "Orders";
        context.dataSetNames = {"Orders", "Customers"};
        context.valueObjects = {"Customers", "Edit1"};
        context.fieldsOf = [](const QString &set, QStringList &names) {
            names = {set + ".id", set + ".name"};
            return true;
        };
        // An empty lookup list numbers its new fields LookupField1, LookupField2, with WideString
        // as their type.
        TDBTableFieldsForm lookup({}, context);
        lookup.addButton()->click();
        lookup.addButton()->click();
        QCOMPARE(column(lookup.list(), 0), QStringList({"LookupField1", "LookupField2"}));
        QCOMPARE(column(lookup.list(), 1).value(0), "WideString");
        // fillLookupFields refuses, with a message, when the lookup data set is missing or
        // unknown; with a known set it fills the result box from fieldsOf and stores the set on
        // the current field, here field 2.
        QVERIFY(!lookup.fillLookupFields(lookup.resultBox()));
        QCOMPARE(messages.last(), "Information: Lookup DataSet property is missing.");
        lookup.lookupDataSetBox()->setEditText("Nowhere");
        QVERIFY(!lookup.fillLookupFields(lookup.resultBox()));
        QCOMPARE(messages.last(), "Information: DataSet \"Nowhere\" can not be found.");
        lookup.lookupDataSetBox()->setEditText("Customers");
        QVERIFY(lookup.fillLookupFields(lookup.resultBox()));
        QCOMPARE(lookup.resultBox()->itemText(1), "Customers.name");
        QCOMPARE(lookup.fields().value(1).LookupDataSet, "Customers");
        // Clear answered No keeps both fields.
        messages.answer({MessageResult::No});
        lookup.clearButton()->click();
        QCOMPARE(messages.last(), "Confirm: Are you sure you want to delete all the fields?");
        QCOMPARE(lookup.fields().size(), 2);

        // The field box stays disabled until an object is chosen; choosing the data set enables
        // it, and switching to Edit1, which is not a data set, clears the parameter's FieldName.
        TSQLParamsForm params({}, context);
        params.addButton()->click();
        QVERIFY(!params.fieldBox()->isEnabled());
        params.objectBox()->setCurrentText("Customers");
        QVERIFY(params.fieldBox()->isEnabled());
        QVERIFY(params.fillFields());
        params.fieldBox()->setCurrentIndex(0);
        QCOMPARE(params.params().value(0).FieldName, "Customers.id");
        params.objectBox()->setCurrentText("Edit1");
        QCOMPARE(params.params().value(0).FieldName, QString());
        messages.answer({MessageResult::No});
        // Delete is answered No; Clear then finds no queued answer and empties the list.
        QTest::keyClick(params.list(), Qt::Key_Delete);
        QCOMPARE(messages.last(), "Delete parameter: Delete parameter \"[Param1]\", continue?");
        params.clearButton()->click();
        QCOMPARE(messages.last(), "Clear parameters: Delete all the parameters, continue?");
        QVERIFY(params.params().isEmpty());

        TFieldFormatsForm formats({}, context);
        formats.addButton()->click();
        formats.clearButton()->click();
        QCOMPARE(messages.last(), "Clear: Delete all the items, continue?");

        // Accepting with nothing selected is refused; the chosen fields come back in list order,
        // not in the order they were selected.
        TSelectFieldsForm select({"a", "b", "c"});
        select.tryAccept();
        QCOMPARE(select.result(), 0);
        select.list()->item(2)->setSelected(true);
        select.list()->item(0)->setSelected(true);
        select.tryAccept();
        QCOMPARE(select.result(), int(QDialog::Accepted));
        QCOMPARE(select.selectedFields(), QStringList({"a", "c"}));
    }

    // The questions before "Add" of the grid columns, each answered in turn.
    void gridColumnsAdd_data()
    {
        // Each row gives the grid's data set name, the values the context reports for it, the
        // answers queued, the questions expected in order and the column captions that result.
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QList<MessageResult>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("columns");
        const auto yes = MessageResult::Yes;
        const auto no = MessageResult::No;
        QTest::newRow("no data set, manual")
            << "" << 0 << false << false << QList<MessageResult>{yes}
            << QStringList{"The DataSet property is missing. Add column manually?"}
            << QStringList{"[Column0]"};
        QTest::newRow("unknown, no")
            << "T" << 0 << false << false << QList<MessageResult>{no}
            << QStringList{"The DataSet \"T\" can not be found. Add column manually?"}
            << QStringList{};
        QTest::newRow("not a data set")
            << "B" << 1 << false << false << QList<MessageResult>{yes}
            << QStringList{"The Object \"B\" is not a DataSet object. Add column manually?"}
            << QStringList{"[Column0]"};
        // An active data set asks nothing, and its columns come from chooseFields.
        QTest::newRow("active") << "T" << 2 << true << false << QList<MessageResult>{}
                                << QStringList{} << QStringList{"id", "name"};
        QTest::newRow("opened") << "T" << 2 << false << true << QList<MessageResult>{yes}
                                << QStringList{"The DataSet \"T\" is not active. Open it?"}
                                << QStringList{"id", "name"};
        // Open is answered Yes but activate returns false, so a second question offers a manual
        // column, and that Yes adds "[Column0]".
        QTest::newRow("stays closed")
            << "T" << 2 << false << false << QList<MessageResult>{yes, yes}
            << QStringList{"The DataSet \"T\" is not active. Open it?",
                           "The DataSet \"T\" is not active. Add column manually?"}
            << QStringList{"[Column0]"};
    }
    void gridColumnsAdd()
    {
        QFETCH(QString, dataSet);
        QFETCH(int, kind);
        QFETCH(bool, active);
        QFETCH(bool, opens);
        QFETCH(QList<MessageResult>, answers);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, columns);
        ScriptedMessages messages;
        messages.answers = answers;
        GridDataSetContext context;
        context.dataSetName = dataSet;
        // Each context lambda ignores the name it is given and returns the current row's value.
        context.kind = [kind](const QString &) { return kind; };
        context.active = [active](const QString &) { return active; };
        context.activate = [opens](const QString &) { return opens; };
        context.fieldsOf = [](const QString &) { return QStringList{"id", "name", "city"}; };
        // chooseFields keeps the first two of the three fields, so "city" never appears.
        context.chooseFields = [](const QStringList &fields) { return fields.mid(0, 2); };
        QList<TGridColumn> grid;
        int redraws = 0;
        TDBGridColumnsForm form(grid, context);
        // onChange is expected to fire exactly once when columns are added and never otherwise.
        form.onChange = [&] { ++redraws; };
        form.addButton()->click();
        QStringList shown;
        // section(": ", 1) drops the title in front of the first ": " and keeps the whole question
        // text.
        for (const QString &line : messages.shown)
            shown << line.section(": ", 1);
        QCOMPARE(shown, asked);
        QCOMPARE(column(form.list(), 0), columns);
        QCOMPARE(form.changed(), !columns.isEmpty());
        QCOMPARE(redraws, columns.isEmpty() ? 0 : 1);
        if (!columns.isEmpty()) {
            // The form edits the caller's grid list in place, so the new width shows in
            // grid.last() at once.
            form.widthEdit()->setValue(120);
            QCOMPARE(grid.last().Width, 120);
        }
    }

    // A query's fields are read without running its writes.
    void queryFieldsLeaveRows_data() { backends(); }
    void queryFieldsLeaveRows()
    {
        openBackend();
        ScriptedMessages messages;
        DataSetContext context;
        context.dataSetNames = {"Purge"};
        // fieldsOf reads column information for a DELETE statement on keep through QueryColumns.
        context.fieldsOf = [this](const QString &, QStringList &names) {
            QList<CatalogField> fields;
            QString error;
            const bool ok = QueryColumns(m_conn->database(), "DELETE FROM keep", fields, &error);
            for (const CatalogField &f : fields)
                names << f.name;
            return ok;
        };
        TDBTableFieldsForm form({lookupField("x")}, context);
        form.lookupDataSetBox()->setEditText("Purge");
        form.fillLookupFields(form.resultBox());
        // keep still has 2 rows, so reading the columns did not run the DELETE.
        QCOMPARE(keepRows(), 2);
    }

    void dataTypesInSql()
    {
        const QStringList names = {"Text", "Memo"};
        // The constructor takes the type names, their current SQL types and the defaults that the
        // Default button restores.
        TDataTypeSQLForm form(names, {"CHAR", "CLOB"}, {"VARCHAR", "TEXT"});
        QCOMPARE(form.types(), QStringList({"CHAR", "CLOB"}));
        form.defaultButton()->click();
        QCOMPARE(form.types(), QStringList({"VARCHAR", "TEXT"}));
        QCOMPARE(form.grid()->horizontalHeaderItem(1)->text(), "in SQL Statement");
    }
};

// QTEST_MAIN creates the application object and runs each private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDbForms)
#include "tst_dbforms.moc"
