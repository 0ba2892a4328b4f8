// A page whose grid, edit and navigator are bound to a table, driven with
// Qt Test: what the controls change is in the database afterwards.

#include "database/dataset.h"
#include "database/generalform.h"
#include "engine/executor.h"
#include "host/autorunform.h"
#include "host/dbhost.h"
#include "model/appstate.h"
#include "objects/props/connectionprops.h"
#include "objects/props/dataawareprops.h"
#include "objects/props/dbprops.h"
#include "objects/props/objectcodec.h"
#include "objects/widgets/dataawarewidgets.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pw;

namespace {

// Appends a child object at left 8 with width 300 and the given top. Grids get height 150 and
// every other type gets 25. Its properties come from ObjectCodec for that type, so props<> can
// cast them to the matching props class.
TAuObject &addObject(TAuObject &parent, TObjectType type, const QString &name, int top)
{
    TAuObject &o = parent.Objects.append();
    o.ObjectType = type;
    o.ObjectName = name;
    o.Left = 8;
    o.Top = top;
    o.Width = 300;
    o.Height = type == otDBGrid ? 150 : 25;
    o.Properties = ObjectCodec().create(type);
    return o;
}

// A dynamic_cast to a reference throws std::bad_cast when the props class does not match the type
// passed to addObject, so a wrong pairing ends the test with an exception.
template <class P> P &props(TAuObject &o)
{
    return dynamic_cast<P &>(*o.Properties);
}

// Each test gets its own temporary folder holding shop.db with three customers, a connection named
// "Shop" to that file, and a message handler that records every box.
class BoundPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global state is reset to an empty runtime project. ProgramFolder is the temporary
        // folder: the connection string below is relative, and the tests expect it to reach the
        // shop.db created there.
        AppState &s = App();
        s.Project = TAutoRunProject();
        s.IsDesigner = false;
        s.DataFileName.clear();
        s.ProgramFolder = m_dir.path();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
            db.setDatabaseName(m_dir.filePath("shop.db"));
            // A fatal assertion in SetUp returns from SetUp, and Google Test then does not run the
            // test body.
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)"));
            ASSERT_TRUE(
                q.exec("INSERT INTO customers VALUES (1, 'Anna'), (2, 'bert'), (3, 'Carla')"));
        }
        QSqlDatabase::removeDatabase("setup");
        auto c = std::make_unique<TAuDBConnectionProps>();
        c->DBConnectionName = "Shop";
        c->DBConnectionType = dctAccess;
        c->DBConnectionString = ".\\shop.db";
        c->DBConnected = true; // opened when the project loads
        // Cleared first, so a connection left by an earlier test cannot sit beside this "Shop".
        s.DBConnections.clear();
        s.DBConnections.append(std::move(c));
        m_form = std::make_unique<TGeneralForm>();
        // Each box is kept as "caption: text". Yes/No questions are answered Yes, which confirms
        // the navigator's delete. Every other box is answered Ok.
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            messages << r.caption + ": " + r.text;
            return r.buttons == platform::MessageButtons::YesNo ? platform::MessageResult::Yes
                                                                : platform::MessageResult::Ok;
        });
    }
    // The handler is removed because its lambda captures this fixture, which is about to be
    // destroyed. The host is reset before the form and the connections.
    void TearDown() override
    {
        m_host.reset();
        m_form.reset();
        platform::SetMessageHandler({});
        App().DBConnections.clear();
        App().Project = TAutoRunProject();
    }

    // Reads the names through a separate connection, "check", so the result is what was written to
    // the file, not what the page's data set holds in memory. If the open fails, the list is
    // empty.
    QStringList names()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(m_dir.filePath("shop.db"));
        QStringList out;
        if (db.open()) {
            QSqlQuery q("SELECT name FROM customers ORDER BY id", db);
            while (q.next())
                out << q.value(0).toString();
        }
        // The handle is emptied before removeDatabase; the query already went out of scope with
        // the if block.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("check");
        return out;
    }

    // Builds one page: table Cust over customers ordered by id and active; a grid, an edit on name
    // and a navigator all bound to Cust; a plain edit "Find"; and a button "Go" whose click runs a
    // locate.
    void load()
    {
        TPageData page;
        page.PanelObject->Properties = ObjectCodec().create(otPanel);
        TAuObject &root = *page.PanelObject;
        auto &t = props<TAuDBTableProps>(addObject(root, otDBTable, "Cust", 0));
        t.DatabaseName = "Shop";
        t.TableName = "customers";
        t.IndexFieldNames = "id";
        t.Active = true;
        props<TAuDBGridProps>(addObject(root, otDBGrid, "Grid", 10)).DataSetName = "Cust";
        auto &e = props<TAuDBEditProps>(addObject(root, otDBEdit, "Name", 170));
        e.DataSetName = "Cust";
        e.DataField = "name";
        props<TAuDBNavigatorProps>(addObject(root, otDBNavigator, "Nav", 200)).DataSetName = "Cust";
        addObject(root, otEdit, "Find", 230);
        TAuObject &button = addObject(root, otStandardButton, "Go", 260);
        // The locate searches data set Cust in field name for the text of control Find. OptionBool
        // asks for a partial match, so "Cl" reaches "Cleo".
        TAuAction &a = button.OnClickActions.Actions.append();
        a.Command = ctDataSetLocate;
        a.Param1 = "Cust";
        a.Param2 = "name";
        a.Param3 = "Find";
        a.OptionBool = true; // partial
        m_host = std::make_unique<TAutoRunForm>(App(), PageExecutor());
        m_host->LoadPageData(std::move(page), false);
        m_host->resize(400, 320);
        m_host->show();
    }
    // Returns null when no object has that name or its control is of another class; the tests
    // ASSERT on the result before using it.
    template <class W> W *widget(const QString &name)
    {
        TAuObject *o = m_host->GetAuObjectFromName(name);
        return o ? dynamic_cast<W *>(o->ObjectControl.data()) : nullptr;
    }
    // Dereferences the result of objectFor without a check, so it is only called after load() has
    // created Cust.
    DataSet &dataSet()
    {
        return PageDatabase::of(*m_host).objectFor(m_host->GetAuObjectFromName("Cust"))->dataSet();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TGeneralForm> m_form;
    std::unique_ptr<TAutoRunForm> m_host;
    QStringList messages;
};

TEST_F(BoundPage, ControlsShowFollowAndPostEdits)
{
    load();
    auto *grid = widget<TAuDBGrid>("Grid");
    auto *edit = widget<TAuDBEdit>("Name");
    auto *nav = widget<TAuDBNavigator>("Nav");
    ASSERT_TRUE(grid && edit && nav);
    // On failure, the recorded boxes are printed, since a table that did not open reports why
    // through a message.
    ASSERT_TRUE(dataSet().active()) << messages.join('\n').toStdString();
    // Three rows were seeded in SetUp; column 0 is id and column 1 is name.
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "bert");
    EXPECT_EQ(edit->text(), "Anna");

    // Navigation from the navigator moves the edit and the grid.
    QTest::mouseClick(nav->button(2), Qt::LeftButton);
    // Navigator button 2 moved from record 0 (Anna) to record 1 (bert), and the edit and the
    // grid's current row both followed.
    EXPECT_EQ(edit->text(), "bert");
    EXPECT_EQ(grid->currentIndex().row(), 1);

    // Typing into the edit starts editing; the navigator posts.
    edit->setFocus();
    edit->selectAll();
    // keyClicks replaces the selected text. The data set enters Edit, and the grid already shows
    // the value that has not been posted yet.
    QTest::keyClicks(edit, "Bertram");
    EXPECT_EQ(dataSet().state(), DataSetState::Edit);
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "Bertram");
    // Button 7 posts the edit: the state returns to Browse and the file holds "Bertram".
    QTest::mouseClick(nav->button(7), Qt::LeftButton);
    EXPECT_EQ(dataSet().state(), DataSetState::Browse);
    EXPECT_EQ(names(), QStringList({"Anna", "Bertram", "Carla"}));

    // Editing a grid cell; moving to another row posts it.
    grid->setFocus();
    // Changing the grid's current row moves the data set too, so the edit shows Carla. No edit is
    // pending, since "Bertram" was already posted.
    grid->setCurrentIndex(grid->model()->index(2, 1));
    EXPECT_EQ(edit->text(), "Carla");
    QTest::keyClick(grid, Qt::Key_F2); // the cell's editor opens
    // The delegate's editor is created as a child of the viewport, so it is looked up there.
    auto *cell = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(cell);
    cell->selectAll();
    QTest::keyClicks(cell, "Cleo");
    QTest::keyClick(cell, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits after the key
    EXPECT_EQ(edit->text(), "Cleo");
    // Button 0 moves to the first record. Leaving row 2 posts "Cleo", which names() then reads
    // back from the file.
    QTest::mouseClick(nav->button(0), Qt::LeftButton); // first
    EXPECT_EQ(edit->text(), "Anna");
    EXPECT_EQ(names(), QStringList({"Anna", "Bertram", "Cleo"}));

    // Insert, type, post; then delete with confirmation.
    QTest::mouseClick(nav->button(4), Qt::LeftButton);
    // Button 4 inserts a blank record, so the bound edit is empty.
    EXPECT_EQ(dataSet().state(), DataSetState::Insert);
    EXPECT_EQ(edit->text(), "");
    QTest::keyClicks(edit, "Dora");
    QTest::mouseClick(nav->button(7), Qt::LeftButton);
    // Only the count and membership are checked, because the new row's id is assigned by SQLite.
    EXPECT_EQ(names().size(), 4);
    EXPECT_TRUE(names().contains("Dora"));
    // ASSERT, because delete acts on the current record: if it were not Dora, a seeded row would
    // be removed.
    ASSERT_EQ(edit->text(), "Dora");
    // Button 5 deletes after a Yes/No box, which the handler answers Yes.
    QTest::mouseClick(nav->button(5), Qt::LeftButton);
    EXPECT_TRUE(messages.contains("Confirm: Delete record?"));
    EXPECT_EQ(names(), QStringList({"Anna", "Bertram", "Cleo"}));
    EXPECT_EQ(grid->model()->rowCount(), 3);

    // An action list locates by the value of another control.
    widget<QLineEdit>("Find")->setText("Cl");
    // objectEvent runs Go's OnClick action list directly, without a mouse click on the button.
    m_host->objectEvent(*m_host->GetAuObjectFromName("Go"), EventKind::Click, {});
    EXPECT_EQ(edit->text(), "Cleo");
    // The grid's current row and the data set's record number agree after the locate.
    EXPECT_EQ(grid->currentIndex().row(), dataSet().recNo());
    // A failing action would show a box whose text contains "Failed".
    EXPECT_TRUE(messages.filter("Failed").isEmpty()) << messages.join('\n').toStdString();
}

// Every kind of bound control shows the current record and writes back what
// the user changes; a detail table follows its master.
TEST_F(BoundPage, EveryControlShowsAndWrites)
{
    {
        // Adds an orders table to the same file before the page loads. Anna (id 1) has orders 1
        // and 3, and Carla (id 3) has order 2.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup2");
        db.setDatabaseName(m_dir.filePath("shop.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER, "
                           "amount REAL, paid TEXT, size TEXT, note TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO orders VALUES (1, 1, 1234.5, 'Y', 'S', 'first'), "
                           "(2, 3, 20, 'N', 'B', 'second'), (3, 1, 7, 'N', 'S', '')"));
    }
    QSqlDatabase::removeDatabase("setup2");

    TPageData page;
    page.PanelObject->Properties = ObjectCodec().create(otPanel);
    TAuObject &root = *page.PanelObject;
    auto &cust = props<TAuDBTableProps>(addObject(root, otDBTable, "Cust", 0));
    cust.DatabaseName = "Shop";
    cust.TableName = "customers";
    cust.IndexFieldNames = "id";
    cust.Active = true;
    auto &ord = props<TAuDBTableProps>(addObject(root, otDBTable, "Ord", 0));
    ord.DatabaseName = "Shop";
    ord.TableName = "orders";
    ord.IndexFieldNames = "id";
    // The amount format turns 1234.5 into "1,234.50" and 20 into "20.00".
    ord.FieldFormats = {{"amount", "#,##0.00"}};
    ord.Active = true;
    // Det has no index. Its MasterFields links the detail's customer_id to the master's id, so it
    // holds only the current customer's orders.
    auto &det = props<TAuDBTableProps>(addObject(root, otDBTable, "Det", 0));
    det.DatabaseName = "Shop";
    det.TableName = "orders";
    det.MasterSource = "Cust";
    det.MasterFields = "customer_id=id";
    det.Active = true;
    auto &text = props<TAuDBTextProps>(addObject(root, otDBText, "Amount", 10));
    text.DataSetName = "Ord";
    text.DataField = "amount";
    // The check box maps "Y" to checked and "N" to unchecked.
    auto &check = props<TAuDBCheckBoxProps>(addObject(root, otDBCheckBox, "Paid", 40));
    check.DataSetName = "Ord";
    check.DataField = "paid";
    check.ValueChecked = "Y";
    check.ValueUnchecked = "N";
    // The combo stores customer_id, and its list shows the name from Cust for each id.
    auto &lookup = props<TAuDBLookupComboBoxProps>(addObject(root, otDBLookupComboBox, "Who", 70));
    lookup.DataSetName = "Ord";
    lookup.DataField = "customer_id";
    lookup.ListDataSetName = "Cust";
    lookup.KeyField = "id";
    lookup.ListField = "name";
    // Items and Values pair by position: Small stores "S" and Big stores "B".
    auto &radio = props<TAuDBRadioGroupProps>(addObject(root, otDBRadioGroup, "Size", 100));
    radio.DataSetName = "Ord";
    radio.DataField = "size";
    radio.Items = {"Small", "Big"};
    radio.Values = {"S", "B"};
    auto &memo = props<TAuDBMemoProps>(addObject(root, otDBMemo, "Note", 130));
    memo.DataSetName = "Ord";
    memo.DataField = "note";
    auto &grid = props<TAuDBGridProps>(addObject(root, otDBGrid, "Details", 160));
    grid.DataSetName = "Det";
    // The second column names "ID" in upper case and has no caption, yet the header reads "id":
    // the field name matches regardless of case, and the header falls back to it.
    grid.Columns.append(TGridColumn());
    grid.Columns.back().FieldName = "amount";
    grid.Columns.back().TitleCaption = "Amount";
    grid.Columns.append(TGridColumn());
    grid.Columns.back().FieldName = "ID";
    m_host = std::make_unique<TAutoRunForm>(App(), PageExecutor());
    m_host->LoadPageData(std::move(page), false);
    m_host->show();

    auto *amount = widget<TAuDBText>("Amount");
    auto *paid = widget<TAuDBCheckBox>("Paid");
    auto *who = widget<TAuDBLookupComboBox>("Who");
    auto *size = widget<TAuDBRadioGroup>("Size");
    auto *note = widget<TAuDBMemo>("Note");
    auto *details = widget<TAuDBGrid>("Details");
    ASSERT_TRUE(amount && paid && who && size && note && details);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // Record 1 of Ord: amount 1234.5 is shown with the table's format.
    EXPECT_EQ(amount->text(), "1,234.50");
    EXPECT_TRUE(paid->isChecked());
    // Three customers in the list; order 1 has customer_id 1, so Anna is selected.
    ASSERT_EQ(who->count(), 3);
    EXPECT_EQ(who->currentText(), "Anna");
    const QList<QRadioButton *> sizes = size->findChildren<QRadioButton *>();
    ASSERT_EQ(sizes.size(), 2);
    // Size "S" checks the first button, Small.
    EXPECT_TRUE(sizes[0]->isChecked());
    EXPECT_EQ(note->toPlainText(), "first");
    EXPECT_EQ(details->model()->rowCount(), 2); // Anna's two orders
    // The stored columns: amount, then id; the other fields hidden.
    QStringList columns;
    // Walks visual positions and maps each one to its logical section, so the list follows the
    // header's order and leaves hidden fields out.
    for (int v = 0; v < details->model()->columnCount(); ++v) {
        const int section = details->horizontalHeader()->logicalIndex(v);
        if (!details->isColumnHidden(section))
            columns << details->model()->headerData(section, Qt::Horizontal).toString();
    }
    EXPECT_EQ(columns.join(','), "Amount,id");

    // The user changes every control; the record is posted by moving on.
    paid->click();
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's choice
    // would. Index 2 is Carla, id 3.
    who->setCurrentIndex(2);
    emit who->activated(2);
    // The second button is Big, which stores "B".
    sizes[1]->click();
    note->selectAll();
    QTest::keyClicks(note, "changed");
    DataSet &orders =
        PageDatabase::of(*m_host).objectFor(m_host->GetAuObjectFromName("Ord"))->dataSet();
    EXPECT_EQ(orders.state(), DataSetState::Edit);
    // Moving to record 2 posts the pending edit of record 1. Record 2 shows 20.00, "N", customer 3
    // (Carla) and "B".
    orders.next();
    EXPECT_EQ(amount->text(), "20.00");
    EXPECT_FALSE(paid->isChecked());
    EXPECT_EQ(who->currentText(), "Carla");
    EXPECT_TRUE(sizes[1]->isChecked());

    // The stored row is checked through its own connection, "check2", so this is what was written
    // to the file.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check2");
    db.setDatabaseName(m_dir.filePath("shop.db"));
    ASSERT_TRUE(db.open());
    QSqlQuery q("SELECT paid, customer_id, size, note FROM orders WHERE id = 1", db);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "N");
    EXPECT_EQ(q.value(1).toInt(), 3);
    EXPECT_EQ(q.value(2).toString(), "B");
    EXPECT_EQ(q.value(3).toString(), "changed");
    // The query is finished before the handle is emptied and the connection removed.
    q.finish();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("check2");

    // The detail grid follows its master.
    DataSet &customers =
        PageDatabase::of(*m_host).objectFor(m_host->GetAuObjectFromName("Cust"))->dataSet();
    // last() is Carla, id 3: order 1 now has customer_id 3, and order 2 already had it.
    customers.last(); // Carla has orders 1 (changed above) and 2
    EXPECT_EQ(details->model()->rowCount(), 2);
    // prior() is bert, id 2, who has no orders.
    customers.prior(); // bert has none
    EXPECT_EQ(details->model()->rowCount(), 0);
}

} // namespace
