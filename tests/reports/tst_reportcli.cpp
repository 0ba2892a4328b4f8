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

// exitCode is -1 when the tool did not exit normally, for example when it crashed.
struct ToolRun
{
    int exitCode;
    QString out, err;
};

// The display and print variables are removed first, so the tool sees one of them only when vars
// supplies it. vars is applied after the removals, so its entries always win. The tool gets 120 s
// to finish.
ToolRun runTool(const QStringList &args, const QList<QPair<QString, QString>> &vars = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM"); // the tool needs no display of its own
    env.remove("DISPLAY");
    env.remove("PAGEWRIGHT_PRINT_TO");
    env.remove("PAGEWRIGHT_LP");
    for (const auto &[name, value] : vars)
        env.insert(name, value);
    p.setProcessEnvironment(env);
    p.start(PW_TOOL, args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Each test gets a fresh shop database in its own temporary folder, plus a project with one form,
// "Orders page". TearDown empties the shared App() state so the next test starts clean.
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
    // Builds the shop page on a new panel and applies the optional change to it. The page is
    // stored into the project's only form, and the project is saved as shop.pwp beside shop.db.
    // EXPECT is used rather than ASSERT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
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
    // Holds the database, the project and every output; it is removed with the fixture.
    QTemporaryDir m_dir;
};

TEST_F(ReportTool, ExportsEveryFormat)
{
    const QString file = save();
    // Every format must exit with 0 and write more than 100 bytes.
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
    // This customer name holds a comma and quotes, so its CSV field must be quoted with the inner
    // quotes doubled.
    EXPECT_TRUE(text.contains("\"Smith, \"\"Bob\"\" & Co\""));
    EXPECT_TRUE(text.contains(QString::number(totalAmount())));

    // Passing the folder itself as the output must fail with status 1 and say why.
    const ToolRun r =
        runTool({"report", file, "Orders page", "Rep", "--format", "csv", "--out", m_dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("it is a folder")) << r.err.toStdString();
}

TEST_F(ReportTool, FailuresGoToStandardErrorWithAStatus)
{
    // The page is saved with its table pointing at a table the database lacks, so opening the data
    // set fails.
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
    // None of the failures may leave the output file behind.
    EXPECT_FALSE(QFile::exists(out));
}

// Returns an empty array when the file cannot be opened, so the following prefix checks fail
// instead of erroring.
QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A stand-in for the print spooler: a shell script.
QString script(const QString &file, const QByteArray &body)
{
    // Returns an empty string when the file cannot be written. Otherwise it prepends a shebang
    // line and makes the file readable, writable and executable by the owner only.
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n" + body) < 0)
        return {};
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return file;
}

TEST_F(ReportTool, PrintsToTheFileOrThroughTheSpooler)
{
    const QString file = save();
    const QStringList print{"report", file, "Orders page", "Rep", "--print"};

    // PAGEWRIGHT_PRINT_TO: the pages as a PDF in that file.
    const QString pdf = m_dir.filePath("printed.pdf");
    // With PAGEWRIGHT_PRINT_TO set, the pages go straight into that file as a PDF.
    ToolRun r = runTool(print, {{"PAGEWRIGHT_PRINT_TO", pdf}});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(contents(pdf).startsWith("%PDF"));

    // Else the spooler gets a PDF of the pages, after "--"; the copy it was
    // given is gone afterwards.
    const QString spooler = script(m_dir.filePath("lp-ok"), "for a; do last=\"$a\"; done\n"
                                                            "cp \"$last\" \"$0.pdf\"\n"
                                                            "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                                                            "echo request id is Office-7\n");
    r = runTool(print, {{"PAGEWRIGHT_LP", spooler}});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("request id is Office-7")) << r.out.toStdString();
    EXPECT_TRUE(contents(spooler + ".pdf").startsWith("%PDF"));
    const QStringList given =
        QString::fromUtf8(contents(spooler + ".args")).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(given.size(), 2);
    // The next-to-last argument must be "--", so the spooler cannot take the file name for an
    // option.
    EXPECT_EQ(given.at(given.size() - 2), "--");
    // The temporary PDF handed to the spooler must be deleted once printing is done.
    EXPECT_FALSE(QFile::exists(given.last()));

    // A printer that fails, or none, says so with a status.
    struct Case
    {
        QList<QPair<QString, QString>> vars;
        QStringList args;
        const char *message;
    } cases[] = {
        {{{"PAGEWRIGHT_LP",
           script(m_dir.filePath("lp-fails"),
                  "echo 'lp: Error - no default destination available.' >&2\nexit 1\n")}},
         print,
         "The printer failed: lp: Error - no default destination available."},
        {{{"PAGEWRIGHT_LP", m_dir.filePath("no-such-lp")}}, print, "no printer to print on"},
        {{{"PAGEWRIGHT_PRINT_TO", m_dir.filePath("none/x.pdf")}},
         print,
         "the folder does not exist"},
        {{}, print + QStringList{"--format", "pdf"}, "usage:"},
    };
    for (const Case &c : cases) {
        r = runTool(c.args, c.vars);
        EXPECT_NE(r.exitCode, 0) << c.message;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message)))
            << c.message << " in " << r.err.toStdString();
    }
}

} // namespace
