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
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pw;

namespace {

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

template <class P> P &props(TAuObject &o)
{
    return dynamic_cast<P &>(*o.Properties);
}

class BoundPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppState &s = App();
        s.Project = TAutoRunProject();
        s.IsDesigner = false;
        s.DataFileName.clear();
        s.ProgramFolder = m_dir.path();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
            db.setDatabaseName(m_dir.filePath("shop.db"));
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
        s.DBConnections.clear();
        s.DBConnections.append(std::move(c));
        m_form = std::make_unique<TGeneralForm>();
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            messages << r.caption + ": " + r.text;
            return r.buttons == platform::MessageButtons::YesNo ? platform::MessageResult::Yes
                                                                : platform::MessageResult::Ok;
        });
    }
    void TearDown() override
    {
        m_host.reset();
        m_form.reset();
        platform::SetMessageHandler({});
        App().DBConnections.clear();
        App().Project = TAutoRunProject();
    }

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
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("check");
        return out;
    }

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
    template <class W> W *widget(const QString &name)
    {
        TAuObject *o = m_host->GetAuObjectFromName(name);
        return o ? dynamic_cast<W *>(o->ObjectControl.data()) : nullptr;
    }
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
    ASSERT_TRUE(dataSet().active()) << messages.join('\n').toStdString();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "bert");
    EXPECT_EQ(edit->text(), "Anna");

    // Navigation from the navigator moves the edit and the grid.
    QTest::mouseClick(nav->button(2), Qt::LeftButton);
    EXPECT_EQ(edit->text(), "bert");
    EXPECT_EQ(grid->currentIndex().row(), 1);

    // Typing into the edit starts editing; the navigator posts.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "Bertram");
    EXPECT_EQ(dataSet().state(), DataSetState::Edit);
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "Bertram");
    QTest::mouseClick(nav->button(7), Qt::LeftButton);
    EXPECT_EQ(dataSet().state(), DataSetState::Browse);
    EXPECT_EQ(names(), QStringList({"Anna", "Bertram", "Carla"}));

    // Editing a grid cell; moving to another row posts it.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(2, 1));
    EXPECT_EQ(edit->text(), "Carla");
    QTest::keyClick(grid, Qt::Key_F2); // the cell's editor opens
    auto *cell = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(cell);
    cell->selectAll();
    QTest::keyClicks(cell, "Cleo");
    QTest::keyClick(cell, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits after the key
    EXPECT_EQ(edit->text(), "Cleo");
    QTest::mouseClick(nav->button(0), Qt::LeftButton); // first
    EXPECT_EQ(edit->text(), "Anna");
    EXPECT_EQ(names(), QStringList({"Anna", "Bertram", "Cleo"}));

    // Insert, type, post; then delete with confirmation.
    QTest::mouseClick(nav->button(4), Qt::LeftButton);
    EXPECT_EQ(dataSet().state(), DataSetState::Insert);
    EXPECT_EQ(edit->text(), "");
    QTest::keyClicks(edit, "Dora");
    QTest::mouseClick(nav->button(7), Qt::LeftButton);
    EXPECT_EQ(names().size(), 4);
    EXPECT_TRUE(names().contains("Dora"));
    ASSERT_EQ(edit->text(), "Dora");
    QTest::mouseClick(nav->button(5), Qt::LeftButton);
    EXPECT_TRUE(messages.contains("Confirm: Delete record?"));
    EXPECT_EQ(names(), QStringList({"Anna", "Bertram", "Cleo"}));
    EXPECT_EQ(grid->model()->rowCount(), 3);

    // An action list locates by the value of another control.
    widget<QLineEdit>("Find")->setText("Cl");
    m_host->objectEvent(*m_host->GetAuObjectFromName("Go"), EventKind::Click, {});
    EXPECT_EQ(edit->text(), "Cleo");
    EXPECT_EQ(grid->currentIndex().row(), dataSet().recNo());
    EXPECT_TRUE(messages.filter("Failed").isEmpty()) << messages.join('\n').toStdString();
}

} // namespace
