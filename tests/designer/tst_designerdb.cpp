// The database side of the designer: "Edit > Database..." and its undo step,
// and a report's detail columns made from the fields chosen in its data set.

#include "database/generalform.h"
#include "designer/editform.h"
#include "designer/mainform.h"
#include "designer/propertygrid.h"
#include "editors/dbfieldforms.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "model/projectops.h"
#include "objects/props/connectionprops.h"
#include "objects/props/dataawareprops.h"
#include "objects/props/dbprops.h"
#include "objects/props/inputprops.h"
#include "objects/props/reportitemprops.h"
#include "objects/props/reportprops.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

using namespace pw;

namespace {

// A connections dialog that adds one connection.
struct FakeDialogs : DesignerDialogs
{
    // Counts calls to editDatabase; the first call yields the name "Database1", which
    // editDatabaseIsOneUndoStep checks after undo and redo.
    int opened = 0;
    // Shows no dialog: it appends one connection named after the call count and returns true, as
    // an accepted dialog would, so the designer sees the connection list change.
    bool editDatabase(QWidget *, const QString &) override
    {
        ++opened;
        auto props = std::make_unique<TAuDBConnectionProps>();
        props->DBConnectionName = QStringLiteral("Database%1").arg(opened);
        // The connection goes straight into the application's list, which is what the later undo
        // and redo are checked against.
        App().DBConnections.append(std::move(props));
        return true;
    }
};

// Lists the direct children of band with the given type, in their stored order, one string each: a
// report label gives its caption with "_" added when its frame draws the bottom line, and a field
// text gives "DataSetName.DataField"; children with other property classes add nothing.
QStringList childNames(const TAuObject &band, TObjectType type)
{
    QStringList out;
    for (const TAuObject &o : band.Objects)
        if (o.ObjectType == type) {
            // With the bottom line folded into the string, a header label checks as "name_" in one
            // comparison that covers both caption and underline.
            if (auto *l = dynamic_cast<const TAuRepLabelProps *>(o.Properties.get()))
                out << l->Caption + (l->Frame.DrawBottom ? "_" : "");
            if (auto *t = dynamic_cast<const TAuRepDBTextProps *>(o.Properties.get()))
                out << t->DataSetName + "." + t->DataField;
        }
    return out;
}

} // namespace

// Each test gets a fresh designer: a host form with its page, a main form over it, and a
// FakeDialogs in place of the connections dialog, with every message box recorded and answered.
class tst_DesignerDb : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Caption and text of every message box shown since the last clear, joined by ": ".
    QStringList m_messages;
    // Not owned: the main form owns the dialogs after setDialogs, so this pointer is valid only
    // while m_form exists.
    FakeDialogs *m_dialogs = nullptr;
    // Created first in init and released last in cleanup.
    std::unique_ptr<TGeneralForm> m_live;
    std::unique_ptr<TAutoRunForm> m_host;
    std::unique_ptr<TMainForm> m_form;

    TEditForm *surface() const { return m_form->editForm(); }
    TPropertyGrid *grid() const { return m_form->propertyGrid(); }
    // The panel at the top of the host's current page; objects added without a target land here.
    TAuObject &root() const { return *m_host->page().PanelObject; }

    // Adds an object the way the surface's tool does, then finds it as the first selected object
    // in a depth-first walk, because the add leaves the new object selected. It gives the object
    // the exact rectangle and clears the history so each test's undo counts start from zero.
    // Returns null when nothing ends up selected.
    TAuObject *addObject(TObjectType type, QRect rect, TAuObject *into = nullptr)
    {
        surface()->setTool(type);
        surface()->DoAddAuObject(rect.x(), rect.y(), into ? into : &root());
        // Puts the surface back to the select tool so later clicks are not affected by the chosen
        // type.
        surface()->setTool(std::nullopt);
        TAuObject *found = nullptr;
        std::function<void(TAuObject &)> walk = [&](TAuObject &o) {
            for (TAuObject &c : o.Objects) {
                if (c.Selected && !found)
                    found = &c;
                walk(c);
            }
        };
        walk(root());
        if (found)
            surface()->setObjectRect(*found, rect);
        // Drops the commands that the add and the resize pushed, so later count checks see only
        // the step under test.
        surface()->undoStack()->clear();
        return found;
    }
    // Choosing the object's tree item is how the property grid gets its target; the comparison
    // confirms the grid now edits this object.
    void select(TAuObject &object)
    {
        m_form->projectTree()->setCurrentItem(static_cast<QTreeWidgetItem *>(object.TreeNode));
        QCOMPARE(grid()->model().target().object, &object);
    }

private slots:
    // Points every folder and settings file into the temporary directory, installs a message
    // handler, then builds the forms and starts an empty project on page 0.
    void init()
    {
        AppState &s = App();
        s.IsDesigner = true;
        s.DataFileName = m_dir.filePath("project.pwp");
        s.ProjectChanged = false;
        s.ProgramFolder = m_dir.filePath("bin");
        s.SettingsFile = m_dir.filePath("settings/Pagewright.ini");
        s.LocalSettingsFile = m_dir.filePath("bin/Pagewright.ini");
        s.DocumentsFolder = m_dir.filePath("docs");
        QDir().mkpath(s.ProgramFolder);
        QDir().mkpath(m_dir.filePath("settings"));
        m_messages.clear();
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            m_messages << r.caption + ": " + r.text;
            // Boxes with only an OK button get Ok and every other box gets Yes, so confirmations
            // such as the report's band question and "Open it?" are accepted.
            return r.buttons == platform::MessageButtons::Ok ? platform::MessageResult::Ok
                                                             : platform::MessageResult::Yes;
        });
        m_live = std::make_unique<TGeneralForm>();
        m_host = std::make_unique<TAutoRunForm>(App(), PageExecutor());
        m_form = std::make_unique<TMainForm>(App(), *m_host);
        auto dialogs = std::make_unique<FakeDialogs>();
        m_dialogs = dialogs.get();
        // The form takes ownership of the dialogs; the raw pointer is taken before the move.
        m_form->setDialogs(std::move(dialogs));
        m_form->setTemplateFolder(m_dir.filePath("templates"));
        m_form->startUp(QString());
        QCOMPARE(m_form->loadedPage(), 0);
        // startUp makes a new project, and with it an empty connection list.
        App().DataFileName = m_dir.filePath("project.pwp");
    }
    // Releases in reverse order of creation: the main form was built over *m_host, so it goes
    // before the host.
    void cleanup()
    {
        m_form.reset();
        m_host.reset();
        m_live.reset();
        platform::SetMessageHandler({});
        // Returns the shared application state to a blank project, so connections added by one
        // test do not reach the next.
        ResetProject(App(), false, atNormal, apstNone, 0);
        App().IsDesigner = false;
    }

    // Each database row reaches its dialog; closing it changes nothing.
    void rowsOpenTheirDialogs()
    {
        // One row per editor: the object's type, a factory for its properties, the grid row name
        // passed to editItems and the class name of the dialog that must come up.
        struct Case
        {
            TObjectType type;
            std::function<std::unique_ptr<TObjectProps>()> props;
            QString row;
            QString dialog;
        } cases[] = {
            {otDBQuery, [] { return std::make_unique<TAuDBQueryProps>(); }, "LookupFields",
             "pw::TDBTableFieldsForm"},
            {otDBQuery, [] { return std::make_unique<TAuDBQueryProps>(); }, "SQLParameters",
             "pw::TSQLParamsForm"},
            {otDBTable, [] { return std::make_unique<TAuDBTableProps>(); }, "FieldFormats",
             "pw::TFieldFormatsForm"},
            {otMaskEdit, [] { return std::make_unique<TAuMaskEditProps>(); }, "EditMask",
             "pw::TMaskForm"},
            {otDBGrid, [] { return std::make_unique<TAuDBGridProps>(); }, "Options",
             "pw::TDBGridOptionsForm"},
            {otDBGrid, [] { return std::make_unique<TAuDBGridProps>(); }, "Columns",
             "pw::TDBGridColumnsForm"},
        };
        // The real dialog provider here, not FakeDialogs, so the actual editor classes appear.
        DesignerDialogs dialogs;
        QString seen;
        // Queues a zero-delay timer before the blocking call. The timer fires inside the dialog's
        // own event loop, waits until a modal widget exists, records its class name and rejects it
        // so the call returns.
        auto closeNext = [&seen] {
            QTimer::singleShot(0, [&seen] {
                QTRY_VERIFY(QApplication::activeModalWidget());
                QWidget *w = QApplication::activeModalWidget();
                seen = QString::fromLatin1(w->metaObject()->className());
                // Rejecting is the "closing changes nothing" case: editItems and editDatabase must
                // then report false.
                qobject_cast<QDialog *>(w)->reject();
            });
        };
        for (const Case &c : cases) {
            TAuObject object;
            object.ObjectType = c.type;
            object.Properties = c.props();
            // Cleared for each case so a dialog that never appears leaves it empty and fails the
            // comparison.
            seen.clear();
            closeNext();
            QVERIFY(!dialogs.editItems(nullptr, object, c.row, {}));
            QCOMPARE(seen, c.dialog);
        }
        seen.clear();
        closeNext();
        QVERIFY(!DesignerDialogs().editDatabase(nullptr, {}));
        QCOMPARE(seen, "pw::TDBConnectionsForm");
    }

    // The menu item opens the dialog; its change is one step of the project's history.
    void editDatabaseIsOneUndoStep()
    {
        // Looks the item up by menu title and item text; in a new project it must exist and be
        // enabled.
        QAction *item = m_form->menuAction("Edit", "Database...");
        QVERIFY(item && item->isEnabled());
        // Cleared first so the check below shows that the menu step set the mark.
        App().ProjectChanged = false;
        item->trigger();
        QCOMPARE(m_dialogs->opened, 1);
        QCOMPARE(App().DBConnections.size(), std::size_t(1));
        QVERIFY(m_form->ProjectChanged());
        // This step lives in the property grid's project history, not in the design surface's undo
        // stack used for object edits.
        QUndoStack *history = grid()->projectHistory();
        QCOMPARE(history->count(), 1);
        // Undo removes the fake's connection and redo brings it back with its name, so the step
        // restores the list's content, not just its length.
        history->undo();
        QCOMPARE(App().DBConnections.size(), std::size_t(0));
        history->redo();
        QCOMPARE(App().DBConnections.size(), std::size_t(1));
        QCOMPARE(static_cast<TAuDBConnectionProps &>(App().DBConnections[0]).DBConnectionName,
                 "Database1");
    }

    // One label and one field text per chosen field, in one undo step.
    void detailColumnsFromChosenFields()
    {
        // A real SQLite file with one table whose columns are id, name and total, in that order.
        const QString file = m_dir.filePath("shop.db");
        {
            // A named connection keeps the setup apart from the default one; the inner scope ends
            // db before removeDatabase, as Qt expects when a connection is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE orders (id INTEGER PRIMARY KEY, name TEXT, total REAL)"));
            db.close();
        }
        QSqlDatabase::removeDatabase("setup");
        auto props = std::make_unique<TAuDBConnectionProps>();
        props->DBConnectionName = "Shop";
        props->DBConnectionType = dctString;
        // The designer's connection reaches the file through this string, not through the setup
        // connection, which no longer exists.
        props->DBConnectionString = "Provider=SQLite;Data Source=" + file;
        App().DBConnections.append(std::move(props));

        // Placed at x 400, to the right of the report's span from 8 to 368.
        TAuObject *table = addObject(otDBTable, QRect(400, 8, 24, 24));
        QVERIFY(table);
        auto &tableProps = static_cast<TAuDBTableProps &>(*table->Properties);
        tableProps.DatabaseName = "Shop";
        tableProps.TableName = "orders";

        TAuObject *report = addObject(otReport, QRect(8, 8, 360, 300));
        QVERIFY(report);
        // The report asked for its bands (the message handler says Yes).
        TAuObject *header = nullptr;
        TAuObject *detail = nullptr;
        // The bands are found by their BandType among the report's direct children, whatever their
        // order.
        for (TAuObject &b : report->Objects)
            if (auto *band = dynamic_cast<TAuRepBandProps *>(b.Properties.get())) {
                if (band->BandType == rbColumnHeader)
                    header = &b;
                if (band->BandType == rbDetail)
                    detail = &b;
            }
        QVERIFY(header && detail);
        // The report's data set is the table object, so the field list offered below comes from
        // the orders table.
        static_cast<TAuReportProps &>(*report->Properties).DataSetName = table->ObjectName;
        select(*report);

        m_messages.clear();
        // Queued before openDialog because that call blocks in the modal field chooser. Item 2 is
        // chosen before item 1, yet the columns come out name then total, so they follow the list
        // order rather than the order of choosing.
        QTimer::singleShot(0, [] {
            QTRY_VERIFY(qobject_cast<TSelectFieldsForm *>(QApplication::activeModalWidget()));
            auto *form = qobject_cast<TSelectFieldsForm *>(QApplication::activeModalWidget());
            form->list()->item(2)->setSelected(true);
            form->list()->item(1)->setSelected(true);
            form->tryAccept();
        });
        // The grid row opens the field chooser; true means it was accepted and the columns were
        // added.
        QVERIFY(grid()->openDialog(grid()->rowNamed("AddDetailColumns")));
        // The closed connection was opened after the question.
        QCOMPARE(m_messages.join("\n"), "Confirm: The DataSet is not active. Open it?");
        QCOMPARE(childNames(*header, otRepLabel), QStringList({"name_", "total_"}));
        QCOMPARE(childNames(*detail, otRepDBText),
                 QStringList({table->ObjectName + ".name", table->ObjectName + ".total"}));
        for (const TAuObject &o : detail->Objects)
            QVERIFY(o.Width >= 1);
        // Adding the columns is an object edit, so it goes on the surface's stack, as exactly one
        // command.
        QUndoStack *stack = surface()->undoStack();
        QCOMPARE(stack->count(), 1);
        stack->undo();
        // The records are rebuilt by the undo: look the bands up again.
        int columns = 0;
        // Counts field texts anywhere on the page, because header and detail may no longer point
        // at live objects after the undo.
        std::function<void(const TAuObject &)> count = [&](const TAuObject &o) {
            for (const TAuObject &c : o.Objects) {
                columns += c.ObjectType == otRepDBText;
                count(c);
            }
        };
        count(root());
        QCOMPARE(columns, 0);
    }
};

QTEST_MAIN(tst_DesignerDb)
#include "tst_designerdb.moc"
