// The action editor shown for a screenshot (script_screenshot.sh): with the
// argument "actions" the list tab, otherwise the script tab with a folded
// block, an error marked and completion open. Quits after a few seconds.
#include "editors/actionsform.h"
#include "editors/codeeditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>

using namespace pw;

namespace {

// Appends one action to the list and converts each parameter from Latin-1. It returns the action
// so that its nested lists (Actions1 and Actions2) can be filled with more calls to this function.
TAuAction &add(TAuActions &list, TCommandType c, const char *p1, const char *p2 = "",
               const char *p3 = "", qint32 option = 0)
{
    TAuAction &a = list.Actions.append();
    a.Command = c;
    a.Param1 = QString::fromLatin1(p1);
    a.Param2 = QString::fromLatin1(p2);
    a.Param3 = QString::fromLatin1(p3);
    a.OptionInt = option;
    return a;
}

// Adds a variable with the given type and name to any variable list: the project's, the page's or
// the action list's own.
void declare(OwnedList<TVariable> &list, TVariableType type, const char *name)
{
    TVariable &v = list.append();
    v.VarType = type;
    v.VarName = QString::fromLatin1(name);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The script tab is shown unless the last argument is exactly "actions".
    const bool script = !(argc > 1 && QByteArray(argv[argc - 1]) == "actions");
    TAutoRunProject project;
    project.AppScriptType = apstScript;
    project.Forms.append().FormName = QStringLiteral("Form1");
    // The variables are declared at three levels: Count in the project, Flag and Name on the page,
    // and i and x in the action list, so that the script refers to names from each level.
    declare(project.Variables, vtInteger, "Count");
    TPageData page;
    declare(page.Variables, vtBoolean, "Flag");
    declare(page.Variables, vtString, "Name");
    TAuObject &button = page.PanelObject->Objects.append();
    button.ObjectName = QStringLiteral("Button1");
    button.ObjectType = otStandardButton;
    TAuActions list;
    declare(list.Variables.ArrayValue, vtInteger, "i");
    declare(list.Variables.ArrayValue, vtFloat, "x");
    add(list, ctAssign, "i", "0");
    // The loop takes Count and Flag as its parameters. Its body, Actions1, increments i and
    // multiplies x by 1.5.
    TAuAction &loop = add(list, ctLoop, "Count", "Flag");
    add(loop.Actions1, ctAdd, "i", "i", "1");
    add(loop.Actions1, ctMul, "x", "x", "1.5");
    // The then branch, Actions1, calls a method on Button1. The else branch, Actions2, assigns a
    // quoted string to Name.
    TAuAction &cond = add(list, ctIfThenElse, "Flag", "", "", -1);
    add(cond.Actions1, ctCallObjectMethod, "Button1", "SetVisible", "Button1\r\nTrue",
        otStandardButton);
    add(cond.Actions2, ctAssign, "Name", "'It''s done'");
    // Several arguments in one parameter are separated by CR LF, as in the SetVisible call above.
    add(list, ctCallMethod, "", "Pos", "i\r\n'b'\r\nName", -8);
    add(list, ctIntToStr, "Name", "i");

    ActionEditContext context;
    context.caption = QStringLiteral("Actions (OnClick)");
    context.project = &project;
    context.page = &page;
    TActionsForm form(list, context);
    form.move(40, 40);
    form.resize(900, 560);
    form.show();
    if (script) {
        form.tabs()->setCurrentIndex(1);
        // The edits below only take effect if the editor's text contains these exact lines. When
        // replace finds no match it leaves the text as it was.
        TCodeEditor *editor = form.scriptEditor();
        // A mistake in the last action, found on the way back to the list.
        QString text = editor->toPlainText();
        text.replace(QStringLiteral("Name = IntToStr(i);"), QStringLiteral("Name = IntToStr(x);"));
        // Leaves the unfinished word "Butt" on the blank line before the last closing brace, where
        // the completion is opened later.
        text.replace(QStringLiteral("  \n}\n`-----end"), QStringLiteral("  Butt\n}\n`-----end"));
        editor->setPlainText(text);
        form.tabs()->setCurrentIndex(0);
        // Folds only the first block that opens with "{" right after a line that contains "loop";
        // the break stops the search there.
        for (int line = 0; line < editor->document()->blockCount(); ++line)
            if (editor->document()->findBlockByNumber(line).text().trimmed() == "{" &&
                editor->document()->findBlockByNumber(line - 1).text().contains("loop")) {
                editor->toggleFold(line);
                break;
            }
        // After 2 seconds the cursor is put at the end of the "Butt" line, and the window is
        // focused so that the completion pop-up appears there.
        QTimer::singleShot(2000, [editor] {
            for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next())
                if (b.text().trimmed() == QLatin1String("Butt")) {
                    QTextCursor c(b);
                    c.movePosition(QTextCursor::EndOfBlock);
                    editor->setTextCursor(c);
                }
            editor->activateWindow();
            editor->setFocus();
            editor->complete();
            // Painted again once the display has mapped the pop-up.
            QTimer::singleShot(1000, editor, [editor] {
                editor->completer()->popup()->viewport()->update();
                editor->completer()->popup()->update();
            });
        });
    }
    // The program quits after 8 seconds in either mode.
    QTimer::singleShot(8000, &app, &QApplication::quit);
    return app.exec();
}
