// A page whose charts are bound to a table: the single-record series follows
// navigation, a posted edit re-reads the others, the point operations change
// what is shown, and printing goes through the printer path.

#include "reports/chartfixture.h"

#include "database/dataset.h"
#include "database/generalform.h"
#include "engine/executor.h"
#include "engine/variables.h"
#include "host/autorunform.h"
#include "host/dbhost.h"
#include "model/appstate.h"
#include "objects/props/dataawareprops.h"
#include "objects/widgets/chartwidget.h"
#include "objects/widgets/dataawarewidgets.h"
#include "platform/messagebox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace pw;
using namespace pw::charttest;

// QtTest runs init before and cleanup after each private slot, so every test gets its own database
// file, project, message log and page.
class ChartPage : public QObject
{
    Q_OBJECT

private slots:
    // The page holds the three-series "Chart", the "Typed" chart with one point series, a grid
    // over Sales and the page variables idx, n and obj. ProgramFolder is the temporary folder,
    // where the connection's ".\\shop.db" lives.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(reporttest::makeShopDatabase(m_dir->filePath("shop.db")));
        QVERIFY(addSalesTable(m_dir->filePath("shop.db")));
        AppState &s = App();
        s.Project = TAutoRunProject();
        s.IsDesigner = false;
        s.DataFileName.clear();
        s.ProgramFolder = m_dir->path();
        s.DBConnections.clear();
        s.DBConnections.append(reporttest::shopConnection(".\\shop.db"));
        m_form = std::make_unique<TGeneralForm>();
        // Every message is logged as "caption: text" and answered Ok, so no dialog blocks and
        // tests can count messages.
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            m_messages << r.caption + ": " + r.text;
            return platform::MessageResult::Ok;
        });
        TPageData page;
        page.PanelObject->Properties = ObjectCodec().create(otPanel);
        addSalesChart(*page.PanelObject, {stBar, stLine, stHBar});
        TAuDBChartProps &typed = addSalesChart(*page.PanelObject, {stPoint}, "Typed");
        typed.Series[0].DataString = QStringLiteral("0,10,A\r\nx,1,B\r\n");
        reporttest::props<TAuDBGridProps>(
            reporttest::add(*page.PanelObject, otDBGrid, "Grid", 10, 320, 300, 100))
            .DataSetName = QStringLiteral("Sales");
        for (const char *name : {"idx", "n", "obj"})
            page.Variables.append().VarName = QString::fromLatin1(name);
        // The message handler is already installed here, so messages raised while the page loads
        // are logged as well.
        m_host = std::make_unique<TAutoRunForm>(App(), PageExecutor());
        m_host->LoadPageData(std::move(page), false);
        m_host->resize(520, 700);
        m_host->show();
    }
    // The host goes before the form and the temporary folder that holds its database, and the
    // print variable is cleared so it does not reach the next test.
    void cleanup()
    {
        m_host.reset();
        m_form.reset();
        platform::SetMessageHandler({});
        App().DBConnections.clear();
        App().Project = TAutoRunProject();
        m_messages.clear();
        m_dir.reset();
        qunsetenv("PAGEWRIGHT_PRINT_TO");
    }

    void seriesFollowTheirTable()
    {
        TAuDBChart *chart = widget("Chart");
        QVERIFY(chart);
        DataSet &sales = dataSet();
        QVERIFY(sales.active());
        QCOMPARE(chart->values().series.size(), 3);
        // Sales has 12 records, but the line series gets 11 points because one amount is NULL.
        QCOMPARE(chart->values().series[1].size(), 11); // one NULL amount
        // The third series shows only the current record: amount 47 and cost as two points.
        const auto record = [&] { return chart->values().series[2]; };
        QCOMPARE(record().size(), 2);
        QCOMPARE(record()[0].y, 47.0);
        QCOMPARE(record()[1].label, QStringLiteral("cost"));

        // Navigation moves only the single-record series.
        sales.next();
        // QTRY waits for the refresh after navigation; the record series now shows 34 and 11.
        QTRY_COMPARE(record()[0].y, 34.0);
        QCOMPARE(record()[1].y, 11.0);

        // A posted edit re-reads the others.
        const double before = chart->values().series[0][0].y; // East
        QVERIFY(sales.edit());
        QVERIFY(sales.setFieldValue("amount", 1034.0));
        QVERIFY(sales.post());
        QTRY_COMPARE(chart->values().series[1][1].y, 1034.0);
        QCOMPARE(record()[0].y, 1034.0);
        // Record 2 is in the East, the first group.
        QCOMPARE(chart->values().series[0][0].label, QStringLiteral("East"));
        // The East group sum drops the old 34 and gains 1034.
        QCOMPARE(chart->values().series[0][0].y, before - 34 + 1034);
        // Re-reading for the chart left the table on the record the test moved to.
        QCOMPARE(sales.recNo(), 1); // the chart left the cursor where it was

        // The bad data string of the other chart was reported once, by line.
        QCOMPARE(m_messages.filter("Chart data error").size(), 1);
        QCOMPARE(m_messages.filter("Chart data error").first(),
                 QStringLiteral("Information: Chart data error. (Line 2)"));
        QCOMPARE(widget("Typed")->values().series[0].size(), 1);
    }

    // Series names match case-insensitively. Deleting a point past the end or adding to an unknown
    // series fails, and the grabbed image must differ after the change.
    void pointOperationsChangeWhatIsShown()
    {
        TAuDBChart *chart = widget("Chart");
        QVERIFY(chart);
        const QImage before = chart->grab().toImage();
        QVERIFY(chart->clearSeries("amount by region"));
        QVERIFY(chart->values().series[0].isEmpty());
        QVERIFY(chart->addPoint("Amount by region", 0, 500, "Big"));
        QVERIFY(chart->setPoint("Amount by region", 0, 0, 600, "Bigger"));
        QVERIFY(!chart->deletePoint("Amount by region", 1));
        QVERIFY(!chart->addPoint("No such series", 0, 1, ""));
        QCOMPARE(chart->values().series[0].size(), 1);
        QCOMPARE(chart->values().series[0][0].label, QStringLiteral("Bigger"));
        QVERIFY(chart->grab().toImage() != before);
        QVERIFY(chart->deletePoint("Amount by region", 0));
        QVERIFY(chart->values().series[0].isEmpty());
    }

    // Through the page's executor, as an action list calls them.
    void methodsOfTheDataFamilies()
    {
        App().Project.AppScriptType = apstScript;
        TAuDBChart *chart = widget("Chart");
        QVERIFY(chart);
        run("Chart", "ClearValue", {"amount by region"});
        QVERIFY(chart->values().series[0].isEmpty());
        // Arguments are series, x, y, label, colour and the variable that receives the new point's
        // index; the second call leaves out the colour with "~" and stores index 1.
        run("Chart", "AddValue", {"Amount by region", "1", "500", "Big", "255", "idx"});
        run("Chart", "AddValue", {"Amount by region", "2", "700", "Bigger", "~", "idx"});
        QCOMPARE(variable("idx").IntValue, 1);
        run("Chart", "SetValue", {"Amount by region", "0", "3", "600"});
        // A call on a missing point or series changes nothing and shows no message, and idx keeps
        // 1 from the last call that succeeded.
        run("Chart", "SetValue", {"Amount by region", "9", "3", "600"}); // no such point
        run("Chart", "AddValue", {"No such series", "1", "1", "", "~", "idx"});
        run("Chart", "DeleteValue", {"Amount by region", "1"});
        const QList<ChartPoint> points = chart->values().series[0];
        QCOMPARE(points.size(), 1);
        QCOMPARE(points[0], (ChartPoint{3, 600, "Big", 255})); // the colour stays too
        QCOMPARE(variable("idx").IntValue, 1);

        // The table by its name and through an object variable.
        run("Sales", "GetRecordCount", {"n"});
        QCOMPARE(variable("n").IntValue, 12);
        TVariable &obj = variable("obj");
        obj.VarType = vtPointer;
        SetObjectReference(obj, m_host->GetAuObjectFromName("Sales")->ObjectControl.data());
        // n is reset first, so 12 proves the call made through the object variable wrote it.
        variable("n").IntValue = 0;
        TAuActions list;
        TAuAction &a = list.Actions.append();
        a.Command = ctCallMethod;
        a.OptionInt = otDBTable;
        a.Param2 = QStringLiteral("GetRecordCount");
        // The first line of Param3 names the object variable and the second receives the result.
        a.Param3 = QStringLiteral("obj\r\nn");
        PageExecutor().RunEvent(list, *m_host);
        QCOMPARE(variable("n").IntValue, 12);

        auto *grid = qobject_cast<TAuDBGrid *>(m_host->GetAuObjectFromName("Grid")->ObjectControl);
        QVERIFY(grid);
        // The window is activated first so the grid can take focus; QTRY waits for it.
        m_host->activateWindow();
        run("Grid", "SetFocus");
        QTRY_VERIFY(grid->hasFocus());
        // Nothing but the data string error of the other chart was shown.
        QCOMPARE(m_messages.filter("Chart data error").size(), m_messages.size());
    }

    void printsToTheChosenFile()
    {
        const QString pdf = m_dir->filePath("chart.pdf");
        // PAGEWRIGHT_PRINT_TO names the output file. "/Font" in the PDF shows the labels were
        // written as text.
        qputenv("PAGEWRIGHT_PRINT_TO", pdf.toLocal8Bit());
        m_host->printChart(*m_host->GetAuObjectFromName("Chart"));
        QFile f(pdf);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(m_messages.join('\n')));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.contains("/Font")); // text stays text

        // A folder is not a printable file, so exactly one message captioned "Error" is expected.
        qputenv("PAGEWRIGHT_PRINT_TO", m_dir->path().toLocal8Bit());
        m_host->printChart(*m_host->GetAuObjectFromName("Chart"));
        QCOMPARE(m_messages.filter("Cannot print to").size(), 1);
        QVERIFY(m_messages.filter("Cannot print to").first().startsWith("Error: "));
    }

private:
    // Runs one object-method call as an event through the page executor. The Param3 lines are
    // joined with CRLF, "self" first, then the method's arguments.
    void run(const QString &object, const QString &method, const QStringList &lines = {})
    {
        TAuActions list;
        TAuAction &a = list.Actions.append();
        a.Command = ctCallObjectMethod;
        a.Param1 = object;
        a.Param2 = method;
        // The first line stands for the object.
        a.Param3 = (QStringList{QStringLiteral("self")} + lines).join(QStringLiteral("\r\n"));
        PageExecutor().RunEvent(list, *m_host);
    }
    // Matches page variables by exact name; qFatal stops the test run when none matches.
    TVariable &variable(const QString &name)
    {
        for (TVariable &v : *m_host->pageVariables())
            if (v.VarName == name)
                return v;
        qFatal("no variable");
    }
    // Gives null when the name is unknown or its control is not a chart.
    TAuDBChart *widget(const QString &name)
    {
        TAuObject *o = m_host->GetAuObjectFromName(name);
        return o ? qobject_cast<TAuDBChart *>(o->ObjectControl.data()) : nullptr;
    }
    DataSet &dataSet()
    {
        // Dereferences the result without a check, so "Sales" must exist on the page.
        return PageDatabase::of(*m_host).objectFor(m_host->GetAuObjectFromName("Sales"))->dataSet();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TGeneralForm> m_form;
    std::unique_ptr<TAutoRunForm> m_host;
    QStringList m_messages;
};

QTEST_MAIN(ChartPage)
#include "tst_chartpage.moc"
