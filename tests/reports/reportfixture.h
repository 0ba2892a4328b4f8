/*
 * Creates the report test data. makeShopDatabase fills an SQLite file with kRows orders.
 * shopConnection describes the "Shop" connection that the page's tables name. buildShopPage lays
 * out the Orders table and a report Rep with its bands and fields, using the add, band, fieldText
 * and label helpers. add creates each object's properties for its type, and props later casts them
 * to the concrete class. customerName, amountOf and totalAmount recompute the stored values, so
 * tests can check report output against them.
 */
#pragma once

// A small shop database and a page whose report lists its orders: page
// header with the page number, title, column header, one detail band,
// summary with two sums and a page footer.

#include "model/records.h"
#include "objects/props/connectionprops.h"
#include "objects/props/dbprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/reportitemprops.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace pw::reporttest {

constexpr int kRows = 120;

// The name of order i (1-based): Unicode, commas and quotes on some.
inline QString customerName(int i)
{
    // Record 7 is checked first, so it keeps the quote-and-comma name.
    if (i == 7)
        return QStringLiteral("Smith, \"Bob\" & Co");
    if (i % 10 == 3)
        return QStringLiteral("Zoë Ødegård %1").arg(i, 3, 10, QLatin1Char('0'));
    return QStringLiteral("Customer %1").arg(i, 3, 10, QLatin1Char('0'));
}

// Amounts i * 1.5, net i; every 9th order has no amount.
inline double amountOf(int i)
{
    // Returns 0 where makeShopDatabase stores NULL (every multiple of 9), so sums of this function
    // match sums that skip NULLs; amountOf(4) is 6.
    return i % 9 == 0 ? 0 : i * 1.5;
}

inline bool makeShopDatabase(const QString &file)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "report-setup");
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        // "Net (EUR)" is quoted because the name holds a space and parentheses; the summary refers
        // to it by this exact name.
        ok = ok && q.exec("CREATE TABLE orders (id INTEGER PRIMARY KEY, name TEXT, amount REAL, "
                          "\"Net (EUR)\" REAL, note TEXT)");
        // All 120 inserts run in one transaction, and it is committed only when every step
        // succeeded.
        ok = ok && db.transaction();
        for (int i = 1; ok && i <= kRows; ++i) {
            q.prepare("INSERT INTO orders VALUES (?, ?, ?, ?, ?)");
            q.addBindValue(i);
            q.addBindValue(customerName(i));
            q.addBindValue(i % 9 == 0 ? QVariant() : QVariant(i * 1.5));
            q.addBindValue(double(i));
            // Records 1, 41 and 81 get a long note: "long note 1 " repeated 30 times is 360
            // characters.
            q.addBindValue(i % 40 == 1
                               ? QString(QStringLiteral("long note %1 ").arg(i)).repeated(30)
                               : QString());
            ok = q.exec();
        }
        ok = ok && db.commit();
    }
    // db and q are already destroyed by the block above, so the connection name can be removed.
    QSqlDatabase::removeDatabase("report-setup");
    return ok;
}

// The name "Shop" matches the DatabaseName of the tables built here; the caller owns the returned
// properties.
inline std::unique_ptr<TAuDBConnectionProps> shopConnection(const QString &connectionString)
{
    auto c = std::make_unique<TAuDBConnectionProps>();
    c->DBConnectionName = QStringLiteral("Shop");
    c->DBConnectionType = dctAccess;
    c->DBConnectionString = connectionString;
    c->DBConnected = true;
    return c;
}

// Appends a child to parent.Objects, by default at 0,0 with size 97 x 17. Its properties come from
// ObjectCodec for the given type, so props<P> can reach them.
inline TAuObject &add(TAuObject &parent, TObjectType type, const QString &name, int left = 0,
                      int top = 0, int width = 97, int height = 17)
{
    TAuObject &o = parent.Objects.append();
    o.ObjectType = type;
    o.ObjectName = name;
    o.Left = left;
    o.Top = top;
    o.Width = width;
    o.Height = height;
    o.Properties = ObjectCodec().create(type);
    return o;
}

template <class P> P &props(TAuObject &o)
{
    // A dynamic_cast to a reference throws std::bad_cast when the properties are not a P, so a
    // type mismatch stops the test at once.
    return dynamic_cast<P &>(*o.Properties);
}

inline TAuObject &band(TAuObject &report, TQRBandType type, const QString &name, int height)
{
    // Every band is 700 wide at the origin; only its type and height differ.
    TAuObject &b = add(report, otRepBand, name, 0, 0, 700, height);
    props<TAuRepBandProps>(b).BandType = type;
    return b;
}

inline void fieldText(TAuObject &band, const QString &name, const QString &field, int left,
                      int width = 150)
{
    // Field texts sit 2 below the band top, 17 high, and are bound to the Orders data set.
    auto &p = props<TAuRepDBTextProps>(add(band, otRepDBText, name, left, 2, width, 17));
    p.DataSetName = QStringLiteral("Orders");
    p.DataField = field;
}

inline void label(TAuObject &band, const QString &name, const QString &caption, int left)
{
    props<TAuRepLabelProps>(add(band, otRepLabel, name, left, 2, 150, 17)).Caption = caption;
}

// The page: the table Orders and the report Rep over it.
inline TAuObject &buildShopPage(TAuObject &root)
{
    auto &t = props<TAuDBTableProps>(add(root, otDBTable, "Orders"));
    t.DatabaseName = QStringLiteral("Shop");
    t.TableName = QStringLiteral("orders");
    t.IndexFieldNames = QStringLiteral("id");
    t.Active = true;
    TAuObject &rep = add(root, otReport, "Rep", 0, 0, 800, 600);
    auto &r = props<TAuReportProps>(rep);
    r.DataSetName = QStringLiteral("Orders");
    r.ReportTitle = QStringLiteral("Orders report");
    // Bands are appended in order: page header, title, column header, detail, summary, page
    // footer.
    TAuObject &header = band(rep, rbPageHeader, "Header", 30);
    // Shows the page number after the text "Page ".
    auto &page = props<TAuRepSysDataProps>(add(header, otRepSysData, "PageNo", 500, 2, 150));
    page.Data = qrsPageNumber;
    page.Text = QStringLiteral("Page ");
    label(band(rep, rbTitle, "Title", 40), "TitleText", "Orders of the year", 200);
    TAuObject &columns = band(rep, rbColumnHeader, "Columns", 22);
    label(columns, "HId", "No", 10);
    label(columns, "HName", "Customer", 80);
    label(columns, "HAmount", "Amount", 330);
    TAuObject &detail = band(rep, rbDetail, "Detail", 22);
    fieldText(detail, "FId", "id", 10, 60);
    fieldText(detail, "FName", "name", 80, 240);
    fieldText(detail, "FAmount", "amount", 330, 100);
    TAuObject &summary = band(rep, rbSummary, "Summary", 30);
    label(summary, "Total", "Total", 10);
    // Two expression items over Orders: one on amount and one on the quoted "Net (EUR)" column.
    auto &sum = props<TAuRepExprProps>(add(summary, otRepExpr, "SumAmount", 330, 2, 100, 17));
    sum.DataSetName = QStringLiteral("Orders");
    sum.DataFieldName = QStringLiteral("amount");
    auto &net = props<TAuRepExprProps>(add(summary, otRepExpr, "SumNet", 450, 2, 100, 17));
    net.DataSetName = QStringLiteral("Orders");
    net.DataFieldName = QStringLiteral("Net (EUR)");
    label(band(rep, rbPageFooter, "Footer", 25), "FooterText", "Shop report footer", 10);
    return rep;
}

inline double totalAmount()
{
    // Sums all kRows orders with NULL amounts as 0: 1.5 × (7260 − 819) = 9661.5.
    double s = 0;
    for (int i = 1; i <= kRows; ++i)
        s += amountOf(i);
    return s;
}

} // namespace pw::reporttest
