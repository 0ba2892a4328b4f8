// The chart dialogs driven through their controls.

#include "editors/chartpenbrushforms.h"
#include "editors/chartseriesform.h"
#include "editors/chartsourceforms.h"
#include "objects/props/chartprops.h"
#include "scriptedmessages.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

using namespace pw;
using platform::MessageResult;

namespace {

// Runs the next chart dialogs with these steps, then presses OK (or closes).
struct ScriptedDialogs
{
    // The steps are copied into the runner, so they may be a temporary. After they run, the child
    // named "ok" is clicked when there is one, so the dialog's own OK handling stores the edits; a
    // dialog without one is only accepted.
    explicit ScriptedDialogs(std::function<void(QDialog &)> steps)
    {
        SetChartDialogRunner([steps](QDialog &d) {
            steps(d);
            if (auto *ok = d.findChild<QPushButton *>(QStringLiteral("ok")))
                ok->click();
            else
                d.accept();
        });
    }
    // An empty runner is handed back so steps that capture a test's locals by reference are not
    // run again once that test has returned.
    ~ScriptedDialogs() { SetChartDialogRunner({}); }
};

// setCurrentIndex alone emits only currentIndexChanged, so the forms' handlers for a user's choice
// would not run; both activation signals are emitted by hand. They fire even when the index does
// not move, which lets a test re-choose the entry already shown.
void pick(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
}

// Amount gets false, Sold always gets true, and Region gets whatever regionIsDate holds;
// calculationNotations uses this to decide whether sorting on Region is offered.
QList<ChartFieldInfo> salesFields(bool regionIsDate)
{
    return {{QStringLiteral("Amount"), false},
            {QStringLiteral("Region"), regionIsDate},
            {QStringLiteral("Sold"), true}};
}

} // namespace

class TestChartForms : public QObject
{
    Q_OBJECT

private slots:
    void calculationNotations_data();
    void calculationNotations();
    void singleRecordFields();
    void invisiblePenOpensAsClear_data();
    void invisiblePenOpensAsClear();
    void barStyleListStoresOrdinals();
    void clearAndDeleteOnlyWithSomethingToRemove();
    void sourceTypeChangeEmptiesDataString();
    void dataSourceMessages_data();
    void dataSourceMessages();
    void roundedValuesStayUntilEdited();
    void undoStepsBackOneChangeAtATime();
};

// Each row gives the y and x notations passed in, the Region flag, what the dialog's controls must
// show, whether GetChartCalc must report a change, and x after OK.
void TestChartForms::calculationNotations_data()
{
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("x");
    QTest::addColumn<bool>("regionIsDate");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("groupByEnabled");
    QTest::addColumn<bool>("sortEnabled");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("xAfter");

    QTest::newRow("sum") << "#SUM#Amount"
                         << "" << false << "Amount"
                         << "SUM"
                         << "" << false << false << "None" << false << "";
    QTest::newRow("plain field") << "Amount"
                                 << "" << false << "Amount"
                                 << ""
                                 << "" << false << false << "None" << false << "";
    // "#SUM" carries a function but no field after it. The dialog shows both boxes empty, and OK
    // is expected to count as a change.
    QTest::newRow("no second sign") << "#SUM"
                                    << "" << false << ""
                                    << ""
                                    << "" << false << false << "None" << true << "";
    QTest::newRow("sort on text") << "#SUM#Amount"
                                  << "#SORTDES#Region" << false << "Amount"
                                  << "SUM"
                                  << "Region" << false << true << "Descending" << false
                                  << "#SORTDES#Region";
    // With Region flagged, grouping is enabled and sorting is not, yet the sort box still reads
    // Descending. After OK, x loses its "#SORTDES#" part and becomes plain "Region".
    QTest::newRow("sort on date") << "#SUM#Amount"
                                  << "#SORTDES#Region" << true << "Amount"
                                  << "SUM"
                                  << "Region" << true << false << "Descending" << true << "Region";
}

void TestChartForms::calculationNotations()
{
    QFETCH(QString, y);
    QFETCH(QString, x);
    QFETCH(bool, regionIsDate);
    QFETCH(QString, field);
    QFETCH(QString, function);
    QFETCH(QString, group);
    QFETCH(bool, groupByEnabled);
    QFETCH(bool, sortEnabled);
    QFETCH(QString, sort);
    QFETCH(bool, changed);
    QFETCH(QString, xAfter);

    // A failing QCOMPARE here returns only from the lambda. The failure is still recorded, but
    // calculationNotations carries on to its own checks.
    ScriptedDialogs run([&](QDialog &d) {
        // GetChartCalc is the only call in this test that runs a chart dialog, so the dialog
        // handed to the runner is taken to be a TChartCalc.
        auto &calc = static_cast<TChartCalc &>(d);
        QCOMPARE(calc.calculatedField()->currentText(), field);
        QCOMPARE(calc.calculate()->currentText(), function);
        QCOMPARE(calc.groupField()->currentText(), group);
        QCOMPARE(calc.groupBy()->isEnabled(), groupByEnabled);
        QCOMPARE(calc.sort()->isEnabled(), sortEnabled);
        QCOMPARE(calc.sort()->currentText(), sort);
    });
    const QString yBefore = y;
    const QList<ChartFieldInfo> fields = salesFields(regionIsDate);
    // The same field list is passed for both field-list parameters.
    QCOMPARE(GetChartCalc(nullptr, fields, y, x, fields), changed);
    // Only a reported change is checked against xAfter. Without a change, y is compared with its
    // starting value below.
    QCOMPARE(x, changed ? xAfter : x);
    if (!changed)
        QCOMPARE(y, yBefore);
}

void TestChartForms::singleRecordFields()
{
    // The empty entry and "Z", which is not among the available names, are dropped. The dialog
    // opens with A and B selected and only C left available.
    QString fields = QStringLiteral("A;;B;Z");
    ScriptedDialogs run([](QDialog &d) {
        auto &form = static_cast<TChartSingleRecordFieldsForm &>(d);
        QCOMPARE(form.selectedList()->count(), 2);
        QCOMPARE(form.available()->count(), 1); // C
    });
    // OK without any steps still returns true, because the stored text becomes "A;B" and so
    // differs from what was passed in.
    QVERIFY(GetChartSingleRecordFields(nullptr, {"A", "B", "C"}, fields));
    QCOMPARE(fields, QStringLiteral("A;B"));

    // ">>" then "<" on the first: appended at the end of the other list.
    ScriptedDialogs again([](QDialog &d) {
        auto &form = static_cast<TChartSingleRecordFieldsForm &>(d);
        // moveRight(true) moves every available name across, giving A;B;C on the right.
        // moveLeft(false) then moves back only the selected A, leaving "B;C".
        form.moveRight(true);
        form.selectedList()->item(0)->setSelected(true);
        form.moveLeft(false);
    });
    QVERIFY(GetChartSingleRecordFields(nullptr, {"A", "B", "C"}, fields));
    QCOMPARE(fields, QStringLiteral("B;C"));

    ScriptedDialogs unchanged([](QDialog &) {});
    // "B;C" is already in the form the dialog writes back, so OK with no edits reports no change.
    QVERIFY(!GetChartSingleRecordFields(nullptr, {"A", "B", "C"}, fields));
}

void TestChartForms::invisiblePenOpensAsClear_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("visible");
    QTest::newRow("solid shows it") << 0 << true;
    QTest::newRow("clear keeps it hidden") << 5 << false;
}

// The pen starts hidden with a non-zero style. The style box must still open on "Clear"; picking
// row 0 makes the pen visible with style 0, while the row that re-picks Clear leaves it hidden.
void TestChartForms::invisiblePenOpensAsClear()
{
    QFETCH(int, chosen);
    QFETCH(bool, visible);
    TChartPen pen;
    pen.Visible = false;
    pen.Style = 2;
    ScriptedDialogs run([chosen](QDialog &d) {
        auto *style = d.findChild<QComboBox *>(QStringLiteral("style"));
        QCOMPARE(style->currentText(), QStringLiteral("Clear"));
        // Re-choosing "Clear" is still a change of the chooser.
        pick(style, chosen);
        d.findChild<QSpinBox *>(QStringLiteral("width"))->setValue(3);
    });
    QVERIFY(EditChartPenOf(nullptr, pen, QStringLiteral("Chart Grid"), {}));
    QCOMPARE(pen.Visible, visible);
    QCOMPARE(int(pen.Style), chosen);
    QCOMPARE(pen.Width, 3);

    // Cancel or OK without a change leaves the pen alone.
    const TChartPen before = pen;
    // A dialog closed without edits returns false, and the pen compares equal to the copy taken
    // before.
    ScriptedDialogs none([](QDialog &) {});
    QVERIFY(!EditChartPenOf(nullptr, pen, QStringLiteral("Chart Grid"), {}));
    QCOMPARE(pen, before);
}

void TestChartForms::barStyleListStoresOrdinals()
{
    // The combo's row numbers differ from the stored values. Row 1 ("Rect Gradient") writes 6, and
    // row 2 writes 1.
    TAuDBChartProps chart;
    AddChartSeries(chart, stBar);
    int refreshes = 0;
    ChartEditContext context;
    // Each pick writes straight into the chart and calls refresh once, so two picks give two
    // refreshes.
    context.refresh = [&] { ++refreshes; };
    TChartSeriesForm form(chart, context);
    auto *style = form.findChild<QComboBox *>(QStringLiteral("barStyle"));
    QCOMPARE(style->itemText(1), QStringLiteral("Rect Gradient"));
    QVERIFY(!form.Changed); // loading is no change
    pick(style, 1);
    // std::get throws unless AddChartSeries with stBar gave Series[0] bar settings.
    QCOMPARE(std::get<TBarSeriesProps>(chart.Series[0].Settings).BarStyle, quint8(6));
    pick(style, 2);
    QCOMPARE(std::get<TBarSeriesProps>(chart.Series[0].Settings).BarStyle, quint8(1));
    QVERIFY(form.Changed);
    QCOMPARE(refreshes, 2);
}

void TestChartForms::clearAndDeleteOnlyWithSomethingToRemove()
{
    testing::ScriptedMessages messages;
    TAuDBChartProps chart;
    {
        TChartSeriesForm form(chart, {});
        form.clearSeries();
        form.deleteSeries();
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(!form.Changed);
    }
    AddChartSeries(chart, stLine);
    AddChartSeries(chart, stPie);
    TChartSeriesForm form(chart, {});
    // Delete with no selected row removes nothing, and the pages show index 0, the empty area.
    form.list()->clearSelection();
    form.deleteSeries();
    QCOMPARE(chart.Series.size(), 2);
    QCOMPARE(form.pages()->currentIndex(), 0); // nothing selected: the empty area

    // The queued No keeps both series. The second clear has no answer queued, and the test expects
    // it to remove every series and row and set Changed.
    messages.answer({MessageResult::No});
    form.clearSeries();
    QCOMPARE(chart.Series.size(), 2);
    QCOMPARE(messages.last(),
             QStringLiteral("Confirm: Are you sure you want to delete all the series?"));
    form.clearSeries();
    QVERIFY(chart.Series.isEmpty());
    QCOMPARE(form.list()->topLevelItemCount(), 0);
    QVERIFY(form.Changed);
}

void TestChartForms::sourceTypeChangeEmptiesDataString()
{
    TAuDBChartProps chart;
    AddChartSeries(chart, stLine);
    // AddChartSeries gives a line series a non-empty DataString, so the test can show it being
    // emptied.
    QVERIFY(!chart.Series[0].DataString.isEmpty());
    chart.Series[0].DataSetName = QStringLiteral("Sales");
    QList<int> reloaded;
    ChartEditContext context;
    context.reloadSeries = [&](int i) { reloaded << i; };
    TChartSeriesForm form(chart, context);
    auto *type = form.findChild<QComboBox *>(QStringLiteral("sourceType"));
    auto *data = form.findChild<QPushButton *>(QStringLiteral("data"));
    QCOMPARE(type->currentText(), QStringLiteral("Data"));
    QVERIFY(data->isEnabled());
    // Row 0 (DataSet) disables the data button. Going back to row 3 empties DataString but keeps
    // DataSetName.
    pick(type, 0); // DataSet
    QCOMPARE(chart.Series[0].DataSourceType, dstDataSet);
    QVERIFY(!data->isEnabled());
    pick(type, 3); // Data
    QCOMPARE(chart.Series[0].DataSourceType, dstDataString);
    QVERIFY(chart.Series[0].DataString.isEmpty());
    QCOMPARE(chart.Series[0].DataSetName, QStringLiteral("Sales"));
    // reloadSeries is called with series index 0 once for each of the two source changes.
    QCOMPARE(reloaded, QList<int>({0, 0}));
    // Row 2 relabels the group button "&Calculation...".
    pick(type, 2);
    QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("groupButton"))->text(),
             QStringLiteral("&Calculation..."));
}

void TestChartForms::dataSourceMessages_data()
{
    QTest::addColumn<QString>("dataSet");
    QTest::addColumn<bool>("needActive");
    // An answer of 0 queues nothing, for the rows where no question is asked.
    QTest::addColumn<int>("answer"); // to the question, when asked
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("fields");

    QTest::newRow("no data set") << "" << false << 0 << "Information: DataSet property is missing."
                                 << false;
    QTest::newRow("not found") << "Nowhere" << false << 0
                               << "Information: DataSet \"Nowhere\" can not be found." << false;
    // A name that yields no data set ends the check with no fields and no message.
    QTest::newRow("not a data set") << "Button1" << false << 0 << "" << false;
    QTest::newRow("no database") << "NoDb" << false << 0
                                 << "Information: Database property of the DataSet is missing."
                                 << false;
    QTest::newRow("no connection")
        << "Lost" << false << 0 << "Information: Database connection \"Gone\" can not be found."
        << false;
    const QString question =
        "Confirm: The database connection \"Closed\" is not connected. Open it?";
    // "Shut" uses the "Closed" connection, so the user is asked whether to open it. Yes calls
    // openConnection, which flips closedOpen, and the fields come back; No returns nothing.
    QTest::newRow("not connected, yes")
        << "Shut" << false << int(MessageResult::Yes) << question << true;
    QTest::newRow("not connected, no")
        << "Shut" << false << int(MessageResult::No) << question << false;
    // Only a check that asks for an active data set reports that "Idle" is inactive.
    QTest::newRow("not active") << "Idle" << true << 0 << "Information: The dataset is not active."
                                << false;
    QTest::newRow("all well") << "Sales" << true << 0 << "" << true;
}

void TestChartForms::dataSourceMessages()
{
    QFETCH(QString, dataSet);
    QFETCH(bool, needActive);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, fields);

    testing::ScriptedMessages messages;
    if (answer)
        messages.answer({MessageResult(answer)});
    bool closedOpen = false;
    ChartEditContext context;
    context.dataSet = [](const QString &name) {
        // Unlisted names, such as "Nowhere", get a default-constructed ChartDataSetInfo from
        // value().
        static const QHash<QString, ChartDataSetInfo> known = {
            {"Button1", {true, false, {}}}, {"NoDb", {true, true, {}}},
            {"Lost", {true, true, "Gone"}}, {"Shut", {true, true, "Closed"}},
            {"Idle", {true, true, "Main"}}, {"Sales", {true, true, "Main"}}};
        return known.value(name);
    };
    // "Main" is always connected, "Closed" follows closedOpen, and any other name, such as "Gone",
    // is reported as not found through nullopt.
    context.connectionConnected = [&](const QString &name) -> std::optional<bool> {
        if (name == QLatin1String("Main"))
            return true;
        if (name == QLatin1String("Closed"))
            return closedOpen;
        return std::nullopt;
    };
    context.openConnection = [&](const QString &) { closedOpen = true; };
    context.dataSetActive = [](const QString &name) { return name != QLatin1String("Idle"); };
    context.fields = [](const QString &) { return salesFields(false); };

    const auto result = ChartCheckedFields(nullptr, context, dataSet, needActive);
    QCOMPARE(messages.last(), message);
    // The size check shows that at most one message appears per case.
    QCOMPARE(messages.shown.size(), message.isEmpty() ? 0 : 1);
    QCOMPARE(result.has_value(), fields);
    if (result)
        QCOMPARE(result->size(), 3);
}

void TestChartForms::roundedValuesStayUntilEdited()
{
    TAuDBChartProps chart;
    AddChartSeries(chart, stBar);
    AddChartSeries(chart, stPie);
    // The spin boxes hold integers, so 2.5 is shown as 3.
    std::get<TBarSeriesProps>(chart.Series[0].Settings).YOrigin = 2.5;
    std::get<TPieSeriesProps>(chart.Series[1].Settings).OtherSliceValue = 2.5;
    TChartSeriesForm form(chart, {});
    auto *origin = form.findChild<QSpinBox *>(QStringLiteral("origin"));
    auto *other = form.findChild<QSpinBox *>(QStringLiteral("otherValue"));
    QCOMPARE(origin->value(), 3);
    form.list()->setCurrentItem(form.list()->topLevelItem(1));
    QCOMPARE(other->value(), 3);
    // Showing the rounded values and switching between series must not write them back; both
    // settings keep 2.5 and Changed stays false.
    form.list()->setCurrentItem(form.list()->topLevelItem(0));
    QCOMPARE(std::get<TBarSeriesProps>(chart.Series[0].Settings).YOrigin, 2.5);
    QCOMPARE(std::get<TPieSeriesProps>(chart.Series[1].Settings).OtherSliceValue, 2.5);
    QVERIFY(!form.Changed);
    // An edit writes 7.0 to the bar series only; the pie keeps its 2.5.
    origin->setValue(7);
    QCOMPARE(std::get<TBarSeriesProps>(chart.Series[0].Settings).YOrigin, 7.0);
    QCOMPARE(std::get<TPieSeriesProps>(chart.Series[1].Settings).OtherSliceValue, 2.5);
}

void TestChartForms::undoStepsBackOneChangeAtATime()
{
    testing::ScriptedMessages messages;
    TAuDBChartProps chart;
    AddChartSeries(chart, stBar);
    AddChartSeries(chart, stLine);
    const QList<TAuChartSeriesProps> original = chart.Series;
    TChartSeriesForm form(chart, {});
    auto *style = form.findChild<QComboBox *>(QStringLiteral("barStyle"));
    pick(style, 1);
    // Snapshots are taken after each change so every undo step can be compared exactly.
    const QList<TAuChartSeriesProps> styled = chart.Series;
    form.clearSeries();
    QVERIFY(chart.Series.isEmpty());

    // The first undo brings back both series and their rows, and the style box reads the restored
    // value again. The second undo goes back to the state before the pick.
    form.undoLast();
    QCOMPARE(chart.Series, styled);
    QCOMPARE(form.list()->topLevelItemCount(), 2);
    QCOMPARE(style->currentText(), QStringLiteral("Rect Gradient"));
    form.undoLast();
    QCOMPARE(chart.Series, original);
    QCOMPARE(style->currentText(), QStringLiteral("Rectangle"));
    form.undoLast(); // nothing left: no change
    QCOMPARE(chart.Series, original);
}

QTEST_MAIN(TestChartForms)
#include "tst_chartforms.moc"
