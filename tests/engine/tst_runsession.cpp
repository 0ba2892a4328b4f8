// Two runs of one project in one process, as a preview beside the designer or
// two users of a web application have them: each its own stop flag, its own
// copy of the project variables and its own place for errors.
#include "common/errorbox.h"
#include "engine/executor.h"
#include "engine/headlesshost.h"
#include "model/runsession.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace pw;

namespace {

struct CollectingSink : ErrorSink
{
    QStringList lines;
    void report(const QString &text, const QString &caption, SinkLevel) override
    {
        lines << caption + ": " + text;
    }
};

// One session with its executor and a headless main page.
struct SessionRun
{
    explicit SessionRun(AppState &project)
        : session(project, &sink), host(session, 0), executor(session)
    {
        host.hasMainPage = true;
    }
    QStringList run(TAuActions &list)
    {
        host.log.clear();
        executor.RunEvent(list, host);
        return host.log;
    }
    int counter() const { return session.Variables[0].IntValue; }

    CollectingSink sink;
    RunSession session;
    HeadlessHost host;
    Executor executor;
};

TAuAction &act(TAuActions &list, TCommandType command, const QString &p1 = {},
               const QString &p2 = {}, const QString &p3 = {}, qint32 optionInt = 0)
{
    TAuAction &a = list.Actions.append();
    a.Command = command;
    a.Param1 = p1;
    a.Param2 = p2;
    a.Param3 = p3;
    a.OptionInt = optionInt;
    return a;
}

class TwoSessions : public ::testing::Test
{
protected:
    TwoSessions()
    {
        project.Project.AppScriptType = apstScript;
        project.Project.Forms.append().FormName = QStringLiteral("Main");
        TVariable &v = project.Project.Variables.append();
        v.VarName = QStringLiteral("Counter");
        v.VarType = vtInteger;
        v.IntValue = 1;
        a = std::make_unique<SessionRun>(project);
        b = std::make_unique<SessionRun>(project);
    }

    AppState project;
    std::unique_ptr<SessionRun> a;
    std::unique_ptr<SessionRun> b;
};

TEST_F(TwoSessions, ExitInOneLeavesTheOtherRunning)
{
    TAuActions leave;
    act(leave, ctExit);
    act(leave, ctSetModalResult, {}, {}, {}, 9); // never reached
    TAuActions work;
    act(work, ctSetModalResult, {}, {}, {}, 3);

    EXPECT_EQ(a->run(leave), QStringList{"close main"});
    EXPECT_TRUE(a->session.StopRequested);
    EXPECT_FALSE(b->session.StopRequested);
    EXPECT_EQ(b->run(work), QStringList{"result 3"});
    EXPECT_TRUE(a->run(work).isEmpty()) << "the stopped session runs nothing more";
    EXPECT_EQ(b->run(work), QStringList{"result 3"});

    // A new start of the stopped session runs again.
    a->session.restart();
    EXPECT_EQ(a->run(work), QStringList{"result 3"});
}

TEST_F(TwoSessions, VariablesStayApart)
{
    TAuActions addFour;
    act(addFour, ctAdd, QStringLiteral("Counter"), QStringLiteral("Counter"), QStringLiteral("4"));
    TAuActions setTen;
    act(setTen, ctAssign, QStringLiteral("Counter"), QStringLiteral("10"));

    a->run(addFour);
    a->run(addFour);
    b->run(setTen);
    EXPECT_EQ(a->counter(), 9);
    EXPECT_EQ(b->counter(), 10);
    EXPECT_EQ(project.Project.Variables[0].IntValue, 1) << "the project keeps its design";
    EXPECT_TRUE(a->host.errors.isEmpty()) << a->host.errors.join('|').toStdString();

    // A restart starts from the project's values again; the other keeps its own.
    a->session.restart();
    EXPECT_EQ(a->counter(), 1);
    EXPECT_EQ(b->counter(), 10);
}

TEST_F(TwoSessions, ErrorsReachTheirOwnSinkOnly)
{
    TAuActions failing;
    act(failing, ctAdd, QStringLiteral("Counter"), QStringLiteral("Missing"), QStringLiteral("1"));
    act(failing, ctSetModalResult, {}, {}, {}, 9); // abandoned after the error
    a->run(failing);
    ASSERT_EQ(a->host.errors.size(), 1);
    EXPECT_EQ(a->sink.lines, QStringList{"Error: " + a->host.errors[0]});
    EXPECT_TRUE(b->sink.lines.isEmpty());

    // An error raised deep inside a run (a file or database error) finds the
    // running session's sink; the message policy of that session applies.
    {
        RunSession::Scope running(b->session);
        ShowErrorBox(QStringLiteral("disk full"));
        ShowInformation(QStringLiteral("saved"), QStringLiteral("Note"));
    }
    EXPECT_EQ(b->sink.lines, (QStringList{"Error: disk full", "Note: saved"}));
    EXPECT_EQ(a->sink.lines.size(), 1);
    EXPECT_EQ(RunSession::current(), nullptr);

    b->session.setMessagesAllowed(false); // as in a web application
    {
        RunSession::Scope running(b->session);
        ShowErrorBox(QStringLiteral("not shown"));
    }
    EXPECT_EQ(b->sink.lines.size(), 2);
}

} // namespace
