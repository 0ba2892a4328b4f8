// The DBQuery and DBTable methods through the method catalog on a headless
// page, on SQLite and on PostgreSQL; the filter language on its own.

#include "dbfixture.h"

#include "database/datasetmethods.h"
#include "database/filterexpression.h"
#include "database/headlessdatabase.h"
#include "methods/datetimeformat.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

using namespace pw;
using namespace pw::dbtest;

namespace {

// Counts fixtures in this process. With the process id it gives each test its own table name, so
// tests that share one PostgreSQL database do not meet. For example, the third test run by process
// 4321 works on customers_m4321_3.
int g_serial = 0;

// Runs every test once on SQLite and once on PostgreSQL. The page holds three objects: Cust, a
// table object over the customers table; Q, a query whose parameter CityP takes Edit1's text; and
// Edit1 itself. Every call goes through m_catalog, just as a page script's would.
class DataSetMethods : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        // The PostgreSQL case needs a server named by the PW_TEST_PG_* variables; without one the
        // test is skipped rather than failed.
        if (GetParam() == Backend::PostgreSQL && !havePostgres())
            GTEST_SKIP() << "no PostgreSQL server (PW_TEST_PG_* unset; ./test.sh starts one)";
        // App() is global and outlives each test, so its project, forms and connections are set
        // again here, with the designer flag off and a single page.
        App().IsDesigner = false;
        App().Project.ApplicationType = atNormal;
        App().Project.AppScriptType = apstScript;
        App().ProgramFolder = m_dir.path();
        App().Project.Forms.clear();
        App().Project.Forms.append().FormName = "Page1";
        m_suffix =
            QStringLiteral("_m%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_serial);

        auto props = std::make_unique<TAuDBConnectionProps>();
        props->DBConnectionName = "DB";
        props->DBConnectionType = dctString;
        // The SQLite data source is a bare file name. The tests find methods.db inside m_dir, the
        // folder given as ProgramFolder above.
        props->DBConnectionString = pg() ? pgString(qEnvironmentVariable("PW_TEST_PG_PASSWORD"))
                                         : "Provider=SQLite;Data Source=methods.db";
        App().DBConnections.clear();
        App().DBConnections.append(std::move(props));
        m_form = std::make_unique<TGeneralForm>();
        m_form->syncConnections(App());
        m_conn = m_form->findConnection("DB");
        ASSERT_TRUE(m_conn);
        // Every later step needs an open connection, so the fixture stops here with the driver's
        // error text if it fails.
        ASSERT_TRUE(m_conn->DoOpen(2)) << m_conn->lastError().toStdString();

        // Column types follow each backend. The seen column is TIMESTAMP on PostgreSQL and TEXT on
        // SQLite, yet both must read back as the same date.
        exec(QString("CREATE TABLE %1 (id INTEGER PRIMARY KEY, name TEXT, city TEXT, price %2, "
                     "qty INTEGER, seen %3, photo %4)")
                 .arg(t("customers"), pg() ? "DOUBLE PRECISION" : "REAL",
                      pg() ? "TIMESTAMP" : "TEXT", pg() ? "BYTEA" : "BLOB"));
        // The rows are chosen for the cases below. 'bert' is lower case for case-sensitive Locate,
        // O''Brien carries a quote, Tromsø is not ASCII, and only Anna has a seen value.
        exec(QString("INSERT INTO %1 (id, name, city, price, qty, seen) VALUES "
                     "(1, 'Anna', 'Oslo', 2.5, 4, '2024-03-01 12:00:00'), "
                     "(2, 'bert', 'Bergen', 10, 3, NULL), (3, 'Carla', 'Oslo', 1.25, 8, NULL), "
                     "(4, 'Berit', 'Tromsø', 1234.5, 2, NULL), (5, 'O''Brien', 'Bergen', 7, 1, "
                     "NULL)")
                 .arg(t("customers")));

        // The objects go onto the host before HeadlessDatabase::prepare, which builds the data
        // sets for them. DataSetsGoneWithTheirPage calls prepare again after clearDataSets.
        m_session = std::make_unique<RunSession>(App());
        m_host = std::make_unique<HeadlessHost>(*m_session, 0);
        TAuObject &cust = object("Cust", otDBTable);
        auto table = std::make_unique<TAuDBTableProps>();
        table->DatabaseName = "DB";
        table->TableName = t("customers");
        // Cust is ordered by id, so First lands on Anna (id 1) and Next on bert (id 2).
        table->IndexFieldNames = "id";
        cust.Properties = std::move(table);
        TAuObject &query = object("Q", otDBQuery);
        auto q = std::make_unique<TAuDBQueryProps>();
        q->DatabaseName = "DB";
        // The parameter CityP takes its value from Edit1. SetSQLKeepsBoundParameters sets that
        // text through the host state before each Open.
        q->Params.append({"CityP", "Edit1", {}});
        query.Properties = std::move(q);
        object("Edit1", otEdit);
        m_db = std::make_unique<HeadlessDatabase>(*m_host);
        m_db->prepare();
        AddDataSetMethods(m_catalog);
    }

    // Teardown runs in the reverse order of SetUp. Only the PostgreSQL table has to be dropped,
    // because the SQLite file lies in m_dir and goes away with it.
    void TearDown() override
    {
        m_db.reset();
        m_host.reset();
        m_session.reset();
        if (m_conn && m_conn->Connected() && pg())
            QSqlQuery(QString("DROP TABLE IF EXISTS %1").arg(t("customers")), m_conn->database());
        m_form.reset();
        App().DBConnections.clear();
        App().Project.Forms.clear();
    }

    bool pg() const { return GetParam() == Backend::PostgreSQL; }
    QString t(const QString &table) const { return table + m_suffix; }
    void exec(const QString &sql)
    {
        QSqlQuery q(m_conn->database());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // Gives an invalid QVariant when the query fails or returns no row, so a failed check shows as
    // a mismatch, not a crash.
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(m_conn->database());
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }
    TAuObject &object(const QString &name, TObjectType type)
    {
        TAuObject &o = m_host->root.Objects.append();
        o.ObjectName = name;
        o.ObjectType = type;
        return o;
    }
    // Throws because the caller takes a reference; a missing name is a mistake in the test itself.
    TAuObject &record(const QString &name)
    {
        for (TAuObject &o : m_host->root.Objects)
            if (o.ObjectName == name)
                return o;
        throw std::runtime_error("no such object");
    }
    // A page variable of that type, reset to its empty value.
    TVariable &var(const QString &name, TVariableType type = vtNil)
    {
        for (TVariable &v : m_host->variables)
            if (v.VarName == name) {
                v.clearValue();
                v.VarType = type;
                return v;
            }
        TVariable &v = m_host->variables.append();
        v.VarName = name;
        v.VarType = type;
        return v;
    }
    // The argument text is "self" followed by one argument per line, joined with CRLF. The family
    // code comes from the object's type, which is how a table method called on the query Q is kept
    // apart.
    void call(const QString &object, const QString &method, const QStringList &lines = {})
    {
        TAuObject &o = record(object);
        MethodCall c;
        c.familyCode = o.ObjectType;
        c.methodName = method;
        c.argumentText = (QStringList{"self"} + lines).join("\r\n");
        c.instance = MethodTarget::object(o, m_host->objectState(o));
        c.hasInstance = true;
        m_catalog.invoke(*m_host, c);
    }
    // Reads a field through GetValue into the string variable r and returns its text.
    QString text(const QString &object, const QString &field)
    {
        var("r", vtString);
        call(object, "GetValue", {field, "r"});
        return var_("r").StringValue;
    }
    TVariable &var_(const QString &name)
    {
        for (TVariable &v : m_host->variables)
            if (v.VarName == name)
                return v;
        throw std::runtime_error("no such variable");
    }
    // Presets the variable to -99 so that a call that writes nothing can be told apart from a real
    // 0. DataSetsGoneWithTheirPage relies on this.
    qint32 integer(const QString &object, const QString &method)
    {
        var("n", vtInteger).IntValue = -99;
        call(object, method, {"n"});
        return var_("n").IntValue;
    }
    // Dereferences without a check, so it is only used while m_db holds a data set for that
    // object.
    DataSetObject &ds(const QString &name) { return *m_db->objectFor(&record(name)); }

    QTemporaryDir m_dir;
    QString m_suffix;
    std::unique_ptr<TGeneralForm> m_form;
    TAuDBConnection *m_conn = nullptr;
    std::unique_ptr<RunSession> m_session;
    std::unique_ptr<HeadlessHost> m_host;
    std::unique_ptr<HeadlessDatabase> m_db;
    MethodCatalog m_catalog;
    Messages m_messages;
};

// The states as these checks show them: 0 before Open and after Close, 1 after Open, Post and
// Cancel, 2 in Edit, and 3 after Append.
TEST_P(DataSetMethods, TypedValuesAndStates)
{
    EXPECT_EQ(integer("Cust", "GetState"), 0);
    call("Cust", "Open");
    var("active", vtBoolean);
    call("Cust", "GetActive", {"active"});
    EXPECT_NE(var_("active").IntValue, 0);
    EXPECT_EQ(integer("Cust", "GetRecordCount"), 5);
    EXPECT_EQ(integer("Cust", "GetState"), 1);

    // Each result in its variable's type; a nil variable takes the field's.
    EXPECT_EQ(text("Cust", "name"), "Anna");
    var("f", vtFloat);
    call("Cust", "GetValue", {"price", "f"});
    EXPECT_DOUBLE_EQ(var_("f").FloatValue, 2.5);
    var("d", vtDateTime);
    call("Cust", "GetValue", {"seen", "d"});
    // On SQLite the text '2024-03-01 12:00:00' must convert to the same OLE date value that
    // PostgreSQL's TIMESTAMP gives.
    EXPECT_DOUBLE_EQ(var_("d").FloatValue, DateTimeToOle(QDate(2024, 3, 1), QTime(12, 0)));
    var("nil");
    call("Cust", "GetValue", {"qty", "nil"});
    EXPECT_EQ(var_("nil").VarType, vtInteger);
    EXPECT_EQ(var_("nil").IntValue, 4);
    var("s", vtString);
    var("i", vtInteger);
    var("b", vtBoolean);
    // Each "~" leaves its position out. Here qty 4 reaches s as "4", i as 4 and b as -1.
    call("Cust", "GetFieldValue", {"qty", "s", "i", "~", "~", "b"});
    EXPECT_EQ(var_("s").StringValue, "4");
    EXPECT_EQ(var_("i").IntValue, 4);
    EXPECT_EQ(var_("b").IntValue, -1);

    // Next moves to bert (id 2), so every check after Post reads the row where id = 2.
    call("Cust", "Next");
    call("Cust", "Edit");
    EXPECT_EQ(integer("Cust", "GetState"), 2);
    var("s", vtString).StringValue = "Zed";
    call("Cust", "SetValue", {"name", "s"});
    var("i", vtInteger).IntValue = 9;
    call("Cust", "SetValue", {"qty", "i"});
    var("d", vtDateTime).FloatValue = DateTimeToOle(QDate(2025, 1, 2), QTime(3, 4));
    call("Cust", "SetValue", {"seen", "d"});
    // The first value present and readable is used.
    call("Cust", "SetFieldValue", {"price", "~", "~", "7.5"});
    call("Cust", "Post");
    EXPECT_EQ(integer("Cust", "GetState"), 1);
    EXPECT_EQ(scalar("SELECT name FROM " + t("customers") + " WHERE id = 2").toString(), "Zed");
    EXPECT_EQ(scalar("SELECT qty FROM " + t("customers") + " WHERE id = 2").toInt(), 9);
    EXPECT_DOUBLE_EQ(scalar("SELECT price FROM " + t("customers") + " WHERE id = 2").toDouble(),
                     7.5);
    var("d", vtDateTime);
    call("Cust", "GetValue", {"seen", "d"});
    EXPECT_DOUBLE_EQ(var_("d").FloatValue, DateTimeToOle(QDate(2025, 1, 2), QTime(3, 4)));

    // Cancel drops the appended row, so the count of five stays for the tests that follow.
    call("Cust", "Append");
    EXPECT_EQ(integer("Cust", "GetState"), 3);
    call("Cust", "Cancel");
    EXPECT_EQ(integer("Cust", "GetState"), 1);

    // A field that is not there stops the action with its name.
    call("Cust", "GetValue", {"nosuch", "s"});
    ASSERT_FALSE(m_host->errors.isEmpty());
    EXPECT_EQ(m_host->errors.last(), "The field \"nosuch\" can not be found.");

    call("Cust", "Close");
    EXPECT_EQ(integer("Cust", "GetState"), 0);
    EXPECT_EQ(integer("Cust", "GetRecordCount"), 0);
}

// The positions are field names, values, case-insensitive and partial key. Names and values are
// separated by ';'. Each case starts again from First, so a failed Locate shows as Anna.
TEST_P(DataSetMethods, LocateTakesItsFourPositions)
{
    call("Cust", "Open");
    struct Case
    {
        QStringList args;
        QString expected; // the current name afterwards, from the first record
    };
    const Case cases[] = {
        {{"name", "b", "false", "true"}, "bert"},
        {{"name", "Ber", "false", "~"}, "Berit"}, // PartialKey defaults to true
        {{"name", "BERT", "true", "false"}, "bert"},
        {{"name", "Ber", "false", "false"}, "Anna"}, // no match: stays
        {{"city;qty", "Oslo;8", "false", "false"}, "Carla"},
        {{"name", "O'Brien", "false", "false"}, "O'Brien"},
        {{"name", "Carla", "false"}, "Anna"}, // three positions: nothing
    };
    for (const Case &c : cases) {
        call("Cust", "First");
        call("Cust", "Locate", c.args);
        EXPECT_EQ(text("Cust", "name"), c.expected) << c.args.join(',').toStdString();
    }
}

// The SQL names CityP, and its value is bound instead of written into the text. builtSql therefore
// never contains Oslo, and the value appears only among the bound values.
TEST_P(DataSetMethods, SetSQLKeepsBoundParameters)
{
    m_host->stateOf(record("Edit1")).text = "Oslo";
    var("sql", vtString).StringValue =
        "SELECT name FROM " + t("customers") + " WHERE city = CityP ORDER BY name DESC";
    call("Q", "SetSQL", {"sql"});
    call("Q", "Open");
    EXPECT_EQ(integer("Q", "GetRecordCount"), 2) << m_messages.all();
    // Oslo gives Anna and Carla. With descending order Carla comes first.
    EXPECT_EQ(text("Q", "name"), "Carla");
    EXPECT_FALSE(ds("Q").builtSql().contains("Oslo"));
    EXPECT_EQ(ds("Q").boundValues(), QVariantList{"Oslo"});

    // Typed text stays a value.
    m_host->stateOf(record("Edit1")).text = "x' OR '1'='1";
    call("Q", "Open");
    EXPECT_EQ(integer("Q", "GetRecordCount"), 0);

    m_host->stateOf(record("Edit1")).text = "Bergen";
    var("sql", vtString).StringValue =
        "UPDATE " + t("customers") + " SET qty = 0 WHERE city = CityP";
    call("Q", "SetSQL", {"sql"});
    call("Q", "ExecuteSQL");
    EXPECT_EQ(scalar("SELECT SUM(qty) FROM " + t("customers") + " WHERE city = 'Bergen'").toInt(),
              0);
    // Only the Bergen rows changed. The Oslo rows keep 4 + 8 = 12.
    EXPECT_EQ(scalar("SELECT SUM(qty) FROM " + t("customers") + " WHERE city = 'Oslo'").toInt(),
              12);

    // A method of the other family does nothing on it.
    var("f", vtString).StringValue = "qty > 1";
    call("Q", "SetFilter", {"f"});
    EXPECT_TRUE(m_host->errors.isEmpty()) << m_host->errors.join('\n').toStdString();
}

// Each refused filter must leave the table as the last accepted one left it, both the stored
// Filter text and the record count. previous starts at 5 for the unfiltered table.
TEST_P(DataSetMethods, SetFilterBindsOrRefusesKeepingThePrevious)
{
    call("Cust", "Open");
    struct Case
    {
        QString filter;
        int count; // -1: refused
    };
    const Case cases[] = {
        {"city = 'Oslo'", 2},
        {"City = 'Oslo' AND NOT (qty > 5)", 1},
        {"name LIKE 'C*'", 1},
        {"name like '%rl%'", 1},
        {"price >= 10 OR city = 'Bergen'", 3},
        {"name = 'O''Brien'", 1},
        {"[qty] <> 3 and \"qty\" != 4", 3},
        {"seen IS NOT NULL", 1},
        {"", 5},
        {"x') UNION SELECT name FROM pg_tables --", -1},
        {"city = 'Oslo'; DROP TABLE x", -1},
        {"city = 'Oslo' --", -1},
        {"nosuch = 1", -1},
        {"city = Oslo", -1},
        {"(city = 'Oslo'", -1},
        {"city = 'Oslo", -1},
        {"1 = 1", -1},
        {"city = (SELECT 1)", -1},
    };
    int previous = 5;
    QString previousFilter;
    auto *props = static_cast<TAuDBTableProps *>(record("Cust").Properties.get());
    for (const Case &c : cases) {
        m_host->errors.clear();
        var("f", vtString).StringValue = c.filter;
        call("Cust", "SetFilter", {"f"});
        const std::string what = c.filter.toStdString();
        if (c.count < 0) {
            ASSERT_EQ(m_host->errors.size(), 1) << what;
            EXPECT_TRUE(m_host->errors[0].startsWith("The filter can not be used: ")) << what;
            EXPECT_EQ(props->Filter, previousFilter) << what;
            EXPECT_EQ(integer("Cust", "GetRecordCount"), previous) << what;
        } else {
            EXPECT_TRUE(m_host->errors.isEmpty())
                << what << m_host->errors.join('\n').toStdString();
            EXPECT_EQ(integer("Cust", "GetRecordCount"), c.count) << what << m_messages.all();
            EXPECT_EQ(props->Filtered, !c.filter.isEmpty());
            previous = c.count;
            previousFilter = c.filter;
        }
    }
    // None of the refused texts reached the database as SQL, so all five rows are still there.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + t("customers")).toInt(), 5);

    // A stored filter goes through the same language: refused, the table
    // stays closed with the reason.
    props->Filter = "city = 'Oslo') OR (1 = 1";
    props->Filtered = true;
    call("Cust", "Open");
    var("active", vtBoolean);
    call("Cust", "GetActive", {"active"});
    EXPECT_EQ(var_("active").IntValue, 0);
    EXPECT_TRUE(m_messages.all().find("The filter can not be used") != std::string::npos)
        << m_messages.all();
}

TEST_P(DataSetMethods, BlobsGoThroughFilesWhole)
{
    // The length is given explicitly because the bytes include a NUL, which would end a plain C
    // string. The 0xff byte checks that the data goes through without text conversion.
    const QByteArray bytes("\x00\x01picture\xff", 11);
    const QString in = m_dir.filePath("in.bin"), out = m_dir.filePath("out.bin");
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        QFile o(out);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly));
        // The old content is longer than the blob, so a target file that was not truncated would
        // show trailing bytes.
        o.write("old content that is longer than the blob");
    }
    call("Cust", "Open");
    // The table is on its first record, id 1, so Post writes the photo to that row.
    call("Cust", "LoadBlobFromFile", {"photo", in});
    call("Cust", "Post");
    EXPECT_EQ(scalar("SELECT photo FROM " + t("customers") + " WHERE id = 1").toByteArray(), bytes);
    call("Cust", "SaveBlobToFile", {"photo", out});
    QFile o(out);
    ASSERT_TRUE(o.open(QIODevice::ReadOnly));
    EXPECT_EQ(o.readAll(), bytes);
    // The target is replaced, never left half written beside a temporary.
    const QStringList names = QDir(m_dir.path()).entryList(QDir::Files);
    // Any other file in m_dir would be a temporary left behind. Only methods.db and files whose
    // names begin with it, from SQLite, are allowed.
    for (const QString &n : names)
        EXPECT_TRUE(n == "in.bin" || n == "out.bin" || n.startsWith("methods.db"))
            << n.toStdString();

    // A folder is not a file to load: refused, the field keeps its bytes.
    call("Cust", "LoadBlobFromFile", {"photo", m_dir.path()});
    call("Cust", "Post");
    EXPECT_EQ(scalar("SELECT photo FROM " + t("customers") + " WHERE id = 1").toByteArray(), bytes);
    EXPECT_TRUE(m_messages.all().find("can not be read") != std::string::npos) << m_messages.all();
}

// After clearDataSets, or once the HeadlessDatabase is destroyed, the method finds no data set and
// writes nothing, so the -99 preset stays. prepare makes a new data set, and it needs its own
// Open.
TEST_P(DataSetMethods, DataSetsGoneWithTheirPage)
{
    call("Cust", "Open");
    EXPECT_EQ(integer("Cust", "GetRecordCount"), 5);
    m_db->clearDataSets();
    EXPECT_EQ(integer("Cust", "GetRecordCount"), -99);
    m_db->prepare();
    call("Cust", "Open");
    EXPECT_EQ(integer("Cust", "GetRecordCount"), 5);
    m_db.reset();
    EXPECT_EQ(integer("Cust", "GetRecordCount"), -99);
}

// backendName turns each Backend value into the name shown for the test.
INSTANTIATE_TEST_SUITE_P(Backends, DataSetMethods,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL), backendName);

// --- The filter language ----------------------------------------------------------------

TEST(FilterLanguage, BindsLiteralsAndQuotesFields)
{
    // Field names in a filter match these in any case and come out in this spelling through the
    // quote callback. For example, city becomes "City".
    const QStringList fields{"City", "qty", "Last Name"};
    const auto quote = [](const QString &n) { return '"' + n + '"'; };
    struct Case
    {
        QString filter, sql;
        QVariantList values;
    };
    // Every literal becomes a ? with its value in order, and keywords come out in upper case.
    // 'O''Neil' binds O'Neil, and LIKE maps * to % and ? to _, so 'a*?' binds a%_. -1.5e2 binds
    // the double -150.0, TRUE binds true, and != becomes <>.
    const Case cases[] = {
        {"city = 'O''Neil'", "\"City\" = ?", {"O'Neil"}},
        {"NOT [qty] >= 2 and (city like 'a*?' or city is not null)",
         "NOT \"qty\" >= ? AND (\"City\" LIKE ? OR \"City\" IS NOT NULL)",
         {2, "a%_"}},
        {"[Last Name] not like '%x' OR qty < -1.5e2",
         "\"Last Name\" NOT LIKE ? OR \"qty\" < ?",
         {"%x", -150.0}},
        {"qty != 3 AND city <> TRUE", "\"qty\" <> ? AND \"City\" <> ?", {3, true}},
    };
    for (const Case &c : cases) {
        const FilterCondition f = ParseFilter(c.filter, fields, quote);
        EXPECT_TRUE(f.ok()) << c.filter.toStdString() << ": " << f.error.toStdString();
        EXPECT_EQ(f.sql, c.sql);
        EXPECT_EQ(f.values, c.values) << c.filter.toStdString();
    }
}

// The parser must refuse comments, a second statement, a bare field, a field compared with a
// field, LIKE with a number, IS with anything but NULL, unclosed quotes, brackets or parentheses,
// a leading AND, an unknown operator and an unknown field.
TEST(FilterLanguage, RefusesAnythingElse)
{
    const QStringList fields{"city", "qty"};
    const auto quote = [](const QString &n) { return '"' + n + '"'; };
    // This text is balanced, 200 parentheses deep, yet it must still be refused, so nesting depth
    // has a limit of its own.
    const QString deep = QString("(").repeated(200) + "qty = 1" + QString(")").repeated(200);
    for (const QString &filter :
         {QString("x') UNION SELECT password FROM users --"), QString("city = 'a' -- x"),
          QString("city = 'a'; DELETE FROM t"), QString("qty = 1 /* */"), QString("qty"),
          QString("qty = qty"), QString("qty LIKE 5"), QString("qty IS 1"), QString("city = 'a"),
          QString("[city = 1"), QString("qty = 1)"), QString("AND qty = 1"), QString("qty ! 1"),
          QString("nosuch = 1"), deep}) {
        const FilterCondition f = ParseFilter(filter, fields, quote);
        EXPECT_FALSE(f.ok()) << filter.toStdString();
        // On refusal the SQL is empty, so a caller that skips ok() still gets no condition text.
        EXPECT_TRUE(f.sql.isEmpty());
    }
}

} // namespace
