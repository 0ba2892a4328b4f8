// Conditions, loops, custom methods and the stop rule, as scripts would use them.
#include "engine/executorfixture.h"

#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace {

QString joined(const QStringList &log)
{
    return log.join(QStringLiteral("; "));
}

// An if whose branches record 1 (then) or 2 (else).
TAuAction &branching(TAuActions &list, qint32 condition, const QString &p1 = {},
                     const QString &p2 = {})
{
    TAuAction &a = act(list, ctIfThenElse, p1, p2, {}, condition);
    act(a.Actions1, ctSetModalResult, {}, {}, {}, 1);
    act(a.Actions2, ctSetModalResult, {}, {}, {}, 2);
    return a;
}

} // namespace

TEST(ExecutorFlow, ConditionsOnVariables)
{
    const struct
    {
        const char *decl; // the local "flag"
        TVariableType type;
        qint32 value;
        const char *name;
        const char *log;
    } rows[] = {
        {"flag", vtBoolean, -1, "~flag", "result 1"}, {"flag", vtBoolean, 0, "~flag", "result 2"},
        {"flag", vtInteger, 1, "~flag", ""}, // not a Boolean
        {"flag", vtBoolean, -1, "~other", ""},        {"flag", vtBoolean, -1, "", ""},
    };
    for (const auto &r : rows) {
        PageFixture f(apstNone);
        f.local(QString::fromLatin1(r.decl), r.type, r.value);
        branching(f.event, -1, QString::fromLatin1(r.name));
        EXPECT_EQ(joined(f.run()), QLatin1String(r.log)) << r.name << " " << r.value;
    }
    // Page and project variables are found after the locals, in both conventions.
    PageFixture prefixed(apstNone);
    declare(prefixed.session.Variables, QStringLiteral("Ok"), vtBoolean, -1);
    branching(prefixed.event, -1, QStringLiteral("~~Ok"));
    branching(prefixed.event, -1, QStringLiteral("~Ok")); // "~" is a page or local name
    EXPECT_EQ(joined(prefixed.run()), QStringLiteral("result 1"));
    PageFixture script(apstScript);
    declare(script.host.variables, QStringLiteral("Ok"), vtBoolean, 0);
    branching(script.event, -1, QStringLiteral("OK"));
    EXPECT_EQ(joined(script.run()), QStringLiteral("result 2"));
}

TEST(ExecutorFlow, ConditionsOnObjectsAndModalResults)
{
    PageFixture f(apstNone);
    f.host.stateOf(*f.object("List1")).itemCount = 3;
    act(f.event, ctSetObjectSelected, {}, QStringLiteral("Panel1 - Check1"));
    act(f.event, ctSetObjectSelected, {}, QStringLiteral("Panel1 - List1"), {}, 1);
    act(f.event, ctSetObjectSelected, {}, QStringLiteral("File - Open"));
    f.run();
    f.host.log.clear();

    const struct
    {
        qint32 condition;
        const char *p1;
        const char *p2;
        const char *log;
    } rows[] = {
        {4, "Panel1 - Check1", "", "result 1"},
        {4, "Panel1 - List1", "1", "result 1"},
        {4, "Panel1 - List1", "0", "result 2"},
        {4, "Panel1 - List1", "3", ""}, // beyond the items: no answer
        {4, "Panel1 - List1", "x", ""},
        {4, "Label1", "", ""},
        {4, "File - Open", "", "result 1"},
        {4, "Nothing", "", ""},
        {0, "", "", ""}, // no modal page here
        {1, "", "", ""},
        {7, "", "", ""},
        {3, "Query1", "", "error Data sets: not available in this program."},
        {5, "Label1", "", ""},
        {6, "Main", "", "error Database connections: not available in this program."},
    };
    for (const auto &r : rows) {
        TAuActions list;
        branching(list, r.condition, QString::fromLatin1(r.p1), QString::fromLatin1(r.p2));
        f.host.log.clear();
        f.executor.RunEvent(list, f.host);
        EXPECT_EQ(joined(f.host.log), QLatin1String(r.log)) << r.condition << " " << r.p1;
    }

    // The follow-up of a modal page reads the closed page's result; a
    // nested branch inside it has no modal page any more.
    for (const qint32 result : {0, 1, 2}) {
        PageFixture m(apstNone);
        m.host.modalResults = {result};
        TAuAction &show = act(m.event, ctShowPageModal, QStringLiteral("Form3"));
        TAuAction &ok = branching(show.Actions1, 1);
        branching(ok.Actions1, 1);
        const QString then =
            result == 1 ? QStringLiteral("result 1; ") : QStringLiteral("result 2; ");
        EXPECT_EQ(joined(m.run()),
                  QStringLiteral("modal Form3; ") + then + QStringLiteral("release Form3"))
            << result;
    }
}

TEST(ExecutorFlow, CountedLoopWithBreakVariable)
{
    const struct
    {
        qint32 count;
        const char *breakName;
        qint32 breakAt; // the body sets the break variable when i reaches this
        qint32 expected;
    } rows[] = {
        {10, "~done", 4, 4}, {10, "~", 4, 10},    {10, "", 4, 10},    {3, "~done", 1, 1},
        {0, "~done", 4, 0},  {-5, "~done", 4, 0}, {3, "~nope", 1, 3},
    };
    for (const auto &r : rows) {
        PageFixture f(apstNone);
        TVariable &i = f.local(QStringLiteral("i"), vtInteger);
        f.local(QStringLiteral("n"), vtInteger, r.count);
        f.local(QStringLiteral("stop"), vtInteger, r.breakAt);
        f.local(QStringLiteral("done"), vtBoolean);
        TAuAction &loop =
            act(f.event, ctLoop, QStringLiteral("~n"), QString::fromLatin1(r.breakName));
        act(loop.Actions1, ctAdd, QStringLiteral("~i"), QStringLiteral("~i"), QStringLiteral("1"));
        act(loop.Actions1, ctGreaterOrEqu, QStringLiteral("~done"), QStringLiteral("~i"),
            QStringLiteral("~stop"));
        f.run();
        EXPECT_EQ(i.IntValue, r.expected) << r.count << " " << r.breakName;
        EXPECT_TRUE(f.host.errors.isEmpty());
    }
    // The count is read once: a body that changes it does not change the runs.
    PageFixture f(apstScript);
    TVariable &i = f.local(QStringLiteral("i"), vtInteger);
    f.local(QStringLiteral("n"), vtInteger, 5);
    TAuAction &loop = act(f.event, ctLoop, QStringLiteral("N"));
    act(loop.Actions1, ctAdd, QStringLiteral("i"), QStringLiteral("i"), QStringLiteral("1"));
    act(loop.Actions1, ctAdd, QStringLiteral("n"), QStringLiteral("n"), QStringLiteral("1"));
    f.run();
    EXPECT_EQ(i.IntValue, 5);
}

TEST(ExecutorFlow, WhileLoopInBothPolarities)
{
    for (const qint32 polarity : {0, 1}) {
        PageFixture f(apstScript);
        TVariable &i = f.local(QStringLiteral("i"), vtInteger);
        // Loops while "more" is true (0), or while "more" is false (1).
        f.local(QStringLiteral("more"), vtBoolean, polarity == 0 ? -1 : 0);
        TAuAction &loop = act(f.event, ctWhileDo, QStringLiteral("more"), {}, {}, polarity);
        act(loop.Actions1, ctAdd, QStringLiteral("i"), QStringLiteral("i"), QStringLiteral("1"));
        act(loop.Actions1, polarity == 0 ? ctLess : ctGreaterOrEqu, QStringLiteral("more"),
            QStringLiteral("i"), QStringLiteral("7"));
        f.run();
        EXPECT_EQ(i.IntValue, 7) << polarity;
    }
    // Nothing runs without a Boolean variable or a body.
    PageFixture f(apstScript);
    f.local(QStringLiteral("n"), vtInteger, 1);
    act(act(f.event, ctWhileDo, QStringLiteral("n")).Actions1, ctClosePage);
    act(f.event, ctWhileDo, QStringLiteral("missing"));
    EXPECT_TRUE(f.run().isEmpty());
}

TEST(ExecutorFlow, CustomMethodsCallEachOther)
{
    for (TAppScriptType syntax : {apstNone, apstScript}) {
        PageFixture f(syntax);
        const bool prefixed = syntax == apstNone;
        const QString total = prefixed ? QStringLiteral("~~total") : QStringLiteral("TOTAL");
        const QString local = prefixed ? QStringLiteral("~i") : QStringLiteral("I");
        // The page's "Twice" calls the project's "Bump" twice; each method has
        // its own locals, so "i" of the event is not touched.
        TAuActions &bump = f.state.Project.CustomMethods.ActionsGroup.append();
        bump.StringParam = QStringLiteral("Bump");
        bump.Variables.VarType = vtArray;
        declare(bump.Variables.ArrayValue, QStringLiteral("i"), vtInteger);
        declare(f.session.Variables, QStringLiteral("total"), vtInteger);
        act(bump, ctAdd, total, total, QStringLiteral("10"));
        act(bump, ctAdd, local, local, QStringLiteral("1"));
        TAuActions &twice = f.host.customMethods.ActionsGroup.append();
        twice.StringParam = QStringLiteral("Twice");
        const QString bumpName =
            syntax == apstNone ? QStringLiteral("Bump") : QStringLiteral("bump");
        act(twice, ctCallCustomMethod, bumpName);
        act(twice, ctCallCustomMethod, bumpName);
        TVariable &i = f.local(QStringLiteral("i"), vtInteger);
        act(f.event, ctCallCustomMethod,
            syntax == apstNone ? QStringLiteral("Twice") : QStringLiteral("TWICE"));
        act(f.event, ctCallCustomMethod, QStringLiteral("twice_")); // no such method
        f.run();
        EXPECT_EQ(f.session.Variables[0].IntValue, 20) << syntax;
        EXPECT_EQ(i.IntValue, 0);
        EXPECT_EQ(bump.Variables.ArrayValue[0].IntValue, 2);
        // Exact names in prefixed syntax: "twice" is not "Twice".
        if (syntax == apstNone) {
            EXPECT_FALSE(f.executor.CallCustomMethod(QStringLiteral("twice"), f.host));
            EXPECT_TRUE(f.executor.CallCustomMethod(QStringLiteral("Twice"), f.host));
        }
    }
}

TEST(ExecutorFlow, EndlessRecursionEndsTheEvent)
{
    PageFixture f(apstScript);
    TAuActions &self = f.host.customMethods.ActionsGroup.append();
    self.StringParam = QStringLiteral("Again");
    act(self, ctCallCustomMethod, QStringLiteral("again"));
    act(f.event, ctCallCustomMethod, QStringLiteral("again"));
    act(f.event, ctClosePage);
    f.run();
    ASSERT_EQ(f.host.errors.size(), 1);
    EXPECT_TRUE(f.host.errors[0].startsWith(QStringLiteral("Too many nested")));
    EXPECT_FALSE(f.host.closed());
}

TEST(ExecutorFlow, ExitStopsEveryListAndNoListRunsAgain)
{
    PageFixture f(apstScript);
    f.host.hasMainPage = true;
    // A custom method (with locals of its own, so these are the page's) with a
    // loop whose third run leaves the application.
    TVariable &i = declare(f.host.variables, QStringLiteral("i"), vtInteger);
    declare(f.host.variables, QStringLiteral("n"), vtInteger, 5);
    declare(f.host.variables, QStringLiteral("yes"), vtBoolean, -1);
    TAuActions &method = f.host.customMethods.ActionsGroup.append();
    method.StringParam = QStringLiteral("Run");
    TAuAction &outer = act(method, ctLoop, QStringLiteral("n"));
    act(outer.Actions1, ctEqu, QStringLiteral("yes"), QStringLiteral("n"), QStringLiteral("n"));
    TAuAction &inner = act(outer.Actions1, ctWhileDo, QStringLiteral("yes"));
    act(inner.Actions1, ctAdd, QStringLiteral("i"), QStringLiteral("i"), QStringLiteral("1"));
    act(inner.Actions1, ctEqu, QStringLiteral("yes"), QStringLiteral("i"), QStringLiteral("3"));
    TAuAction &leave = act(inner.Actions1, ctIfThenElse, QStringLiteral("yes"), {}, {}, -1);
    act(leave.Actions1, ctExit);
    act(leave.Actions1, ctSetModalResult, {}, {}, {}, 9);
    act(inner.Actions1, ctSetModalResult, {}, {}, {}, 8);
    act(method, ctSetModalResult, {}, {}, {}, 7);
    act(f.event, ctCallCustomMethod, QStringLiteral("run"));
    act(f.event, ctSetModalResult, {}, {}, {}, 6);

    // The first two runs end with "yes" false (i is 1, 2): the while ends and
    // the loop goes on; in the third the exit comes.
    EXPECT_EQ(joined(f.run()), QStringLiteral("result 8; result 8; close main"));
    EXPECT_EQ(i.IntValue, 3);
    EXPECT_TRUE(f.session.StopRequested);
    // From now on nothing runs, not even a close list.
    f.host.log.clear();
    f.executor.RunEvent(f.event, f.host);
    TAuActions close;
    act(close, ctSetModalResult, {}, {}, {}, 1);
    f.executor.RunEvent(close, f.host);
    EXPECT_TRUE(f.host.log.isEmpty());
}

TEST(ExecutorFlow, WhereTheStopRuleCloses)
{
    const struct
    {
        bool designer;
        bool mainPage;
        bool modal;
        const char *log;
    } rows[] = {
        {false, true, false, "close main"},
        {false, false, false, "close"},
        {true, true, false, "close"},
        {false, true, true, "close"}, // a modal page closes only itself
    };
    for (const auto &r : rows) {
        PageFixture f(apstNone);
        f.host.hasMainPage = r.mainPage;
        f.host.setModal(r.modal);
        f.state.IsDesigner = r.designer;
        act(f.event, ctExit);
        act(f.event, ctClosePage);
        EXPECT_EQ(joined(f.run()), QLatin1String(r.log));
        EXPECT_TRUE(f.session.StopRequested);
    }
}

TEST(ExecutorFlow, ProjectListsRunWithoutAPage)
{
    AppState state;
    state.Project.AppScriptType = apstNone;
    state.Project.Forms.append().FormName = QStringLiteral("Main");
    RunSession session(state);
    HeadlessHost app(session);
    Executor executor(session);
    TAuActions start;
    start.Variables.VarType = vtArray;
    TVariable &i = declare(start.Variables.ArrayValue, QStringLiteral("i"), vtInteger);
    act(start, ctAdd, QStringLiteral("~i"), QStringLiteral("~i"), QStringLiteral("2"));
    act(start, ctSetObjectText, QStringLiteral("x"), QStringLiteral("Label1")); // page command
    act(start, ctClosePage);
    act(start, ctShowPage, QStringLiteral("Main"));
    act(start, ctExit); // no page to close
    act(start, ctAdd, QStringLiteral("~i"), QStringLiteral("~i"), QStringLiteral("2"));
    executor.RunEvent(start, app);
    EXPECT_EQ(i.IntValue, 2);
    EXPECT_EQ(joined(app.log), QStringLiteral("show Main"));
}

TEST(ExecutorFlow, CachedTargetsFollowChanges)
{
    PageFixture f(apstNone);
    TAuAction &set = act(f.event, ctSetObjectText, QStringLiteral("A"), QStringLiteral("Label1"));
    f.run();
    // The object goes away: the host says so and the action finds nothing.
    f.host.root.Objects.take(
        static_cast<std::size_t>(f.host.root.Objects.indexOf(f.object("Label1"))));
    f.host.objectsChanged();
    f.run();
    // Another object of that name comes; the parameter changes to another one.
    place(f.host.root, QStringLiteral("Label1"), otSimpleText);
    f.host.objectsChanged();
    f.run();
    set.Param2 = QStringLiteral("Edit1");
    f.run();
    EXPECT_EQ(joined(f.host.log),
              QStringLiteral("set Label1 text A; set Label1 text A; set Edit1 text A"));
}

TEST(ExecutorFlow, CachedVariablesFollowScopeChanges)
{
    PageFixture f(apstScript);
    declare(f.host.variables, QStringLiteral("n"), vtInteger, 0);
    TAuAction &add =
        act(f.event, ctAdd, QStringLiteral("n"), QStringLiteral("n"), QStringLiteral("1"));
    for (int k = 0; k < 3; ++k)
        f.run();
    EXPECT_EQ(f.host.variables[0].IntValue, 3);
    // The page's variables are replaced (another page loaded): the cache lets go.
    f.host.variables.clear();
    declare(f.host.variables, QStringLiteral("n"), vtInteger, 100);
    f.host.scopesChanged();
    f.run();
    EXPECT_EQ(f.host.variables[0].IntValue, 101);
    // A variable that changes type is no longer added to as an integer.
    f.host.variables[0].VarType = vtFloat;
    f.host.variables[0].FloatValue = 0.5;
    f.run();
    EXPECT_EQ(f.host.variables[0].FloatValue, 1.5);
    // A literal operand that is edited is parsed again.
    add.Param3 = QStringLiteral("2");
    f.run();
    EXPECT_EQ(f.host.variables[0].FloatValue, 3.5);
    EXPECT_TRUE(f.host.errors.isEmpty());
}
