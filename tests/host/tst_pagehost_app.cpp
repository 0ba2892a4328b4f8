// A built desktop application from start to end: the first page shows, a
// click on its button opens the second page, whose show list makes a folder
// and ends the program.

#include "model/appstate.h"
#include "model/pagedata.h"
#include "objects/props/objectcodec.h"
#include "storage/build.h"
#include "storage/projectfile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pw;

namespace {

void storePage(AppState &state, TPageData &page, const QString &name)
{
    page.PanelObject->Properties = ObjectCodec().create(otPanel);
    TFormData &form = state.Project.Forms.append();
    form.FormName = name;
    ASSERT_TRUE(StorePage(form, page, 0, DefaultStorageContext()));
}

TEST(BuiltApplication, ClickOpensTheSecondPageWhoseShowListRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marker = dir.filePath("shown");

    AppState state;
    state.Project.AppTitle = "Two Pages";
    state.Project.AppScriptType = apstScript;

    TPageData first;
    first.Caption = "First";
    TAuObject &button = first.PanelObject->Objects.append();
    button.ObjectType = otStandardButton;
    button.ObjectName = "Button1";
    button.Properties = ObjectCodec().create(otStandardButton);
    TAuAction &open = button.OnClickActions.Actions.append();
    open.Command = ctShowPage;
    open.Param1 = "Second";
    storePage(state, first, "First");

    TPageData second;
    second.Caption = "Second";
    TAuAction &make = second.OnShowActions.Actions.append();
    make.Command = ctCallMethod;
    make.OptionInt = -9; // FileAndDir
    make.Param2 = "CreateDir";
    make.Param3 = '"' + marker + '"';
    second.OnShowActions.Actions.append().Command = ctExit;
    storePage(state, second, "Second");

    const QString program = dir.filePath("twopages");
    ASSERT_TRUE(BuildApplication(state, program, PW_BINARY, DefaultStorageContext()));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PAGEWRIGHT_TEST_CLICK", "Button1");
    env.insert("PAGEWRIGHT_MESSAGE_LOG", dir.filePath("messages.txt"));
    p.setProcessEnvironment(env);
    p.start(program);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QDir(marker).exists());
    EXPECT_FALSE(QFile::exists(dir.filePath("messages.txt")));
}

TEST(BuiltApplication, WebProjectEndsWithAMessage)
{
    QTemporaryDir dir;
    AppState state;
    state.Project.ApplicationType = atWebStandAlone;
    TPageData page;
    storePage(state, page, "Form1");
    const QString program = dir.filePath("web");
    ASSERT_TRUE(BuildApplication(state, program, PW_BINARY, DefaultStorageContext()));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PAGEWRIGHT_MESSAGE_LOG", dir.filePath("messages.txt"));
    p.setProcessEnvironment(env);
    p.start(program);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
    QFile log(dir.filePath("messages.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("web server"));
}

} // namespace
