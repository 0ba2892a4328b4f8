// pwtool script and unscript on a small script project.
#include "objects/props/objectcodec.h"
#include "storage/projectfile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pw;

namespace {

// One finished run of the tool; exitCode stays -1 unless the process exited normally, so a crash
// never matches an expected 0, 1 or 3.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts PW_TOOL and waits up to 120 seconds; a timeout only fails an expectation and does not
// stop the function, so whatever output exists is still returned.
ToolRun runTool(const QStringList &args)
{
    QProcess p;
    p.start(PW_TOOL, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Appends an action with up to three UTF-8 parameters and returns it, so callers can nest further
// actions in its Actions1, as the loop below does.
TAuAction &add(TAuActions &list, TCommandType command, const char *p1, const char *p2 = "",
               const char *p3 = "")
{
    TAuAction &a = list.Actions.append();
    a.Command = command;
    a.Param1 = QString::fromUtf8(p1);
    a.Param2 = QString::fromUtf8(p2);
    a.Param3 = QString::fromUtf8(p3);
    return a;
}

// Form1 with Button1; the button's click assigns, the page's OnShow loops,
// the project starts with an assignment. scripts: the project's convention.
QString makeProject(const QTemporaryDir &dir, TAppScriptType scripts, bool withMessage = false)
{
    AppState state;
    TAutoRunProject &p = state.Project;
    // The script convention decides whether the tool accepts the project at all; the last test
    // passes apstNone to get a project it refuses.
    p.AppScriptType = scripts;
    TVariable &count = p.Variables.append();
    count.VarName = QStringLiteral("Count");
    count.VarType = vtInteger;
    // Project/OnStart gets the single statement "Count = 1".
    add(p.OnStartActions, ctAssign, "Count", "1");
    TFormData &form = p.Forms.append();
    form.FormName = QStringLiteral("Form1");
    TPageData page;
    TVariable &flag = page.Variables.append();
    flag.VarName = QStringLiteral("Flag");
    flag.VarType = vtBoolean;
    page.PanelObject->ObjectName = QStringLiteral("PagePanel");
    page.PanelObject->Properties = ObjectCodec().create(otPanel);
    TAuObject &button = page.PanelObject->Objects.append();
    button.ObjectName = QStringLiteral("Button1");
    button.ObjectType = otStandardButton;
    button.Properties = ObjectCodec().create(otStandardButton);
    add(button.OnClickActions, ctAssign, "Flag", "True");
    // withMessage adds a ShowMessage action, which the script writer cannot convert; only the
    // refusal test asks for it.
    if (withMessage)
        add(button.OnClickActions, ctMessage, "Hello");
    // The "~" parameter comes out in script as "loop (Count, ~)", and the nested ctNot as "Flag =
    // ! Flag;".
    TAuAction &loop = add(page.OnShowActions, ctLoop, "Count", "~");
    add(loop.Actions1, ctNot, "Flag", "Flag");
    // The page is stored into the form before the project is saved; both helpers report failure as
    // an expectation, so the path is returned either way.
    EXPECT_TRUE(StorePage(form, page, 0xFFFFFF, DefaultStorageContext()));
    const QString file = dir.filePath(QStringLiteral("p.pwp"));
    EXPECT_TRUE(SaveProjectFile(state, file, {}, DefaultStorageContext()));
    return file;
}

bool writeText(const QString &file, const QString &text)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// Returns an empty array when the file cannot be opened, so a deleted project still compares
// unequal to its saved bytes.
QByteArray bytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PwToolScript, WritesEveryListAndReadsItBack)
{
    QTemporaryDir dir;
    const QString file = makeProject(dir, apstScript);
    const ToolRun script = runTool({"script", file});
    ASSERT_EQ(script.exitCode, 0) << script.err.toStdString();
    const QString text = script.out;
    // The OnStart list is written with a backquoted placeholder line after its header.
    EXPECT_TRUE(text.contains("`@ Project/OnStart\n`You can add local variables here`\n"));
    EXPECT_TRUE(text.contains("`@ Form1/Button1/OnClick\n"));
    EXPECT_TRUE(text.contains("  Flag = True;\n"));
    EXPECT_TRUE(text.contains("`@ Form1/OnShow\n"));
    EXPECT_TRUE(text.contains("  loop (Count, ~)\n  {\n    Flag = ! Flag;\n  }\n"));

    // Edited text comes back; an unchanged write gives the same text again.
    QString edited = text;
    // Swapping the literal for a comparison checks that a changed expression survives the round
    // trip.
    edited.replace("  Flag = True;\n", "  Flag = Count > 2;\n");
    const QString scriptFile = dir.filePath("edited.txt");
    const QString out = dir.filePath("out.pwp");
    ASSERT_TRUE(writeText(scriptFile, edited));
    // The output goes to out.pwp, so p.pwp stays the untouched source.
    const ToolRun un = runTool({"unscript", file, scriptFile, out});
    ASSERT_EQ(un.exitCode, 0) << un.err.toStdString();
    const ToolRun again = runTool({"script", out});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    // Comparing with the edited text, not the first output, proves both the edit and every
    // unedited list were read back as written.
    EXPECT_EQ(again.out, edited);
}

// Each bad script must exit 1, name the list and, for parse errors, the line, and leave the
// project byte for byte as it was.
TEST(PwToolScript, ErrorsNameListAndLineAndWriteNothing)
{
    QTemporaryDir dir;
    const QString file = makeProject(dir, apstScript);
    const QByteArray before = bytes(file);
    struct Row
    {
        const char *text;
        const char *message;
    };
    const Row rows[] = {
        {"`@ Form1/Button1/OnClick\n{\n  Flag = Nothing;\n}\n",
         "pwtool: Form1/Button1/OnClick: The value is not boolean value: \"Nothing\". Line 3"},
        {"`@ Project/OnStart\n{\n  Count = 1;\n}\n`@ Form1/OnShow\n{\n  Button1.Fly();\n}\n",
         "pwtool: Form1/OnShow: Unknown method name! Line 7"},
        {"`@ Form1/Nothing/OnClick\n{\n}\n", "pwtool: Form1/Nothing/OnClick: no such action list"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        const QString scriptFile = dir.filePath("bad.txt");
        ASSERT_TRUE(writeText(scriptFile, QString::fromUtf8(r.text)));
        // No output path is given, so the byte comparison below is what shows the input project
        // was left alone.
        const ToolRun un = runTool({"unscript", file, scriptFile});
        EXPECT_EQ(un.exitCode, 1);
        // startsWith lets the tool append text after the expected message.
        EXPECT_TRUE(un.err.startsWith(QString::fromUtf8(r.message))) << un.err.toStdString();
        EXPECT_EQ(bytes(file), before);
    }
}

// A list holding ShowMessage still gets its header but no body, the run ends with exit 3 and the
// list is named on stderr; a project without the script convention is refused with exit 1.
TEST(PwToolScript, RefusesListsAndProjectsWithoutAScriptForm)
{
    QTemporaryDir dir;
    const QString file = makeProject(dir, apstScript, true);
    const ToolRun script = runTool({"script", file});
    EXPECT_EQ(script.exitCode, 3);
    // The failed list's header is followed either by the next header or by the end of output, so
    // nothing of its body was written.
    EXPECT_TRUE(script.out.contains("`@ Form1/Button1/OnClick\n`@ ") ||
                script.out.endsWith("`@ Form1/Button1/OnClick\n"))
        << script.out.toStdString();
    EXPECT_EQ(script.err.trimmed(), "pwtool: Form1/Button1/OnClick: Can not convert "
                                    "\"ShowMessage\" action to script!");

    QTemporaryDir classic;
    const ToolRun refused = runTool({"script", makeProject(classic, apstNone)});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("is not a script project"));
}
