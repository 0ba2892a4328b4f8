/*
 * Qt Test suite for the actions editor dialog TActionsForm and the dialogs it relies on: the code
 * editor, the method-argument grid, the If condition dialog and the colour chooser. The Project
 * fixture builds one project, page and edit context, and add() and declare() fill action and
 * variable lists. Each slot builds its own form over a local TAuActions list, edits it through the
 * form's public calls, and reads the outcome from form.items(), which is separate from the
 * caller's list until accept. Messages replaces the platform message handler while it lives, so a
 * message box records its text and returns at once instead of blocking.
 */
#include "editors/actionsform.h"
#include "editors/codeeditor.h"
#include "editors/ifform.h"
#include "editors/methodargumentsform.h"
#include "editors/selectcolorform.h"

#include "common/clipboardstream.h"
#include "methods/catalog.h"
#include "platform/messagebox.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeWidget>
#include <QUndoStack>

using namespace pw;

namespace {

// Appends a default variable to the owned list and sets its type and Latin-1 name in place through
// the returned reference.
void declare(OwnedList<TVariable> &list, TVariableType type, const char *name)
{
    TVariable &v = list.append();
    v.VarType = type;
    v.VarName = QString::fromLatin1(name);
}

// A script project with one page (Button1, a status panel, a variable) and
// a project variable and custom method.
struct Project
{
    // The context stores pointers to this object's own project and page members, so the Project
    // must outlive any form built from its context, and a copied Project's context would still
    // point at the source's members.
    explicit Project(TAppScriptType scripts = apstScript)
    {
        project.AppScriptType = scripts;
        // Two forms let ShowPage pick Form2 in panelBindingsAndSettings.
        project.Forms.append().FormName = QStringLiteral("Form1");
        project.Forms.append().FormName = QStringLiteral("Form2");
        declare(project.Variables, vtInteger, "Count");
        // AppInit is the project custom method that the CallCustomMethod, paste, nested-editor and
        // palette checks refer to by name.
        project.CustomMethods.ActionsGroup.append().StringParam = QStringLiteral("AppInit");
        declare(page.Variables, vtBoolean, "Flag");
        declare(page.Variables, vtString, "Name");
        // Button1 is the only page object; method-call tests expect its kind, otStandardButton, to
        // be copied into OptionInt.
        TAuObject &button = page.PanelObject->Objects.append();
        button.ObjectName = QStringLiteral("Button1");
        button.ObjectType = otStandardButton;
        page.StatusPanels.append();
        context.project = &project;
        context.page = &page;
        // Script naming follows the script type, so Project(apstNone) also gets classic naming.
        context.naming = scripts;
    }
    TAutoRunProject project;
    TPageData page;
    ActionEditContext context;
};

// Collects message boxes and answers them with the first button.
struct Messages
{
    Messages()
    {
        // The handler reads answer at call time, so a test can change it between two prompts, as
        // deleteClearAndMove does to answer No and then Yes.
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            lines << r.caption + QStringLiteral(": ") + r.text;
            return answer;
        });
    }
    // Installs an empty handler rather than restoring an earlier one, so two Messages objects
    // should not overlap in time.
    ~Messages() { platform::SetMessageHandler({}); }
    QStringList lines;
    platform::MessageResult answer = platform::MessageResult::Ok;
};

// Returns the new action by reference so a caller can fill its nested lists, as
// copyAndPasteBetweenEditors does with a loop's Actions1.
TAuAction &add(TAuActions &list, TCommandType command, const QString &p1 = {},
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

// isVisibleTo(&form) answers even when the form is not shown. The checkbox text goes last, which
// is the order everyCommandThroughThePanel builds its expected list in.
QStringList visibleRowLabels(TActionsForm &form)
{
    QStringList out;
    // Six label rows are checked; any row beyond these would not be seen here.
    for (int i = 0; i < 6; ++i)
        if (form.rowLabel(i)->isVisibleTo(&form))
            out << form.rowLabel(i)->text();
    if (form.rowCheck()->isVisibleTo(&form))
        out << form.rowCheck()->text();
    return out;
}

} // namespace

class TestActionsForm : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandThroughThePanel();
    void panelBindingsAndSettings();
    void addDefaultsAndPalette();
    void copyAndPasteBetweenEditors();
    void malformedClipboardPastesNothing();
    void nestedEditorsShareTheOuterLocals();
    void conversionErrorKeepsTheScriptTab();
    void unconvertibleListKeepsTheActionsTab();
    void okOnTheScriptTabConverts();
    void undoAndRedo();
    void deleteClearAndMove();
    void paletteInsertsWithoutTheClipboard();
    void projectWithoutScripts();
    void codeEditorFoldsMatchesAndCompletes();
    void argumentDialogRows();
    void ifDialogPerContext();
    void colourChooser();
};

// Every one of the 82 commands: chosen anew it gets its defaults, and the
// panel shows exactly its rows.
void TestActionsForm::everyCommandThroughThePanel()
{
    Project p;
    TAuActions list;
    add(list, ctClosePage);
    TActionsForm form(list, p.context);
    for (int c = 0; c < CommandTypeCount; ++c) {
        const TCommandType command = TCommandType(c);
        // Switches to some other command first so that the next setCommand is a real change and
        // applies fresh defaults; ClosePage and Exit are swapped so the first call never equals
        // command.
        form.setCommand(command == ctClosePage ? ctExit : ctClosePage);
        form.setCommand(command);
        const TAuAction &a = form.items().Actions[0];
        QCOMPARE(a.Command, command);
        // Rows with their own label come first; checkbox-only rows (OptionBool without choices)
        // and ClassicIf rows come after, matching visibleRowLabels.
        QStringList expected;
        for (const PanelRow &r : ParameterRows(command))
            if (!((r.binding == PanelBinding::OptionBool && r.choices.isEmpty()) ||
                  r.binding == PanelBinding::ClassicIf))
                expected << r.label;
        for (const PanelRow &r : ParameterRows(command))
            if ((r.binding == PanelBinding::OptionBool && r.choices.isEmpty()) ||
                r.binding == PanelBinding::ClassicIf)
                expected << r.label;
        QCOMPARE(visibleRowLabels(form), expected);
        QCOMPARE(form.list()->topLevelItem(0)->text(0), GetCommandName(command));
        // Expected OptionInt defaults: 0xFFFFFF for SetObjectColor, -1 for IfThenElse,
        // NoMethodFamily for CallObjectMethod, 0 otherwise.
        const qint32 option = command == ctSetObjectColor     ? 0xFFFFFF
                              : command == ctIfThenElse       ? -1
                              : command == ctCallObjectMethod ? NoMethodFamily
                                                              : 0;
        QCOMPARE(a.OptionInt, option);
        QCOMPARE(a.OptionBool, command == ctDataSetLocate);
        // The range check relies on the string-conversion commands being contiguous in the enum
        // between ctStrToInt and ctStrToDateTime; those get "~" in Param3.
        QCOMPARE(a.Param3, command >= ctStrToInt && command <= ctStrToDateTime ? "~" : "");
        QCOMPARE(a.Font != nullptr, command == ctSetObjectFont);
        QCOMPARE(a.Picture != nullptr, command == ctSetObjectImage);
    }
    // ClosePage has no parameter rows and Message has five.
    QCOMPARE(ParameterRows(ctClosePage).size(), 0);
    QCOMPARE(ParameterRows(ctMessage).size(), 5);
}

void TestActionsForm::panelBindingsAndSettings()
{
    struct Row
    {
        TCommandType command;
        int row;
        QString value;
        QString settings;
    };
    // Each row gives a command, the row index to edit, the value typed into it, and the text
    // expected in the list's settings column. For example Message row 1 set to "Title" shows
    // "[Title] ", caption in brackets and an empty text after.
    const Row rows[] = {
        {ctShowPage, 0, "Form2", "Form2"},
        {ctSetWindowState, 0, "2", "Maximized"},
        {ctMessage, 0, "Hello", "[] Hello"},
        {ctMessage, 1, "Title", "[Title] "},
        {ctSetObjectVisible, 1, "Button1", "Button1"},
        {ctSetModalResult, 0, "1", "OK"},
        {ctCallCustomMethod, 0, "AppInit", "Call AppInit"},
        {ctLoop, 0, "Count", "Loop [None] Count [Count] Break []"},
        {ctIfThenElse, 0, "Flag", "If Flag Then [None] Else [None]"},
        {ctCallObjectMethod, 0, "Button1", "Button1.()"},
        {ctCallMethod, 0, QString::number(mfString), "[String].()"},
        {ctOpenDataSet, 0, "Table1", "Table1"},
        {ctShellExecute, 0, "notes.txt", "notes.txt"},
    };
    Project p;
    for (const Row &r : rows) {
        TAuActions list;
        add(list, ctClosePage);
        TActionsForm form(list, p.context);
        form.setCommand(r.command);
        form.setRowValue(r.row, r.value);
        // Column 1 of the single top-level item is the settings summary; every edit here must also
        // mark the form changed.
        QCOMPARE(form.list()->topLevelItem(0)->text(1), r.settings);
        QVERIFY(form.changed());
    }
    // The object of a method call sets its kind and clears the method.
    TAuActions list;
    // Starts as an App method call with the mfApp family, so changing the object has both a kind
    // and a method to replace.
    add(list, ctCallObjectMethod, "App", "Exit", "App", mfApp);
    TActionsForm form(list, p.context);
    form.setRowValue(0, QStringLiteral("Button1"));
    // A reference into the form's list; the later comparisons rely on it staying valid across
    // setRowValue.
    const TAuAction &a = form.items().Actions[0];
    QCOMPARE(a.OptionInt, int(otStandardButton));
    QCOMPARE(a.Param2, QString());
    form.setRowValue(1, QStringLiteral("SetVisible"));
    QCOMPARE(a.Param2, QStringLiteral("SetVisible"));
    QCOMPARE(form.rowBox(1)->currentText(), QStringLiteral("SetVisible"));
    QCOMPARE(ActionSettingsText(a), QStringLiteral("Button1.SetVisible()"));
    // ActionSettingsText needs no form; the "~" in Param3 is shown as-is.
    TAuAction strToInt;
    strToInt.Command = ctStrToInt;
    strToInt.Param1 = QStringLiteral("n");
    strToInt.Param2 = QStringLiteral("s");
    strToInt.Param3 = QStringLiteral("~");
    QCOMPARE(ActionSettingsText(strToInt), QStringLiteral("n = StringToInteger(s, ~)"));
}

void TestActionsForm::addDefaultsAndPalette()
{
    Project p;
    TAuActions list;
    TActionsForm form(list, p.context);
    // On an empty list addAction appends a CallObjectMethod with NoMethodFamily and selects it.
    form.addAction();
    QCOMPARE(form.items().Actions[0].Command, ctCallObjectMethod);
    QCOMPARE(form.items().Actions[0].OptionInt, NoMethodFamily);
    QCOMPARE(form.currentRow(), 0);
    // Script projects offer the 28 script commands; never-offered ones are shown when present.
    QCOMPARE(form.commandBox()->count(), 28);
    // ctWhileDo is absent from the box because it is neither offered nor present in this list.
    QVERIFY(form.commandBox()->findData(int(ctWhileDo)) < 0);

    // The same project with projectAction set: in a script project the default becomes CallMethod.
    ActionEditContext projectContext = p.context;
    projectContext.projectAction = true;
    TAuActions start;
    TActionsForm projectForm(start, projectContext);
    projectForm.addAction();
    QCOMPARE(projectForm.items().Actions[0].Command, ctCallMethod); // ShowFormModal is not offered
    // A classic project action defaults to ShowPageModal with OptionInt 1, and 74 commands are
    // offered to such a project.
    Project classic(apstNone);
    classic.context.projectAction = true;
    TActionsForm classicForm(start, classic.context);
    classicForm.addAction();
    QCOMPARE(classicForm.items().Actions[0].Command, ctShowPageModal);
    QCOMPARE(classicForm.items().Actions[0].OptionInt, 1);
    QCOMPARE(OfferedCommands(classic.project, false).size(), 74);
}

void TestActionsForm::copyAndPasteBetweenEditors()
{
    Project p;
    TAuActions first;
    add(first, ctAssign, "Count", "3");
    TAuAction &loop = add(first, ctLoop, "Count", "~");
    add(loop.Actions1, ctCallCustomMethod, "AppInit");
    add(first, ctMessage, "kept");
    TActionsForm a(first, p.context);
    // Clears any current selection so only rows 1 and 0 are copied.
    a.list()->clearSelection();
    a.list()->topLevelItem(1)->setSelected(true);
    a.list()->topLevelItem(0)->setSelected(true);
    // Rows are selected as 1 then 0, but the paste yields Assign then Loop, so copying follows
    // list order, not selection order. The loop's nested AppInit call travels with it.
    a.copySelected();

    TAuActions second;
    add(second, ctExit);
    TActionsForm b(second, p.context);
    // b holds only Exit; the pasted pair lands after it at rows 1 and 2, and the current row moves
    // to the last pasted action, 2.
    QVERIFY(b.paste());
    QCOMPARE(b.items().Actions.count(), 3);
    QCOMPARE(b.items().Actions[1].Command, ctAssign);
    QCOMPARE(b.items().Actions[2].Command, ctLoop);
    QCOMPARE(b.items().Actions[2].Actions1.Actions[0].Param1, QStringLiteral("AppInit"));
    QCOMPARE(b.currentRow(), 2);
    // The source list is untouched until its own OK.
    QCOMPARE(first.Actions.count(), 3);
}

void TestActionsForm::malformedClipboardPastesNothing()
{
    Project p;
    TAuActions list;
    add(list, ctExit);
    TActionsForm form(list, p.context);
    // Three malformed payloads; each must be refused, show at least one message, keep the single
    // Exit action and leave the form unchanged.
    for (const QByteArray &bytes : {QByteArray("\x05\0\0\0junk", 8), QByteArray("\x01\0\0\0", 4),
                                    QByteArray("\xff\xff\xff\x7f", 4)}) {
        // QBuffer needs a non-const QByteArray, so the const loop element is copied first.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QVERIFY(PutStreamOnClipboard(buffer, ActionsClipboardFormat));
        // Built inside the loop so each payload starts with an empty message log.
        Messages messages;
        QVERIFY(!form.paste());
        QVERIFY(!messages.lines.isEmpty());
        QCOMPARE(form.items().Actions.count(), 1);
        QVERIFY(!form.changed());
    }
}

void TestActionsForm::nestedEditorsShareTheOuterLocals()
{
    Project p;
    TAuActions list;
    // Declares local i on the outer list; the nested editor must see this same variables object.
    declare(list.Variables.ArrayValue, vtInteger, "i");
    add(list, ctIfThenElse, "Flag", {}, {}, -1);
    TActionsForm form(list, p.context);
    const TVariable *seen = nullptr;
    QString caption;
    // Replaces the static nestedEditor hook so openNested runs this lambda instead of a dialog.
    // The hook is put back before any comparison, so a failing QCOMPARE does not leave it replaced
    // for later slots.
    TActionsForm::nestedEditor = [&](QWidget *, TAuActions &nested, const ActionEditContext &c) {
        seen = c.inheritedVariables;
        caption = c.caption;
        // A nested editor of its own sees the same locals and cannot own them.
        TActionsForm inner(nested, c);
        inner.addAction();
        inner.setCommand(ctAssign);
        inner.setRowValue(0, QStringLiteral("x"));
        // QVERIFY returns from the function it is in; wrapping it in a void lambda keeps that
        // return out of the hook, which must return bool.
        [&] { QVERIFY(!inner.localsButton()->isVisibleTo(&inner)); }();
        // Appends straight to the nested list; after the hook returns true, the outer settings
        // show "[Actions]" for the Else branch.
        add(nested, ctCallCustomMethod, "AppInit");
        return true;
    };
    // Actions2 is the Else branch, hence the caption "Actions (Else Do)".
    form.openNested(PanelBinding::Actions2);
    TActionsForm::nestedEditor = DoEditActions;
    // The pointer equals the outer form's own variables, not a copy.
    QCOMPARE(seen, &form.variables());
    QCOMPARE(seen->ArrayValue[0].VarName, QStringLiteral("i"));
    QCOMPARE(caption, QStringLiteral("Actions (Else Do)"));
    QCOMPARE(form.list()->topLevelItem(0)->text(1),
             QStringLiteral("If Flag Then [None] Else [Actions]"));
    QVERIFY(form.changed());
}

void TestActionsForm::conversionErrorKeepsTheScriptTab()
{
    Project p;
    TAuActions list;
    add(list, ctAssign, "Count", "1");
    TActionsForm form(list, p.context);
    // Shown so tab switches and the editor's cursor behave as in use.
    form.show();
    form.tabs()->setCurrentIndex(1);
    QCOMPARE(form.tabs()->currentIndex(), 1);
    TCodeEditor *editor = form.scriptEditor();
    QVERIFY(editor->toPlainText().contains(QStringLiteral("  Count = 1;")));
    QTextCursor c = editor->textCursor();
    // On entering the script tab the caret sits on an empty, indented line inside the block.
    QCOMPARE(c.block().text(), QStringLiteral("  ")); // the caret waits on the empty line
    c.insertText(QStringLiteral("Count = Missing;"));
    // Created before the tab switch, whose failed conversion shows an error box.
    Messages messages;
    // The switch back is refused: the tab stays at 1, one error names the 1-based line
    // (blockNumber is 0-based, hence +1), the editor marks that 0-based line and selects the whole
    // faulty line, and the list keeps its one action.
    form.tabs()->setCurrentIndex(0);
    QCOMPARE(form.tabs()->currentIndex(), 1);
    const int line = c.blockNumber();
    QCOMPARE(
        messages.lines,
        QStringList{
            QStringLiteral("Error: The value is not integer: \"Missing\". Line %1").arg(line + 1)});
    QCOMPARE(editor->errorLine(), line);
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("  Count = Missing;"));
    QCOMPARE(form.items().Actions.count(), 1);
    // Mended, the switch converts.
    editor->setPlainText(
        editor->toPlainText().replace(QStringLiteral("Missing"), QStringLiteral("2")));
    form.tabs()->setCurrentIndex(0);
    QCOMPARE(form.tabs()->currentIndex(), 0);
    QCOMPARE(form.items().Actions.count(), 2);
    QCOMPARE(form.items().Actions[1].Param2, QStringLiteral("2"));
}

void TestActionsForm::unconvertibleListKeepsTheActionsTab()
{
    Project p;
    TAuActions list;
    add(list, ctMessage, "Hello");
    TActionsForm form(list, p.context);
    form.show();
    Messages messages;
    // A ShowMessage action has no script form, so entering the script tab is refused and the tab
    // stays at 0.
    form.tabs()->setCurrentIndex(1);
    QCOMPARE(form.tabs()->currentIndex(), 0);
    QCOMPARE(messages.lines,
             QStringList{"Error: Can not convert \"ShowMessage\" action to script!"});
}

void TestActionsForm::okOnTheScriptTabConverts()
{
    Project p;
    TAuActions list;
    TActionsForm form(list, p.context);
    form.show();
    form.tabs()->setCurrentIndex(1);
    form.scriptEditor()->setPlainText(
        QStringLiteral("Int n;\n{\n  n = Count + 1;\n  Button1.SetVisible(flag);\n}\n"));
    {
        Messages messages;
        // n is not declared in this script, so accept shows one message and the dialog stays
        // Rejected.
        form.scriptEditor()->setPlainText(QStringLiteral("{\n  n = 1;\n}"));
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Rejected)); // refused: stays open
        QCOMPARE(messages.lines.size(), 1);
    }
    form.scriptEditor()->setPlainText(
        QStringLiteral("Int n;\n{\n  n = Count + 1;\n  Button1.SetVisible(flag);\n}\n"));
    // With n declared, accept converts and succeeds: the SetVisible call keeps its arguments
    // joined by CRLF in Param3, "flag" is stored with its declared spelling "Flag", and n becomes
    // a form variable.
    form.accept();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.items().Actions.count(), 2);
    QCOMPARE(form.items().Actions[1].Param3, QStringLiteral("Button1\r\nFlag"));
    QCOMPARE(form.variables().ArrayValue[0].VarName, QStringLiteral("n"));
}

void TestActionsForm::undoAndRedo()
{
    Project p;
    TAuActions list;
    TActionsForm form(list, p.context);
    form.addAction();
    form.setCommand(ctAssign);
    form.addAction();
    // Four undo steps: add, command change, add, move. One undo reverts the move, two more remove
    // the second action and restore the default command; redo reapplies ctAssign.
    form.moveSelected(-1);
    QCOMPARE(form.items().Actions[0].Command, ctCallObjectMethod);
    QCOMPARE(form.undoStack()->count(), 4);
    form.undoStack()->undo();
    QCOMPARE(form.items().Actions[0].Command, ctAssign);
    form.undoStack()->undo();
    form.undoStack()->undo();
    QCOMPARE(form.items().Actions.count(), 1);
    QCOMPARE(form.items().Actions[0].Command, ctCallObjectMethod);
    form.undoStack()->redo();
    QCOMPARE(form.items().Actions[0].Command, ctAssign);
    // One conversion is one step.
    form.tabs()->setCurrentIndex(1);
    // The whole list is replaced by the two converted calls, and a single undo brings back the
    // one-action list.
    form.scriptEditor()->setPlainText(QStringLiteral("{\n  AppInit;\n  AppInit;\n}"));
    form.tabs()->setCurrentIndex(0);
    QCOMPARE(form.items().Actions.count(), 2);
    form.undoStack()->undo();
    QCOMPARE(form.items().Actions.count(), 1);
    QCOMPARE(form.items().Actions[0].Command, ctAssign);
    // Keys on the list.
    form.show();
    // Key shortcuts need the form to be the active window and the list to have focus: Ctrl+Y
    // redoes, Ctrl+Z undoes, Delete removes the selected row.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.list()->setFocus();
    QTest::keyClick(form.list(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(form.items().Actions.count(), 2);
    QTest::keyClick(form.list(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.items().Actions.count(), 1);
    QTest::keyClick(form.list(), Qt::Key_Delete);
    QCOMPARE(form.items().Actions.count(), 0);
}

void TestActionsForm::deleteClearAndMove()
{
    Project p;
    TAuActions list;
    for (const char *name : {"a", "b", "c", "d"})
        add(list, ctCallCustomMethod, QString::fromLatin1(name));
    TActionsForm form(list, p.context);
    auto names = [&] {
        QStringList out;
        for (const TAuAction &a : form.items().Actions)
            out << a.Param1;
        return out.join(u',');
    };
    // Rows 1 and 3 are selected together, so deleting removes b and d and leaves a,c.
    form.selectRow(1);
    form.list()->topLevelItem(3)->setSelected(true);
    form.deleteSelected();
    QCOMPARE(names(), QStringLiteral("a,c"));
    form.moveAction(0, 5); // out of range: nothing
    // A negative source index is ignored too.
    form.moveAction(-1, 0);
    QCOMPARE(names(), QStringLiteral("a,c"));
    form.selectRow(0);
    // Moving row 0 down by one swaps a and c.
    form.moveSelected(1);
    QCOMPARE(names(), QStringLiteral("c,a"));
    QCOMPARE(form.currentRow(), 1); // the moved action stays selected
    Messages messages;
    messages.answer = platform::MessageResult::No;
    // clearAll asks for confirmation; No keeps the list, Yes empties it.
    form.clearAll();
    QCOMPARE(names(), QStringLiteral("c,a"));
    QCOMPARE(messages.lines, QStringList{"Clear: Delete all the actions?"});
    messages.answer = platform::MessageResult::Yes;
    form.clearAll();
    QCOMPARE(form.items().Actions.count(), 0);
    QCOMPARE(list.Actions.count(), 4); // the caller's list waits for OK
}

void TestActionsForm::paletteInsertsWithoutTheClipboard()
{
    Project p;
    TAuActions list;
    TActionsForm form(list, p.context);
    form.show();
    // Text placed on the clipboard beforehand shows that palette insertion does not go through it.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    form.tabs()->setCurrentIndex(1);
    TCodeEditor *editor = form.scriptEditor();
    // Each call inserts at the caret with no separator after a variable: a variable name, a String
    // method with three "~" placeholders, an object method call, a custom method call, then a loop
    // template on new lines.
    form.insertPaletteItem(QStringLiteral("AppVariables"), QStringLiteral("Count"));
    form.insertPaletteItem(QStringLiteral("[String]"), QStringLiteral("Pos"));
    form.insertPaletteItem(QStringLiteral("Button1"), QStringLiteral("SetVisible"));
    form.insertPaletteItem(QStringLiteral("AppCustomMethods"), QStringLiteral("AppInit"));
    form.insertPaletteItem(QStringLiteral("Form1"), QStringLiteral("loop"));
    QVERIFY(editor->toPlainText().contains(
        QStringLiteral("Count[String].Pos(~, ~, ~);Button1.SetVisible(~);AppInit;\n"
                       "loop(Count, ~)\n{\n\n}\n")));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    // The palette lists the page's objects, the system objects and the lists.
    const QComboBox *categories = form.paletteCategories();
    QVERIFY(categories->findText(QStringLiteral("Button1")) >= 0);
    QVERIFY(categories->findText(QStringLiteral("[Registry]")) >= 0);
    QCOMPARE(categories->itemText(categories->count() - 1), QStringLiteral("AppVariables"));
    // Choosing a category fills the item list; selecting Pos shows three argument titles and a
    // tooltip describing them.
    form.paletteCategories()->setCurrentText(QStringLiteral("[String]"));
    QCOMPARE(form.paletteItems()->item(form.paletteItems()->count() - 1)->text(),
             QStringLiteral("loop"));
    form.paletteItems()->setCurrentRow(form.paletteItems()->row(
        form.paletteItems()->findItems(QStringLiteral("Pos"), Qt::MatchExactly).value(0)));
    QCOMPARE(form.argumentTitles()->count(), 3);
    QVERIFY(form.argumentTitles()->toolTip().startsWith(
        QStringLiteral("Arguments:\nArg1(ResultInteger): Request, Variable, DataType: Int\n")));
}

void TestActionsForm::projectWithoutScripts()
{
    Project p(apstNone);
    TAuActions list;
    TActionsForm form(list, p.context);
    // Without scripts the form has only the actions tab and hides the locals button.
    QCOMPARE(form.tabs()->count(), 1);
    QVERIFY(!form.localsButton()->isVisibleTo(&form));
    Project s;
    // The same list is reused, since neither form here needs its own list to differ.
    TActionsForm scripted(list, s.context);
    QCOMPARE(scripted.tabs()->count(), 2);
    QCOMPARE(scripted.tabs()->tabText(1), QStringLiteral("As Script"));
    QVERIFY(scripted.localsButton()->isVisibleTo(&scripted));
    Messages messages;
    // The locals button only reports that the variables editor is not yet available.
    scripted.localsButton()->click();
    QCOMPARE(messages.lines,
             QStringList{"Local Variables: The variables editor is not available yet."});
}

void TestActionsForm::codeEditorFoldsMatchesAndCompletes()
{
    TCodeEditor editor;
    editor.resize(400, 300);
    editor.show();
    editor.setPlainText(QStringLiteral("{\n  if b\n  {\n    x = (1 + 2);\n  }\n}"));
    QVERIFY(editor.isFoldable(0));
    QVERIFY(editor.isFoldable(2));
    QVERIFY(!editor.isFoldable(1));
    editor.toggleFold(2);
    QVERIFY(!editor.document()->findBlockByNumber(3).isVisible());
    QVERIFY(!editor.document()->findBlockByNumber(4).isVisible());
    QVERIFY(editor.document()->findBlockByNumber(5).isVisible());
    editor.toggleFold(2);
    QVERIFY(editor.document()->findBlockByNumber(3).isVisible());

    QTextCursor c(editor.document()->findBlockByNumber(3));
    // Four spaces plus "x = " are eight characters, so the caret lands on "("; in "(1 + 2)" the
    // ")" sits six characters later.
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 8); // at "("
    editor.setTextCursor(c);
    const int open = c.position();
    QCOMPARE(editor.matchedBrackets(), qMakePair(open, open + 6));

    // Colours: a comment, a string, a keyword.
    editor.setPlainText(QStringLiteral("`note\nif 'x'"));
    const auto formats = editor.document()->findBlockByNumber(1).layout()->formats();
    QVERIFY(formats.size() >= 2);
    QVERIFY(editor.document()->firstBlock().layout()->formats().value(0).format.fontItalic());

    editor.setCompletionWords({QStringLiteral("Count"), QStringLiteral("Button1")});
    // methodsOf supplies member names after "Object."; only Button1 has any here.
    editor.methodsOf = [](const QString &object) {
        return object == QLatin1String("Button1") ? QStringList{"SetVisible", "SetEnabled"}
                                                  : QStringList{};
    };
    editor.setPlainText(QString());
    // Typing the dot pops up Button1's two methods; "SetV" and Return complete SetVisible.
    QTest::keyClicks(&editor, QStringLiteral("Button1."));
    QVERIFY(editor.completer()->popup()->isVisible());
    QCOMPARE(editor.completer()->completionCount(), 2);
    QTest::keyClicks(&editor, QStringLiteral("SetV"));
    QTest::keyClick(editor.completer()->popup(), Qt::Key_Return);
    QVERIFY(editor.toPlainText().startsWith(QStringLiteral("Button1.SetVisible")));
    editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, QStringLiteral("Co"));
    // Ctrl+Space opens completion for the word before the caret, so "Co" offers Count.
    QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(editor.completer()->popup()->isVisible());
    QCOMPARE(editor.completer()->currentCompletion(), QStringLiteral("Count"));
}

void TestActionsForm::argumentDialogRows()
{
    const VariableNamesFor variables = [](const QString &letters) {
        QStringList out;
        if (letters.contains(u'b'))
            out << QStringLiteral("Flag");
        if (letters.contains(u's'))
            out << QStringLiteral("Name");
        if (letters.contains(u'o'))
            out << QStringLiteral("Obj");
        return out;
    };
    // Choices start with the matching variables, then fixed values: "bor" gives Flag, True, False;
    // "vo" gives Obj, Nil, "~"; "so" with its list gives Name, "~", then a and b.
    QCOMPARE(ArgumentChoices(QStringLiteral("bor:~~Visible"), variables),
             (QStringList{"Flag", "True", "False"}));
    QCOMPARE(ArgumentChoices(QStringLiteral("vo:~~Result"), variables),
             (QStringList{"Obj", "Nil", "~"}));
    QCOMPARE(ArgumentChoices(QStringLiteral("so:~e a, b~~Mode"), variables),
             (QStringList{"Name", "~", "a", "b"}));
    // Three argument specs with one initial value: the first row keeps Flag and the rest default
    // to "~". The grid's first cell shows the title after the "~~" marker.
    TMethodArgumentsForm form({QStringLiteral("vbr:~~Arg1(Result)"), QStringLiteral(":~d~~Gap"),
                               QStringLiteral("so:~~Text")},
                              {QStringLiteral("Flag")}, variables);
    QCOMPARE(form.windowTitle(), QStringLiteral("Method Arguments"));
    QCOMPARE(form.grid()->item(0, 0)->text(), QStringLiteral("Arg1(Result)"));
    QCOMPARE(form.values(), (QStringList{"Flag", "~", "~"}));
}

void TestActionsForm::ifDialogPerContext()
{
    // Which conditions are offered depends on both flags, and the order is as listed, not sorted.
    QCOMPARE(TIfForm::OfferedConditions(true, false), QList<int>{6});
    QCOMPARE(TIfForm::OfferedConditions(true, true), (QList<int>{0, 1, 2, 6}));
    QCOMPARE(TIfForm::OfferedConditions(false, false), (QList<int>{4, 3, 5, 6}));
    TAuAction a;
    a.Command = ctIfThenElse;
    a.OptionInt = 4;
    a.Param1 = QStringLiteral("List1");
    a.Param2 = QStringLiteral("2");
    // Condition 4 is shown as ObjectSelected. Choosing DatabaseActive and applying stores 6, keeps
    // the typed parameter and clears Param2.
    TIfForm form(a, false, false, {}, {});
    QCOMPARE(form.conditions()->currentText(), QStringLiteral("ObjectSelected"));
    form.conditions()->setCurrentIndex(form.conditions()->findText("DatabaseActive"));
    form.parameter(0)->setText(QStringLiteral("Db"));
    form.apply(a);
    QCOMPARE(a.OptionInt, 6);
    QCOMPARE(a.Param1, QStringLiteral("Db"));
    QCOMPARE(a.Param2, QString());
}

void TestActionsForm::colourChooser()
{
    // Cells are found from the pointer position, never from screen pixels.
    QCOMPARE(TSelectColorForm::paletteColorAt({35 + 17, 60 + 15}), TColor(0x0000FF)); // FF0000
    QCOMPARE(TSelectColorForm::paletteColorAt({9 * 35 + 3, 6 * 30 + 3}), TColor(0x330033));
    QVERIFY(!TSelectColorForm::paletteColorAt({35, 40}));  // an outline
    QVERIFY(!TSelectColorForm::paletteColorAt({350, 10})); // outside
    TSelectColorForm form(0x0000FF);
    QCOMPARE(form.windowTitle(), QStringLiteral("Select Color"));
    // The colour shows as R/G/B plus a HEX string, and its name is selected in the names box.
    QCOMPARE(form.values()->text(), QStringLiteral("R: 255 G: 0 B: 0  HEX: 000000FF"));
    QCOMPARE(form.names()->currentText(), QStringLiteral("clRed"));
    form.show();
    // A click at column 5, row 2 picks that cell; a double-click on the first cell also accepts
    // the dialog.
    QTest::mouseClick(form.palette(), Qt::LeftButton, {}, QPoint(5 * 35 + 10, 2 * 30 + 10));
    QCOMPARE(form.color(), TColor(0x33FF33));
    QTest::mouseDClick(form.palette(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.color(), TColor(0xFFFFFF));
}

QTEST_MAIN(TestActionsForm)
#include "tst_actionsform.moc"
