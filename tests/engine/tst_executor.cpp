/*
 * Table-driven tests of the executor against a headless host. Each row gets a fresh PageFixture
 * with one action, and the host's log, joined by "; ", is compared with the expected text. runRows
 * runs every row twice: once with prefixed names such as "Panel1 - Button1", and once in script
 * syntax, where inScript rewrites the names. Both naming conventions must produce the same log.
 * Other tests check target lookup directly, shell launching, method calls through a recording
 * MethodInvoker, and how action errors and allocation failures end an event while the next event
 * still runs.
 */
#include "engine/executorfixture.h"
#include "engine/limits.h"
#include "engine/targets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QTemporaryFile>

#include <new>
#include <vector>

using namespace pw;
using namespace pw::test;

namespace {

QString joined(const QStringList &log)
{
    return log.join(QStringLiteral("; "));
}

// Rows name targets in prefixed syntax; the script run uses these names instead.
QString inScript(const QString &name)
{
    // Mixed letter case in the script names checks that script lookup ignores case. Names not
    // listed, such as "Form3" or "Report1", pass through unchanged.
    static const QHash<QString, QString> names{
        {QStringLiteral("Panel1 - Button1"), QStringLiteral("BUTTON1")},
        {QStringLiteral("Panel1 - Check1"), QStringLiteral("check1")},
        {QStringLiteral("Panel1 - List1"), QStringLiteral("list1")},
        {QStringLiteral("File - Open"), QStringLiteral("MenuBar.open")},
        {QStringLiteral("Label1"), QStringLiteral("label1")},
        {QStringLiteral("Image1"), QStringLiteral("IMAGE1")},
        {QStringLiteral("~Form"), QStringLiteral("Form")},
    };
    return names.value(name, name);
}

struct Row
{
    TCommandType command;
    const char *p1;
    const char *p2;
    const char *p3;
    qint32 optionInt;
    bool optionBool;
    // The expected log is compared for both syntaxes, so one text has to hold for both.
    const char *log; // what the host records, joined by "; "
};

void runRows(std::initializer_list<Row> rows)
{
    // Every row runs once per syntax: apstNone for prefixed names and apstScript for script names.
    for (TAppScriptType syntax : {apstNone, apstScript}) {
        for (const Row &r : rows) {
            // Labels any failure with the command number, the three parameters, the option and the
            // syntax.
            SCOPED_TRACE(QStringLiteral("[%1] %2 | %3 | %4, %5 (%6)")
                             .arg(int(r.command))
                             .arg(QLatin1String(r.p1), QLatin1String(r.p2), QLatin1String(r.p3))
                             .arg(r.optionInt)
                             .arg(syntax == apstNone ? "prefixed" : "script")
                             .toStdString());
            // A new fixture per row keeps logs and page state from carrying over between rows.
            PageFixture f(syntax);
            const auto name = [&](const char *text) {
                const QString s = QString::fromUtf8(text);
                return syntax == apstScript ? inScript(s) : s;
            };
            // All three parameters are translated, so a page or object name in any slot gets its
            // script spelling.
            act(f.event, r.command, name(r.p1), name(r.p2), name(r.p3), r.optionInt, r.optionBool);
            EXPECT_EQ(joined(f.run()), QString::fromUtf8(r.log));
        }
    }
}

} // namespace

TEST(Executor, NavigationAndWindows)
{
    // The host shows Form2, so "next" and "previous" go to Form3 and Form1. Window state 2 logs
    // "maximized" while 3 logs nothing. The two command codes cast from integers must log nothing.
    runRows({
        {ctClosePage, "", "", "", 0, false, "close"},
        {ctExit, "", "", "", 0, false, "close"},
        {ctShowPage, "Form3", "", "", 500, true, "show Form3 anykey after 500"},
        {ctShowPage, "form3", "", "", 0, false, ""}, // page names compare exactly
        {ctShowPage, "Nowhere", "", "", 0, false, ""},
        {ctShowPageModal, "Form1", "", "", 0, false, "modal Form1; release Form1"},
        {ctShowFullScreenBackground, "Form1", "", "", 0, false, "background Form1"},
        {ctGoToPage, "Form3", "", "", 0, false, "goto Form3"},
        {ctNextPage, "", "", "", 0, false, "goto Form3"},
        {ctPreviousPage, "", "", "", 0, false, "goto Form1"},
        {ctFirstPage, "", "", "", 0, false, "goto Form1"},
        {ctLastPage, "", "", "", 0, false, "goto Form3"},
        {ctSetWindowState, "", "", "", 2, false, "window maximized"},
        {ctSetWindowState, "", "", "", 3, false, ""},
        {ctApplicationMinimize, "", "", "", 0, false, "minimize"},
        {ctApplicationRestore, "", "", "", 0, false, "restore"},
        {ctSetModalResult, "", "", "", 2, false, "result 2"},
        {ctDBGridNextPage, "", "", "", 0, false, ""},
        {ctDBGridPriorPage, "", "", "", 0, false, ""},
        {static_cast<TCommandType>(82), "Form1", "", "", 0, false, ""},
        {static_cast<TCommandType>(255), "Form1", "", "", 0, false, ""},
    });
}

TEST(Executor, NavigationAtTheEdgesAndInTheDesigner)
{
    const struct
    {
        int page;
        TCommandType command;
        const char *log;
    } rows[] = {
        {2, ctNextPage, ""},  {2, ctLastPage, ""},           {0, ctPreviousPage, ""},
        {0, ctFirstPage, ""}, {0, ctNextPage, "goto Form2"}, {2, ctFirstPage, "goto Form1"},
    };
    for (const auto &r : rows) {
        PageFixture f(apstNone, r.page);
        act(f.event, r.command);
        EXPECT_EQ(joined(f.run()), QLatin1String(r.log)) << r.page << " " << int(r.command);
    }
    // In the designer none of these navigation commands reaches the host.
    for (TCommandType c : {ctShowPage, ctShowPageModal, ctGoToPage, ctNextPage, ctFirstPage,
                           ctShowFullScreenBackground}) {
        PageFixture f(apstNone);
        // IsDesigner is read when the event runs, so setting it after construction is enough.
        f.state.IsDesigner = true;
        act(f.event, c, QStringLiteral("Form3"));
        EXPECT_TRUE(f.run().isEmpty()) << int(c);
    }
}

TEST(Executor, ObjectSetters)
{
    // Rows show which targets accept each setter. Buttons ignore color, images take no text, and
    // only images take an image. Status panels are counted from 0 with two present, so Panel[1] is
    // the last one and Panel[2] and the zero-padded Panel[01] are rejected. Menu items accept
    // enabled, text and selected but not color.
    runRows({
        {ctSetObjectEnabled, "", "Panel1 - Button1", "", 0, false, "set Button1 enabled 0"},
        {ctSetObjectVisible, "", "Label1", "", 0, true, "set Label1 visible 1"},
        {ctSetObjectColor, "", "Label1", "", 255, false, "set Label1 color 255"},
        {ctSetObjectColor, "", "Panel1 - Button1", "", 255, false, ""}, // buttons keep theirs
        {ctSetObjectText, "Hello", "Label1", "", 0, false, "set Label1 text Hello"},
        {ctSetObjectText, "Hello", "Image1", "", 0, false, ""},
        {ctSetObjectImage, "", "Image1", "", 0, false, "set Image1 image none"},
        {ctSetObjectImage, "", "Label1", "", 0, false, ""},
        {ctSetObjectFont, "", "Label1", "", 0, false, ""}, // no font in the action
        {ctSetObjectSelected, "", "Panel1 - Check1", "", 0, false, "set Check1 selected 0"},
        {ctSetObjectSelected, "", "Panel1 - List1", "", 4, false, "set List1 selected 4"},
        {ctSetObjectUnselected, "", "Panel1 - List1", "", 0, false, "set List1 unselected "},
        {ctSetObjectSelected, "", "Label1", "", 0, false, ""},
        {ctSetObjectText, "Ready", "StatusBar - Panel[1]", "", 0, false, "panel 1 Ready"},
        {ctSetObjectText, "Ready", "StatusBar - Panel[2]", "", 0, false, ""},
        {ctSetObjectText, "Ready", "StatusBar - Panel[01]", "", 0, false, ""},
        {ctSetObjectEnabled, "", "File - Open", "", 0, false, "menu Open enabled 0"},
        {ctSetObjectText, "Load", "File - Open", "", 0, false, "menu Open text Load"},
        {ctSetObjectSelected, "", "File - Open", "", 0, false, "menu Open selected 0"},
        {ctSetObjectColor, "", "File - Open", "", 1, false, ""},
        {ctSetObjectEnabled, "", "Nothing", "", 0, false, ""},
        {ctSetObjectEnabled, "", "", "", 0, false, ""},
    });
}

TEST(Executor, TargetsFollowTheNamingConvention)
{
    PageFixture f(apstNone);
    TAuObject &root = f.host.root;
    // Prefixed: the container path, exactly; a bare inner name is no match.
    EXPECT_EQ(FindPageObject(&root, QStringLiteral("Panel1 - Button1"), apstNone),
              f.object("Button1"));
    EXPECT_EQ(FindPageObject(&root, QStringLiteral("Button1"), apstNone), nullptr);
    EXPECT_EQ(FindPageObject(&root, QStringLiteral("panel1 - button1"), apstNone), nullptr);
    EXPECT_EQ(FindPageObject(&root, QStringLiteral("Panel1 - "), apstNone), nullptr);
    // Script: the bare name at any depth, letter case ignored.
    EXPECT_EQ(FindPageObject(&root, QStringLiteral("bUtToN1"), apstScript), f.object("Button1"));
    EXPECT_EQ(FindPageObject(&root, QStringLiteral("Panel1 - Button1"), apstScript), nullptr);
    // Depth first, each object before its children: Panel1's Label1 comes
    // before the page's own Label1, which follows Panel1.
    TAuObject &inner = place(*f.object("Panel1"), QStringLiteral("Label1"), otSimpleText);
    EXPECT_EQ(FindPageObject(&root, QStringLiteral("label1"), apstScript), &inner);
    EXPECT_NE(FindPageObject(&root, QStringLiteral("Label1"), apstNone), &inner);
    EXPECT_EQ(FindPageObject(&root, QStringLiteral("Panel1 - Label1"), apstNone), &inner);
    // Menu items and status panels.
    EXPECT_NE(FindMenuItem(&f.host.menu, QStringLiteral("File - Open"), apstNone), nullptr);
    EXPECT_EQ(FindMenuItem(&f.host.menu, QStringLiteral("Open"), apstNone), nullptr);
    EXPECT_NE(FindMenuItem(&f.host.menu, QStringLiteral("MENUBAR.OPEN"), apstScript), nullptr);
    EXPECT_EQ(FindMenuItem(&f.host.menu, QStringLiteral("menubar."), apstScript), nullptr);
    // A negative index in brackets is rejected, and the script spelling depends on the third
    // argument.
    EXPECT_EQ(StatusPanelIndex(QStringLiteral("StatusBar - Panel[12]"), apstNone, false), 12);
    EXPECT_EQ(StatusPanelIndex(QStringLiteral("statusbar.panel3"), apstScript, true), 3);
    EXPECT_EQ(StatusPanelIndex(QStringLiteral("statusbar.panel3"), apstScript, false), -1);
    EXPECT_EQ(StatusPanelIndex(QStringLiteral("StatusBar - Panel[-1]"), apstNone, false), -1);
}

TEST(Executor, DeepObjectTreesAreSearchedWithoutRecursion)
{
    PageFixture f(apstNone);
    std::vector<TAuObject *> chain{&f.host.root};
    QString path;
    // Builds 20000 nested panels all named "P". The matching prefixed path is "P - P - ... - P"
    // with 20000 segments; only the first segment has no separator.
    for (int i = 0; i < 20000; ++i) {
        chain.push_back(&place(*chain.back(), QStringLiteral("P"), otPanel));
        path += i ? QStringLiteral(" - P") : QStringLiteral("P");
    }
    place(*chain.back(), QStringLiteral("Deep"), otSimpleText);
    // Both syntaxes must reach the object at the bottom of the chain.
    EXPECT_NE(FindPageObject(&f.host.root, QStringLiteral("deep"), apstScript), nullptr);
    EXPECT_NE(FindPageObject(&f.host.root, path + QStringLiteral(" - Deep"), apstNone), nullptr);
    // Records free their children recursively: take the chain apart from below.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->Objects.clear();
}

TEST(Executor, SubsystemsThatAreMissingSaySo)
{
    const QString dataSets = QStringLiteral("error Data sets: not available in this program.");
    // The buffer from qPrintable lives in a temporary that lasts until the end of the full
    // expression, which is the whole runRows call. Data commands on a query or table report that
    // data sets are missing. Commands on a wrong object type, a missing object or an empty name
    // log nothing. ExecuteSQL answers only for queries.
    runRows({
        {ctOpenDatabase, "Main", "", "", 0, false,
         "error Database connections: not available in this program."},
        {ctOpenDatabase, "", "", "", 0, false, ""},
        {ctOpenDataSet, "Query1", "", "", 0, false, qPrintable(dataSets)},
        {ctDataSetNext, "Table1", "", "", 0, false, qPrintable(dataSets)},
        {ctExecuteSQL, "Query1", "", "", 0, false, qPrintable(dataSets)},
        {ctExecuteSQL, "Table1", "", "", 0, false, ""}, // queries only
        {ctOpenDataSet, "Label1", "", "", 0, false, ""},
        {ctOpenDataSet, "Missing", "", "", 0, false, ""},
        {ctSetDataSetFieldValue, "Query1", "Name", "Edit1", 0, false, qPrintable(dataSets)},
        {ctSetDataSetFieldValue, "Query1", "Name", "Label1", 0, false, ""},
        {ctDataSetLocate, "Query1", "", "Edit1", 0, false, ""},
        {ctPrintReport, "Report1", "", "", 6, false,
         "error Reports: not available in this program."},
        {ctPrintReport, "Report1", "", "", 7, false, ""},
        {ctPreviewPreport, "Chart1", "", "", 0, false, ""},
        {ctPrintChart, "Chart1", "", "", 0, false,
         "error Printing charts: not available in this program."},
        {ctPrintChart, "Report1", "", "", 0, false, ""},
    });
}

TEST(Executor, MessagesAndTheirBranches)
{
    // Kinds 0, 1 and 2 pick the icon, and other plain kinds show a plain box. Kind 3 asks yes/no
    // and kind 4 yes/no/cancel. Yes runs Actions1, No runs Actions2, and Cancel runs neither
    // branch.
    const struct
    {
        qint32 kind;
        MessageAnswer answer;
        const char *log;
    } rows[] = {
        {0, MessageAnswer::Ok, "message warning Cap: Text -> OK"},
        {1, MessageAnswer::Ok, "message information Cap: Text -> OK"},
        {2, MessageAnswer::Ok, "message error Cap: Text -> OK"},
        {9, MessageAnswer::Ok, "message plain Cap: Text -> OK"},
        {3, MessageAnswer::Yes, "message yes/no Cap: Text -> Yes; result 1"},
        {3, MessageAnswer::No, "message yes/no Cap: Text -> No; result 2"},
        {4, MessageAnswer::Yes, "message yes/no/cancel Cap: Text -> Yes; result 1"},
        {4, MessageAnswer::No, "message yes/no/cancel Cap: Text -> No; result 2"},
        {4, MessageAnswer::Cancel, "message yes/no/cancel Cap: Text -> Cancel"},
    };
    for (const auto &r : rows) {
        PageFixture f(apstScript);
        // The host replays these answers to the messages it is asked to show.
        f.host.answers = {r.answer};
        TAuAction &m =
            act(f.event, ctMessage, QStringLiteral("Text"), QStringLiteral("Cap"), {}, r.kind);
        act(m.Actions1, ctSetModalResult, {}, {}, {}, 1);
        act(m.Actions2, ctSetModalResult, {}, {}, {}, 2);
        EXPECT_EQ(joined(f.run()), QLatin1String(r.log)) << r.kind;
    }
    // A web application shows nothing, so no branch runs.
    PageFixture web(apstScript, 1, RunMode::Web);
    TAuAction &m = act(web.event, ctMessage, QStringLiteral("Text"), {}, {}, 3);
    act(m.Actions1, ctSetModalResult, {}, {}, {}, 1);
    EXPECT_TRUE(web.run().isEmpty());
}

TEST(Executor, ShellExecute)
{
    // Arguments are split on spaces, double quotes group words and single quotes stay literal. A
    // leading backslash marks a path relative to the program folder, or to the project file's
    // folder in the designer, and backslashes become slashes. The OptionInt of 3 shows up as "mode
    // 3". An empty file name logs nothing.
    const struct
    {
        bool designer;
        const char *dataFile;
        const char *file;
        const char *arguments;
        const char *folder;
        const char *log;
    } rows[] = {
        {false, "", "/usr/bin/tool", "-v \"two words\" 'x'", "/tmp",
         "shell /usr/bin/tool [-v|two words|'x'] in /tmp mode 3"},
        {false, "", "https://example.org/a?b=c;d", "", "",
         "shell https://example.org/a?b=c;d [] in  mode 3"},
        // Relative to the program's folder in a built application ...
        {false, "", "\\docs\\a.pdf", "", ".\\work",
         "shell /opt/app/docs/a.pdf [] in /opt/app/./work mode 3"},
        // ... and to the project's folder in the designer.
        {true, "/home/u/p/x.pwp", "\\a.txt", "", "", "shell /home/u/p/a.txt [] in  mode 3"},
        {true, "", "\\a.txt", "", "",
         "message information ShellExecute: The project has never be saved. Relative directory "
         "\"\\a.txt\" can not work. -> OK"},
        {false, "", "", "x", "", ""},
    };
    for (const auto &r : rows) {
        PageFixture f(apstNone);
        f.state.IsDesigner = r.designer;
        f.state.DataFileName = QString::fromUtf8(r.dataFile);
        // The program folder is the same for every row, so only built-application rows resolve
        // against it.
        f.state.ProgramFolder = QStringLiteral("/opt/app");
        act(f.event, ctShellExecute, QString::fromUtf8(r.file), QString::fromUtf8(r.arguments),
            QString::fromUtf8(r.folder), 3);
        EXPECT_EQ(joined(f.run()), QString::fromUtf8(r.log)) << r.file;
    }
}

TEST(Executor, ShellTargets)
{
    // URLs, plain documents, missing paths and folders are all opened; only a file the owner can
    // execute is run as a program.
    EXPECT_EQ(ShellTargetOf(QStringLiteral("https://example.org/x y")), ShellTarget::Open);
    EXPECT_EQ(ShellTargetOf(QStringLiteral("mailto:someone@example.org")), ShellTarget::Open);
    QTemporaryFile tool;
    ASSERT_TRUE(tool.open());
    EXPECT_EQ(ShellTargetOf(tool.fileName()), ShellTarget::Open); // a document
    // Adding the owner's execute permission turns the same temporary file into a Program target.
    tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
    EXPECT_EQ(ShellTargetOf(tool.fileName()), ShellTarget::Program);
    EXPECT_EQ(ShellTargetOf(QStringLiteral("/nonexistent/tool")), ShellTarget::Open);
    EXPECT_EQ(ShellTargetOf(QDir::tempPath()), ShellTarget::Open); // a folder
}

namespace {

// Records every call before acting on it, so tests count attempts that failed too. "Fail" raises
// an action error through the host and "Exhaust" throws std::bad_alloc.
class RecordingMethods : public MethodInvoker
{
public:
    void invoke(Host &host, const MethodCall &call) override
    {
        calls.append(call);
        if (call.methodName == QLatin1String("Fail"))
            RaiseActionError(host, QStringLiteral("bad argument"));
        if (call.methodName == QLatin1String("Exhaust"))
            throw std::bad_alloc();
    }
    QList<MethodCall> calls;
};

} // namespace

TEST(Executor, MethodCallTargets)
{
    for (TAppScriptType syntax : {apstNone, apstScript}) {
        PageFixture f(syntax);
        RecordingMethods methods;
        f.executor.setMethodInvoker(&methods);
        const auto name = [&](const char *n) {
            return syntax == apstScript ? inScript(QString::fromLatin1(n)) : QString::fromLatin1(n);
        };
        const QString panel = syntax == apstScript ? QStringLiteral("StatusBar.Panel1")
                                                   : QStringLiteral("StatusBar - Panel[1]");
        // Seven targets are listed, but "Missing" and Panel[7] do not resolve, so six calls reach
        // the invoker, the last from ctCallMethod.
        for (const QString &target :
             {QStringLiteral("~~Application"), name("~Form"), name("Panel1 - Button1"),
              name("File - Open"), panel, QStringLiteral("Missing"),
              QStringLiteral("StatusBar - Panel[7]")})
            act(f.event, ctCallObjectMethod, target, QStringLiteral("Run"),
                QStringLiteral("a\r\nb"));
        act(f.event, ctCallMethod, {}, QStringLiteral("Beep"), {}, -16);
        f.run();
        ASSERT_EQ(methods.calls.size(), 6) << syntax;
        // Codes -1, -2, -6 and -7 mark the application, the page, a menu item and a status panel.
        // An object passes its object type, and ctCallMethod passes its OptionInt. Only the first
        // five calls carry an instance.
        const int codes[] = {-1, -2, otStandardButton, -6, -7, -16};
        for (int i = 0; i < 6; ++i) {
            const MethodCall &c = methods.calls[i];
            EXPECT_EQ(c.familyCode, codes[i]) << i;
            EXPECT_EQ(c.hasInstance, i < 5) << i;
            EXPECT_EQ(c.locals, &f.event.Variables);
            EXPECT_FALSE(c.web);
        }
        // The page target is the host itself, Open is the first item under File, and Panel[1] is
        // the second status panel.
        EXPECT_EQ(methods.calls[1].instance, static_cast<void *>(&f.host));
        EXPECT_EQ(methods.calls[3].instance, static_cast<void *>(&f.host.menu[0].Items[0]));
        EXPECT_EQ(methods.calls[4].instance, static_cast<void *>(&f.host.panels[1]));
        // The argument text reaches the invoker as written, CR and LF included.
        EXPECT_EQ(methods.calls[2].argumentText, QStringLiteral("a\r\nb"));
        EXPECT_EQ(methods.calls[5].methodName, QStringLiteral("Beep"));
    }
    // Without a method catalog the call says so and the event ends.
    PageFixture f(apstNone);
    act(f.event, ctCallMethod, {}, QStringLiteral("Beep"));
    act(f.event, ctClosePage);
    EXPECT_EQ(joined(f.run()),
              QStringLiteral("error Method calls are not available in this program."));
}

// Each call's target is of one kind and gives only that kind's record.
TEST(Executor, MethodCallTargetsAreTyped)
{
    PageFixture f(apstNone);
    RecordingMethods methods;
    f.executor.setMethodInvoker(&methods);
    for (const char *target :
         {"~~Application", "~Form", "Panel1 - Button1", "File - Open", "StatusBar - Panel[1]"})
        act(f.event, ctCallObjectMethod, QString::fromLatin1(target), QStringLiteral("Run"));
    f.run();
    ASSERT_EQ(methods.calls.size(), 5);
    using Kind = MethodTarget::Kind;
    const Kind kinds[] = {Kind::Application, Kind::Page, Kind::Object, Kind::MenuItem,
                          Kind::StatusPanel};
    // Each target answers to exactly one accessor, and the object target also exposes the host's
    // state for that object.
    for (int i = 0; i < 5; ++i) {
        const MethodTarget &t = methods.calls[i].instance;
        EXPECT_EQ(t.kind(), kinds[i]) << i;
        EXPECT_EQ(t.asPage() != nullptr, i == 1) << i;
        EXPECT_EQ(t.asObject() != nullptr, i == 2) << i;
        EXPECT_EQ(t.objectState() != nullptr, i == 2) << i;
        EXPECT_EQ(t.asMenuItem() != nullptr, i == 3) << i;
        EXPECT_EQ(t.asStatusPanel() != nullptr, i == 4) << i;
    }
    TAuObject *button = f.object("Button1");
    EXPECT_EQ(methods.calls[2].instance.asObject(), button);
    EXPECT_EQ(methods.calls[2].instance.objectState(), f.host.objectState(*button));
    // The application target has no identity pointer.
    EXPECT_EQ(methods.calls[0].instance.identity(), nullptr);
}

TEST(Executor, ActionErrorAbandonsTheRestOfTheEvent)
{
    PageFixture f(apstScript);
    RecordingMethods methods;
    f.executor.setMethodInvoker(&methods);
    // The error strikes inside a loop inside a custom method, which has locals
    // of its own: the loop variable is the page's.
    declare(f.host.variables, QStringLiteral("go"), vtBoolean, -1);
    TAuActions &method = f.host.customMethods.ActionsGroup.append();
    method.StringParam = QStringLiteral("Work");
    TAuAction &loop = act(method, ctWhileDo, QStringLiteral("go"));
    act(loop.Actions1, ctCallMethod, {}, QStringLiteral("Fail"), {}, -16);
    act(loop.Actions1, ctSetModalResult, {}, {}, {}, 1);
    act(method, ctSetModalResult, {}, {}, {}, 2);
    act(f.event, ctCallCustomMethod, QStringLiteral("work"));
    act(f.event, ctSetModalResult, {}, {}, {}, 3);
    // The error ends the loop, the custom method and the event at once: none of the results 1, 2
    // or 3 is logged, and Fail is called only once.
    EXPECT_EQ(joined(f.run()), QStringLiteral("error bad argument"));
    EXPECT_EQ(methods.calls.size(), 1);
    // The next event starts afresh; a web page stays silent and goes on.
    f.host.log.clear();
    TAuActions next;
    act(next, ctSetModalResult, {}, {}, {}, 4);
    f.executor.RunEvent(next, f.host);
    EXPECT_EQ(joined(f.host.log), QStringLiteral("result 4"));

    // A loop of variable commands alone ends at its first error too.
    for (TCommandType loopKind : {ctWhileDo, ctLoop}) {
        PageFixture g(apstScript);
        TVariable &i = g.local(QStringLiteral("i"), vtInteger);
        g.local(QStringLiteral("go"), vtBoolean, -1);
        g.local(QStringLiteral("n"), vtInteger, 50);
        TAuAction &loop = act(g.event, loopKind,
                              loopKind == ctWhileDo ? QStringLiteral("go") : QStringLiteral("n"));
        act(loop.Actions1, ctAdd, QStringLiteral("i"), QStringLiteral("i"), QStringLiteral("1"));
        act(loop.Actions1, ctAdd, QStringLiteral("i"), QStringLiteral("i"), QStringLiteral("x"));
        g.run();
        EXPECT_EQ(i.IntValue, 1) << int(loopKind);
        EXPECT_EQ(g.host.errors.size(), 1);
    }

    // In web mode the error is neither logged nor does it stop the event, so result 5 appears.
    PageFixture web(apstScript, 1, RunMode::Web);
    web.executor.setMethodInvoker(&methods);
    act(web.event, ctCallMethod, {}, QStringLiteral("Fail"));
    act(web.event, ctSetModalResult, {}, {}, {}, 5);
    EXPECT_EQ(joined(web.run()), QStringLiteral("result 5"));
}

TEST(Executor, OutOfMemoryEndsTheEventAndTheProgramGoesOn)
{
    RecordingMethods methods;
    // A failed allocation anywhere in a command, deep in nested lists.
    for (RunMode mode : {RunMode::Desktop, RunMode::Web}) {
        PageFixture f(apstScript, 1, mode);
        f.executor.setMethodInvoker(&methods);
        f.local(QStringLiteral("go"), vtBoolean, -1);
        TAuAction &loop = act(f.event, ctWhileDo, QStringLiteral("go"));
        act(loop.Actions1, ctCallMethod, {}, QStringLiteral("Exhaust"), {}, -16);
        act(loop.Actions1, ctSetModalResult, {}, {}, {}, 1);
        act(f.event, ctSetModalResult, {}, {}, {}, 2);
        EXPECT_EQ(joined(f.run()),
                  mode == RunMode::Web ? QString() : QStringLiteral("error Out of memory."));
    }

    // TVariableLink::Count is a running total of variable links; the final check needs it back at
    // this value once both fixtures are gone.
    const qint64 before = TVariableLink::Count.load();
    {
        // A string doubled in a loop stops at the longest string there may be.
        PageFixture f(apstScript);
        // Adding s to itself doubles it on every pass until the limit stops the event; the
        // expectation pins the final length to kMaxStringLength.
        TVariable &text = f.local(QStringLiteral("s"), vtString);
        text.StringValue = QStringLiteral("x");
        f.local(QStringLiteral("go"), vtBoolean, -1);
        act(act(f.event, ctWhileDo, QStringLiteral("go")).Actions1, ctAdd, QStringLiteral("s"),
            QStringLiteral("s"), QStringLiteral("s"));
        act(f.event, ctSetModalResult, {}, {}, {}, 2);
        EXPECT_EQ(joined(f.run()), QStringLiteral("error Out of memory."));
        EXPECT_EQ(text.StringValue.size(), kMaxStringLength);
    }
    {
        // An array of a million arrays of a million elements stops when the
        // program's variables reach their limit.
        PageFixture f(apstScript);
        f.local(QStringLiteral("a"), vtArray);
        f.local(QStringLiteral("n"), vtInteger, 1000000);
        TVariable &i = f.local(QStringLiteral("i"), vtInteger);
        f.local(QStringLiteral("p"), vtNil);
        f.local(QStringLiteral("go"), vtBoolean, -1);
        // The outer array takes a million variables, and each pass gives one element a million
        // more. i counts the passes that completed, so the integer division leaves out the array
        // that hit kMaxVariables.
        act(f.event, ctArraySetCount, QStringLiteral("a"), QStringLiteral("n"));
        TAuAction &loop = act(f.event, ctWhileDo, QStringLiteral("go"));
        act(loop.Actions1, ctArrayGetElement, QStringLiteral("p"), QStringLiteral("a"),
            QStringLiteral("i"));
        act(loop.Actions1, ctArraySetCount, QStringLiteral("p"), QStringLiteral("n"));
        act(loop.Actions1, ctAdd, QStringLiteral("i"), QStringLiteral("i"), QStringLiteral("1"));
        act(f.event, ctSetModalResult, {}, {}, {}, 2);
        EXPECT_EQ(joined(f.run()), QStringLiteral("error Out of memory."));
        EXPECT_EQ(i.IntValue, (kMaxVariables - 1000000) / 1000000);
        EXPECT_LE(TVariableLink::Count.load(), kMaxVariables);
    }
    // Destroying the fixtures must release every link made during the two runs.
    EXPECT_EQ(TVariableLink::Count.load(), before); // all freed again
}
