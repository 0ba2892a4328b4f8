// pwtool report: a saved project's report exported without a display.

#include "reportfixture.h"

#include "model/appstate.h"
#include "model/pagedata.h"
#include "objects/props/objectcodec.h"
#include "storage/projectfile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pw;
using namespace pw::reporttest;

namespace {

struct ToolRun
{
    int exitCode;
    QString out, err;
};

ToolRun runTool(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM"); // the tool needs no display of its own
    env.remove("DISPLAY");
    p.setProcessEnvironment(env);
    p.start(PW_TOOL, args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

class ReportTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(makeShopDatabase(m_dir.filePath("shop.db")));
        AppState &s = App();
        s.Project = TAutoRunProject();
        s.DBConnections.clear();
        s.DBConnections.append(shopConnection(".\\shop.db"));
        s.Project.Forms.append().FormName = "Orders page";
    }
    void TearDown() override
    {
        App().DBConnections.clear();
        App().Project = TAutoRunProject();
    }
    QString save(const std::function<void(TAuObject &)> &change = {})
    {
        AppState &s = App();
        TPageData page;
        page.PanelObject->Properties = ObjectCodec().create(otPanel);
        buildShopPage(*page.PanelObject);
        if (change)
            change(*page.PanelObject);
        const StorageContext ctx = DefaultStorageContext();
        const QString file = m_dir.filePath("shop.pwp");
        EXPECT_TRUE(StorePage(s.Project.Forms[0], page, 0xFFFFFF, ctx));
        EXPECT_TRUE(SaveProjectFile(s, file, {}, ctx));
        return file;
    }
    QTemporaryDir m_dir;
};

TEST_F(ReportTool, ExportsEveryFormat)
{
    const QString file = save();
    for (const char *format : {"pdf", "rtf", "xls", "xlsx", "txt", "wmf", "csv"}) {
        const QString out = m_dir.filePath(QStringLiteral("orders.") + format);
        const ToolRun r =
            runTool({"report", file, "Orders page", "Rep", "--format", format, "--out", out});
        ASSERT_EQ(r.exitCode, 0) << format << ": " << r.err.toStdString();
        EXPECT_GT(QFile(out).size(), 100) << format;
    }
    QFile csv(m_dir.filePath("orders.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(text.contains("\"Smith, \"\"Bob\"\" & Co\""));
    EXPECT_TRUE(text.contains(QString::number(totalAmount())));

    const ToolRun r =
        runTool({"report", file, "Orders page", "Rep", "--format", "csv", "--out", m_dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("it is a folder")) << r.err.toStdString();
}

TEST_F(ReportTool, FailuresGoToStandardErrorWithAStatus)
{
    const QString file = save([](TAuObject &root) {
        // The table names a table the database does not have.
        props<TAuDBTableProps>(root.Objects[0]).TableName = "no_such_table";
    });
    const QString out = m_dir.filePath("x.pdf");
    struct Case
    {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"report", file, "Orders page", "Rep", "--format", "pdf", "--out", out},
         "the data set \"Orders\" cannot be opened"},
        {{"report", file, "Other", "Rep", "--format", "pdf", "--out", out}, "no page \"Other\""},
        {{"report", file, "Orders page", "Orders", "--format", "pdf", "--out", out},
         "no report \"Orders\""},
        {{"report", file, "Orders page", "Rep", "--format", "doc", "--out", out}, "usage:"},
    };
    for (const Case &c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_NE(r.exitCode, 0) << c.message;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message)))
            << c.message << " in " << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
