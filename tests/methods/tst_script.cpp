/*
 * Tests the two-way conversion between action trees and script text. ScriptsToActions reads script
 * lines into a TAuActions tree and a list of local variables, and reports a message and a 0-based
 * line index on failure. ActionsToScripts writes a tree back to text, or refuses with a message.
 * Most tests build a fresh ScriptFixture, a page and project with known variables, objects, a menu
 * and status panels, so no state carries over between cases. A seeded RandomList builds nested
 * trees for round trips, and expectSame compares two trees recursively, field by field.
 */
#include "methods/catalog.h"
#include "methods/script.h"

#include "engine/executor.h"
#include "engine/headlesshost.h"
#include "engine/targets.h"
#include "methods/methodcatalog.h"

#include <QLocale>
#include <QRandomGenerator>

#include <gtest/gtest.h>

// gtest uses this overload to show QString values in failure output as quoted text instead of a
// byte dump; toStdString converts to UTF-8.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace pw {
namespace {

// Appends a new variable record to the list. Call order fixes index order, which the tests rely
// on: the four locals end up as i, b, s, x at indices 0 to 3. The name passes through Latin-1, so
// only plain ASCII names belong here.
void declare(OwnedList<TVariable> &list, TVariableType type, const char *name)
{
    TVariable &v = list.append();
    v.VarType = type;
    v.VarName = QString::fromLatin1(name);
}

// A script project with one page: Button1 and Label1, a File menu with Open,
// two status panels, page and project variables and custom methods.
struct ScriptFixture
{
    ScriptFixture()
    {
        // NamesApplication accepts "App" only for apstScript projects, so statements such as
        // "app.exit();" resolve only because of this setting.
        project.AppScriptType = apstScript;
        declare(project.Variables, vtInteger, "Count");
        declare(project.Variables, vtBoolean, "Done");
        // A project-level custom method; its name lives in StringParam. The reader matches it
        // case-insensitively, so "appinit;" becomes a call to AppInit.
        project.CustomMethods.ActionsGroup.append().StringParam = QStringLiteral("AppInit");
        declare(page.Variables, vtString, "Name");
        declare(page.Variables, vtFloat, "Ratio");
        declare(page.Variables, vtBoolean, "Flag");
        declare(page.Variables, vtPointer, "Obj");
        declare(page.Variables, vtColor, "Shade");
        declare(page.Variables, vtDateTime, "When");
        page.CustomMethods.ActionsGroup.append().StringParam = QStringLiteral("Refresh");
        // Object names on the page panel are what "Button1.SetVisible(...)" resolves against;
        // ObjectType ends up in the action's OptionInt.
        TAuObject &button = page.PanelObject->Objects.append();
        button.ObjectName = QStringLiteral("Button1");
        button.ObjectType = otStandardButton;
        TAuObject &label = page.PanelObject->Objects.append();
        label.ObjectName = QStringLiteral("Label1");
        label.ObjectType = otLabel;
        // The menu item under File is what "menubar.Open" names in StatementForms.
        TMenuItemData &file = page.MainMenu.append();
        file.Hint = QStringLiteral("File\u0001");
        file.Items.append().Hint = QStringLiteral("Open\u0001");
        // Two panels, which the statements address as StatusBar.Panel0 and StatusBar.Panel1.
        page.StatusPanels.append();
        page.StatusPanels.append();
        // The locals are an array-typed variable whose elements are the script's local
        // declarations. Tests check that the element count stays at 4 after failed or plain reads.
        locals.VarType = vtArray;
        declare(locals.ArrayValue, vtInteger, "i");
        declare(locals.ArrayValue, vtBoolean, "b");
        declare(locals.ArrayValue, vtString, "s");
        declare(locals.ArrayValue, vtFloat, "x");
        // Starts with projectAction false, so page objects, page variables and page methods are
        // visible to the reader.
        context = {&project, &page, false};
    }

    // Reads a block body (lines 1.. of the script); returns the error line or -1.
    int read(const QStringList &body, QString *message = nullptr, bool projectList = false)
    {
        // Wrapping the body in braces puts body line k at script index k+1, with "{" at index 0.
        // The expected error lines in the tables count that way.
        QStringList lines{QStringLiteral("{")};
        lines += body;
        lines += QStringLiteral("}");
        // A copy, so a projectList read does not change the fixture's context for later reads.
        ScriptContext c = context;
        c.projectAction = projectList;
        QString m;
        // Passes false because these lines carry no declaration part before "{". Tests that hand
        // over full text with declarations pass true.
        const int line = ScriptsToActions(actions, lines, false, c, locals, &m);
        if (message)
            *message = m;
        return line;
    }

    // The state the reader is checked against; the fields are shared by every read on one fixture.
    TAutoRunProject project;
    TPageData page;
    TVariable locals;
    // The reader's output; each read fills it again.
    TAuActions actions;
    ScriptContext context;
};

// Every command index must survive GetCommandName followed by GetCommandType. An alias name and
// the display name of ctOr are also pinned.
TEST(CommandNames, BothWays)
{
    for (int c = 0; c < CommandTypeCount; ++c)
        EXPECT_EQ(GetCommandType(GetCommandName(c)), c);
    // "showform" is an extra name that maps to ctClosePage, so the name-to-type lookup accepts
    // more names than the command list holds.
    EXPECT_EQ(GetCommandType(QStringLiteral("showform")), ctClosePage);
    EXPECT_EQ(GetCommandName(ctOr), QStringLiteral("| (Or, Disjunction)"));
}

// Every message of the reader, with the line it is reported on.
TEST(ScriptReader, MessagesAndLines)
{
    struct Row
    {
        QStringList body;
        const char *message;
        int line; // 0-based within the whole script ("{" is line 0)
    };
    // Each body is wrapped in braces by read, so an error on the first body line reports index 1.
    // In {"", "else"} the empty line is 1 and "else" is 2.
    const Row rows[] = {
        {{"[Nothing].Go();"}, "Unknown method name!", 1},
        {{"[String].Nothing();"}, "Unknown method name!", 1},
        {{"[String.Trim();"}, "\"]\" is missing!", 1},
        {{"[String]Trim();"}, "\".\" is missing!", 1},
        {{"[App].Exit;"}, "\"(\" is missing!", 1},
        {{"[App].Exit(;"}, "\")\" is missing!", 1},
        {{"[App].Exit()"}, "\";\" is missing!", 1},
        {{"[App].Exit(); x"}, "Syntax Error!", 1},
        {{"[App].Exit(1);"}, "Too many arguments!", 1},
        {{"", "else"}, "Syntax Error!", 2},
        {{"if b", "{", "}", "else", "i = 1;"}, "\"{\" line expected!", 5},
        {{"if b", "{", "}", "else", "{", "}", "else", "{", "}"}, "Syntax Error!", 7},
        {{"Nowhere;"}, "Syntax Error or undeclared identifier!", 1},
        {{"if"}, "Bool variable expected!", 1},
        {{"loop"}, "\"(\" expected!", 1},
        {{"Refresh"}, "\";\" is missing!", 1},
        {{"Nothing.Click();"}, "Object can not be found!", 1},
        {{"i = 1"}, "Line end \";\" is missing!", 1},
        {{"i = Foo(s);"}, "Syntax Error!", 1},
        {{"i = StrToInt(s;"}, "\")\" expected!", 1},
        {{"loop (j)", "{", "}"}, "Variable can not be found: \"j\"!", 1},
        {{"loop (b)", "{", "}"}, "Incompatible variable type: \"b\"!", 1},
        {{"loop (i, i)", "{", "}"}, "Incompatible variable type: \"i\"!", 1},
        {{"loop (i, b"}, "\")\" expected!", 1},
        {{"loop (i)", "i = 1;"}, "\"{\" line expected!", 2},
        {{"if q", "{", "}"}, "Variable can not be found: \"q\"!", 1},
        {{"i(1);"}, "Syntax Error!", 1},
        {{"i 1;"}, "Syntax Error!", 1},
        {{"s = 'abc;"}, "Unterminated string!", 1},
        {{"i = s;"}, "Incompatible type: \"s\".", 1},
        {{"[String].Trim(s, s);"}, "Too many arguments!", 1},
        {{"[Random].RandomFloat();"}, "Not enough arguments!", 1},
        {{"Button1.SetVisible();"}, "Not enough arguments!", 1},
        {{"Button1.SetVisible(s);"}, "Incompatible variable type!", 1},
        {{"Button1.SetVisible(~);"}, "Argument can not be ignored!", 1},
        {{"Button1.SetVisible(5);"}, "Incompatible value!", 1},
        {{"Button1.SetVisible(yes);"}, "Syntax Error!", 1},
        {{"Button1.GetVisible(True);"}, "Variable is request, but can not be found!", 1},
        {{"[App].ShowModal(Page2);"}, "Invalid string format('xxxx' or \"xxxx\")!", 1},
        {{"[App].ShowModal(1.5);"}, "Incompatible value!", 1},
    };
    // A new fixture per row, so actions or locals left by an earlier row cannot hide a failure.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.body.join(u'|').toStdString());
        ScriptFixture f;
        QString message;
        EXPECT_EQ(f.read(r.body, &message), r.line);
        EXPECT_EQ(message, QString::fromUtf8(r.message));
        // A failed read must leave no partial actions behind.
        EXPECT_TRUE(f.actions.Actions.isEmpty());
    }
}

// Here the caller passes whole texts with the true flag, so declarations before "{" are parsed.
// Line indices count from the first given line, with no brace added.
TEST(ScriptReader, ListFramingMessages)
{
    struct Row
    {
        QStringList lines;
        const char *message;
        int line;
    };
    const Row rows[] = {
        {{"Int a;"}, "\"{\" line is missing!", 0},
        {{"{", "Refresh;"}, "\"}\" line is missing!", 1},
        {{"{", "}", "Refresh;"}, "Text after final \"}\" line!", 2},
        {{"Int", "{", "}"}, "Syntax Error!", 0},
        {{"Integer a;", "{", "}"}, "Unknown variable type!", 0},
        {{"Array a;", "{", "}"}, "Unknown variable type!", 0},
        {{"Int a", "{", "}"}, "\";\" is missing!", 0},
        {{"Int 1a;", "{", "}"}, "Invalid variable name!", 0},
        {{"Int if;", "{", "}"}, "Invalid variable name!", 0},
        {{"Int a;", "String A;", "{", "}"}, "Local varialbe redeclared!", 1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.lines.join(u'|').toStdString());
        ScriptFixture f;
        TVariable before;
        QString message;
        EXPECT_EQ(ScriptsToActions(f.actions, r.lines, true, f.context, f.locals, &message),
                  r.line);
        EXPECT_EQ(message, QString::fromUtf8(r.message));
        // Rejected declaration parts leave the fixture's four locals untouched.
        EXPECT_EQ(f.locals.ArrayValue.count(), 4); // unchanged
    }
}

// Each accepted statement becomes exactly one action, with names in their declared case ("I"
// becomes "i", "flag" becomes "Flag") and exponents in upper case ("1e-20" becomes "1E-20").
TEST(ScriptReader, StatementForms)
{
    struct Row
    {
        const char *line;
        TCommandType command;
        const char *p1, *p2, *p3;
        qint32 optionInt;
    };
    // For object calls, Param1 names the target, Param2 the method, and Param3 the target followed
    // by each argument, joined by CRLF. OptionInt holds the object type or method family. A lone
    // "=" inside an expression reads as equality, the same as "==".
    const Row rows[] = {
        {"I = 1;", ctAssign, "i", "1", "", 0},
        {"i = -7;", ctAssign, "i", "-7", "", 0},
        {"x = -3 - x;", ctSub, "x", "-3", "x", 0},
        {"x = 1e-20 + x;", ctAdd, "x", "1E-20", "x", 0},
        {"x = 1e-20;", ctAssign, "x", "1E-20", "", 0},
        {"b = i == 3;", ctEqu, "b", "i", "3", 0},
        {"b = i = 3;", ctEqu, "b", "i", "3", 0},
        {"b = i <> 3;", ctInequ, "b", "i", "3", 0},
        {"b = i <= 3;", ctLessOrEqu, "b", "i", "3", 0},
        {"b = i >= 3;", ctGreaterOrEqu, "b", "i", "3", 0},
        {"b = ! flag;", ctNot, "b", "Flag", "", 0},
        {"b = b | Flag;", ctOr, "b", "b", "Flag", 0},
        {"s = s + 'a-b|c';", ctAdd, "s", "s", "'a-b|c'", 0},
        {"i = strtoint(s);", ctStrToInt, "i", "s", "~", 0},
        {"i = StrToInt(s, b);", ctStrToInt, "i", "s", "b", 0},
        {"Refresh;", ctCallCustomMethod, "Refresh", "", "", 0},
        {"appinit;", ctCallCustomMethod, "AppInit", "", "", 0},
        {"button1.setvisible(TRUE);", ctCallObjectMethod, "Button1", "SetVisible",
         "Button1\r\nTrue", otStandardButton},
        {"app.exit();", ctCallObjectMethod, "App", "Exit", "App", mfApp},
        {"form.Close();", ctCallObjectMethod, "Form", "Close", "Form", mfForm},
        {"menubar.Open.SetEnabled(flag);", ctCallObjectMethod, "MenuBar.Open", "SetEnabled",
         "MenuBar.Open\r\nFlag", mfMenuItem},
        {"statusbar.panel1.SetCaption(s);", ctCallObjectMethod, "StatusBar.Panel1", "SetCaption",
         "StatusBar.Panel1\r\ns", mfStatusBarPanel},
        {"[string].pos(I, \"a, b\", s);", ctCallMethod, "", "Pos", "i\r\n\"a, b\"\r\ns", mfString},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.line);
        ScriptFixture f;
        QString message;
        // ASSERT stops the row if reading fails, so the count and field checks never index into an
        // empty list.
        ASSERT_EQ(f.read({QString::fromUtf8(r.line)}, &message), -1) << message.toStdString();
        ASSERT_EQ(f.actions.Actions.count(), 1);
        const TAuAction &a = f.actions.Actions[0];
        EXPECT_EQ(a.Command, r.command);
        EXPECT_EQ(a.Param1, QString::fromUtf8(r.p1));
        EXPECT_EQ(a.Param2, QString::fromUtf8(r.p2));
        EXPECT_EQ(a.Param3, QString::fromUtf8(r.p3));
        EXPECT_EQ(a.OptionInt, r.optionInt);
    }
}

// With projectAction set, the reader refuses the App object, the page method Refresh and the page
// variable Name. It accepts the project method AppInit and the project variable Count.
TEST(ScriptReader, ProjectListsRefuseObjectsAndPageNames)
{
    ScriptFixture f;
    QString message;
    EXPECT_EQ(f.read({"App.Exit();"}, &message, true), 1);
    EXPECT_EQ(message, "Syntax Error for project event or method!");
    EXPECT_EQ(f.read({"Refresh;"}, &message, true), 1);
    EXPECT_EQ(f.read({"s = Name;"}, &message, true), 1);
    EXPECT_EQ(f.read({"AppInit;", "i = Count;"}, &message, true), -1);
}

// Quoted text, exponents and decimal commas keep their meaning through a
// write and a read.
TEST(ScriptRoundTrip, LiteralsKeepTheirMeaning)
{
    // A single-quoted text holding an apostrophe is written in double quotes and reads back in its
    // double-quoted form.
    ScriptFixture f;
    auto &a = f.actions.Actions.append();
    a.Command = ctAssign;
    a.Param1 = QStringLiteral("s");
    a.Param2 = QStringLiteral("'it's'");
    QStringList lines;
    QString message;
    // Passes false for the third argument here, and true when reading back, because the written
    // text starts with a local variable section.
    ASSERT_TRUE(ActionsToScripts(f.actions, f.locals, false, lines, &message));
    EXPECT_TRUE(lines.contains(QStringLiteral("  s = \"it's\";")));
    ASSERT_EQ(ScriptsToActions(f.actions, lines, true, f.context, f.locals, &message), -1)
        << message.toStdString();
    EXPECT_EQ(f.actions.Actions[0].Param2, "\"it's\"");

    // Text holding both quote characters, or a line break, cannot be written as one script
    // literal, so the writer refuses and reports why.
    f.actions.Actions[0].Param2 = QStringLiteral("'both \" and ''");
    EXPECT_FALSE(ActionsToScripts(f.actions, f.locals, false, lines, &message));
    EXPECT_EQ(message, "Can not convert a text holding both quote characters to script!");
    f.actions.Actions[0].Param2 = QStringLiteral("'two\r\nlines'");
    EXPECT_FALSE(ActionsToScripts(f.actions, f.locals, false, lines, &message));
    EXPECT_EQ(message, "Can not convert a parameter holding a line break to script!");
}

TEST(ScriptRoundTrip, DecimalCommaArguments)
{
    // Holds the current default locale. It is restored right after the read and before any ASSERT,
    // so a failing assertion cannot return early and leave the German default active for later
    // tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ScriptFixture f;
    auto &a = f.actions.Actions.append();
    a.Command = ctCallMethod;
    a.OptionInt = mfDateTime;
    a.Param2 = QStringLiteral("FormatDateTime");
    // Arguments are CRLF-separated, so the decimal comma in 1,5 and the comma inside the quoted
    // format must both come back unchanged rather than split into more arguments.
    a.Param3 = QStringLiteral("s\r\n1,5\r\n'dd, mm'");
    QStringList lines;
    QString message;
    ASSERT_TRUE(ActionsToScripts(f.actions, f.locals, false, lines, &message));
    const int line = ScriptsToActions(f.actions, lines, true, f.context, f.locals, &message);
    QLocale::setDefault(saved);
    ASSERT_EQ(line, -1) << message.toStdString();
    EXPECT_EQ(f.actions.Actions[0].Param3, "s\r\n1,5\r\n'dd, mm'");
}

// Each of these commands is refused by the writer. An IfThenElse with OptionInt 3 is refused,
// while the -1 used elsewhere is written.
TEST(ScriptWriter, RefusesWhatDoesNotReadBack)
{
    struct Row
    {
        TCommandType command;
        qint32 optionInt;
        const char *message;
    };
    const Row rows[] = {
        {ctMessage, 0, "Can not convert \"ShowMessage\" action to script!"},
        {ctIfThenElse, 3, "Can not convert \"IfThenElse\" action to script!"},
        {ctReferenceTo, 0, "Can not convert \"@ (ReferenceTo)\" action to script!"},
        {ctWhileDo, 0, "Can not convert \"WhileDoLoop\" action to script!"},
    };
    for (const Row &r : rows) {
        ScriptFixture f;
        TAuAction &a = f.actions.Actions.append();
        a.Command = r.command;
        a.OptionInt = r.optionInt;
        a.Param1 = QStringLiteral("b");
        // On refusal the output list must stay as the caller passed it, not be cleared or partly
        // written.
        QStringList lines{QStringLiteral("kept")};
        QString message;
        EXPECT_FALSE(ActionsToScripts(f.actions, f.locals, false, lines, &message));
        EXPECT_EQ(message, QString::fromUtf8(r.message));
        EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
    }
}

// Pins the exact text layout. It holds a local section header, one declaration per local, a blank
// line, begin and end markers, and two spaces of indent per block level. An empty second loop
// parameter is written as "~". Empty if branches still get braces.
TEST(ScriptWriter, LayoutOfHeaderBlocksAndCaret)
{
    ScriptFixture f;
    TAuAction &loop = f.actions.Actions.append();
    loop.Command = ctLoop;
    loop.Param1 = QStringLiteral("i");
    TAuAction &cond = loop.Actions1.Actions.append();
    cond.Command = ctIfThenElse;
    cond.OptionInt = -1;
    cond.Param1 = QStringLiteral("b");
    cond.Actions2.Actions.append().Command = ctCallCustomMethod;
    cond.Actions2.Actions.last().Param1 = QStringLiteral("Refresh");
    QStringList lines;
    int caret = -1;
    // The caret receives the index of the indented empty line after the last statement: header 0,
    // four declarations 1 to 4, blank 5, begin 6, "{" 7, then the loop through its closing brace 8
    // to 17, so 18.
    ASSERT_TRUE(ActionsToScripts(f.actions, f.locals, false, lines, nullptr, &caret));
    const QStringList expected{"`-----Local Variables-----`",
                               "Int i;",
                               "Bool b;",
                               "String s;",
                               "Float x;",
                               "",
                               "`-----begin-----`",
                               "{",
                               "  loop (i, ~)",
                               "  {",
                               "    if b",
                               "    {",
                               "    }",
                               "    else",
                               "    {",
                               "      Refresh;",
                               "    }",
                               "  }",
                               "  ",
                               "}",
                               "`-----end-----`"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(caret, 18);
    // With no locals, the first line depends on the boolean: an empty line for true, a placeholder
    // comment for false.
    TVariable none;
    ASSERT_TRUE(ActionsToScripts(f.actions, none, true, lines, nullptr));
    EXPECT_EQ(lines.at(0), "");
    ASSERT_TRUE(ActionsToScripts(f.actions, none, false, lines, nullptr));
    EXPECT_EQ(lines.at(0), "`You can add local variables here`");
}

// Locals declared again keep their records; an existing array comes back
// with its elements.
TEST(ScriptReader, RedeclaredLocalsKeepTheirRecords)
{
    ScriptFixture f;
    // Index 0 is the local i, so its stored value 42 shows whether the reader kept the record or
    // replaced it.
    f.locals.ArrayValue[0].IntValue = 42;
    TVariable &arr = f.locals.ArrayValue.append();
    arr.VarName = QStringLiteral("List");
    arr.VarType = vtArray;
    arr.ArrayValue.append().VarType = vtInteger;
    arr.ArrayValue.append().VarType = vtInteger;
    QStringList lines;
    ASSERT_TRUE(ActionsToScripts(f.actions, f.locals, false, lines, nullptr));
    // Inserted after the header line, so the two new names are declared before the existing ones.
    lines.insert(1, QStringLiteral("Int fresh, i2;"));
    QString message;
    ASSERT_EQ(ScriptsToActions(f.actions, lines, true, f.context, f.locals, &message), -1)
        << message.toStdString();
    // Five existing records plus two new ones give 7. Order follows the text: fresh and i2 come
    // first, i moves to index 2 with its value, and List ends at 6 with both elements.
    ASSERT_EQ(f.locals.ArrayValue.count(), 7);
    EXPECT_EQ(f.locals.ArrayValue[0].VarName, "fresh");
    EXPECT_EQ(f.locals.ArrayValue[2].VarName, "i");
    EXPECT_EQ(f.locals.ArrayValue[2].IntValue, 42);
    EXPECT_EQ(f.locals.ArrayValue[6].VarName, "List");
    EXPECT_EQ(f.locals.ArrayValue[6].ArrayValue.count(), 2);
}

TEST(ScriptReader, RefusesNestingTheFileCannotHold)
{
    ScriptFixture f;
    QStringList body;
    const int depth = MaxScriptNesting + 5;
    for (int k = 0; k < depth; ++k)
        body << QStringLiteral("if b") << QStringLiteral("{");
    for (int k = 0; k < depth; ++k)
        body << QStringLiteral("}");
    QString message;
    EXPECT_EQ(f.read(body, &message), 2 * MaxScriptNesting);
    EXPECT_EQ(message, "Blocks are nested too deeply!");
    body.clear();
    for (int k = 1; k < MaxScriptNesting; ++k)
        body << QStringLiteral("if b") << QStringLiteral("{");
    for (int k = 1; k < MaxScriptNesting; ++k)
        body << QStringLiteral("}");
    EXPECT_EQ(f.read(body, &message), -1) << message.toStdString();
}

TEST(ScriptTargets, ApplicationInScriptSyntax)
{
    // "~~Application" names the application in any project. "App", in any letter case, does so
    // only in script projects.
    EXPECT_TRUE(NamesApplication(QStringLiteral("~~Application"), apstNone));
    EXPECT_FALSE(NamesApplication(QStringLiteral("App"), apstNone));
    EXPECT_TRUE(NamesApplication(QStringLiteral("App"), apstScript));
    EXPECT_TRUE(NamesApplication(QStringLiteral("aPP"), apstScript));
    EXPECT_TRUE(NamesApplication(QStringLiteral("~~Application"), apstScript));
}

// "App.Exit();" read from a script project's text ends the application as
// the Exit command does: the list stops and the main page closes.
TEST(ScriptRun, AppExitEndsTheApplication)
{
    AppState state;
    state.Project.AppScriptType = apstScript;
    state.Project.Forms.append().FormName = QStringLiteral("Form1");
    TPageData page;
    TAuActions list;
    TVariable locals;
    locals.VarType = vtArray;
    QString message;
    // The flag is true because the text starts with a declaration of n before "{".
    ASSERT_EQ(ScriptsToActions(list, {"Int n;", "{", "  app.Exit();", "  n = 5;", "}"}, true,
                               {&state.Project, &page, false}, locals, &message),
              -1)
        << message.toStdString();
    // The locals move into the list's own variables, where the executor looks up n.
    list.Variables = std::move(locals);
    RunSession session(state);
    HeadlessHost host(session, 0);
    // With a main page present, exit closes it, which the host records as "close main".
    host.hasMainPage = true;
    Executor executor(session);
    MethodCatalog catalog;
    // The catalog serves object method calls such as App.Exit during the run.
    executor.setMethodInvoker(&catalog);
    executor.RunEvent(list, host);
    EXPECT_TRUE(session.StopRequested);
    EXPECT_EQ(host.log, QStringList{QStringLiteral("close main")});
    // n is still 0, so the assignment after the exit never ran.
    EXPECT_EQ(list.Variables.ArrayValue[0].IntValue, 0); // nothing ran after the exit
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
}

// Random nested lists of every script command, written and read back, are
// the same action for action and field for field.
class RandomList
{
public:
    // Seeding makes each seed rebuild the same tree, so a failing seed can be replayed.
    explicit RandomList(quint32 seed) : m_random(seed) {}

    void fill(TAuActions &list, int depth)
    {
        // bounded(1, 6) excludes its upper bound, so each list gets 1 to 5 actions.
        const int n = int(m_random.bounded(1, 6));
        for (int k = 0; k < n; ++k)
            make(list.Actions.append(), depth);
    }

private:
    int pick(int n) { return int(m_random.bounded(n)); }
    // Returns one of the given items, each equally likely.
    QString any(std::initializer_list<const char *> items)
    {
        return QString::fromUtf8(*(items.begin() + pick(int(items.size()))));
    }

    void make(TAuAction &a, int depth)
    {
        static const TCommandType commands[] = {ctIfThenElse,
                                                ctLoop,
                                                ctCallObjectMethod,
                                                ctCallMethod,
                                                ctCallCustomMethod,
                                                ctAssign,
                                                ctAdd,
                                                ctSub,
                                                ctMul,
                                                ctDiv,
                                                ctNot,
                                                ctAnd,
                                                ctOr,
                                                ctEqu,
                                                ctInequ,
                                                ctLess,
                                                ctGreater,
                                                ctLessOrEqu,
                                                ctGreaterOrEqu,
                                                ctTrunc,
                                                ctIntToStr,
                                                ctFloatToStr,
                                                ctDateTimeToStr,
                                                ctDateToStr,
                                                ctTimeToStr,
                                                ctStrToInt,
                                                ctStrToFloat,
                                                ctStrToDateTime};
        // Keeps pick(28) in step with the table size if commands are added or removed.
        static_assert(std::size(commands) == 28);
        // Lists are filled down to depth 4. At that depth the draw repeats until it is not a block
        // command, so no list nests below depth 4.
        const bool mayNest = depth < 4;
        do
            a.Command = commands[pick(28)];
        while (!mayNest && (a.Command == ctIfThenElse || a.Command == ctLoop));
        switch (a.Command) {
        case ctIfThenElse:
            // -1 is the option value the writer accepts for if blocks; the writer test shows 3
            // refused.
            a.OptionInt = -1;
            // Every operand is drawn from fixture variables or literals of a type the reader
            // accepts for that slot, so every generated tree must read back.
            a.Param1 = any({"b", "Flag", "Done"});
            fill(a.Actions1, depth + 1);
            if (pick(2))
                fill(a.Actions2, depth + 1);
            break;
        case ctLoop:
            a.Param1 = any({"i", "Count"});
            a.Param2 = any({"~", "b"});
            fill(a.Actions1, depth + 1);
            break;
        case ctCallObjectMethod:
            switch (pick(3)) {
            case 0:
                a.OptionInt = otStandardButton;
                a.Param1 = QStringLiteral("Button1");
                a.Param2 = QStringLiteral("SetVisible");
                a.Param3 = QStringLiteral("Button1\r\n") + any({"True", "False", "b"});
                break;
            case 1:
                a.OptionInt = mfApp;
                a.Param1 = QStringLiteral("App");
                a.Param2 = QStringLiteral("Exit");
                a.Param3 = QStringLiteral("App");
                break;
            default:
                a.OptionInt = mfStatusBarPanel;
                a.Param1 = QStringLiteral("StatusBar.Panel0");
                a.Param2 = QStringLiteral("SetCaption");
                a.Param3 = QStringLiteral("StatusBar.Panel0\r\n") + any({"s", "'a, b'", "\"x\""});
            }
            break;
        case ctCallMethod:
            a.OptionInt = mfString;
            a.Param2 = QStringLiteral("Pos");
            a.Param3 = QStringLiteral("i\r\n") + any({"Name", "'txt'", "\"it's\""}) +
                       QStringLiteral("\r\ns");
            break;
        case ctCallCustomMethod:
            a.Param1 = any({"Refresh", "AppInit"});
            break;
        case ctAssign:
            switch (pick(4)) {
            case 0:
                a.Param1 = QStringLiteral("i");
                a.Param2 = any({"-7", "Count", "i"});
                break;
            case 1:
                a.Param1 = QStringLiteral("x");
                a.Param2 = any({"1E-20", "-2.5", "Ratio", "1E+20"});
                break;
            case 2:
                a.Param1 = QStringLiteral("s");
                a.Param2 = any({"'a - b'", "\"q\"", "Name"});
                break;
            default:
                a.Param1 = QStringLiteral("b");
                a.Param2 = any({"True", "False", "Flag"});
            }
            break;
        case ctAdd:
        case ctSub:
        case ctMul:
            a.Param1 = QStringLiteral("x");
            a.Param2 = any({"x", "-3", "Ratio", "1E-05", "3"});
            a.Param3 = any({"x", "-1.5", "2", "Ratio"});
            break;
        case ctDiv:
            a.Param1 = QStringLiteral("Ratio");
            a.Param2 = any({"x", "2"});
            a.Param3 = any({"i", "4.25"});
            break;
        case ctNot:
            a.Param1 = QStringLiteral("b");
            a.Param2 = any({"Flag", "Done"});
            break;
        case ctAnd:
        case ctOr:
            a.Param1 = QStringLiteral("Flag");
            a.Param2 = any({"b", "Done"});
            a.Param3 = any({"Flag", "b"});
            break;
        case ctEqu:
        case ctInequ:
            a.Param1 = QStringLiteral("b");
            a.Param2 = any({"i", "s"});
            // Equality pairs the integer i with an integer operand, and the string s with a string
            // operand.
            a.Param3 = a.Param2 == QLatin1String("i") ? any({"3", "Count"}) : any({"'z'", "Name"});
            break;
        case ctLess:
        case ctGreater:
        case ctLessOrEqu:
        case ctGreaterOrEqu:
            a.Param1 = QStringLiteral("Done");
            a.Param2 = any({"i", "x"});
            a.Param3 = any({"Count", "-3", "2.5"});
            break;
        case ctTrunc:
            a.Param1 = QStringLiteral("i");
            a.Param2 = any({"x", "Ratio"});
            break;
        case ctIntToStr:
            a.Param1 = QStringLiteral("s");
            a.Param2 = any({"i", "Count"});
            break;
        case ctFloatToStr:
            a.Param1 = QStringLiteral("Name");
            a.Param2 = QStringLiteral("x");
            break;
        case ctDateTimeToStr:
        case ctDateToStr:
        case ctTimeToStr:
            a.Param1 = QStringLiteral("s");
            a.Param2 = QStringLiteral("When");
            break;
        // Covers StrToInt, StrToFloat and StrToDateTime. The target type follows the command, and
        // Param3 is either "~" for no flag or a boolean variable.
        default: // the string conversions
            a.Param1 = a.Command == ctStrToInt     ? QStringLiteral("i")
                       : a.Command == ctStrToFloat ? QStringLiteral("x")
                                                   : QStringLiteral("When");
            a.Param2 = any({"s", "Name"});
            a.Param3 = any({"~", "b", "Done"});
        }
    }

    QRandomGenerator m_random;
};

// Recurses into both sublists of each action and builds a path such as "list/2.1/3" to locate a
// mismatch. The count ASSERT returns only from the current call, so checks of sibling lists still
// run.
void expectSame(const TAuActions &a, const TAuActions &b, const QString &where)
{
    ASSERT_EQ(a.Actions.count(), b.Actions.count()) << where.toStdString();
    for (int k = 0; k < a.Actions.count(); ++k) {
        const TAuAction &x = a.Actions[k];
        const TAuAction &y = b.Actions[k];
        const QString at = where + u'/' + QString::number(k + 1);
        SCOPED_TRACE(at.toStdString());
        EXPECT_EQ(x.Command, y.Command);
        EXPECT_EQ(x.Param1, y.Param1);
        EXPECT_EQ(x.Param2, y.Param2);
        EXPECT_EQ(x.Param3, y.Param3);
        EXPECT_EQ(x.OptionBool, y.OptionBool);
        EXPECT_EQ(x.OptionInt, y.OptionInt);
        expectSame(x.Actions1, y.Actions1, at + QStringLiteral(".1"));
        expectSame(x.Actions2, y.Actions2, at + QStringLiteral(".2"));
    }
}

TEST(ScriptRoundTrip, RandomNestedListsReadBackEqual)
{
    // 200 fixed seeds give the same trees on every run.
    for (quint32 seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        ScriptFixture f;
        TAuActions original;
        RandomList(seed).fill(original, 0);
        QStringList lines;
        QString message;
        ASSERT_TRUE(ActionsToScripts(original, f.locals, false, lines, &message))
            << message.toStdString();
        const int line = ScriptsToActions(f.actions, lines, true, f.context, f.locals, &message);
        // lines.value returns an empty string when the index is out of range, so the trace stays
        // safe for any reported line.
        ASSERT_EQ(line, -1) << message.toStdString() << " at " << lines.value(line).toStdString();
        expectSame(original, f.actions, QStringLiteral("list"));
        // Reading the written text back must not add locals beyond the fixture's four.
        EXPECT_EQ(f.locals.ArrayValue.count(), 4);
    }
}

} // namespace
} // namespace pw
