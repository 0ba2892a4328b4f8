// The report commands on a real page window: actions export through the save
// dialog, and containers print snapshots of the page's panels.

#include "reportfixture.h"

#include "database/generalform.h"
#include "engine/executor.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "model/pagedata.h"
#include "objects/props/panelprops.h"
#include "objects/props/reportitemprops.h"
#include "platform/messagebox.h"
#include "reports/reportpreview.h"
#include "reports/reportrunner.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pw;
using namespace pw::reporttest;

namespace {

// Each test gets a fresh temp folder with the shop database and a run-time project with one page.
// Message boxes and the save dialog are replaced by recorders writing into the fields. A shown
// page window holds panels, containers and a Go button.
class ReportPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(makeShopDatabase(m_dir.filePath("shop.db")));
        AppState &s = App();
        s.Project = TAutoRunProject();
        s.IsDesigner = false;
        s.ProgramFolder = m_dir.path();
        s.DBConnections.clear();
        // The connection names the file relative to ProgramFolder, which was just set to the
        // folder holding the database.
        s.DBConnections.append(shopConnection(".\\shop.db"));
        s.Project.Forms.append().FormName = "Page1";
        m_form = std::make_unique<TGeneralForm>();
        // Each message is recorded as "caption: text" and answered Ok, so tests assert on messages
        // without a blocking box.
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            messages << r.caption + ": " + r.text;
            return platform::MessageResult::Ok;
        });
        // The save dialog records the filters it was offered and returns answer as the chosen
        // file.
        ReportDialogs::current().saveFile = [this](QWidget *, const QStringList &f, QString *) {
            filters = f;
            return answer;
        };

        TPageData page;
        page.PanelObject->Properties = ObjectCodec().create(otPanel);
        TAuObject &root = *page.PanelObject;
        // Rep, used by Go's action and the first test, is not added below, so it must come from
        // buildShopPage.
        buildShopPage(root);
        // Pnl's 120x60 size is what the third test expects its snapshot to measure.
        add(root, otPanel, "Pnl", 10, 10, 120, 60);
        add(root, otStandardButton, "Btn", 10, 80, 80, 25);
        // A report without detail band: its containers print snapshots.
        TAuObject &snap = add(root, otReport, "Snap");
        TAuObject &title = band(snap, rbTitle, "SnapTitle", 100);
        props<TAuRepContainerProps>(add(title, otRepContainer, "OfPanel", 0, 0, 120, 60))
            .ContainedObject = "Pnl";
        // OfButton targets a button, which the third test expects to print no image.
        props<TAuRepContainerProps>(add(title, otRepContainer, "OfButton", 200, 0, 80, 25))
            .ContainedObject = "Btn";
        // The second test replaces the caption Old through SetCaption.
        props<TAuRepLabelProps>(add(title, otRepLabel, "Heading", 300, 0, 200, 17)).Caption = "Old";
        add(title, otRepMemo, "Notes", 300, 20, 300, 60);
        TAuObject &go = add(root, otStandardButton, "Go", 10, 120, 80, 25);
        TAuAction &a = go.OnClickActions.Actions.append();
        // A click runs print-report on Rep with option 6, which the first test shows exports
        // through the save dialog with the CSV filter.
        a.Command = ctPrintReport;
        a.Param1 = "Rep";
        a.OptionInt = 6;
        m_host = std::make_unique<TAutoRunForm>(App(), PageExecutor());
        // The page is moved into the host, so page, root, snap and title must not be used after
        // this.
        m_host->LoadPageData(std::move(page), false);
        m_host->resize(400, 300);
        m_host->show();
    }
    void TearDown() override
    {
        // Preview windows are top-level widgets; deleting them here keeps one test's preview from
        // showing up in the next test's widget search.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TRepPreviewForm *>(w))
                delete w;
        m_host.reset();
        m_form.reset();
        // Both hooks capture this, so they are reset before the fixture is destroyed.
        platform::SetMessageHandler({});
        ReportDialogs::current() = ReportDialogs{};
        App().DBConnections.clear();
        App().Project = TAutoRunProject();
    }

    // Declared first, so the folder and its database outlive every other member.
    QTemporaryDir m_dir;
    std::unique_ptr<TGeneralForm> m_form;
    std::unique_ptr<TAutoRunForm> m_host;
    QStringList messages, filters;
    QString answer;
};

TEST_F(ReportPage, PrintReportActionExportsThroughTheSaveDialog)
{
    answer = m_dir.filePath("orders.csv");
    TAuObject *go = m_host->GetAuObjectFromName("Go");
    ASSERT_TRUE(go);
    // The click runs Go's actions; the save dialog supplies answer as the export file.
    m_host->objectEvent(*go, EventKind::Click, QPoint());
    EXPECT_EQ(filters, QStringList{"CSV Files (*.csv)"});
    QFile f(answer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The CSV must hold the number from totalAmount(), which shows the report read its sum from
    // the database.
    EXPECT_TRUE(text.contains(QString::number(totalAmount()))) << "the sum was bound";
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // By file name, as the report methods do.
    EXPECT_TRUE(
        m_host->exportReport(*m_host->GetAuObjectFromName("Rep"), 4, m_dir.filePath("orders.txt")));
    // exportReport with id 4 writes straight to the given name, with no dialog.
    EXPECT_TRUE(QFile::exists(m_dir.filePath("orders.txt")));
}

TEST_F(ReportPage, MethodsSetElementsAndExportByFileName)
{
    // The method calls below run as script calls, so the project's script type is set first.
    App().Project.AppScriptType = apstScript;
    // Builds a one-action list that calls method on object with args, and runs it against the host
    // window.
    const auto run = [this](const QString &object, const QString &method, const QString &args) {
        TAuActions list;
        TAuAction &a = list.Actions.append();
        a.Command = ctCallObjectMethod;
        a.Param1 = object;
        a.Param2 = method;
        a.Param3 = "self\r\n" + args; // the first line stands for the object
        PageExecutor().RunEvent(list, *m_host);
    };
    // The new caption and memo text must appear in the export.
    run("Heading", "SetCaption", "New heading");
    run("Notes", "SetText", "first note");
    const QString file = m_dir.filePath("snap.txt");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // 10000 filler bytes let the test see whether export truncates the old file or leaves its
        // tail.
        old.write(QByteArray(10000, 'x'));
    }
    run("Snap", "ExportTextFile", file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("New heading")) << text.toStdString();
    EXPECT_TRUE(text.contains("first note")) << text.toStdString();
    EXPECT_FALSE(text.contains("xxxx")) << "the old file was replaced";
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    // A folder cannot be written over: the reason is shown.
    run("Snap", "ExportPDFFile", m_dir.path());
    // Exporting to a folder path must yield exactly one message.
    EXPECT_EQ(messages.size(), 1);

    // With no arguments, Preview opens a preview window, found among the top-level widgets;
    // TearDown deletes it.
    run("Snap", "Preview", "");
    bool previewed = false;
    for (QWidget *w : QApplication::topLevelWidgets())
        previewed = previewed || qobject_cast<TRepPreviewForm *>(w);
    EXPECT_TRUE(previewed);
}

TEST_F(ReportPage, ContainersPrintPanelsAsShownButNotOtherObjects)
{
    TAuObject *snap = m_host->GetAuObjectFromName("Snap");
    ASSERT_TRUE(snap);
    // Option 0 opens a preview; the loop keeps the last preview found at top level.
    m_host->reportCommand(ctPreviewPreport, *snap, 0);
    TRepPreviewForm *preview = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<TRepPreviewForm *>(w))
            preview = p;
    ASSERT_TRUE(preview);
    const ReportDocument *doc = preview->document();
    ASSERT_TRUE(doc);
    // The report has only a title band, so it lays out on one page.
    ASSERT_EQ(doc->pages.size(), 1u);
    std::vector<const ReportItem *> images;
    for (const ReportItem &it : doc->pages[0].items)
        if (it.kind == ReportItem::Image)
            images.push_back(&it);
    // Of the two containers only OfPanel yields an Image item.
    ASSERT_EQ(images.size(), 1u) << "only the panel's container prints";
    const qreal dpr = images[0]->image.devicePixelRatio();
    // Dividing by the device pixel ratio gives logical size: at ratio 2, a 240x120 image compares
    // as 120x60.
    EXPECT_EQ(images[0]->image.size() / dpr, QSize(120, 60));
    // OfPanel sits at x 0, so its image starts at the band's left edge.
    EXPECT_EQ(images[0]->rect.left() - doc->pages[0].bands[0].rect.left(), 0);
}

} // namespace
