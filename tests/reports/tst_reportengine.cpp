// The band engine and its exports on a small shop database, each export read
// back by an independent reader.

#include "reportfixture.h"

#include "common/metafile.h"
#include "common/rtf.h"
#include "database/generalform.h"
#include "database/headlessdatabase.h"
#include "engine/headlesshost.h"
#include "model/runsession.h"
#include "model/appstate.h"
#include "reports/reportbinding.h"
#include "reports/reportengine.h"
#include "reports/reportexport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace pw;
using namespace pw::reporttest;

namespace {

// Writes a QString as quoted UTF-8 text, the form gtest's PrintTo hook uses for values in failure
// messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Runs a reader program; its standard output, or a null string when the
// program is missing or fails.
QString run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    // A null string means the reader is missing or failed, which the tests tell apart from empty
    // output.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return {};
    QProcess p;
    p.start(program, args);
    if (!input.isEmpty())
        p.write(input);
    // The write channel is always closed, so a reader that waits on standard input sees its end.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test gets a shop database and a project with form "Page1", with the program folder set to
// the temporary folder. The page is built in a headless host, and m_report points into that host's
// object tree. TearDown frees the database before the host it refers to, then the form, then
// resets App().
class ReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(makeShopDatabase(m_dir.filePath("shop.db")));
        AppState &s = App();
        s.Project = TAutoRunProject();
        s.IsDesigner = false;
        s.ProgramFolder = m_dir.path();
        s.Project.Forms.append().FormName = "Page1";
        s.DBConnections.clear();
        s.DBConnections.append(shopConnection(".\\shop.db"));
        m_form = std::make_unique<TGeneralForm>();
        m_host = std::make_unique<HeadlessHost>(m_session, 0);
        m_report = &buildShopPage(m_host->root);
    }
    void TearDown() override
    {
        m_db.reset();
        m_host.reset();
        m_form.reset();
        App().DBConnections.clear();
        App().Project = TAutoRunProject();
    }

    // Opens the data sets and binds the page as a page host does.
    void open()
    {
        m_db = std::make_unique<HeadlessDatabase>(*m_host);
        m_db->prepare();
        BindReportObjects(m_host->root, m_host->scriptType());
    }

    // Opens the data sets on first use. A failing run is reported, but the document is still
    // returned.
    ReportDocument layout()
    {
        if (!m_db)
            open();
        ReportEngine engine(*m_report, HeadlessReportSources(*m_db));
        ReportDocument doc;
        EXPECT_TRUE(engine.run(doc));
        return doc;
    }

    // Only valid after open(), since the data set object is looked up without a check.
    DataSet &orders() { return m_db->dataSetObject("Orders")->dataSet(); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    std::unique_ptr<TGeneralForm> m_form;
    RunSession m_session{App()};
    std::unique_ptr<HeadlessHost> m_host;
    std::unique_ptr<HeadlessDatabase> m_db;
    TAuObject *m_report = nullptr;
};

// The system's Python, which has the Debian readers installed.
QString python()
{
    return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                             : QStringLiteral("python3");
}

// The expected customer names, from 1 to kRows, in record order.
QStringList names()
{
    QStringList out;
    for (int i = 1; i <= kRows; ++i)
        out << customerName(i);
    return out;
}

// Every name once and in order within the text.
void expectRowsInOrder(const QString &text)
{
    // Each search starts just past the previous match, so a name found only earlier in the text
    // counts as out of order.
    qsizetype at = 0;
    for (const QString &name : names()) {
        const qsizetype found = text.indexOf(name, at);
        ASSERT_GE(found, 0) << "missing or out of order: " << name.toStdString();
        // Names end with distinct numbers, but "Customer 010" must not be
        // found inside another one: each occurs exactly once.
        EXPECT_EQ(text.count(name), 1) << name.toStdString();
        at = found + name.size();
    }
}

TEST_F(ReportTest, LaysOutPagesWithHeadersFootersAndTotals)
{
    open();
    // The cursor is moved to record 4 so the check after layout can show it was restored.
    orders().moveTo(4);
    const ReportDocument doc = layout();
    EXPECT_EQ(orders().recNo(), 4); // the cursor is put back
    ASSERT_GE(doc.pages.size(), 3u);

    int details = 0, titles = 0, summaries = 0;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const ReportPage &page = doc.pages[p];
        ASSERT_FALSE(page.bands.empty());
        // Page header first (the default options print it on page 1 too),
        // column header under it or under the title, footer last.
        EXPECT_EQ(page.bands.front().type, rbPageHeader);
        // On page 1 the title comes between the page header and the column header, so the column
        // header is at index 2 there and at index 1 elsewhere.
        EXPECT_EQ(page.bands[p == 0 ? 2 : 1].type, rbColumnHeader);
        EXPECT_EQ(page.bands.back().type, rbPageFooter);
        // 10 mm at 96 per inch is 960 / 25.4, about 37.8. The footer must end that far above the
        // page's bottom edge, within half a unit.
        EXPECT_NEAR(page.bands.back().rect.bottom(), doc.pageSize.height() - 10 * 96 / 25.4, 0.5);
        for (const ReportBandRun &b : page.bands) {
            details += b.type == rbDetail;
            titles += b.type == rbTitle;
            summaries += b.type == rbSummary;
            EXPECT_LE(b.rect.bottom(), doc.pageSize.height() - 10 * 96 / 25.4 + 0.5);
        }
        // The page number of this page.
        bool numbered = false;
        for (const ReportItem &it : page.items)
            numbered |= it.text == QStringLiteral("Page %1").arg(p + 1);
        EXPECT_TRUE(numbered) << p;
    }
    EXPECT_EQ(details, kRows);
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(summaries, 1);

    QStringList summary;
    const ReportPage &last = doc.pages.back();
    for (const ReportBandRun &b : last.bands)
        if (b.type == rbSummary)
            for (int i = 0; i < b.itemCount; ++i)
                summary << last.items[size_t(b.firstItem + i)].text;
    // The summary band holds the label, the sum of the amounts and a fixed third value, in that
    // order.
    EXPECT_EQ(summary, (QStringList{"Total", QString::number(totalAmount()), "7260"}));
}

// The band types and options, each changed on the shop report.
TEST_F(ReportTest, BandOptions)
{
    {
        // An empty table and a small one for the sub-detail.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "extra");
        db.setDatabaseName(path("shop.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE empty_orders (id INTEGER, name TEXT, amount REAL)"));
        ASSERT_TRUE(q.exec("CREATE TABLE colours (name TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO colours VALUES ('red'), ('green'), ('blue')"));
    }
    QSqlDatabase::removeDatabase("extra");

    // Looks only among the report's direct children and throws when no band has the name.
    auto bandNamed = [](TAuObject &report, const QString &name) -> TAuObject & {
        for (TAuObject &o : report.Objects)
            if (o.ObjectName == name)
                return o;
        throw std::runtime_error("no band");
    };
    auto types = [](const ReportPage &page) {
        std::vector<TQRBandType> t;
        for (const ReportBandRun &b : page.bands)
            t.push_back(b.type);
        return t;
    };
    const qreal mm10 = 10 * 96 / 25.4;
    struct Case
    {
        const char *name;
        std::function<void(TAuObject &report, TAuObject &root)> change;
        std::function<void(const ReportDocument &doc)> check;
    } cases[] = {
        {"two columns", [](TAuObject &r, TAuObject &) { props<TAuReportProps>(r).Columns = 2; },
         [&](const ReportDocument &doc) {
             std::set<int> xs;
             int headers = 0;
             for (const ReportBandRun &b : doc.pages[0].bands) {
                 if (b.type == rbDetail)
                     xs.insert(qRound(b.rect.left()));
                 headers += b.type == rbColumnHeader;
             }
             EXPECT_EQ(xs.size(), 2u);
             EXPECT_EQ(headers, 2);
             EXPECT_EQ(doc.pages.size(), 2u);
         }},
        {"summary on a new page",
         [&](TAuObject &r, TAuObject &) {
             props<TAuRepBandProps>(bandNamed(r, "Summary")).ForceNewPage = true;
         },
         [&](const ReportDocument &doc) {
             // Forcing a new page leaves the summary alone on the last page between the header
             // bands and the footer.
             const auto t = types(doc.pages.back());
             EXPECT_EQ(t, (std::vector<TQRBandType>{rbPageHeader, rbColumnHeader, rbSummary,
                                                    rbPageFooter}));
         }},
        {"summary at the bottom",
         [&](TAuObject &r, TAuObject &) {
             props<TAuRepBandProps>(bandNamed(r, "Summary")).AlignToBottom = true;
         },
         [&](const ReportDocument &doc) {
             for (const ReportBandRun &b : doc.pages.back().bands)
                 if (b.type == rbSummary) {
                     // An aligned summary ends 25 units above the bottom margin.
                     EXPECT_NEAR(b.rect.bottom(), doc.pageSize.height() - mm10 - 25, 0.01);
                 }
         }},
        {"empty data set, print if empty off",
         [](TAuObject &r, TAuObject &root) {
             // With the table empty and PrintIfEmpty off, there is one page and it has neither
             // detail nor summary bands.
             props<TAuReportProps>(r).PrintIfEmpty = false;
             props<TAuDBTableProps>(root.Objects[0]).TableName = "empty_orders";
         },
         [&](const ReportDocument &doc) {
             ASSERT_EQ(doc.pages.size(), 1u);
             EXPECT_EQ(
                 types(doc.pages[0]),
                 (std::vector<TQRBandType>{rbPageHeader, rbTitle, rbColumnHeader, rbPageFooter}));
         }},
        {"no header on the first page, no footer on the last",
         [](TAuObject &r, TAuObject &) { props<TAuReportProps>(r).Options = 0; },
         [&](const ReportDocument &doc) {
             EXPECT_EQ(types(doc.pages[0]).front(), rbTitle);
             EXPECT_EQ(types(doc.pages[1]).front(), rbPageHeader);
             EXPECT_EQ(types(doc.pages.back()).back(), rbSummary);
             EXPECT_EQ(types(doc.pages[0]).back(), rbPageFooter);
         }},
        {"child band after its parent",
         [&](TAuObject &r, TAuObject &) {
             props<TAuRepBandProps>(bandNamed(r, "Title")).HasChild = true;
             // Adds a child band of height 15 to the report; it must follow the title directly and
             // start where the title ends.
             band(r, rbChild, "TitleChild", 15);
         },
         [&](const ReportDocument &doc) {
             const auto t = types(doc.pages[0]);
             ASSERT_GE(t.size(), 4u);
             EXPECT_EQ(t[1], rbTitle);
             EXPECT_EQ(t[2], rbChild);
             EXPECT_NEAR(doc.pages[0].bands[2].rect.top(), doc.pages[0].bands[1].rect.bottom(),
                         0.01);
         }},
        {"stretching memo field grows its band",
         [&](TAuObject &r, TAuObject &) {
             TAuObject &detail = bandNamed(r, "Detail");
             fieldText(detail, "FNote", "note", 450, 200);
             // Objects[3] is taken to be the memo field fieldText just added as the detail's
             // fourth child.
             props<TAuRepDBTextProps>(detail.Objects[3]).AutoStretch = true;
         },
         [&](const ReportDocument &doc) {
             std::vector<qreal> heights;
             for (const ReportPage &page : doc.pages)
                 for (const ReportBandRun &b : page.bands)
                     if (b.type == rbDetail)
                         heights.push_back(b.rect.height());
             ASSERT_EQ(heights.size(), size_t(kRows));
             // Record 1's long note makes its band taller than 60, while record 2 keeps the plain
             // height of 22. No item may run past the bottom margin.
             EXPECT_GT(heights[0], 60) << "order 1 has a long note";
             EXPECT_EQ(heights[1], 22);
             for (const ReportPage &page : doc.pages)
                 for (const ReportItem &it : page.items) {
                     EXPECT_LE(it.rect.bottom(), doc.pageSize.height() - mm10 + 0.01);
                 }
         }},
        {"sub-detail under every record",
         [&](TAuObject &r, TAuObject &root) {
             // The colours table has three rows, so each detail band must be followed by red,
             // green and blue in sub-detail bands. That gives kRows * 4 entries.
             auto &t = props<TAuDBTableProps>(add(root, otDBTable, "Colours"));
             t.DatabaseName = "Shop";
             t.TableName = "colours";
             t.Active = true;
             TAuObject &sub = add(r, otRepSubDetailBand, "Sub", 0, 0, 700, 18);
             props<TAuRepSubDetailBandProps>(sub).DataSetName = "Colours";
             auto &f = props<TAuRepDBTextProps>(add(sub, otRepDBText, "Colour", 80, 0));
             f.DataSetName = "Colours";
             f.DataField = "name";
         },
         [&](const ReportDocument &doc) {
             QStringList seq;
             for (const ReportPage &page : doc.pages)
                 for (const ReportBandRun &b : page.bands)
                     if (b.type == rbDetail || b.type == rbSubDetail)
                         seq << (b.type == rbDetail ? QStringLiteral("D")
                                                    : page.items[size_t(b.firstItem)].text);
             EXPECT_EQ(seq.size(), kRows * 4);
             EXPECT_EQ(seq.mid(0, 8),
                       (QStringList{"D", "red", "green", "blue", "D", "red", "green", "blue"}));
         }},
        {"rich text, pictures and sums that cannot be evaluated",
         [&](TAuObject &r, TAuObject &) {
             // The title gets two rich text items, one in RTF and one plain, plus an image whose
             // data is not a picture and an 8 x 4 red PNG. It also gets a sum over an unknown data
             // set at x = 400.
             TAuObject &title = bandNamed(r, "Title");
             props<TAuRepRichTextProps>(add(title, otRepRichText, "Rich", 0, 0, 300, 20)).Rtf =
                 "{\\rtf1\\ansi Hello {\\b bold} world}";
             props<TAuRepRichTextProps>(add(title, otRepRichText, "Plain", 0, 20, 300, 20)).Rtf =
                 "just words";
             props<TAuRepImageProps>(add(title, otRepImage, "Junk")).Picture = {"TPngImage",
                                                                                "not a picture"};
             QImage image(8, 4, QImage::Format_RGB32);
             image.fill(Qt::red);
             QByteArray png;
             QBuffer buffer(&png);
             buffer.open(QIODevice::WriteOnly);
             image.save(&buffer, "PNG");
             props<TAuRepImageProps>(add(title, otRepImage, "Red")).Picture = {"TPngImage", png};
             props<TAuRepExprProps>(add(title, otRepExpr, "Odd", 400, 0)).Expression =
                 "SUM(Nowhere.amount)";
         },
         [&](const ReportDocument &doc) {
             QStringList rich;
             int images = 0;
             bool emptySum = false;
             for (const ReportItem &it : doc.pages[0].items) {
                 if (it.kind == ReportItem::Rich)
                     rich << it.text;
                 if (it.kind == ReportItem::Image) {
                     ++images;
                     EXPECT_EQ(it.image.size(), QSize(8, 4));
                 }
                 emptySum |=
                     it.kind == ReportItem::Text && it.rect.left() > 400 && it.text.isEmpty();
             }
             // The RTF reaches the layout as its plain text, and plain words pass through
             // unchanged. Only the valid PNG becomes an image, and the sum that cannot be
             // evaluated prints as an empty text.
             EXPECT_EQ(rich, (QStringList{"Hello bold world", "just words"}));
             EXPECT_EQ(images, 1);
             EXPECT_TRUE(emptySum);
         }},
        {"20 mm margins",
         [](TAuObject &r, TAuObject &) {
             props<TAuReportProps>(r).LeftMargin = Measure(20);
             props<TAuReportProps>(r).TopMargin = Measure(20);
         },
         [&](const ReportDocument &doc) {
             // 20 mm is 20 * 96 / 25.4, about 75.6.
             EXPECT_NEAR(doc.pages[0].bands[0].rect.left(), 20 * 96 / 25.4, 1e-9);
             EXPECT_NEAR(doc.pages[0].bands[0].rect.top(), 20 * 96 / 25.4, 1e-9);
         }},
        {"landscape letter",
         [](TAuObject &r, TAuObject &) {
             props<TAuReportProps>(r).PaperSize = qrpLetter;
             props<TAuReportProps>(r).Orientation = 1;
         },
         [&](const ReportDocument &doc) {
             // Letter is 215.9 x 279.4 mm, and landscape swaps the two.
             EXPECT_NEAR(doc.pageSizeMM.width(), 279.4, 1e-9);
             EXPECT_NEAR(doc.pageSizeMM.height(), 215.9, 1e-9);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the database before the host it refers to, then rebuilds the page on a
        // new host, so no change carries over into the next case.
        m_db.reset();
        m_host = std::make_unique<HeadlessHost>(m_session, 0);
        m_report = &buildShopPage(m_host->root);
        c.change(*m_report, m_host->root);
        const ReportDocument doc = layout();
        ASSERT_FALSE(doc.pages.empty());
        c.check(doc);
    }
}

TEST_F(ReportTest, SumExpressions)
{
    struct Case
    {
        const char *expression, *dataSet, *field;
        bool ok;
    } cases[] = {
        {"SUM(Orders.Amount)", "Orders", "Amount", true},
        {"SUM(Orders.Net (EUR))", "Orders", "Net (EUR)", true},
        {" sum(Orders.a.b) ", "Orders", "a.b", true},
        {"SUM()", "", "", false},
        {"SUM(Orders)", "", "", false},
        {"SUM(.x)", "", "", false},
        {"COUNT(Orders.Amount)", "", "", false},
    };
    for (const Case &c : cases) {
        QString set, field;
        EXPECT_EQ(ParseSumExpression(c.expression, set, field), c.ok) << c.expression;
        if (c.ok) {
            EXPECT_EQ(set, c.dataSet);
            EXPECT_EQ(field, c.field);
        }
    }
    // Binding builds the expression only over a table or query of the page.
    auto &sum = props<TAuRepExprProps>(*m_report->findDescendant("SumNet", m_host->scriptType()));
    auto &other = props<TAuRepExprProps>(add(m_report->Objects[5], otRepExpr, "Odd"));
    other.DataSetName = "Rep";
    other.DataFieldName = "x";
    open();
    // SumNet's expression is built from its data set and field. "Odd" names the report "Rep"
    // rather than a table or query, so it gets the empty SUM().
    EXPECT_EQ(sum.Expression, "SUM(Orders.Net (EUR))");
    EXPECT_EQ(other.Expression, "SUM()");
}

TEST_F(ReportTest, ReportWithoutDetailBandPrintsOnceWithoutDataSet)
{
    // Drop the detail band: the data set named by the report is not used.
    for (int i = 0; i < m_report->Objects.count(); ++i)
        if (m_report->Objects[size_t(i)].ObjectName == "Detail")
            m_report->Objects.take(size_t(i));
    const ReportDocument doc = layout();
    // A second engine over the same sources is built only to ask for the detail data set, which is
    // absent with no detail band.
    ReportEngine engine(*m_report, HeadlessReportSources(*m_db));
    EXPECT_EQ(engine.detailDataSet(), nullptr);
    ASSERT_EQ(doc.pages.size(), 1u);
    int summaries = 0;
    for (const ReportBandRun &b : doc.pages[0].bands)
        summaries += b.type == rbSummary;
    EXPECT_EQ(summaries, 1);
}

TEST_F(ReportTest, PdfKeepsTextTitleAndPages)
{
    const ReportDocument doc = layout();
    const QString file = path("orders.pdf");
    QString error;
    ASSERT_TRUE(ExportReport(doc, ReportOutput::Pdf, file, &error)) << error.toStdString();
    // pdfinfo reports the title, page count and paper size; pdftotext with "-" writes the text to
    // standard output.
    const QString info = run("pdfinfo", {file});
    ASSERT_FALSE(info.isNull()) << "pdfinfo is missing (scripts/setup-deps.sh installs it)";
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Orders report")));
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(doc.pages.size()))));
    EXPECT_TRUE(info.contains("(A4)"));
    const QString text = run("pdftotext", {"-layout", file, "-"});
    expectRowsInOrder(text);
    EXPECT_TRUE(text.contains(QString::number(totalAmount())));
    // The footer text must occur once per page.
    EXPECT_EQ(text.count("Shop report footer"), int(doc.pages.size()));
}

TEST_F(ReportTest, CsvIsReadByPythonCsv)
{
    const ReportDocument doc = layout();
    const QString file = path("orders.csv");
    QString error;
    ASSERT_TRUE(ExportReport(doc, ReportOutput::Csv, file, &error)) << error.toStdString();
    const QString script =
        QStringLiteral("import csv,sys,json\n"
                       "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                       "    print(json.dumps(list(csv.reader(f))))\n");
    const QString out = run(python(), {"-c", script, file});
    ASSERT_FALSE(out.isNull());
    const QJsonArray rows = QJsonDocument::fromJson(out.toUtf8()).array();
    // Title, column header once, the records, the summary.
    ASSERT_EQ(rows.size(), kRows + 3);
    EXPECT_EQ(rows[0].toArray()[0].toString(), "Orders of the year");
    EXPECT_EQ(rows[1].toArray()[1].toString(), "Customer");
    for (int i = 1; i <= kRows; ++i) {
        const QJsonArray r = rows[i + 1].toArray();
        ASSERT_EQ(r.size(), 3) << i;
        // Each record has three fields, starting with its id as text.
        EXPECT_EQ(r[0].toString(), QString::number(i));
        EXPECT_EQ(r[1].toString(), customerName(i));
    }
    EXPECT_EQ(rows[kRows + 2].toArray()[1].toString(), QString::number(totalAmount()));
}

TEST_F(ReportTest, PlainTextHasColumnsAndPages)
{
    const ReportDocument doc = layout();
    const QString file = path("orders.txt");
    QString error;
    ASSERT_TRUE(ExportReport(doc, ReportOutput::Text, file, &error)) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // A form feed separates pages, so there is one fewer than there are pages.
    EXPECT_EQ(text.count(u'\f'), int(doc.pages.size()) - 1);
    expectRowsInOrder(text);
    // Columns come from positions: the names start in one column.
    const QStringList lines = text.split(u'\n');
    qsizetype column = -1;
    for (const QString &line : lines)
        if (line.contains("Customer 0")) {
            const qsizetype c = line.indexOf("Customer 0");
            EXPECT_TRUE(column < 0 || column == c) << line.toStdString();
            column = c;
        }
    // The column is above 0 because the id column comes before the names.
    EXPECT_GT(column, 0);
}

TEST_F(ReportTest, SpreadsheetsKeepNumbersAsNumbers)
{
    const ReportDocument doc = layout();
    QString error;
    ASSERT_TRUE(ExportReport(doc, ReportOutput::Xls, path("orders.xls"), &error))
        << error.toStdString();
    const QString script = QStringLiteral(
        "import xlrd,sys,json\n"
        "b = xlrd.open_workbook(sys.argv[1])\n"
        "s = b.sheet_by_index(0)\n"
        "print(json.dumps([[[c.ctype, c.value] for c in s.row(r)] for r in range(s.nrows)]))\n");
    const QString out = run(python(), {"-c", script, path("orders.xls")});
    ASSERT_FALSE(out.isNull()) << "python3-xlrd could not read the workbook";
    const QJsonArray rows = QJsonDocument::fromJson(out.toUtf8()).array();
    ASSERT_EQ(rows.size(), kRows + 3);
    for (int i = 1; i <= kRows; ++i) {
        const QJsonArray r = rows[i + 1].toArray();
        // In xlrd, cell type 2 is a number, so each id and the total must be stored as numbers and
        // not as text.
        EXPECT_EQ(r[0].toArray()[0].toInt(), 2) << "id is a number cell";
        EXPECT_EQ(r[0].toArray()[1].toDouble(), i);
        EXPECT_EQ(r[1].toArray()[1].toString(), customerName(i));
    }
    // The total stands in the amounts' column, as a number.
    const QJsonArray header = rows[1].toArray(), total = rows[kRows + 2].toArray();
    // The amounts' column is found by its header, in row 1.
    qsizetype amountColumn = -1;
    for (qsizetype c = 0; c < header.size(); ++c)
        if (header[c].toArray()[1].toString() == "Amount")
            amountColumn = c;
    ASSERT_GE(amountColumn, 0);
    EXPECT_EQ(total[amountColumn].toArray()[0].toInt(), 2);
    EXPECT_DOUBLE_EQ(total[amountColumn].toArray()[1].toDouble(), totalAmount());

    // The newer workbook: typed cells in the sheet's XML.
    ASSERT_TRUE(ExportReport(doc, ReportOutput::Xlsx, path("orders.xlsx"), &error))
        << error.toStdString();
    const QString xml = run(python(), {"-c",
                                       "import zipfile,sys\n"
                                       "z = zipfile.ZipFile(sys.argv[1])\n"
                                       "print(z.read('xl/worksheets/sheet1.xml').decode())\n"
                                       "print(z.read('xl/sharedStrings.xml').decode())\n",
                                       path("orders.xlsx")});
    // In the newer workbook the total must be a numeric value, and column widths must be set. The
    // non-ASCII name must survive in the shared strings.
    EXPECT_TRUE(xml.contains(QStringLiteral("<v>%1</v>").arg(totalAmount()))) << "total";
    EXPECT_TRUE(xml.contains("<col ")) << "column widths";
    EXPECT_TRUE(xml.contains("Zoë Ødegård 013"));
}

TEST_F(ReportTest, RichTextIsReadByOurReaderAndUnrtf)
{
    const ReportDocument doc = layout();
    QString error;
    ASSERT_TRUE(ExportReport(doc, ReportOutput::Rtf, path("orders.rtf"), &error))
        << error.toStdString();
    QFile f(path("orders.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QTextDocument rich;
    // The export is read both by the program's own RTF reader and by unrtf.
    ASSERT_TRUE(RtfToDocument(f.readAll(), rich));
    expectRowsInOrder(rich.toPlainText());
    const QString text = run("unrtf", {"--text", path("orders.rtf")});
    ASSERT_FALSE(text.isNull());
    EXPECT_TRUE(text.contains("Customer 120"));
    EXPECT_TRUE(text.contains(QString::number(totalAmount())));
}

TEST_F(ReportTest, MetafilesOnePerPage)
{
    const ReportDocument doc = layout();
    QString error;
    const QString file = path("orders.wmf");
    ASSERT_TRUE(ExportReport(doc, ReportOutput::Wmf, file, &error)) << error.toStdString();
    // Page 1 keeps the given name, while later pages get _2, _3 and so on before the extension.
    const QStringList files = MetafilePageFiles(file, int(doc.pages.size()));
    ASSERT_EQ(files[1], path("orders_2.wmf"));
    QString all;
    for (const QString &page : files) {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
        const QByteArray bytes = f.readAll();
        // Each page must be recognised as a metafile, render to an image and convert with wmf2svg.
        EXPECT_TRUE(ProbeMetafile(bytes).has_value());
        EXPECT_FALSE(MetafileToImage(bytes, QSize(200, 280)).isNull());
        const QString svg = run("wmf2svg", {page});
        ASSERT_FALSE(svg.isNull()) << "wmf2svg could not read " << page.toStdString();
        all += svg;
    }
    EXPECT_TRUE(all.contains("Customer 001"));
    EXPECT_TRUE(all.contains("Customer 120"));
    // No file may be written beyond the last page.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("orders_%1.wmf").arg(files.size() + 1))));
}

TEST_F(ReportTest, FailedExportSaysWhyAndKeepsTheOldFile)
{
    const ReportDocument doc = layout();
    // This earlier file must still hold "previous" after every failed export.
    const QString old = path("old.csv");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    struct Case
    {
        QString file;
        const char *reason;
    } cases[] = {
        {path("missing/x.pdf"), "the folder does not exist"},
        {m_dir.path(), "it is a folder"},
    };
    for (const Case &c : cases)
        for (ReportOutput out : {ReportOutput::Pdf, ReportOutput::Csv, ReportOutput::Xls}) {
            QString error;
            EXPECT_FALSE(ExportReport(doc, out, c.file, &error));
            EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
            EXPECT_TRUE(error.contains(QDir::toNativeSeparators(c.file)));
        }
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "previous");
}

TEST_F(ReportTest, ExportFilters)
{
    // The filters are indexed by export format; index 1 has no filter.
    const char *filters[] = {"PDF Files (*.pdf)|*.pdf",      "",
                             "RichText Files (*.rtf)|*.rtf", "Excel Files (*.xls)|*.xls",
                             "Text Files (*.txt)|*.txt",     "WMF Files (*.wmf)|*.wmf",
                             "CSV Files (*.csv)|*.csv"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ReportExportFilter(i), filters[i]) << i;
    // An index beyond the known formats gives an empty filter.
    EXPECT_EQ(ReportExportFilter(9), "");
}

} // namespace
