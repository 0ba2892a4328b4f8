/*
 * Tests the web runtime's data-aware controls against a real SQLite file. SetUp writes people.db
 * with the names a to e, points a single connection named Main at it and builds one page whose
 * table, grids, edit, lookup, navigator and buttons all use Table1. start builds one
 * WebApplication on first use and opens a session on it; click posts an event the way a browser
 * form would, and shown renders the current page. The tests read the rendered HTML to follow the
 * session's current record through navigation, paging, row clicks, posted values and a failed
 * connection.
 */
#include "webfixture.h"

#include "objects/props/basicprops.h"
#include "objects/props/connectionprops.h"
#include "objects/props/dataawareprops.h"
#include "objects/props/dbprops.h"
#include "web/websession_p.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace pw::test {

namespace {

// A page over an SQLite table of five names:
//   Table1 (AfterScroll adds to Counter), Grid1 (2 rows from the current one),
//   Grid2 (from the start), Name1 (an edit of the name), Look1 (a lookup of the
//   names), Nav1, Down, Stuck
struct WebDataTest : ::testing::Test
{
    QTemporaryDir dir;
    WebProjectBuilder project;
    // Collects the lines the application passes to its log callback.
    QStringList log;
    // Built once by the first start; every later session in the same test shares it.
    std::unique_ptr<web::WebApplication> app;

    void SetUp() override
    {
        // The inner block destroys db and q before removeDatabase, which Qt requires for the
        // connection to be removed without a warning.
        ASSERT_TRUE(dir.isValid());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "setup");
            db.setDatabaseName(dir.filePath(QStringLiteral("people.db")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE people (name TEXT)")));
            for (const char *name : {"a", "b", "c", "d", "e"})
                ASSERT_TRUE(q.exec(
                    QStringLiteral("INSERT INTO people VALUES ('%1')").arg(QLatin1String(name))));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
        // The runtime's own connection string names the file just filled.
        connect(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath("people.db"));

        // Counter is the project's first variable, which the tests read as Variables[0].
        TVariable &counter = project.state.Project.Variables.append();
        counter.VarName = QStringLiteral("Counter");
        counter.VarType = vtInteger;

        TPageData page;
        auto &table = webObject<TAuDBTableProps>(page, otDBTable, QStringLiteral("Table1"));
        table.DatabaseName = QStringLiteral("Main");
        table.TableName = QStringLiteral("people");
        table.IndexFieldNames = QStringLiteral("name");
        table.Active = true;
        // Only a custom event list whose StringParam is AfterScroll gets the action; without one,
        // Counter never grows and the navigator check fails.
        for (TAuActions &list : table.CustomEvents.ActionsGroup)
            if (list.StringParam == QLatin1String("AfterScroll"))
                webAct(list, ctAdd, QStringLiteral("Counter"), QStringLiteral("Counter"),
                       QStringLiteral("1"));
        // Both grids show two rows and accept row clicks; only Grid2 starts from the table's first
        // record instead of the current one.
        for (const char *name : {"Grid1", "Grid2"}) {
            auto &grid = webObject<TAuDBGridProps>(page, otDBGrid, QString::fromLatin1(name));
            grid.DataSetName = QStringLiteral("Table1");
            grid.WebRowLimit = 2;
            grid.WebFromStart = QLatin1String(name) == QLatin1String("Grid2");
            grid.WebRowClick = true;
        }
        auto &edit = webObject<TAuDBEditProps>(page, otDBEdit, QStringLiteral("Name1"));
        edit.DataSetName = QStringLiteral("Table1");
        edit.DataField = QStringLiteral("name");
        auto &look =
            webObject<TAuDBLookupComboBoxProps>(page, otDBLookupComboBox, QStringLiteral("Look1"));
        // The lookup lists its own table's names, so its option indexes 0 to 4 stand for a to e.
        look.DataSetName = look.ListDataSetName = QStringLiteral("Table1");
        look.DataField = look.KeyField = look.ListField = QStringLiteral("name");
        webObject<TAuDBNavigatorProps>(page, otDBNavigator, QStringLiteral("Nav1")).DataSetName =
            QStringLiteral("Table1");
        // lastObject returns the button just added, so each click list gets a next-page action:
        // Down pages Grid1, Stuck pages Grid2.
        webObject(page, otStandardButton, QStringLiteral("Down"));
        webAct(lastObject(page).OnClickActions, ctDBGridNextPage, QStringLiteral("Grid1"));
        webObject(page, otStandardButton, QStringLiteral("Stuck"));
        webAct(lastObject(page).OnClickActions, ctDBGridNextPage, QStringLiteral("Grid2"));
        ASSERT_TRUE(project.addPage(QStringLiteral("Main"), page));
    }

    // Leaves exactly one connection, Main, marked connected; a test calls it again before start to
    // swap the data source.
    void connect(const QString &connectionString)
    {
        project.state.DBConnections.clear();
        auto props = std::make_unique<TAuDBConnectionProps>();
        props->DBConnectionName = QStringLiteral("Main");
        props->DBConnectionType = dctString;
        props->DBConnectionString = connectionString;
        props->DBConnected = true;
        project.state.DBConnections.append(std::move(props));
    }

    std::unique_ptr<web::UserSession> start()
    {
        if (!app) {
            web::WebOptions options;
            options.log = [this](const QString &line) { log << line; };
            app = web::CreateWebApplication(project.state, options);
        }
        std::unique_ptr<web::WebSession> s = app->startSession(QStringLiteral("10.0.0.1"));
        // The cast relies on the application returning UserSession objects.
        return std::unique_ptr<web::UserSession>(static_cast<web::UserSession *>(s.release()));
    }

    // A tag is the object's index among the page root's objects, or -1 if none has that name.
    static int tagOf(web::UserSession &s, const QString &name)
    {
        const OwnedList<TAuObject> &objects = s.pageRoot()->Objects;
        for (int i = 0; i < objects.count(); ++i)
            if (objects[std::size_t(i)].ObjectName == name)
                return i;
        return -1;
    }

    // The token and current seq make the request match the session; arg is sent only when not
    // null, so an empty string is still posted; bound values follow.
    static std::string click(web::UserSession &s, const QString &name, const QString &arg = {},
                             QList<std::pair<QString, QString>> values = {})
    {
        web::WebRequest r;
        r.form = {{QStringLiteral("token"), QString::fromLatin1(s.token())},
                  {QStringLiteral("seq"), QString::number(s.seq())},
                  {QStringLiteral("tag"), QString::number(tagOf(s, name))},
                  {QStringLiteral("event"), QStringLiteral("click")}};
        if (!arg.isNull())
            r.form.append({QStringLiteral("arg"), arg});
        r.form += values;
        return s.event(r).body.toStdString();
    }

    static std::string shown(web::UserSession &s)
    {
        return s.page(web::WebRequest()).body.toStdString();
    }
};

bool has(const std::string &html, const std::string &part)
{
    return html.find(part) != std::string::npos;
}

TEST_F(WebDataTest, GridsEditsAndNavigatorFollowTheSessionsDataSet)
{
    auto s = start();
    std::string html = shown(*s);
    // Grid1 starts at the current record a and shows a, b; the edit shows a.
    EXPECT_TRUE(has(html, "<td>a</td></tr><tr data-row=\"1\"><td>b</td>")) << html;
    EXPECT_TRUE(has(html, "value=\"a\">"));

    const qint32 before = s->run().Variables[0].IntValue;
    html = click(*s, QStringLiteral("Nav1"), QStringLiteral("2")); // Next
    EXPECT_TRUE(has(html, "value=\"b\">"));
    EXPECT_GT(s->run().Variables[0].IntValue, before); // AfterScroll ran

    // From current b, Grid1 shows b, c; its next page moves two records on to d, so the grid shows
    // d, e and the edit d.
    html = click(*s, QStringLiteral("Down"));
    EXPECT_TRUE(has(html, "value=\"d\">"));
    EXPECT_TRUE(has(html, "<tr data-row=\"0\"><td>d</td></tr><tr data-row=\"1\"><td>e</td>"));

    // Grid2 shows a, b from the start, so its row 1 selects b.
    html = click(*s, QStringLiteral("Grid2"), QStringLiteral("1")); // a row click
    EXPECT_TRUE(has(html, "value=\"b\">"));

    // The error about FromStart is shown HTML-escaped, and the record stays at b.
    html = click(*s, QStringLiteral("Stuck"));
    EXPECT_TRUE(has(html, "For this action, the property &quot;FromStart&quot; of "
                          "&quot;Grid2&quot; should be False."));
    EXPECT_TRUE(has(html, "value=\"b\">"));

    // Another session has its own connection and record.
    EXPECT_TRUE(has(shown(*start()), "value=\"a\">"));
}

TEST_F(WebDataTest, BoundValuesChangeTheRecord)
{
    auto s = start();
    const QString name = QStringLiteral("v.%1").arg(tagOf(*s, QStringLiteral("Name1")));
    const QString look = QStringLiteral("v.%1").arg(tagOf(*s, QStringLiteral("Look1")));
    EXPECT_TRUE(has(shown(*s), "<option value=\"0\" selected>a</option><option value=\"1\">b"));
    // The lookup posts the index of its choice; the record takes that key.
    std::string html = click(*s, QStringLiteral("Nav1"), QStringLiteral("7"), // Post
                             {{name, QStringLiteral("a")}, {look, QStringLiteral("2")}});
    // The edit posts "a" but the lookup's index 2 picks c, and the record ends up c; the first
    // record is renamed from a to c.
    EXPECT_TRUE(has(html, "value=\"c\">")) << html;
    // Index 9 is past the five options and changes nothing.
    html = click(*s, QStringLiteral("Nav1"), QStringLiteral("9"), // Refresh
                 {{look, QStringLiteral("9")}});                  // out of range: ignored
    // Ordered by name the table is now b, c, c, d, e, so Grid2 starts with b and no a remains.
    EXPECT_TRUE(has(html, "<td>b</td></tr><tr data-row=\"1\"><td>c</td>")) << html;
    EXPECT_FALSE(has(html, "<td>a</td>")); // Grid2 shows the table from its first record
}

TEST_F(WebDataTest, ConnectionThatFailsShowsWhyInPlaceOfThePage)
{
    // The missing folder makes the database file impossible to open.
    connect(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath("missing/none.db"));
    auto s = start();
    const std::string html = shown(*s);
    EXPECT_TRUE(has(html, ">Failed to open database connections.</div>")) << html;
    EXPECT_FALSE(has(html, "id=\"Grid1\""));
    // The failure replaces the page's content but leaves the session open.
    EXPECT_FALSE(s->ended());
}

} // namespace

} // namespace pw::test
