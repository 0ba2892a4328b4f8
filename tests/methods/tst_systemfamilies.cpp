/*
 * Runs the system method families (application, form, menu item, generic object flags, font,
 * dialogs, shell) through the executor on a headless three-page fixture. It also checks how an
 * action's call plan follows variables and bodies across runs, and that self-calls stop with a
 * nesting error. Each test appends actions with `call` or `sys` and then runs the page once. It
 * compares the host's log lines and errors, and reads local variables back through `var`.
 * `expectLogs` gives every case its own fresh page, so no state carries from one case to the next.
 */
#include "engine/executorfixture.h"
#include "methods/catalog.h"
#include "methods/families_p.h"
#include "methods/methodcatalog.h"
#include "methods/methodfont.h"
#include "methods/objectregistry.h"
#include "storage/records.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace pw::test {
namespace {

// A page of three (Form2 shown) whose actions call methods through the
// executor, as a running program does. Literals are in script syntax.
struct SystemPage : PageFixture
{
    SystemPage() : PageFixture(apstScript)
    {
        // Method-call actions reach their bodies through this catalog, and it is in place before
        // any action runs.
        executor.setMethodInvoker(&catalog);
        // The host is handed the same executor the page runs its actions with.
        host.executor = &executor;
    }

    // An object method: the target's name, the method, the argument lines.
    void call(const QString &target, const char *method, const QStringList &lines = {})
    {
        // The argument text always begins with a `self` line, so `call("form", "SetCaption",
        // {"'Hi'"})` yields `"self\r\n'Hi'"`.
        act(event, ctCallObjectMethod, target, QString::fromLatin1(method),
            (QStringList{QStringLiteral("self")} + lines).join(QStringLiteral("\r\n")));
    }
    // A system object's method.
    void sys(int family, const char *method, const QStringList &lines = {})
    {
        // No `self` line and no target here: an object, if the method takes one, is the first
        // argument line, as in `sys(mfForm, "SetCaption", {"f", "'There'"})`.
        act(event, ctCallMethod, {}, QString::fromLatin1(method),
            lines.join(QStringLiteral("\r\n")), family);
    }
    TVariable &var(const char *name)
    {
        // Linear search by exact name, and the first match wins. Renaming a variable therefore
        // hides it from later lookups.
        for (TVariable &v : event.Variables.ArrayValue)
            if (v.VarName == QLatin1String(name))
                return v;
        // The failure is non-fatal, so a reference is still needed. The event's own variable array
        // is returned, and reads from it hold nothing meaningful.
        ADD_FAILURE() << name;
        return event.Variables;
    }
    QString text(const char *name) { return var(name).StringValue; }
    qint32 number(const char *name) { return var(name).IntValue; }

    // Members are built before the constructor body runs, so the catalog exists when its address
    // is stored there.
    MethodCatalog catalog;
};

// Calls cases: each builds its calls on a fresh page and names the log lines it expects.
struct LogCase
{
    const char *what;
    std::function<void(SystemPage &)> calls;
    QStringList log;
};

// Each case is labelled by `SCOPED_TRACE` and runs on its own page. It must produce exactly its
// listed log lines and no host errors.
void expectLogs(std::initializer_list<LogCase> cases)
{
    for (const LogCase &c : cases) {
        SCOPED_TRACE(c.what);
        SystemPage page;
        c.calls(page);
        EXPECT_EQ(page.run(), c.log);
        EXPECT_EQ(page.host.errors, QStringList());
    }
}

TEST(AppFamily, OpensPagesByNameInEveryMode)
{
    const QStringList form3 = {QStringLiteral("'form3'")};
    // Page names match regardless of case ('form3' logs Form3, 'FORM1' logs Form1). An unknown
    // page logs nothing and, because errors are checked, raises no error either.
    expectLogs({
        {"modal, released after",
         [&](SystemPage &p) { p.sys(mfApp, "ShowModal", form3); },
         {"modal Form3", "release Form3"}},
        {"splash: any key, 3000 ms by default",
         [&](SystemPage &p) { p.sys(mfApp, "ShowSplashScreen", form3); },
         {"modal Form3 anykey after 3000", "release Form3"}},
        {"splash with its time",
         [&](SystemPage &p) {
             p.sys(mfApp, "ShowSplashScreen", {"'Form1'", "250"});
         },
         {"modal Form1 anykey after 250", "release Form1"}},
        {"background",
         [&](SystemPage &p) { p.sys(mfApp, "ShowBackground", {"'FORM1'"}); },
         {"background Form1"}},
        {"non-modal", [&](SystemPage &p) { p.sys(mfApp, "ShowForm", form3); }, {"show Form3"}},
        {"an unknown page opens nothing",
         [&](SystemPage &p) { p.sys(mfApp, "ShowModal", {"'nope'"}); },
         {}},
        {"on the application as an object",
         [&](SystemPage &p) { p.call(QStringLiteral("app"), "ShowModal", form3); },
         {"modal Form3", "release Form3"}},
    });
}

TEST(AppFamily, NothingOpensInTheDesigner)
{
    SystemPage page;
    // In designer mode, calls that would open pages leave the log empty.
    page.state.IsDesigner = true;
    page.sys(mfApp, "ShowModal", {"'form3'"});
    page.sys(mfApp, "ShowForm", {"'form3'"});
    EXPECT_EQ(page.run(), QStringList());
}

TEST(AppFamily, ParametersMainPageDirectoryAndExit)
{
    const QStringList arguments = {QStringLiteral("/bin/prog"), QStringLiteral("first"),
                                   QStringLiteral("second")};
    // Installs a fixed argument list in place of the real one. It is a global, so it is cleared
    // again after the run.
    families::SetProgramArgumentsForTesting(&arguments);
    SystemPage page;
    page.state.ProgramFolder = QStringLiteral("/opt/app");
    // The main page is the running host itself, so `GetMainForm` should hand back `&page.host`.
    page.host.mainPage = &page.host;
    for (const char *name : {"count", "p0", "p2", "neg", "past"})
        page.local(QString::fromLatin1(name),
                   std::string_view(name) == "count" ? vtInteger : vtString);
    page.local(QStringLiteral("dir"), vtString);
    page.local(QStringLiteral("main"), vtPointer);
    page.sys(mfApp, "GetParamCount", {"count"});
    page.sys(mfApp, "GetParamStr", {"0", "p0"});
    page.sys(mfApp, "GetParamStr", {"2", "p2"});
    // The variable is prefilled so the test proves that an index of -1 clears it rather than
    // leaving it untouched.
    page.var("neg").StringValue = QStringLiteral("x");
    page.sys(mfApp, "GetParamStr", {"-1", "neg"});
    // With three entries the last index is 2, so index 3 is past the end and must clear the
    // prefilled "x".
    page.var("past").StringValue = QStringLiteral("x");
    page.sys(mfApp, "GetParamStr", {"3", "past"});
    page.sys(mfApp, "GetAppDir", {"dir"});
    page.sys(mfApp, "GetMainForm", {"main"});
    page.sys(mfApp, "Exit");
    // `Exit` logs "close" and sets `StopRequested`, so this call adds no "modal" line.
    page.sys(mfApp, "ShowModal", {"'form3'"}); // after Exit nothing runs
    EXPECT_EQ(page.run(), QStringList{"close"});
    families::SetProgramArgumentsForTesting(nullptr);

    // The count leaves out entry 0: three entries give 2.
    EXPECT_EQ(page.number("count"), 2);
    EXPECT_EQ(page.text("p0"), QStringLiteral("/bin/prog"));
    EXPECT_EQ(page.text("p2"), QStringLiteral("second"));
    EXPECT_EQ(page.text("neg"), QString());
    EXPECT_EQ(page.text("past"), QString());
    EXPECT_EQ(page.text("dir"), QStringLiteral("/opt/app"));
    EXPECT_EQ(page.var("main").PointerValue, static_cast<ActionHost *>(&page.host));
    EXPECT_TRUE(page.session.StopRequested);
}

TEST(FormFamily, WorksOnItsPage)
{
    expectLogs({
        {"caption",
         [](SystemPage &p) { p.call(QStringLiteral("form"), "SetCaption", {"'Hi'"}); },
         {"caption Hi"}},
        {"close", [](SystemPage &p) { p.call(QStringLiteral("form"), "Close"); }, {"close"}},
        {"go to a page by name",
         [](SystemPage &p) { p.call(QStringLiteral("form"), "GoToForm", {"'FORM3'"}); },
         {"goto Form3"}},
        {"an unknown page",
         [](SystemPage &p) { p.call(QStringLiteral("form"), "GoToForm", {"'x'"}); },
         {}},
        {"close query",
         [](SystemPage &p) {
             // Setting CanClose to false logs "cannot close".
             p.call(QStringLiteral("form"), "OnCloseQuery_Set_CanClose", {"false"});
         },
         {"cannot close"}},
        {"hidden without its show list",
         [](SystemPage &p) { p.call(QStringLiteral("form"), "SetVisible", {"false"}); },
         {"hidden"}},
    });

    SystemPage page;
    page.local(QStringLiteral("c"), vtString);
    // `GetCaption` reads what the host holds, not a value set by an earlier action.
    page.host.caption = QStringLiteral("Title");
    page.call(QStringLiteral("form"), "GetCaption", {"c"});
    page.run();
    EXPECT_EQ(page.text("c"), QStringLiteral("Title"));
}

TEST(FormFamily, APageObjectReachesNothingOnceItHasGone)
{
    SystemPage page;
    // A second page, which `GetMainForm` hands out as a pointer through the main-page link.
    auto other = std::make_unique<HeadlessHost>(page.session, 2);
    page.host.mainPage = other.get();
    page.local(QStringLiteral("f"), vtPointer);
    page.sys(mfApp, "GetMainForm", {"f"});
    page.sys(mfForm, "SetCaption", {"f", "'There'"});
    page.run();
    EXPECT_EQ(other->caption, QStringLiteral("There"));

    // Destroying the page leaves `f` pointing at freed memory. Form calls through it must then log
    // nothing.
    other.reset();
    page.event.Actions.clear();
    page.sys(mfForm, "SetCaption", {"f", "'Gone'"});
    page.sys(mfForm, "Close", {"f"});
    EXPECT_EQ(page.run(), QStringList());
    // A pointer that never was a page is no page either.
    page.event.Actions.clear();
    // Any pointer that is not a live page, here the fixture's state, is refused in the same way.
    page.var("f").PointerValue = &page.state;
    page.sys(mfForm, "Close", {"f"});
    EXPECT_EQ(page.run(), QStringList());
}

TEST(FormFamily, ShowFormHandsOutThePage)
{
    SystemPage page;
    page.local(QStringLiteral("f"), vtPointer);
    // The optional second argument receives the shown page. The "[Form3]" prefix proves the
    // caption call landed on it rather than on the running page.
    page.sys(mfApp, "ShowForm", {"'form3'", "f"});
    page.sys(mfForm, "SetCaption", {"f", "'Shown'"});
    EXPECT_EQ(page.run(), (QStringList{"show Form3", "[Form3] caption Shown"}));
}

TEST(MenuItemAndPanels, CheckClickCaptionAndGenericFlags)
{
    SystemPage page;
    page.local(QStringLiteral("b"), vtBoolean);
    // Prefilled with -1 (true) so the read-back of 0 shows `GetVisible` really wrote the variable.
    page.local(QStringLiteral("v"), vtBoolean, -1);
    page.local(QStringLiteral("s"), vtString);
    const QString open = QStringLiteral("menubar.open");
    page.call(open, "SetChecked", {"true"});
    page.call(open, "GetChecked", {"b"});
    page.call(open, "SetVisible", {"false"});
    page.call(open, "GetVisible", {"v"});
    page.call(open, "Click");
    page.call(QStringLiteral("statusbar.panel1"), "SetCaption", {"'Ready'"});
    page.call(QStringLiteral("statusbar.panel1"), "GetCaption", {"s"});
    // There is no seventh panel, so this call logs nothing and raises no error.
    page.call(QStringLiteral("statusbar.panel7"), "SetCaption", {"'Past the bar'"});
    EXPECT_EQ(page.run(), (QStringList{"menu Open selected 0", "menu Open visible 0", "click Open",
                                       "panel 1 Ready"}));
    // Booleans come back as -1 for true and 0 for false.
    EXPECT_EQ(page.number("b"), -1);
    EXPECT_EQ(page.number("v"), 0);
    EXPECT_EQ(page.text("s"), QStringLiteral("Ready"));
    EXPECT_EQ(page.host.errors, QStringList());
}

TEST(MenuItemAndPanels, AForeignItemReachesNothing)
{
    SystemPage page;
    // A menu item that belongs to no page's menu. Every call through it is refused, and its fields
    // keep their defaults.
    TMenuItemData foreign;
    page.local(QStringLiteral("m"), vtPointer).PointerValue = &foreign;
    page.sys(mfMenuItem, "SetChecked", {"m", "true"});
    page.sys(mfMenuItem, "SetEnabled", {"m", "false"});
    page.sys(mfMenuItem, "Click", {"m"});
    EXPECT_EQ(page.run(), QStringList());
    EXPECT_FALSE(foreign.Checked);
    EXPECT_TRUE(foreign.Enabled);
}

TEST(GenericMethods, GoThroughTheObjectSettersAndReadTheObjectsOwnFlag)
{
    SystemPage page;
    // Adds a notebook named Book1 inside Panel1, giving a child whose own flags can differ from
    // its parent's.
    TAuObject &sheet = place(*page.object("Panel1"), QStringLiteral("Book1"), otTabNotebook);
    page.local(QStringLiteral("e"), vtBoolean, -1);
    page.local(QStringLiteral("v"), vtBoolean);
    page.call(QStringLiteral("Book1"), "SetEnabled", {"false"});
    page.call(QStringLiteral("Book1"), "GetEnabled", {"e"});
    page.call(QStringLiteral("Panel1"), "SetVisible", {"false"});
    // Inside a hidden panel the object's own flag still says visible.
    page.call(QStringLiteral("Book1"), "GetVisible", {"v"});
    // "TRUE" is accepted as a Boolean.
    page.call(QStringLiteral("Panel1"), "SetVisible", {"TRUE"});
    page.call(QStringLiteral("Book1"), "SetVisible", {"yes"});
    const QStringList log = page.run();
    // Only the first three log lines are compared. The "yes" call fails to parse, raising one
    // error and setting nothing.
    EXPECT_EQ(log.mid(0, 3),
              (QStringList{"set Book1 enabled 0", "set Panel1 visible 0", "set Panel1 visible 1"}));
    EXPECT_EQ(page.number("e"), 0);
    EXPECT_EQ(page.number("v"), -1);
    EXPECT_FALSE(sheet.Enable);
    // Book1's own Visible flag stays true through the whole sequence; hiding Panel1 did not change
    // it.
    EXPECT_TRUE(sheet.Visible);
    EXPECT_EQ(page.host.errors.size(), 1); // "yes" is no Boolean
}

TEST(FontFamily, SetsReadsAndAssignsFonts)
{
    TFont stored;
    TFont other;
    other.Name = QStringLiteral("Serif");
    other.Size = 20;
    auto font =
        std::make_unique<MethodFont>([&] { return stored; }, [&](const TFont &f) { stored = f; });
    MethodFont source([&] { return other; }, [&](const TFont &f) { other = f; });

    SystemPage page;
    page.local(QStringLiteral("f"), vtPointer).PointerValue = font.get();
    page.local(QStringLiteral("src"), vtPointer).PointerValue = &source;
    page.local(QStringLiteral("bad"), vtPointer).PointerValue = &page.state;
    for (const char *name : {"n", "b", "i"})
        page.local(QString::fromLatin1(name), name[0] == 'n' ? vtString : vtBoolean);
    page.local(QStringLiteral("c"), vtColor);
    page.local(QStringLiteral("sz"), vtInteger);
    // "~" skips an argument and leaves that value as it is. The name is not checked against
    // installed fonts.
    page.sys(mfFont, "SetProperties", {"f", "'NoSuchFontHere'", "255", "14", "true", "~", "true"});
    // Sizes 0 and 100000 leave the stored size at 14, so values this far out are ignored rather
    // than stored.
    page.sys(mfFont, "SetProperties", {"f", "~", "~", "0"});
    page.sys(mfFont, "SetProperties", {"f", "~", "~", "100000"});
    page.sys(mfFont, "GetProperties", {"f", "n", "c", "sz", "b", "i"});
    page.run();
    EXPECT_EQ(stored.Name, QStringLiteral("NoSuchFontHere"));
    EXPECT_EQ(stored.Size, 14);
    EXPECT_EQ(stored.Style, TFont::fsBold | TFont::fsUnderline);
    EXPECT_EQ(page.text("n"), QStringLiteral("NoSuchFontHere"));
    EXPECT_EQ(page.number("c"), 255);
    EXPECT_EQ(page.number("sz"), 14);
    EXPECT_EQ(page.number("b"), -1);
    EXPECT_EQ(page.number("i"), 0);

    page.event.Actions.clear();
    // `Assign` copies the whole source font through the target's setter, so afterwards `stored`
    // equals `other`.
    page.sys(mfFont, "Assign", {"f", "src"});
    page.run();
    EXPECT_EQ(stored, other);

    // A font object that has gone, and an object that is no font.
    font.reset();
    // Both a freed font object and a pointer to something that is no font give the same single
    // error.
    for (const char *target : {"f", "bad"}) {
        page.event.Actions.clear();
        page.host.errors.clear();
        page.sys(mfFont, "SetProperties", {QString::fromLatin1(target), "'X'"});
        page.run();
        EXPECT_EQ(page.host.errors, QStringList{"The object is not font object."});
    }
}

TEST(DialogsWithoutWindows, MessageIsTheHostsMessageBox)
{
    SystemPage page;
    page.local(QStringLiteral("r"), vtInteger);
    page.local(QStringLiteral("r2"), vtInteger);
    // One queued answer. The first dialog takes No; the second, with the queue then empty, logs
    // OK.
    page.host.answers = {MessageAnswer::No};
    // Type 4 logs as a yes/no box, and the No answer is written back as 7.
    page.sys(mfDialogs, "MessageDialog", {"'Sure?'", "'Ask'", "4", "r"});
    // With title and type skipped the box is plain, and OK comes back as 1.
    page.sys(mfDialogs, "MessageDialog", {"'Done'", "~", "~", "r2"});
    EXPECT_EQ(page.run(),
              (QStringList{"message yes/no Ask: Sure? -> No", "message plain : Done -> OK"}));
    EXPECT_EQ(page.number("r"), 7);
    EXPECT_EQ(page.number("r2"), 1);
}

// --- Shell -------------------------------------------------------------------------

TEST(ShellFamily, SplitsParametersAsWindowsPrograms)
{
    // Backslashes are literal unless they precede a quote. In `a\\"b c"` the two backslashes
    // become one, and the quote then opens a quoted span, giving `a\b c`. Inside quotes, `""`
    // yields one quote. Shell symbols are ordinary words. `""` alone gives one empty argument,
    // while empty text gives none.
    const struct
    {
        const char *text;
        QStringList arguments;
    } cases[] = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {R"("two words" x)", {"two words", "x"}},
        {R"(a\"b)", {R"(a"b)"}},
        {R"(a\\"b c")", {R"(a\b c)"}},
        {R"(a\\b)", {R"(a\\b)"}},
        {R"("say ""hi""")", {R"(say "hi")"}},
        {R"(; rm -rf / & echo $HOME)", {";", "rm", "-rf", "/", "&", "echo", "$HOME"}},
        {R"("")", {""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(families::SplitShellParameters(QString::fromUtf8(c.text)), c.arguments) << c.text;
}

TEST(ShellFamily, RequestsGoToTheHostAsProgramsAndAbsolutePaths)
{
    // A real `doc.txt` and `sub` folder, so path resolution against the program folder can find
    // them.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile doc(dir.filePath(QStringLiteral("doc.txt")));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QString base = dir.path();

    SystemPage page;
    // Relative paths resolve against this folder. Both `.\doc.txt` and `\doc.txt` end up as
    // `base/doc.txt`.
    page.state.ProgramFolder = base;
    for (const char *name : {"r1", "r2", "r3", "r4", "r5"})
        page.local(QString::fromLatin1(name), vtInteger);
    page.sys(mfShell, "Open", {"'.\\doc.txt'"});
    page.sys(mfShell, "Print", {"'\\doc.txt'"});
    // A name starting with a dash gets no log line: only 8 of the 11 shell calls reach the host.
    page.sys(mfShell, "Print", {"'-missing'"});
    page.sys(mfShell, "Browse", {"'./sub'"});
    // Query characters are percent-encoded into the mailto address rather than passed on as
    // separate fields.
    page.sys(mfShell, "Email", {"'a@b.org?subject=x&attach=/etc/passwd'"});
    page.local(QStringLiteral("headers"), vtString).StringValue =
        QStringLiteral("a@b.org\r\nBcc: c@d.org");
    // An address carrying a line break and an extra header line reaches the host not at all, and
    // raises no error.
    page.sys(mfShell, "Email", {"headers"});
    page.sys(mfShell, "ShellExecute",
             {"'open'", "'tool'", R"('-v "a b" c')", "'" + base + "'", "~", "r1"});
    page.sys(mfShell, "ShellExecute", {"'print'", "'doc.txt'", "~", "'" + base + "'", "~", "r2"});
    page.sys(mfShell, "ShellExecute", {"'explore'", "'sub'", "~", "'" + base + "'", "~", "r3"});
    // "runas" is not passed on: r4 gets 31 and nothing is logged.
    page.sys(mfShell, "ShellExecute", {"'runas'", "'tool'", "~", "~", "~", "r4"});
    // The verb matches regardless of case, and the show mode 3 replaces the default of 1.
    page.sys(mfShell, "ShellExecute", {"'OPEN'", "'tool'", "~", "~", "3", "r5"});
    // Results are consumed in order only by requests that reach the host, so the eighth value, 2,
    // lands in r5.
    page.host.shellResults = {42, 42, 42, 42, 42, 42, 42, 2};
    EXPECT_EQ(page.run(),
              (QStringList{
                  "shell " + base + "/doc.txt [] in  mode 1",
                  "shell lp [" + base + "/doc.txt] in  mode 1",
                  "shell " + base + "/sub [] in  mode 1",
                  "shell mailto:a@b.org%3Fsubject%3Dx%26attach%3D%2Fetc%2Fpasswd [] in  mode 1",
                  "shell tool [-v|a b|c] in " + base + " mode 1",
                  "shell lp [" + base + "/doc.txt] in " + base + " mode 1",
                  "shell " + base + "/sub [] in " + base + " mode 1",
                  "shell tool [] in  mode 3",
              }));
    EXPECT_EQ(page.number("r1"), 42);
    EXPECT_EQ(page.number("r2"), 42);
    EXPECT_EQ(page.number("r3"), 42);
    EXPECT_EQ(page.number("r4"), 31);
    EXPECT_EQ(page.number("r5"), 2); // the host's failure code comes back
    EXPECT_EQ(page.host.errors, QStringList());
}

TEST(ShellFamily, WindowsAreLookedUpByTheHost)
{
    SystemPage page;
    // Prefilled with 7 so the 0 written for an unknown window is visible.
    page.local(QStringLiteral("h"), vtInteger, 7);
    page.sys(mfShell, "FindWindow", {"'No such window'", "h"});
    page.sys(mfShell, "SetForegroundWindow", {"123456"});
    EXPECT_EQ(page.run(), QStringList());
    EXPECT_EQ(page.number("h"), 0);
}

// --- What an action keeps between its calls ---------------------------------------------

TEST(CallPlans, FollowTheVariablesAndBodiesOfEachRun)
{
    SystemPage page;
    TVariable &first = page.local(QStringLiteral("s"), vtString);
    first.StringValue = QStringLiteral("abc");
    page.local(QStringLiteral("n"), vtInteger, 3);
    // The loop repeats `Actions1` as many times as `n` holds. Three deletions of the first
    // character empty "abc" before `UpperCase` runs.
    TAuAction &loop = act(page.event, ctLoop, QStringLiteral("n"));
    act(loop.Actions1, ctCallMethod, {}, QStringLiteral("Delete"), QStringLiteral("s\r\n1\r\n1"),
        mfString);
    page.sys(mfString, "UpperCase", {"s"});
    page.run();
    EXPECT_EQ(first.StringValue, QString());

    // Another variable of that name: the same actions find it.
    first.StringValue = QStringLiteral("abcd");
    // After the rename, the same actions must resolve `s` to the new variable. "wxyz" loses three
    // characters, giving "z", which becomes "Z"; the old variable keeps "abcd".
    first.VarName = QStringLiteral("old");
    page.local(QStringLiteral("s"), vtString).StringValue = QStringLiteral("wxyz");
    page.run();
    EXPECT_EQ(first.StringValue, QStringLiteral("abcd"));
    EXPECT_EQ(page.var("s").StringValue, QStringLiteral("Z"));

    // A body added later replaces the one found before.
    page.catalog.setBody(mfString, QStringLiteral("UpperCase"),
                         [](MethodContext &c) { c.writeString(0, QStringLiteral("new body")); });
    page.run();
    EXPECT_EQ(page.var("s").StringValue, QStringLiteral("new body"));
    EXPECT_EQ(page.host.errors, QStringList());
}

// --- Calls that call themselves ---------------------------------------------------------

TEST(SelfCalls, EndWithTheNestingErrorInsteadOfTheStack)
{
    {
        SystemPage page;
        // A page method named "again" whose one action calls `CallMethod('again')` on the form, so
        // every call starts another.
        TAuActions &method = page.host.customMethods.ActionsGroup.append();
        method.StringParam = QStringLiteral("again");
        // Marks the method's variable list as an array.
        method.Variables.VarType = vtArray;
        act(method, ctCallObjectMethod, QStringLiteral("form"), QStringLiteral("CallMethod"),
            QStringLiteral("self\r\n'again'"));
        page.call(QStringLiteral("form"), "CallMethod", {"'again'"});
        page.run();
        ASSERT_FALSE(page.host.errors.isEmpty());
        EXPECT_TRUE(page.host.errors.first().startsWith(QStringLiteral("Too many nested")));
    }
    {
        SystemPage page;
        TMenuItemData &item = page.host.menu[0].Items[0];
        TAuActions clicks;
        act(clicks, ctCallObjectMethod, QStringLiteral("menubar.open"), QStringLiteral("Click"),
            QStringLiteral("self"));
        // The item's click actions are packed into its Hint. Clicking Open then clicks Open again,
        // recursing through the menu path instead of a page method.
        item.Hint = PackItemActions(QStringLiteral("Open"), clicks);
        page.call(QStringLiteral("menubar.open"), "Click");
        page.run();
        ASSERT_FALSE(page.host.errors.isEmpty());
        EXPECT_TRUE(page.host.errors.first().startsWith(QStringLiteral("Too many nested")));
    }
}

} // namespace
} // namespace pw::test
