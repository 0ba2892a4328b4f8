// The chart's rows of the property grid: each opens its chart dialog on the
// chart of the page, the chart redraws on every change, and everything done
// in one opening of a dialog is one undo step.

#include "designer/editform.h"
#include "designer/mainform.h"
#include "designer/propertygrid.h"
#include "editors/chartelementforms.h"
#include "editors/chartpenbrushforms.h"
#include "editors/chartseriesform.h"
#include "host/autorunform.h"
#include "host/objectfactory.h"
#include "model/appstate.h"
#include "model/projectops.h"
#include "objects/props/chartprops.h"
#include "objects/props/objectcodec.h"
#include "objects/widgets/chartwidget.h"
#include "platform/messagebox.h"
#include "storage/pageblock.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

using namespace pw;

namespace {

// Answers the new-project question with a default-constructed kind, so startUp goes on without
// showing a chooser.
struct FakeDialogs : DesignerDialogs
{
    std::optional<NewProjectKind> chooseProjectKind(QWidget *) override { return NewProjectKind{}; }
};

} // namespace

class tst_ChartRows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each message box shown during a test, as caption and text joined by a tab.
    QStringList m_messages;
    // Declared before m_form so that it is destroyed after it, since the main form is built on a
    // reference to this host; cleanup resets them in the same order.
    std::unique_ptr<TAutoRunForm> m_host;
    std::unique_ptr<TMainForm> m_form;
    // Set once in init; it points into root().Objects, so it is only used before any undo, and
    // later checks go through chartObject() instead.
    TAuObject *m_chart = nullptr;

    TEditForm *surface() const { return m_form->editForm(); }
    TPropertyGrid *grid() const { return m_form->propertyGrid(); }
    TAuObject &root() const { return *m_host->page().PanelObject; }
    // Found anew each time: an undo rebuilds the page's records.
    TAuObject *chartObject() const
    {
        for (TAuObject &c : root().Objects)
            if (c.ObjectType == otDBChart)
                return &c;
        return nullptr;
    }
    TAuDBChartProps &chart() const
    {
        // Requires that the page holds a chart and that its Properties really are TAuDBChartProps;
        // otherwise the dereference has nothing to point at.
        return *dynamic_cast<TAuDBChartProps *>(chartObject()->Properties.get());
    }
    QByteArray pageBytes()
    {
        // Stores the live object tree into the page's records first, so the written block reflects
        // the current chart and two calls can be compared byte for byte.
        ObjectFactory::storeTree(root());
        QByteArray block;
        OutStream out(&block);
        WritePageBlock(out, m_host->page(), DefaultStorageContext());
        out.flush();
        return block;
    }
    // Expects the dialog to have changed the page and pushed exactly one command onto a stack that
    // was empty before, so callers clear the stack beforehand. Undo must then give back exactly
    // the earlier bytes and redo the later ones.
    void checkUndoRedo(const QByteArray &before)
    {
        const QByteArray after = pageBytes();
        QVERIFY(after != before);
        QUndoStack *stack = surface()->undoStack();
        QCOMPARE(stack->count(), 1);
        stack->undo();
        QCOMPARE(pageBytes(), before);
        stack->redo();
        QCOMPARE(pageBytes(), after);
    }

private slots:
    void init()
    {
        AppState &s = App();
        s.IsDesigner = true;
        s.DataFileName.clear();
        s.ProgramFolder = m_dir.filePath("bin");
        s.SettingsFile = m_dir.filePath("settings/Pagewright.ini");
        s.LocalSettingsFile = m_dir.filePath("bin/Pagewright.ini");
        s.DocumentsFolder = m_dir.filePath("docs");
        QDir().mkpath(s.ProgramFolder);
        QDir().mkpath(m_dir.filePath("settings"));
        m_messages.clear();
        // Records every message and answers Ok to boxes that only offer Ok and Yes to any
        // question, so no box waits for a user.
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            m_messages << r.caption + u'\t' + r.text;
            return r.buttons == platform::MessageButtons::Ok ? platform::MessageResult::Ok
                                                             : platform::MessageResult::Yes;
        });
        m_host = std::make_unique<TAutoRunForm>(App(), PageExecutor());
        m_form = std::make_unique<TMainForm>(App(), *m_host);
        m_form->setDialogs(std::make_unique<FakeDialogs>());
        m_form->setTemplateFolder(m_dir.filePath("templates"));
        m_form->startUp(QString());
        // With no file name given, start-up is expected to load page 0.
        QCOMPARE(m_form->loadedPage(), 0);

        // The chart tool is set only for the one add at (16, 16) and cleared straight after, so
        // nothing else places a chart.
        surface()->setTool(otDBChart);
        surface()->DoAddAuObject(16, 16, &root());
        surface()->setTool(std::nullopt);
        m_chart = nullptr;
        for (TAuObject &c : root().Objects)
            if (c.ObjectType == otDBChart)
                m_chart = &c;
        QVERIFY(m_chart);
        // Clears the stack so that adding the chart is not counted and each test starts at zero
        // undo steps.
        surface()->undoStack()->clear();
        // Selecting the chart's tree node is what makes the property grid show its rows; the next
        // line checks this.
        m_form->projectTree()->setCurrentItem(static_cast<QTreeWidgetItem *>(m_chart->TreeNode));
        QCOMPARE(grid()->model().target().object, m_chart);
    }
    void cleanup()
    {
        // Drops the runner first, since test lambdas capture locals by reference that go out of
        // scope when the test ends.
        SetChartDialogRunner({});
        m_form.reset();
        m_host.reset();
        platform::SetMessageHandler({});
        // Resets the shared application state so the next test function or data row starts from an
        // empty project.
        ResetProject(App(), false, atNormal, apstNone, 0);
        App().IsDesigner = false;
    }

    // Two series added and one edited in one opening: one undo step; the
    // chart on the surface shows each change while the dialog is open.
    void seriesDialogIsOneUndoStep()
    {
        const qsizetype seriesBefore = chart().Series.size();
        const QByteArray before = pageBytes();
        auto *widget = qobject_cast<TAuDBChart *>(m_chart->ObjectControl.data());
        QVERIFY(widget);
        QList<qsizetype> shown;
        // The runner is called for every dialog, including the series-kind picker that each
        // addSeries opens. Trace: on the first add `shown` is still empty, so stBar is picked; on
        // the second `shown` holds one entry, so stPie is picked, which is why the last series is
        // a pie.
        SetChartDialogRunner([&](QDialog &d) {
            if (auto *kinds = qobject_cast<TSelectSeriesForm *>(&d)) {
                kinds->list()->setCurrentRow(shown.isEmpty() ? stBar : stPie);
                d.findChild<QPushButton *>("ok")->click();
                return;
            }
            auto &form = static_cast<TChartSeriesForm &>(d);
            QCOMPARE(d.windowTitle(), QStringLiteral("Chart Series"));
            form.addSeries();
            shown << widget->values().series.size();
            form.addSeries();
            shown << widget->values().series.size();
            d.reject(); // Escape keeps the changes
        });
        // openDialog returns true here because the opening changed the chart; an unchanged opening
        // returns false, as in elementDialogs.
        QVERIFY(grid()->openDialog(grid()->rowNamed("Series")));
        QCOMPARE(chart().Series.size(), seriesBefore + 2);
        QCOMPARE(shown, QList<qsizetype>({seriesBefore + 1, seriesBefore + 2}));
        QCOMPARE(chart().Series.last().seriesType(), stPie);
        // The Series cell reads "[Series]" while any series exists and "[None]" once none is left.
        QCOMPARE(grid()->cellText("Series"), QStringLiteral("[Series]"));
        checkUndoRedo(before);

        // Deleting every series: "[None]", and undo brings them back.
        surface()->undoStack()->clear();
        const QByteArray full = pageBytes();
        SetChartDialogRunner([](QDialog &d) {
            static_cast<TChartSeriesForm &>(d).clearSeries();
            d.accept();
        });
        QVERIFY(grid()->openDialog(grid()->rowNamed("Series")));
        QVERIFY(chart().Series.isEmpty());
        QCOMPARE(grid()->cellText("Series"), QStringLiteral("[None]"));
        checkUndoRedo(full);
    }

    // Each element dialog opens with its caption on its element; a dialog
    // closed without a change pushes nothing.
    void elementDialogs_data()
    {
        // Each data row gives a grid row name and the window title its dialog must show.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("caption");
        QTest::newRow("title") << "Title"
                               << "Chart Title";
        QTest::newRow("foot") << "Foot"
                              << "Chart Foot";
        QTest::newRow("left wall") << "LeftWall"
                                   << "Chart Left Wall";
        QTest::newRow("back wall") << "BackWall"
                                   << "Chart Back Wall";
        QTest::newRow("bottom wall") << "BottomWall"
                                     << "Chart Bottom Wall";
        QTest::newRow("left axis") << "LeftAxis"
                                   << "Chart Left Axis";
        QTest::newRow("bottom axis") << "BottomAxis"
                                     << "Chart Bottom Axis";
        QTest::newRow("right axis") << "RightAxis"
                                    << "Chart Right Axis";
        QTest::newRow("top axis") << "TopAxis"
                                  << "Chart Top Axis";
        QTest::newRow("legend") << "Legend"
                                << "Chart Legend";
        QTest::newRow("3D") << "3DOptions"
                            << "Chart 3D Options";
    }
    void elementDialogs()
    {
        QFETCH(QString, row);
        QFETCH(QString, caption);
        QString seen;
        SetChartDialogRunner([&](QDialog &d) {
            seen = d.windowTitle();
            d.accept();
        });
        // Accepting without touching anything pushes no command and makes openDialog report no
        // change.
        QVERIFY(!grid()->openDialog(grid()->rowNamed(row)));
        QCOMPARE(seen, caption);
        QCOMPARE(surface()->undoStack()->count(), 0);

        // The first check box of each dialog, toggled twice: one step back
        // to the bytes before.
        const QByteArray before = pageBytes();
        // Three toggles leave the first check box flipped once, so the page does differ. The
        // states in between must still fold into the single undo step that checkUndoRedo requires.
        SetChartDialogRunner([](QDialog &d) {
            // Unnamed, this finds the first check box of the dialog, so every element dialog is
            // assumed to have at least one.
            auto *check = d.findChild<QCheckBox *>();
            check->toggle();
            check->toggle();
            check->toggle();
            d.accept();
        });
        QVERIFY(grid()->openDialog(grid()->rowNamed(row)));
        checkUndoRedo(before);
    }

    void orthogonalViewDisablesAngles()
    {
        // Set before opening, so the 3D dialog starts with its angle controls disabled.
        chart().Orthogonal = true;
        SetChartDialogRunner([](QDialog &d) {
            auto *orthogonal = d.findChild<QCheckBox *>("orthogonal");
            QList<QWidget *> disabled;
            for (QWidget *w : d.findChildren<QWidget *>())
                if (!w->isEnabled())
                    disabled << w;
            QCOMPARE(disabled.size(), 9); // label, slider and value of three settings
            orthogonal->setChecked(false);
            // Unchecking the orthogonal box must enable again each control that was disabled.
            for (QWidget *w : disabled)
                QVERIFY(w->isEnabled());
            d.accept();
        });
        QVERIFY(grid()->openDialog(grid()->rowNamed("3DOptions")));
        // The unchecked box is written back to the chart's properties when the dialog is accepted.
        QVERIFY(!chart().Orthogonal);
    }
};

// Runs every private slot as a test, with init before and cleanup after each test function and
// each data row.
QTEST_MAIN(tst_ChartRows)
#include "tst_chartrows.moc"
