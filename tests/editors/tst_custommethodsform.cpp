// The custom methods editor driven through its controls under the offscreen
// platform: names, the action editor hook, in-place edits, the close checks
// and the warnings about methods that actions call; custom event lists edited
// through the same hook.

#include "editors/scriptedmessages.h"
#include "engine/usesfixture.h"

#include "editors/custommethodsform.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace pw;
using namespace pw::testing;
using platform::MessageResult;

// Registers the enum so TAppScriptType can serve as a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(pw::TAppScriptType)

namespace {

// Gives the stored method names in order, read from each entry's StringParam.
QStringList names(const TAuActionsGroup &group)
{
    QStringList out;
    for (const TAuActions &m : group.ActionsGroup)
        out << m.StringParam;
    return out;
}

// Column 0 holds names; column 1 holds the actions summary, such as "[None]" or "[Actions]".
QStringList rows(const TCustomMethodsForm &f, int column = 0)
{
    QStringList out;
    for (int i = 0; i < f.list()->topLevelItemCount(); ++i)
        out << f.list()->topLevelItem(i)->text(column);
    return out;
}

// Only the name is set on each new entry, so every method starts with no actions.
void group(TAuActionsGroup &g, const QStringList &names)
{
    for (const QString &n : names)
        g.ActionsGroup.append().StringParam = n;
}

void select(TCustomMethodsForm &f, int row)
{
    f.list()->setCurrentItem(f.list()->topLevelItem(row));
}

// selectAll makes the typed text replace the old name, and Return commits the in-place edit.
void typeName(TCustomMethodsForm &f, int row, const QString &text)
{
    select(f, row);
    f.nameEdit()->selectAll();
    QTest::keyClicks(f.nameEdit(), text);
    QTest::keyClick(f.nameEdit(), Qt::Key_Return);
}

// An empty hook leaves the form without an action editor, as in the end of
// actionsOpenTheActionEditor.
CustomMethodsOptions options(TAppScriptType syntax, NameUsesLookup uses = {},
                             ActionsEditorHook hook = {})
{
    CustomMethodsOptions o;
    o.syntax = syntax;
    o.usesOf = std::move(uses);
    o.editActions = std::move(hook);
    return o;
}

} // namespace

class tst_CustomMethodsForm : public QObject
{
    Q_OBJECT

private slots:
    void addNames_data();
    void addNames();
    void actionsOpenTheActionEditor();
    void renaming_data();
    void renaming();
    void deleteClearAndMoveInPlace();
    void closeChecks_data();
    void closeChecks();
    void changedAfterClose();
    void usesWarnings();
    void customEventEditsLandInTheFile();
};

void tst_CustomMethodsForm::addNames_data()
{
    QTest::addColumn<TAppScriptType>("syntax");
    QTest::addColumn<bool>("project");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("after");
    // A project form numbers new names "AppMethod", a page form "Method". Each add takes the
    // lowest number not already in use.
    QTest::newRow("project group")
        << apstScript << true << QStringList() << QStringList{"AppMethod1", "AppMethod2"};
    QTest::newRow("page group") << apstScript << false << QStringList{"Method1"}
                                << QStringList{"Method1", "Method2", "Method3"};
    // Script names ignore case, so "appmethod1" takes AppMethod1's number.
    QTest::newRow("scripts skip a name taken in other case")
        << apstScript << true << QStringList{"appmethod1"}
        << QStringList{"appmethod1", "AppMethod2", "AppMethod3"};
    // Without script syntax names match only exactly, so "appmethod1" leaves AppMethod1 free.
    QTest::newRow("prefixed names compare exactly")
        << apstNone << true << QStringList{"appmethod1"}
        << QStringList{"appmethod1", "AppMethod1", "AppMethod2"};
}

void tst_CustomMethodsForm::addNames()
{
    QFETCH(TAppScriptType, syntax);
    QFETCH(bool, project);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, after);
    TAuActionsGroup g;
    group(g, existing);
    TCustomMethodsForm f(project, g, options(syntax));
    QCOMPARE(f.list()->headerItem()->text(0), QString("Name"));
    QCOMPARE(f.list()->headerItem()->text(1), QString("Actions"));
    // One add goes through the button and one through AddClick, and both must append.
    f.addButton()->click();
    f.AddClick();
    QCOMPARE(names(g), after);
    QCOMPARE(rows(f), after);
    QCOMPARE(f.list()->currentItem()->text(0), after.last());
    QCOMPARE(f.list()->currentItem()->text(1), QString("[None]"));
    QVERIFY(f.changed());
}

void tst_CustomMethodsForm::actionsOpenTheActionEditor()
{
    ScriptedMessages messages;
    TAuActionsGroup g;
    group(g, {"Init", "Run"});
    struct Call
    {
        TAuActions *list;
        QString caption;
        bool project;
    };
    QList<Call> calls;
    // The hook records what the form passes, adds one action, and returns true so the form counts
    // the edit as a change.
    auto hook = [&](QWidget *, TAuActions &list, const QString &caption, bool project) {
        calls.append({&list, caption, project});
        list.Actions.append().Command = ctExit;
        return true;
    };
    for (bool project : {true, false}) {
        calls.clear();
        // Each pass builds a new form on the same group, so actions added in the first pass are
        // still there in the second.
        TCustomMethodsForm f(project, g, options(apstScript, {}, hook));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        select(f, 1);
        f.actionsButton()->click();
        // The single click only selects row 0. The double click opens the editor for it, so the
        // hook is called twice in all: Run from the button, then Init.
        const QPoint first = f.list()->visualItemRect(f.list()->topLevelItem(0)).center();
        QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(f.list()->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].list, &g.ActionsGroup[1]);
        QCOMPARE(calls[0].caption, QString("Run"));
        QCOMPARE(calls[0].project, project);
        QCOMPARE(calls[1].caption, QString("Init"));
        QCOMPARE(rows(f, 1), (QStringList{"[Actions]", "[Actions]"}));
        QVERIFY(f.changed());
    }
    // Without the action editor the user is told so and nothing changes.
    TCustomMethodsForm f(true, g, options(apstScript));
    // With no hook the user gets a message, and nothing is marked changed.
    f.ActionsClick();
    QCOMPARE(messages.last(), QString("Actions: The action editor is not available yet."));
    QVERIFY(!f.changed());
}

void tst_CustomMethodsForm::renaming_data()
{
    QTest::addColumn<TAppScriptType>("syntax");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("message");
    // Script names ignore case, so "RUN" collides with Run and the name is kept. Changing only the
    // case of a row's own name is allowed.
    QTest::newRow("scripts: another's name in other case")
        << apstScript << "RUN" << QStringList{"Init", "Run"}
        << "Method Name: A method named \"RUN\" already exists.";
    QTest::newRow("scripts: invalid identifier")
        << apstScript << "1st" << QStringList{"Init", "Run"}
        << "Method Name: Invalid method name \"1st\".";
    QTest::newRow("scripts: own case only")
        << apstScript << "INIT" << QStringList{"INIT", "Run"} << "";
    // Without script syntax "RUN" and "Run" are different names.
    QTest::newRow("prefixed: other case") << apstNone << "RUN" << QStringList{"RUN", "Run"} << "";
}

void tst_CustomMethodsForm::renaming()
{
    QFETCH(TAppScriptType, syntax);
    QFETCH(QString, typed);
    QFETCH(QStringList, after);
    QFETCH(QString, message);
    ScriptedMessages messages;
    TAuActionsGroup g;
    group(g, {"Init", "Run"});
    TCustomMethodsForm f(false, g, options(syntax));
    typeName(f, 0, typed);
    QCOMPARE(names(g), after);
    QCOMPARE(messages.last(), message);
}

void tst_CustomMethodsForm::deleteClearAndMoveInPlace()
{
    ScriptedMessages messages;
    TAuActionsGroup g;
    group(g, {"A", "B", "C"});
    TCustomMethodsForm f(true, g, options(apstScript));
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // QVERIFY2 names the class of any control that has no accessible name.
    for (QWidget *w : QList<QWidget *>{f.list(), f.nameEdit(), f.actionsButton(), f.addButton(),
                                       f.deleteButton(), f.clearButton(), f.upButton(),
                                       f.downButton(), f.closeButton()})
        QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());

    f.list()->setFocus();
    select(f, 0);
    // Ctrl+Down and the down button each move the selected row one place, and the selection
    // follows A.
    QTest::keyClick(f.list(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(names(g), (QStringList{"B", "A", "C"}));
    f.downButton()->click();
    QCOMPARE(names(g), (QStringList{"B", "C", "A"}));
    // Insert adds a method, numbered as a project name.
    QTest::keyClick(f.list(), Qt::Key_Insert);
    QCOMPARE(names(g), (QStringList{"B", "C", "A", "AppMethod1"}));

    // The queued No keeps all four. The button's delete has no answer queued, and the test expects
    // it to remove the selected new method.
    messages.answer({MessageResult::No});
    QTest::keyClick(f.list(), Qt::Key_Delete);
    QCOMPARE(messages.last(), QString("Confirm: Delete the selected method?"));
    QCOMPARE(g.ActionsGroup.count(), 4);
    f.deleteButton()->click();
    QCOMPARE(names(g), (QStringList{"B", "C", "A"}));

    messages.answer({MessageResult::No});
    f.clearButton()->click();
    QCOMPARE(messages.last(), QString("Confirm: Delete all the method?"));
    QCOMPARE(g.ActionsGroup.count(), 3);
    f.clearButton()->click();
    QVERIFY(g.ActionsGroup.isEmpty());
    QCOMPARE(f.list()->topLevelItemCount(), 0);
}

void tst_CustomMethodsForm::closeChecks_data()
{
    QTest::addColumn<TAppScriptType>("syntax");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("selected");
    // selected is the row expected to be current after the close is refused, or -1 when no
    // question is asked.
    QTest::newRow("empty name") << apstNone << QStringList{"A", ""}
                                << "Close: Invalid Custom Method Name, close, anyway?" << 1;
    // With the name repeated, the first "Go", row 0, is the row selected.
    QTest::newRow("repeated") << apstNone << QStringList{"Go", "X", "Go"}
                              << "Close: Custom Method \"Go\" Redeclared, close, anyway?" << 0;
    QTest::newRow("scripts: repeated in other case")
        << apstScript << QStringList{"Go", "GO"}
        << "Close: Custom Method \"Go\" Redeclared, close, anyway?" << 0;
    QTest::newRow("prefixed: other case is another name")
        << apstNone << QStringList{"Go", "GO"} << "" << -1;
}

void tst_CustomMethodsForm::closeChecks()
{
    QFETCH(TAppScriptType, syntax);
    QFETCH(QStringList, stored);
    QFETCH(QString, question);
    QFETCH(int, selected);
    ScriptedMessages messages;
    TAuActionsGroup g;
    group(g, stored);
    TCustomMethodsForm f(true, g, options(syntax));
    f.show();
    // The last row is selected first so the test can see the check move the selection to the row
    // at fault.
    select(f, stored.size() - 1);
    messages.answer({MessageResult::No});
    f.closeButton()->click();
    QCOMPARE(messages.last(), question);
    QCOMPARE(f.isVisible(), !question.isEmpty());
    if (selected >= 0) {
        QCOMPARE(f.list()->currentItem(), f.list()->topLevelItem(selected));
        // Escape runs the same checks; Yes closes anyway.
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }
    // No close check, refused or not, changes the stored names.
    QCOMPARE(names(g), stored);
}

void tst_CustomMethodsForm::changedAfterClose()
{
    TAuActionsGroup g;
    group(g, {"Init"});
    // EditCustomMethods runs the form modally. The zero timer fires once its event loop runs and
    // drives the form found as the active modal widget; a failing QVERIFY there returns only from
    // the lambda.
    QTimer::singleShot(0, [] {
        auto *f = qobject_cast<TCustomMethodsForm *>(QApplication::activeModalWidget());
        QVERIFY(f);
        f->AddClick();
        f->closeButton()->click();
    });
    // A page form numbers the added method "Method1", and the edit makes the call return true.
    QVERIFY(EditCustomMethods(nullptr, false, g, options(apstScript)));
    QCOMPARE(names(g), (QStringList{"Init", "Method1"}));

    // Closing without any edit makes EditCustomMethods return false.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    QVERIFY(!EditCustomMethods(nullptr, false, g, options(apstScript)));
}

void tst_CustomMethodsForm::usesWarnings()
{
    QTemporaryDir dir;
    const StorageContext ctx = DefaultStorageContext();
    UsesSource source;
    source.storage = &ctx;
    ScriptedMessages messages;

    AppState script;
    fillScriptUses(script);
    QVERIFY(reopenFromFile(script, dir.filePath("script.pwp")));
    // The lookup lets the form list the actions that call a method before a delete and after a
    // rename.
    TCustomMethodsForm f(true, script.Project.CustomMethods,
                         options(apstScript, ProjectNameUses(script, NameTarget::CustomMethod,
                                                             VariableScope::Project, -1, source)));
    f.show();
    // The answered No keeps both methods after the delete question.
    messages.answer({MessageResult::No});
    select(f, 0);
    f.DeleteClick();
    QCOMPARE(messages.last(), QString("Confirm: The method is called by these actions:\n\n"
                                      "\"AppMethod1\":\n"
                                      "Project/OnStart, action 3: CallCustomMethod\n"
                                      "Main/Button1/OnClick, action 2.1:2: CallCustomMethod\n"
                                      "Main/Button1/OnClick, action 3: CallObjectMethod\n\n"
                                      "Delete the selected method?"));
    QCOMPARE(names(script.Project.CustomMethods), (QStringList{"AppMethod1", "Shared"}));

    // A rename alone raises no question. The close check reports calls that still use the old
    // name, and No keeps the form open.
    typeName(f, 1, "Common");
    messages.answer({MessageResult::No});
    f.CloseClick();
    QCOMPARE(messages.last(), QString("Close: Actions still call renamed methods by their old "
                                      "names, and those calls will do nothing:\n\n"
                                      "\"Shared\" (now \"Common\"):\n"
                                      "Other/OnShow, action 2: CallCustomMethod\n\n"
                                      "Close anyway?"));
    QVERIFY(f.isVisible());
    // The second close has no answer queued and must close the form.
    QVERIFY(f.CloseClick());
    QVERIFY(!f.isVisible());

    AppState prefixed;
    fillPrefixedUses(prefixed);
    QVERIFY(reopenFromFile(prefixed, dir.filePath("prefixed.pwp")));
    TCustomMethodsForm p(true, prefixed.Project.CustomMethods,
                         options(apstNone, ProjectNameUses(prefixed, NameTarget::CustomMethod,
                                                           VariableScope::Project, -1, source)));
    messages.answer({MessageResult::No});
    p.clearButton()->click();
    // Of the methods cleared, only "M" is listed, since only it has callers.
    QCOMPARE(messages.last(), QString("Confirm: These methods are called by actions:\n\n"
                                      "\"M\":\n"
                                      "P/Box/OnClick, action 2: CallObjectMethod\n"
                                      "Q/OnShow, action 2: CallCustomMethod\n\n"
                                      "Delete all the method?"));
}

void tst_CustomMethodsForm::customEventEditsLandInTheFile()
{
    QTemporaryDir dir;
    const StorageContext ctx = DefaultStorageContext();
    AppState state;
    state.Project.CustomEvents.ActionsGroup.append().StringParam = "OnLogin";
    TPageData page;
    newPageRoot(page);
    page.CustomEvents.ActionsGroup.append().StringParam = "OnCloseQuery";
    storeNewPage(state.Project, "Main", page);

    QStringList captions;
    // The caption is marked when the call is for the project, so the list shows which list each
    // edit went to.
    auto hook = [&](QWidget *, TAuActions &list, const QString &caption, bool project) {
        captions << caption + (project ? " (project)" : "");
        addAction(list, ctMessage, "Bye");
        return true;
    };
    QVERIFY(EditCustomEvent(nullptr, state.Project.CustomEvents, "OnLogin", true, hook));
    QVERIFY(EditCustomEvent(nullptr, page.CustomEvents, "OnCloseQuery", false, hook));
    // Event names are matched exactly. The lower-case name returns false without calling the hook,
    // which is why only two captions are recorded.
    QVERIFY(!EditCustomEvent(nullptr, page.CustomEvents, "onclosequery", false, hook));
    QCOMPARE(captions, (QStringList{"OnLogin (project)", "OnCloseQuery"}));
    // The page must be stored into the project's first form before the file is reopened, or its
    // edit would not reach the file.
    QVERIFY(StorePage(state.Project.Forms[0], page, 0xFFFFFF, ctx));

    // Reopening from a file shows that both the project's event and the page's event keep their
    // added action.
    QVERIFY(reopenFromFile(state, dir.filePath("events.pwp")));
    QCOMPARE(state.Project.CustomEvents.ActionsGroup[0].Actions.count(), 1);
    QCOMPARE(state.Project.CustomEvents.ActionsGroup[0].Actions[0].Param1, QString("Bye"));
    TPageData read;
    QVERIFY(LoadPage(state.Project.Forms[0], read, state, ctx));
    QCOMPARE(read.CustomEvents.ActionsGroup[0].Actions.count(), 1);
    QCOMPARE(read.CustomEvents.ActionsGroup[0].Actions[0].Command, ctMessage);
}

QTEST_MAIN(tst_CustomMethodsForm)
#include "tst_custommethodsform.moc"
