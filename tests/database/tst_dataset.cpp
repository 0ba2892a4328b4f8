// One table of data-set behaviour, run on SQLite and on PostgreSQL.

#include "dbfixture.h"

#include "database/dataset.h"
#include "database/headlessdatabase.h"
#include "engine/executor.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlRecord>
#include <QTcpServer>

#include <sys/stat.h>

using namespace pw;
using namespace pw::dbtest;

namespace {

// Counted up in each SetUp; together with the process id it makes suffixes such as
// customers_<pid>_3, so runs sharing one PostgreSQL database never meet each other's tables.
int g_tableSerial = 0;

class DataSetTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        // Skipping leaves m_conn null, so TearDown's drop on PostgreSQL is never reached.
        if (GetParam() == Backend::PostgreSQL && !havePostgres())
            GTEST_SKIP() << "no PostgreSQL server (PW_TEST_PG_* unset; ./test.sh starts one)";
        // Global state for run-time mode; with the program folder in the temporary directory,
        // relative files such as test.db end up there and vanish with m_dir.
        App().IsDesigner = false;
        App().Project.ApplicationType = atNormal;
        App().ProgramFolder = m_dir.path();
        m_suffix =
            QStringLiteral("_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_tableSerial);

        // One connection named DB, the database name Page::add gives by default; syncConnections
        // builds the live connection from these properties.
        auto props = std::make_unique<TAuDBConnectionProps>();
        props->DBConnectionName = "DB";
        props->DBConnectionType = dctString;
        props->DBConnectionString = pg() ? pgString(qEnvironmentVariable("PW_TEST_PG_PASSWORD"))
                                         : "Provider=SQLite;Data Source=test.db";
        App().DBConnections.clear();
        App().DBConnections.append(std::move(props));
        m_form = std::make_unique<TGeneralForm>();
        m_form->syncConnections(App());
        m_conn = m_form->findConnection("DB");
        ASSERT_TRUE(m_conn);
        ASSERT_TRUE(m_conn->DoOpen(2)) << m_conn->lastError().toStdString();

        // Both key types give a new key when an insert leaves id out.
        const QString serial = pg() ? "SERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY";
        const QString real = pg() ? "DOUBLE PRECISION" : "REAL";
        const QString blob = pg() ? "BYTEA" : "BLOB";
        exec(QString("CREATE TABLE %1 (id %2, name TEXT, city TEXT, price %3, qty INTEGER, "
                     "photo %4)")
                 .arg(t("customers"), serial, real, blob));
        exec(QString("CREATE TABLE %1 (id %2, customer_id INTEGER, amount %3)")
                 .arg(t("orders"), serial, real));
        // Four customers with explicit ids: lower-case bert tests ordering and case, and Tromsø
        // non-ASCII text. Customer 1 has two orders, customer 2 one and customer 4 none.
        exec(QString("INSERT INTO %1 (id, name, city, price, qty) VALUES (1, 'Anna', 'Oslo', 2.5, "
                     "4), (2, 'bert', 'Bergen', 10, 3), (3, 'Carla', 'Oslo', 1.25, 8), (4, "
                     "'Berit', 'Tromsø', 1234.5, 2)")
                 .arg(t("customers")));
        exec(QString("INSERT INTO %1 (id, customer_id, amount) VALUES (1, 1, 10), (2, 1, 20), "
                     "(3, 2, 5), (4, 3, 7)")
                 .arg(t("orders")));
        // Explicit ids do not advance a PostgreSQL sequence; without moving it to 100, the first
        // insert without an id would get 1 and collide with Anna.
        if (pg())
            for (const char *table : {"customers", "orders"})
                exec(QString("SELECT setval(pg_get_serial_sequence('%1', 'id'), 100)")
                         .arg(t(table)));
    }

    void TearDown() override
    {
        // The page goes first, so its data sets close before their tables are dropped and before
        // the form holding the connection goes away.
        m_page.reset();
        // Only PostgreSQL tables outlive the test; the SQLite file goes with the temporary
        // directory.
        if (m_conn && m_conn->Connected() && pg())
            for (const char *table : {"customers", "orders"})
                QSqlQuery(QString("DROP TABLE IF EXISTS %1").arg(t(table)), m_conn->database());
        m_form.reset();
        // App() is global, so its connection list is emptied for the next test.
        App().DBConnections.clear();
    }

    bool pg() const { return GetParam() == Backend::PostgreSQL; }
    QString t(const QString &table) const { return table + m_suffix; }
    // A failed ASSERT ends only this helper; the calling test keeps running with the failure
    // recorded.
    void exec(const QString &sql)
    {
        QSqlQuery q(m_conn->database());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // A null QVariant when the query fails or has no row, so the caller's comparison fails
    // instead.
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(m_conn->database());
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }
    Page &page() { return *m_page; }
    // A DBTable on connection DB for the suffixed table; the index field names, id by default, set
    // the record order the tests count on.
    TAuDBTableProps &table(const QString &name, const QString &tableName,
                           const QString &index = "id")
    {
        auto &p = page().add<TAuDBTableProps>(name);
        p.TableName = t(tableName);
        p.IndexFieldNames = index;
        return p;
    }
    QString name(DataSet &d) { return d.fieldValue("name").toString(); }

    QTemporaryDir m_dir;
    QString m_suffix;
    std::unique_ptr<TGeneralForm> m_form;
    TAuDBConnection *m_conn = nullptr;
    std::unique_ptr<Page> m_page = std::make_unique<Page>();
    // Destroyed first among the members, after TearDown has already released the page and the
    // form.
    Messages m_messages;
};

TEST_P(DataSetTest, Navigation)
{
    table("Cust", "customers");
    // On failure the captured messages give the reason.
    ASSERT_TRUE(page().obj("Cust").DoActive(true, 1)) << m_messages.all();
    DataSet &d = page().ds("Cust");
    EXPECT_EQ(name(d), "Anna");
    // bof holds on the first record itself and eof on the last: next() at Berit stays there, and
    // prior() at Anna stays there too.
    EXPECT_TRUE(d.bof());
    d.next();
    EXPECT_EQ(name(d), "bert");
    d.last();
    EXPECT_EQ(name(d), "Berit");
    EXPECT_TRUE(d.eof());
    d.next();
    EXPECT_EQ(name(d), "Berit");
    d.prior();
    EXPECT_EQ(name(d), "Carla");
    d.first();
    d.prior();
    EXPECT_TRUE(d.bof());
    EXPECT_EQ(name(d), "Anna");
    EXPECT_EQ(d.recordCount(), 4);
    EXPECT_TRUE(page().events.contains("Cust.AfterScroll"));

    // Ordered by the index field names, descending.
    static_cast<TAuDBTableProps &>(*page().records[0]->Properties).IndexFieldNames = "name DESC";
    // records[0] is Cust's record; its properties were changed in place, and DoActive on the open
    // data set opens it again with the new order.
    ASSERT_TRUE(page().obj("Cust").DoActive(true, 1));
    QStringList order;
    for (d.first(); !d.eof(); d.next())
        order << name(d);
    // bert sorts above Carla, so names compare by character code, not by letter ignoring case.
    EXPECT_EQ(order.join(','), "bert,Carla,Berit,Anna");
    EXPECT_TRUE(page().obj("Cust").DoActive(false, 1));
    EXPECT_FALSE(d.active());
}

TEST_P(DataSetTest, EditingWritesTheDatabase)
{
    table("Cust", "customers");
    ASSERT_TRUE(page().obj("Cust").DoActive(true, 1));
    DataSet &d = page().ds("Cust");
    const QString c = t("customers");

    ASSERT_TRUE(d.edit());
    ASSERT_TRUE(d.setFieldValue("name", "Anne"));
    // The change reaches the table at once, as the direct query shows.
    ASSERT_TRUE(d.post()) << d.lastError().toStdString();
    EXPECT_EQ(scalar("SELECT name FROM " + c + " WHERE id = 1").toString(), "Anne");

    ASSERT_TRUE(d.append());
    EXPECT_EQ(d.state(), DataSetState::Insert);
    d.setFieldValue("name", "Dora");
    d.setFieldValue("qty", 5);
    ASSERT_TRUE(d.post()) << d.lastError().toStdString();
    // id was never set, so a non-null value after post is the generated key read back into the
    // record.
    const QVariant newId = d.fieldValue("id");
    EXPECT_FALSE(newId.isNull()); // the key the database gave
    EXPECT_EQ(scalar("SELECT name FROM " + c + " WHERE id = " + newId.toString()).toString(),
              "Dora");

    d.first();
    // The new record goes before the current one, here the first.
    ASSERT_TRUE(d.insert());
    d.setFieldValue("name", "Emil");
    d.next(); // moving posts
    EXPECT_EQ(d.state(), DataSetState::Browse);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + c + " WHERE name = 'Emil'").toInt(), 1);

    d.first();
    d.setFieldValue("name", "Xaver"); // editing starts by itself
    d.cancel();
    // Only the unposted change is dropped; the first record is Emil, kept where it was inserted
    // rather than moved by its id.
    EXPECT_EQ(name(d), "Emil");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + c + " WHERE name = 'Xaver'").toInt(), 0);

    // locate moves to Dora's row, which remove then deletes from the table.
    ASSERT_TRUE(d.locate("name", {"Dora"}, {}));
    ASSERT_TRUE(d.remove());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + c + " WHERE name = 'Dora'").toInt(), 0);
    for (const char *e : {"Cust.AfterPost", "Cust.AfterInsert", "Cust.AfterDelete"})
        EXPECT_TRUE(page().events.contains(e)) << e;

    // A row changed by someone else since it was read is not overwritten.
    d.first();
    // Back on Anne's row with id 1.
    ASSERT_TRUE(d.locate("id", {1}, {}));
    ASSERT_TRUE(d.edit());
    // Another statement changes the row after edit() has read it.
    exec("UPDATE " + c + " SET name = 'Other' WHERE id = 1");
    d.setFieldValue("name", "Mine");
    EXPECT_FALSE(d.post());
    EXPECT_NE(m_messages.all().find("changed or deleted by another user"), std::string::npos);
    // The refused post keeps the Edit state and the user's change until cancel.
    EXPECT_EQ(d.state(), DataSetState::Edit);
    d.cancel();
    // The other writer's value stands.
    EXPECT_EQ(scalar("SELECT name FROM " + c + " WHERE id = 1").toString(), "Other");
}

TEST_P(DataSetTest, LockTypes)
{
    auto &p = table("Cust", "customers");
    // Set before opening; read-only refuses every kind of change.
    p.LockType = ltReadOnly;
    ASSERT_TRUE(page().obj("Cust").DoActive(true, 1));
    DataSet &d = page().ds("Cust");
    EXPECT_FALSE(d.edit());
    EXPECT_FALSE(d.append());
    EXPECT_FALSE(d.remove());
    // Only checks that the message appears at least once.
    EXPECT_NE(m_messages.all().find("The data set is read-only."), std::string::npos);

    // The lock type on the same props takes effect on reopening.
    p.LockType = ltPessimistic;
    ASSERT_TRUE(page().obj("Cust").DoActive(true, 1));
    ASSERT_TRUE(d.edit()) << d.lastError().toStdString();
    d.setFieldValue("qty", 99);
    ASSERT_TRUE(d.post()) << d.lastError().toStdString();
    EXPECT_EQ(scalar("SELECT qty FROM " + t("customers") + " WHERE id = 1").toInt(), 99);
    ASSERT_TRUE(d.edit());
    d.setFieldValue("qty", 7);
    // Cancelling under a pessimistic lock writes nothing: qty stays 99.
    d.cancel();
    EXPECT_EQ(scalar("SELECT qty FROM " + t("customers") + " WHERE id = 1").toInt(), 99);
}

TEST_P(DataSetTest, MasterDetail)
{
    table("Cust", "customers");
    // The detail's index field customer_id is matched against the master's MasterFields, here id.
    auto &o = table("Ord", "orders", "customer_id");
    o.MasterSource = "Cust";
    o.MasterFields = "id";
    ASSERT_TRUE(page().obj("Cust").DoActive(true, 1));
    ASSERT_TRUE(page().obj("Ord").DoActive(true, 1));
    // Linked after both are open; from then on the detail shows only the current customer's
    // orders.
    page().obj("Ord").linkMaster();
    DataSet &c = page().ds("Cust");
    DataSet &d = page().ds("Ord");
    // From SetUp's data: customer 1 has orders 1 and 2, customer 2 has order 3 with amount 5, and
    // customer 4, the last, has none.
    EXPECT_EQ(d.recordCount(), 2);
    c.next();
    EXPECT_EQ(d.recordCount(), 1);
    EXPECT_EQ(d.fieldValue("amount").toDouble(), 5.0);
    c.last();
    EXPECT_EQ(d.recordCount(), 0);
    ASSERT_TRUE(d.append());
    EXPECT_EQ(d.fieldValue("customer_id").toInt(), 4); // the link fills the key
    d.setFieldValue("amount", 42);
    ASSERT_TRUE(d.post()) << d.lastError().toStdString();
    EXPECT_EQ(scalar("SELECT amount FROM " + t("orders") + " WHERE customer_id = 4").toDouble(),
              42.0);
    c.first();
    // Customer 1 still has two; the new order belongs to customer 4.
    EXPECT_EQ(d.recordCount(), 2);
}

TEST_P(DataSetTest, LookupAndCalculatedFieldsWithFormats)
{
    auto &c = table("Cust", "customers");
    // Each term {a, b, c} adds a * b / c, and terms in the second list are subtracted. total is
    // price * qty / 1: 2.5 * 4 = 10.00 for Anna, 1234.5 * 2 = 2,469.00 for Berit.
    TTableCalField total{"total", ftCurrency, 20, {{"price", "qty", "1"}}, {}};
    // 1 * price / 0 gives 0; 3 * 2 gives 6; minus qty / 2.
    TTableCalField odd{
        "odd", ftFloat, 20, {{"1", "price", "0"}, {"3", "2", ""}}, {{"", "qty", "2"}}};
    // A text field gives no value: the term is its multiplier alone.
    TTableCalField label{"label", ftWideString, 20, {{"price", "name", "1"}}, {}};
    // An empty divisor means no division and an empty multiplier counts as 1, so odd for Anna (qty
    // 4) is 0 + 6 - 4 / 2 = 4, and for bert (qty 3) 6 - 1.5 = 4.5. label has the text field as one
    // factor and comes to price / 1.
    c.CalFields = {total, odd, label};
    // ~ stands for the value in Name: ~; 0.0 shows 1.25 as 1.3; #,##0.00 groups thousands, as in
    // 2,469.00.
    c.FieldFormats = {{"total", "#,##0.00"}, {"price", "0.0"}, {"name", "Name: ~"}};
    // The OnCalcFields script gets one action; the event is then expected among the fired ones.
    TAuActions *calc = c.CustomEvents.find("OnCalcFields", apstScript);
    ASSERT_TRUE(calc);
    calc->Actions.append();

    auto &o = table("Ord", "orders");
    // custname looks up orders.customer_id as id in Cust and shows that customer's name.
    o.Fields = {{"custname", ftWideString, 20, "customer_id", "Cust", "id", "name"}};
    ASSERT_TRUE(page().obj("Cust").DoActive(true, 1));
    ASSERT_TRUE(page().obj("Ord").DoActive(true, 1));
    DataSet &d = page().ds("Cust");

    struct Expect
    {
        const char *name, *total, *odd, *label, *price;
    };
    const Expect rows[] = {{"Name: Anna", "10.00", "4", "2.5", "2.5"},
                           {"Name: bert", "30.00", "4.5", "10", "10.0"},
                           {"Name: Carla", "10.00", "2", "1.25", "1.3"},
                           {"Name: Berit", "2,469.00", "5", "1234.5", "1234.5"}};
    const int fName = d.fieldIndex("name"), fTotal = d.fieldIndex("total"),
              fOdd = d.fieldIndex("odd"), fLabel = d.fieldIndex("label"),
              fPrice = d.fieldIndex("price");
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(d.displayText(row, fName), rows[row].name);
        EXPECT_EQ(d.displayText(row, fTotal), rows[row].total);
        EXPECT_EQ(d.displayText(row, fOdd), rows[row].odd);
        EXPECT_EQ(d.displayText(row, fLabel), rows[row].label);
        EXPECT_EQ(d.displayText(row, fPrice), rows[row].price);
    }
    // The declared type decides how the value is held: a Double for ftCurrency, a QString for the
    // text field even though its value is a number.
    EXPECT_EQ(d.value(0, fTotal).typeId(), QMetaType::Double);
    EXPECT_EQ(d.value(0, fLabel).typeId(), QMetaType::QString);
    EXPECT_TRUE(page().events.contains("Cust.OnCalcFields"));

    // Calculated fields follow edits; lookups follow the looked-up table.
    d.setFieldValue("qty", 10);
    // setFieldValue started editing by itself; qty 10 makes Anna's total 2.5 * 10 = 25.00 before
    // any post.
    EXPECT_EQ(d.displayText(0, fTotal), "25.00");
    ASSERT_TRUE(d.post());
    DataSet &ord = page().ds("Ord");
    const int fCust = ord.fieldIndex("custname");
    // Order rows 0 and 2 have customer_id 1 and 2.
    EXPECT_EQ(ord.text(0, fCust), "Anna");
    EXPECT_EQ(ord.text(2, fCust), "bert");
    // A lookup field takes no value.
    EXPECT_FALSE(ord.setFieldValue("custname", "x"));
}

TEST_P(DataSetTest, LocateOptions)
{
    table("Cust", "customers");
    ASSERT_TRUE(page().obj("Cust").DoActive(true, 1));
    DataSet &d = page().ds("Cust");
    struct Row
    {
        const char *fields;
        QVariantList values;
        bool caseInsensitive, partial;
        const char *found; // "" = not found, position kept
    };
    // Defaults are case-sensitive and whole-value. The first match in id order wins, so BER finds
    // bert (id 2) before Berit (id 4), while case-sensitive Ber passes over bert. The text 8
    // matches the integer qty 8, and several fields are separated by ; with one value each.
    const Row rows[] = {
        {"name", {"bert"}, false, false, "bert"},
        {"name", {"Bert"}, false, false, ""},
        {"name", {"BERT"}, true, false, "bert"},
        {"name", {"Ber"}, false, true, "Berit"},
        {"name", {"BER"}, true, true, "bert"},
        {"name", {"Ber"}, false, false, ""},
        {"qty", {"8"}, false, false, "Carla"},
        {"city;qty", {"Oslo", 8}, false, false, "Carla"},
        {"price", {1234.5}, false, false, "Berit"},
        {"nosuch", {"x"}, false, false, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.fields) + " " + r.values[0].toString().toStdString());
        // Starting on Anna each time, so a failed locate must leave the cursor on Anna.
        d.first();
        const bool found = d.locate(r.fields, r.values, {r.caseInsensitive, r.partial});
        EXPECT_EQ(found, *r.found != 0);
        EXPECT_EQ(name(d), *r.found ? r.found : "Anna");
    }
    // The locate command: case-sensitive, partial on request.
    EXPECT_TRUE(page().obj("Cust").locate("name", "Car", true));
    EXPECT_EQ(name(d), "Carla");
    // The object's locate has no case option: car does not match Carla even with partial matching
    // on.
    EXPECT_FALSE(page().obj("Cust").locate("name", "car", true));
}

TEST_P(DataSetTest, BlobsToAndFromFiles)
{
    table("Cust", "customers");
    ASSERT_TRUE(page().obj("Cust").DoActive(true, 1));
    DataSet &d = page().ds("Cust");
    QByteArray bytes;
    // 512 bytes, every value from 0 to 255 twice, NUL included.
    for (int i = 0; i < 512; ++i)
        bytes.append(char(i & 0xFF));
    const QString in = m_dir.filePath("in.bin"), out = m_dir.filePath("out.bin");
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Loading into the field starts editing, and post writes the bytes.
    ASSERT_TRUE(d.loadBlobFromFile("photo", in));
    ASSERT_TRUE(d.post()) << d.lastError().toStdString();
    EXPECT_EQ(d.text(0, d.fieldIndex("photo")), "(BLOB)");
    // Reopening reads the photo back from the table before it is saved to out.bin.
    ASSERT_TRUE(page().obj("Cust").DoActive(true, 1));
    ASSERT_TRUE(d.saveBlobToFile("photo", out));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    // A file that is missing gives false and starts no edit.
    EXPECT_FALSE(d.loadBlobFromFile("photo", m_dir.filePath("missing.bin")));
    EXPECT_EQ(d.state(), DataSetState::Browse);
}

TEST_P(DataSetTest, FilterAndRefresh)
{
    auto &p = table("Cust", "customers");
    // The filter applies only while Filtered is set; Oslo gives Anna and Carla.
    p.Filter = "city = 'Oslo'";
    p.Filtered = true;
    ASSERT_TRUE(page().obj("Cust").DoActive(true, 1));
    DataSet &d = page().ds("Cust");
    EXPECT_EQ(d.recordCount(), 2);
    // Reopening reads the properties again: no filter, four rows, now in name order.
    p.Filtered = false;
    p.IndexFieldNames = "name";
    ASSERT_TRUE(page().obj("Cust").DoActive(true, 1));
    EXPECT_EQ(d.recordCount(), 4);

    ASSERT_TRUE(d.locate("name", {"Carla"}, {}));
    // A row added behind the data set's back stays unseen until refresh.
    exec("INSERT INTO " + t("customers") + " (id, name, city) VALUES (10, 'Aaron', 'Oslo')");
    EXPECT_EQ(d.recordCount(), 4);
    // In name order Aaron comes first, moving Carla from row 2 to row 3; refresh finds her by her
    // key, not by her row.
    ASSERT_TRUE(d.refresh());
    EXPECT_EQ(d.recordCount(), 5);
    EXPECT_EQ(name(d), "Carla"); // the same record, found again by its key
}

TEST_P(DataSetTest, ParametersAreBoundValues)
{
    const QString c = t("customers");
    const QString evil = "x'; DROP TABLE " + c + "; --";
    auto &q = page().add<TAuDBQueryProps>("Q");
    // PNAME is inside quotes and PCITY bare; the stored values show that each, quotes included, is
    // replaced by one bound value, so neither value becomes SQL text.
    q.SQL = "INSERT INTO " + c + " (id, name, city) VALUES (50, 'PNAME', PCITY)";
    // A parameter is name, source object and field; UNUSED does not occur in the SQL and the
    // statement still succeeds.
    q.Params = {{"PNAME", "EditName", ""}, {"PCITY", "EditCity", ""}, {"UNUSED", "Nowhere", ""}};
    page().values["EditName"] = evil;
    page().values["EditCity"] = "y'); DROP TABLE " + c + "; --";
    ASSERT_TRUE(page().obj("Q").DoExecuteSQL(1)) << m_messages.all();
    // The built SQL holds no value text, only what binds them.
    EXPECT_FALSE(page().obj("Q").builtSql().contains("DROP"));
    EXPECT_EQ(scalar("SELECT name FROM " + c + " WHERE id = 50").toString(), evil);
    EXPECT_EQ(scalar("SELECT city FROM " + c + " WHERE id = 50").toString(),
              page().values["EditCity"].toString());
    // The four rows from SetUp plus id 50.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + c).toInt(), 5); // the table survives

    // A name used twice, a LIKE pattern, and a data set's field as a value.
    table("Cust", "customers");
    ASSERT_TRUE(page().obj("Cust").DoActive(true, 1));
    auto &s = page().add<TAuDBQueryProps>("S");
    s.SQL = "SELECT name FROM " + c +
            " WHERE (city = TOWN OR name = TOWN OR name LIKE '%PART%') "
            "AND id <> KEYID ORDER BY name";
    s.Params = {{"TOWN", "EditTown", ""}, {"PART", "EditPart", ""}, {"KEYID", "Cust", "id"}};
    page().values["EditTown"] = "Oslo";
    page().values["EditPart"] = "ert";
    ASSERT_TRUE(page().obj("S").DoActive(true, 1)) << m_messages.all();
    // TOWN twice, PART once and KEYID once make four bound values. KEYID is Cust's current id, 1,
    // so Anna is excluded; Oslo gives Carla, %ert% gives bert, and character-code order puts Carla
    // first.
    EXPECT_EQ(page().obj("S").boundValues().size(), 4);
    QStringList names;
    DataSet &d = page().ds("S");
    for (d.first(); !d.eof(); d.next())
        names << name(d);
    EXPECT_EQ(names.join(','), "Carla,bert"); // Anna (id 1) is left out

    // The parameter messages.
    struct Row
    {
        TSQLParam param;
        const char *message;
    };
    // Closed so that a parameter reading Cust's field reports the NotActive message.
    page().obj("Cust").DoActive(false, 1);
    const Row rows[] = {
        {{"P", "Ghost", ""},
         "SQLParameter Error: SQLParameter\"P\": Object can not be found. \"Ghost\"."},
        {{"P", "Cust", "id"},
         "SQLParameter Error: SQLParameter \"P\": The DataSet is not active. \"Cust\"."},
        {{"P", "Picture", ""},
         "SQLParameter Error: SQLParameter \"P\": The object can not work as a SQLParameter. "
         "\"Picture\"."},
    };
    for (const Row &r : rows) {
        m_messages.lines.clear();
        s.SQL = "SELECT * FROM " + c + " WHERE id = P";
        s.Params = {r.param};
        EXPECT_FALSE(page().obj("S").DoActive(true, 1));
        EXPECT_EQ(m_messages.lines.value(0).toStdString(), r.message);
    }
    // Open again for the missing and unknown field-name errors.
    ASSERT_TRUE(page().obj("Cust").DoActive(true, 1));
    for (const auto &[field, message] :
         {std::pair{"",
                    "SQLParameter Error: SQLParameter \"P\": The Field Name is missing. \"Cust\"."},
          std::pair{"nope", "SQLParameter Error: SQLParameter \"P\": The Field Name can not be "
                            "found. \"nope\"."}}) {
        m_messages.lines.clear();
        s.Params = {{"P", "Cust", field}};
        EXPECT_FALSE(page().obj("S").DoActive(true, 1));
        EXPECT_EQ(m_messages.lines.value(0).toStdString(), message);
    }
}

TEST_P(DataSetTest, ParametersAreFoundInOnePassOutsideCommentsAndIdentifiers)
{
    const QString c = t("customers");
    // A value that holds another parameter's name stays as typed.
    auto &q = page().add<TAuDBQueryProps>("Q");
    // Parameter names may hold %; the bound value of %A% contains %B% and is not searched again.
    q.SQL = "INSERT INTO " + c + " (id, name, city) VALUES (60, 'said %A%', %B%)";
    q.Params = {{"%A%", "EditA", ""}, {"%B%", "EditB", ""}};
    page().values["EditA"] = "user typed %B%";
    page().values["EditB"] = "SECOND";
    ASSERT_TRUE(page().obj("Q").DoExecuteSQL(1)) << m_messages.all();
    EXPECT_EQ(scalar("SELECT name FROM " + c + " WHERE id = 60").toString(), "said user typed %B%");
    EXPECT_EQ(scalar("SELECT city FROM " + c + " WHERE id = 60").toString(), "SECOND");

    // Names in comments and quoted identifiers are text: GHOST names no object
    // and is never evaluated; "KEY" stays a column name.
    const struct
    {
        const char *sql;
        int bound;
    } rows[] = {
        {"SELECT name AS \"KEY\" FROM %1 WHERE id = KEY -- GHOST KEY\n", 1},
        {"SELECT name AS \"KEY\" FROM %1 /* GHOST\nKEY */ WHERE id = KEY", 1},
        {"SELECT name AS \"KEY\" FROM %1 WHERE id = KEY AND name <> '--KEY/*'", 2},
    };
    auto &s = page().add<TAuDBQueryProps>("S");
    // Page knows no object Ghost, so evaluating GHOST would log a message; the empty message list
    // shows it was never evaluated.
    s.Params = {{"GHOST", "Ghost", ""}, {"KEY", "EditKey", ""}};
    page().values["EditKey"] = 3;
    for (const auto &r : rows) {
        m_messages.lines.clear();
        s.SQL = QString::fromLatin1(r.sql).arg(c);
        ASSERT_TRUE(page().obj("S").DoActive(true, 1)) << r.sql << m_messages.all();
        EXPECT_TRUE(m_messages.lines.isEmpty()) << r.sql << m_messages.all();
        EXPECT_EQ(page().obj("S").boundValues().size(), r.bound) << r.sql;
        EXPECT_TRUE(page().obj("S").builtSql().contains("\"KEY\"")) << r.sql;
        DataSet &d = page().ds("S");
        d.first();
        // KEY here is the column alias; id = 3 selects Carla.
        EXPECT_EQ(d.fieldValue("KEY").toString(), "Carla") << r.sql;
        page().obj("S").DoActive(false, 1);
    }
}

TEST_P(DataSetTest, FailuresLeaveTheDataSetUsable)
{
    auto &q = page().add<TAuDBQueryProps>("Q");
    q.SQL = "SELEC broken";
    EXPECT_FALSE(page().obj("Q").DoActive(true, 1));
    ASSERT_EQ(m_messages.lines.size(), 1);
    EXPECT_TRUE(m_messages.lines[0].startsWith(
        "Information: Failed to open DBQuery \"Q\". SQL: SELEC broken\n"))
        << m_messages.all();
    // The failed open leaves the data set closed, yet the same object opens once the SQL is valid.
    EXPECT_FALSE(page().ds("Q").active());
    q.SQL = "SELECT COUNT(*) AS n FROM " + t("customers");
    ASSERT_TRUE(page().obj("Q").DoActive(true, 1));
    EXPECT_EQ(page().ds("Q").fieldValue("n").toInt(), 4);

    m_messages.lines.clear();
    q.SQL = "UPDATE nosuchtable SET x = 1";
    EXPECT_FALSE(page().obj("Q").DoExecuteSQL(1));
    EXPECT_TRUE(m_messages.lines.value(0).startsWith(
        "Information: Failed to ExecuteSQL \"Q\". SQL: UPDATE nosuchtable SET x = 1\n"));

    m_messages.lines.clear();
    auto &bad = table("T", "nosuchtable");
    EXPECT_FALSE(page().obj("T").DoActive(true, 1));
    EXPECT_TRUE(
        m_messages.lines.value(0).startsWith("Information: Failed to open DBTable \"T\".\n"));
    bad.TableName = t("customers");
    EXPECT_TRUE(page().obj("T").DoActive(true, 1));

    m_messages.lines.clear();
    bad.DatabaseName = "";
    EXPECT_FALSE(page().obj("T").DoActive(true, 1));
    bad.DatabaseName = "Nope";
    EXPECT_FALSE(page().obj("T").DoActive(true, 1));
    // A missing and an unknown connection name give different messages.
    EXPECT_EQ(m_messages.lines.join('|'),
              "Information: Database property is missing.|Information: Database connection can not "
              "be found \"Nope\".");

    // A closed connection: nothing at run time; the designer asks first.
    bad.DatabaseName = "DB";
    m_conn->DoClose();
    EXPECT_FALSE(page().ds("T").active()); // closed with its connection
    m_messages.lines.clear();
    // At run time a closed connection fails without any message.
    EXPECT_FALSE(page().obj("T").DoActive(true, 1));
    EXPECT_TRUE(m_messages.lines.isEmpty());
    App().IsDesigner = true;
    // The saved project file gives the designer a base folder; the queued Yes answers the question
    // asked next.
    App().DataFileName = m_dir.filePath("project.pwp"); // the designer's base folder
    m_messages.answers = {platform::MessageResult::Yes};
    // The Yes answer opens the connection and then the data set.
    EXPECT_TRUE(page().obj("T").DoActive(true, 1));
    EXPECT_EQ(m_messages.lines.value(0),
              "Information: The database connection \"DB\" is not connected. Open it?");
    App().IsDesigner = false;
    App().DataFileName.clear();

    // A failing post keeps the record being edited.
    DataSet &d = page().ds("T");
    // setFieldValue starts editing. PostgreSQL rejects text in an integer column at post, which
    // must fail and keep Edit; SQLite column types do not refuse text, so there the change is
    // cancelled instead.
    d.setFieldValue("qty", "not a number");
    if (pg()) {
        EXPECT_FALSE(d.post());
        EXPECT_EQ(d.state(), DataSetState::Edit);
        d.cancel();
    } else {
        d.cancel();
    }
    d.next();
    // After the failure, navigation still works from Anna.
    EXPECT_EQ(name(d), "bert");
}

TEST_P(DataSetTest, WritesWhileRowsAreStillUnread)
{
    QStringList values;
    for (int i = 1000; i < 1200; ++i) // clear of the keys the database gives
        values << QString("(%1, 1, %1)").arg(i);
    // 200 more orders for customer 1, giving 204 rows.
    exec("INSERT INTO " + t("orders") + " (id, customer_id, amount) VALUES " + values.join(','));
    table("Ord", "orders");
    ASSERT_TRUE(page().obj("Ord").DoActive(true, 1));
    DataSet &d = page().ds("Ord");
    // Not all rows are fetched yet when the insert and the remove happen.
    ASSERT_LT(d.fetchedCount(), 204); // read as needed
    ASSERT_TRUE(d.insert());
    d.setFieldValue("amount", 1);
    ASSERT_TRUE(d.post()) << d.lastError().toStdString();
    d.next();
    ASSERT_TRUE(d.remove());
    // 204 rows plus one inserted, less one removed.
    EXPECT_EQ(d.recordCount(), 204);
    QSet<qint64> ids;
    for (int row = 0; row < d.recordCount(); ++row)
        ids.insert(d.value(row, d.fieldIndex("id")).toLongLong());
    // Fetching the rest after the writes neither repeats a row nor loses one.
    EXPECT_EQ(ids.size(), 204); // no row read twice
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + t("orders")).toInt(), 204);
}

TEST_P(DataSetTest, ActionCommandsOnAHeadlessPage)
{
    // One form gives the session and the host a page; objects are then added straight to
    // host.root.
    App().Project.Forms.clear();
    App().Project.Forms.append().FormName = "Page1";
    RunSession session(App());
    HeadlessHost host(session, 0);
    TAuObject &cust = host.root.Objects.append();
    cust.ObjectName = "Cust";
    cust.ObjectType = otDBTable;
    auto props = std::make_unique<TAuDBTableProps>();
    props->DatabaseName = "DB";
    props->TableName = t("customers");
    props->IndexFieldNames = "id";
    cust.Properties = std::move(props);
    TAuObject &edit = host.root.Objects.append();
    edit.ObjectName = "Edit1";
    edit.ObjectType = otEdit;
    // Edit1's text is the value source for the actions below.
    host.stateOf(edit).text = "Zed";
    HeadlessDatabase databases(host);
    // prepare sets up data-set objects for the host's data-set records, which objectFor returns.
    databases.prepare();

    // Appends one action; for the locate command the option asks for partial matching, as Car
    // finding Carla shows.
    auto act = [](TAuActions &list, TCommandType c, const QString &p1, const QString &p2 = {},
                  const QString &p3 = {}, bool option = false) {
        TAuAction &a = list.Actions.append();
        a.Command = c;
        a.Param1 = p1;
        a.Param2 = p2;
        a.Param3 = p3;
        a.OptionBool = option;
    };
    TAuActions list;
    act(list, ctOpenDataSet, "Cust");
    act(list, ctDataSetNext, "Cust");
    act(list, ctSetDataSetFieldValue, "Cust", "name", "Edit1");
    act(list, ctDataSetPost, "Cust");
    Executor executor(session);
    // Opens at id 1, steps to id 2 (bert), copies Edit1's text into name and posts.
    executor.RunEvent(list, host);
    EXPECT_EQ(scalar("SELECT name FROM " + t("customers") + " WHERE id = 2").toString(), "Zed");
    EXPECT_TRUE(host.log.contains("event Cust AfterPost")) << host.log.join('\n').toStdString();
    EXPECT_EQ(host.dataSetState(cust, DataSetQuery::HasRecords), true);

    TAuActions locate;
    host.stateOf(edit).text = "Car";
    // Partial, case-sensitive match of Car.
    act(locate, ctDataSetLocate, "Cust", "name", "Edit1", true);
    executor.RunEvent(locate, host);
    EXPECT_EQ(databases.objectFor(&cust)->dataSet().fieldValue("name").toString(), "Carla");

    TAuActions close;
    act(close, ctCloseDatabase, "DB");
    executor.RunEvent(close, host);
    // Closing the database also closes the data set on it.
    EXPECT_EQ(host.databaseConnected("DB"), false);
    EXPECT_EQ(host.dataSetState(cust, DataSetQuery::Active), false);
    App().Project.Forms.clear();
    // TearDown drops the PostgreSQL tables only while m_conn is connected.
    m_conn->DoOpen(2); // for the clean-up
}

// Every TEST_P runs once per backend; the PostgreSQL run skips itself without a server.
INSTANTIATE_TEST_SUITE_P(Backends, DataSetTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL), backendName);

// --- Connections -------------------------------------------------------------------------

class ConnectionTest : public ::testing::Test
{
protected:
    // Resets the global App() state; with no DataFileName there is no saved project.
    void SetUp() override
    {
        App().IsDesigner = false;
        App().Project.ApplicationType = atNormal;
        App().ProgramFolder = m_dir.path();
        App().DataFileName.clear();
        App().DBConnections.clear();
    }
    void TearDown() override
    {
        m_form.reset();
        App().DBConnections.clear();
        App().IsDesigner = false;
    }
    // Replaces App()'s connections with one named X and builds a new form from them, replacing the
    // previous one.
    TAuDBConnection *make(TDBConnectionType type, const QString &text, int timeout = 15)
    {
        auto props = std::make_unique<TAuDBConnectionProps>();
        props->DBConnectionName = "X";
        props->DBConnectionType = type;
        props->DBConnectionString = text;
        props->ConnectionTimeout = timeout;
        App().DBConnections.clear();
        App().DBConnections.append(std::move(props));
        m_form = std::make_unique<TGeneralForm>();
        m_form->syncConnections(App());
        return m_form->findConnection("X");
    }
    void file(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TGeneralForm> m_form;
    Messages m_messages;
};

TEST_F(ConnectionTest, EmbeddedSQLiteBesideTheProgram)
{
    {
        // An empty file is a new SQLite database.
        file("shop.db", {});
    }
    TAuDBConnection *c = make(dctAccess, ".\\shop.db");
    ASSERT_TRUE(c->DoOpen(1)) << m_messages.all();
    EXPECT_EQ(c->driverName(), "QSQLITE");
    EXPECT_TRUE(c->props().DBConnected);
    // A second open on a connected connection returns false.
    EXPECT_FALSE(c->DoOpen(1)); // already open
    c->DoClose();
    EXPECT_FALSE(c->props().DBConnected);

    // A data-link file naming the same database.
    file("shop.udl", "[oledb]\n; comment\nProvider=SQLite;Data Source=shop.db\n");
    // The data-link file's Data Source, shop.db, resolves to the same file.
    c = make(dctFile, "./shop.udl");
    EXPECT_TRUE(c->DoOpen(1)) << m_messages.all();
    EXPECT_TRUE(m_messages.lines.isEmpty());
}

TEST_F(ConnectionTest, ErrorsGiveMessagesAndNeverThePassword)
{
    // Listening on port 0 takes a free port; closing it leaves a local port that refuses
    // connections.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    file("notes.txt", "plain text");

    struct Row
    {
        TDBConnectionType type;
        QString text;
        QString message; // the start of the one message shown
    };
    const QString missing = m_dir.filePath("missing.mdb");
    // A pipe or a folder is there: the message gives the reason it cannot be used.
    const QString pipe = m_dir.filePath("pipe.mdb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = m_dir.filePath("folder.mdb");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Four rows fail on the file itself and four on the connection string: malformed text, unknown
    // provider, refused port and an empty string.
    const QList<Row> rows = {
        {dctAccess, missing,
         "Database Connection: Database connection file \"" + missing + "\" can not be found."},
        {dctAccess, pipe,
         "Database Connection: Database connection file \"" + pipe +
             "\" can not be opened: Not a regular file."},
        {dctAccess, folder,
         "Database Connection: Database connection file \"" + folder +
             "\" can not be opened: Is a directory."},
        {dctAccess, m_dir.filePath("notes.txt"),
         "Information: Failed to connect database \"X\".\nThe file"},
        {dctString, "Provider=PostgreSQL;Password=Secret1;garbage",
         "Information: Failed to connect database \"X\".\nThe connection string is malformed"},
        {dctString, "Provider=SQLOLEDB.1;Data Source=srv;User ID=sa;Password=Secret1",
         "Information: Failed to connect database \"X\".\nThe database provider \"SQLOLEDB.1\""},
        {dctString,
         QString("Provider=PostgreSQL;Data Source=127.0.0.1;Port=%1;Initial Catalog=x;User "
                 "ID=u;Password=Secret1")
             .arg(closedPort),
         "Information: Failed to connect database \"X\".\n"},
        {dctString, "", "Information: Database connection property is missing \"X\"."},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text.toStdString());
        m_messages.lines.clear();
        // A short timeout keeps the refused-port row quick.
        TAuDBConnection *c = make(r.type, r.text, 3);
        EXPECT_FALSE(c->DoOpen(1));
        EXPECT_FALSE(c->Connected());
        ASSERT_EQ(m_messages.lines.size(), 1) << m_messages.all();
        EXPECT_TRUE(m_messages.lines[0].startsWith(r.message)) << m_messages.all();
        // Secret1 is in several strings but never in a message.
        EXPECT_FALSE(m_messages.lines[0].contains("Secret1"));
        // With 0 the failure is reported nowhere: the count stays at one.
        EXPECT_FALSE(c->DoOpen(0)); // silent
        EXPECT_EQ(m_messages.lines.size(), 1);
    }

    if (havePostgres()) {
        m_messages.lines.clear();
        // A real server with the wrong password.
        TAuDBConnection *c = make(dctString, pgString("WrongSecret"));
        EXPECT_FALSE(c->DoOpen(1));
        EXPECT_TRUE(
            m_messages.lines.value(0).startsWith("Information: Failed to connect database \"X\"."));
        EXPECT_FALSE(m_messages.all().find("WrongSecret") != std::string::npos);
    }

    // In the designer, a relative path needs a saved project.
    App().IsDesigner = true;
    m_messages.lines.clear();
    // In the designer a relative path needs the saved project, and SetUp cleared DataFileName.
    EXPECT_FALSE(make(dctAccess, ".\\shop.db")->DoOpen(1));
    EXPECT_EQ(m_messages.lines.value(0),
              "Database Connection: The project has never be saved. Relative directory "
              "\".\\shop.db\" can not work.");
}

} // namespace
