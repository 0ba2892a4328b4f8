// A built desktop application from start to end: the first page shows, a
// click on its button opens the second page, whose show list makes a folder
// and ends the program.

#include "model/appstate.h"
#include "model/pagedata.h"
#include "objects/props/objectcodec.h"
#include "storage/build.h"
#include "storage/projectfile.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QHostAddress>
#include <QImage>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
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

// The project file is written by the storage layer and built by pwtool; the
// start list sets the variable that names the folder page 2 makes, and the
// exit list leaves a folder of its own when the program ends.
// An icon file (.ico) of 32-bit images stored as PNG.
QByteArray iconFile(const QList<QImage> &images)
{
    QByteArray header, data;
    QDataStream h(&header, QIODevice::WriteOnly);
    h.setByteOrder(QDataStream::LittleEndian);
    h << quint16(0) << quint16(1) << quint16(images.size());
    qint64 offset = 6 + 16 * images.size();
    for (const QImage &image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        h << quint8(image.width()) << quint8(image.height()) << quint8(0) << quint8(0) << quint16(1)
          << quint16(32) << quint32(png.size()) << quint32(offset);
        offset += png.size();
        data += png;
    }
    return header + data;
}

TEST(BuiltApplication, ClickOpensTheSecondPageWhoseShowListRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marker = dir.filePath("shown");
    const QString exitMarker = dir.filePath("ended");

    AppState state;
    state.Project.AppTitle = "Two Pages";
    state.Project.AppScriptType = apstScript;
    TVariable &folder = state.Project.Variables.append();
    folder.VarName = "Folder";
    folder.VarType = vtString;
    TAuAction &set = state.Project.OnStartActions.Actions.append();
    set.Command = ctAssign;
    set.Param1 = "Folder";
    set.Param2 = '"' + marker + '"';
    // The project's icon, an icon file of two sizes: the menu gets the larger.
    QImage small(16, 16, QImage::Format_ARGB32), large(48, 48, QImage::Format_ARGB32);
    small.fill(Qt::red);
    large.fill(Qt::blue);
    state.Project.AppIconFileStream = iconFile({small, large});
    TAuAction &leave = state.Project.OnExitActions.Actions.append();
    leave.Command = ctCallMethod;
    leave.OptionInt = -9; // FileAndDir
    leave.Param2 = "CreateDir";
    leave.Param3 = '"' + exitMarker + '"';

    TPageData first;
    first.Caption = "First";
    TAuObject &button = first.PanelObject->Objects.append();
    button.ObjectType = otStandardButton;
    button.ObjectName = "Button1";
    button.Properties = ObjectCodec().create(otStandardButton);
    TAuAction &open = button.OnClickActions.Actions.append();
    open.Command = ctShowPage;
    open.Param1 = "Second";
    // Closing the main page ends the program through its exit list.
    button.OnClickActions.Actions.append().Command = ctClosePage;
    storePage(state, first, "First");

    TPageData second;
    second.Caption = "Second";
    TAuAction &make = second.OnShowActions.Actions.append();
    make.Command = ctCallMethod;
    make.OptionInt = -9; // FileAndDir
    make.Param2 = "CreateDir";
    make.Param3 = "Folder";
    storePage(state, second, "Second");

    const QString project = dir.filePath("twopages.pwp");
    ASSERT_TRUE(SaveProjectFile(state, project, {}, DefaultStorageContext()));
    const QString program = dir.filePath("twopages");
    QProcess tool;
    tool.start(PW_TOOL, {"build", project, "--output", program, "--runtime", PW_BINARY});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    // Beside the program: its menu entry with absolute paths, and its icon.
    QFile entry(program + ".desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nName=Two Pages\n"));
    EXPECT_TRUE(text.contains("\nExec=\"" + program + "\"\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nIcon=" + program + ".png\n"));
    const QImage menuIcon(program + ".png");
    EXPECT_EQ(menuIcon.size(), QSize(48, 48));
    EXPECT_EQ(menuIcon.pixelColor(10, 10), QColor(Qt::blue));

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
    EXPECT_TRUE(QDir(exitMarker).exists());
    EXPECT_FALSE(QFile::exists(dir.filePath("messages.txt")));
}

// Values of a menu entry keep the characters the format reserves.
TEST(BuiltApplication, DesktopEntryEscapes)
{
    EXPECT_EQ(DesktopEntryValue("a\\b\nc\td"), "a\\\\b\\nc\\td");
    EXPECT_EQ(DesktopExecArgument("/p/my app"), "\"/p/my app\"");
    EXPECT_EQ(DesktopExecArgument("/p/$x`y\"50%"), "\"/p/\\\\$x\\\\`y\\\\\"50%%\"");
}

// A built web program is a server: it listens on the port it is given, serves
// its first page to a browser and stops cleanly when asked to.
TEST(BuiltApplication, WebProjectServesItsPages)
{
    QTemporaryDir dir;
    AppState state;
    state.Project.ApplicationType = atWebStandAlone;
    TPageData page;
    storePage(state, page, "Form1");
    const QString program = dir.filePath("web");
    ASSERT_TRUE(BuildApplication(state, program, PW_BINARY, DefaultStorageContext()));

    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(program, {QStringLiteral("--port=%1").arg(port), "--bind=127.0.0.1"});
    QByteArray out;
    for (int i = 0; i < 600 && !out.contains("listening on port"); ++i) {
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput();
        ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().constData();
    }
    ASSERT_TRUE(out.contains("listening on port")) << out.constData();

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(socket.waitForConnected(10000));
    socket.write("GET / HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(10000))
        answer += socket.readAll();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(200).constData();
    EXPECT_TRUE(answer.contains("Set-Cookie: PWSESSION=")) << answer.left(400).constData();
    EXPECT_TRUE(answer.contains("pw-token"));

    p.terminate(); // SIGTERM
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

} // namespace
