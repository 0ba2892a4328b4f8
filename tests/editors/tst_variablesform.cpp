// The variables editor driven through its controls under the offscreen
// platform: naming, value editors, the checks of OK, the array questions, the
// nested elements editor and the warnings about names that actions use.

#include "editors/scriptedmessages.h"
#include "engine/usesfixture.h"

#include "editors/variablesform.h"
#include "engine/values.h"
#include "methods/datetimeformat.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using namespace pw;
using namespace pw::testing;
using platform::MessageResult;

// Tests the variables editor dialog through its own controls and click handlers. Each slot builds
// an OwnedList of variables, opens a TVariablesForm in one edit mode with options that carry the
// syntax and an optional lookup of name uses, and then checks the rows, the value editors and the
// messages. ScriptedMessages records every question as "Title: text" and gives back the answers
// queued with answer(). Modal runs through DoEditVariables are driven by whenModal, which has to
// be armed before the blocking call. This macro lets TAppScriptType serve as a QTest data column.
Q_DECLARE_METATYPE(pw::TAppScriptType)

namespace {

// Returns the column-0 text of every top-level row, in list order, so that whole name lists can be
// compared at once.
QStringList names(const TVariablesForm &f)
{
    QStringList out;
    for (int i = 0; i < f.list()->topLevelItemCount(); ++i)
        out << f.list()->topLevelItem(i)->text(0);
    return out;
}

// Makes the row current. The tests use this to pick the variable that DeleteClick, ElementsClick
// or the name field will act on.
void select(TVariablesForm &f, int row)
{
    f.list()->setCurrentItem(f.list()->topLevelItem(row));
}

// Types a new name over the old one and leaves the field with Return.
void typeName(TVariablesForm &f, int row, const QString &text)
{
    select(f, row);
    // Selecting all the text first means the typed keys replace the old name instead of adding to
    // it.
    f.nameEdit()->selectAll();
    QTest::keyClicks(f.nameEdit(), text);
    QTest::keyClick(f.nameEdit(), Qt::Key_Return);
}

void chooseType(TVariablesForm &f, TVariableType type)
{
    // The box entry is found by the type's display name. activated is emitted by hand because
    // setCurrentIndex only emits currentIndexChanged, and a user's choice arrives as activated.
    const int i = f.typeBox()->findText(VariableTypeName(type));
    f.typeBox()->setCurrentIndex(i);
    emit f.typeBox()->activated(i);
}

void choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    // Inside this void helper, QVERIFY fails the test and returns from the helper only, so the
    // setCurrentIndex call is skipped when the text is missing.
    QVERIFY(i >= 0);
    box->setCurrentIndex(i);
    emit box->activated(i);
}

void typeValue(QLineEdit *edit, const QString &text)
{
    // keyClicks emits textEdited once for each character, as typing would, whereas setText emits
    // no textEdited.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// With the default empty lookup the form has no name uses to report, so deletes and renames ask
// nothing about actions.
VariablesEditOptions options(TAppScriptType syntax, NameUsesLookup uses = {})
{
    VariablesEditOptions o;
    o.syntax = syntax;
    o.usesOf = std::move(uses);
    return o;
}

// Runs `act` on the modal dialog that the code under test opens (another
// one than `shown`, which is already open).
void whenModal(std::function<void(QWidget *)> act, QWidget *shown = nullptr)
{
    // Polls every 10 ms until an active modal widget other than `shown` appears, then runs `act`
    // on it. If no such dialog opens, the timer keeps re-arming itself. The poll must be scheduled
    // before the blocking exec, because nothing else runs until that call returns.
    QTimer::singleShot(10, [act, shown] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w != shown) {
            act(w);
            // A dialog that the steps left open would stall the test.
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) {
                qWarning("the dialog stayed open");
                d->reject();
            }
        } else
            whenModal(act, shown);
    });
}

} // namespace

// Qt Test runs each private slot as one test function, and each *_data slot supplies the rows for
// the slot of the same name without that suffix.
class tst_VariablesForm : public QObject
{
    Q_OBJECT

private slots:
    void captionsAndLocals();
    void addNames_data();
    void addNames();
    void valueEditorsByType();
    void typeChangeAndDeleteAskAboutElements();
    void renaming_data();
    void renaming();
    void okChecks_data();
    void okChecks();
    void nestedElementsEditorAndReplaceInOrder();
    void clearMoveAndKeys();
    void usesWarnings();
};

void tst_VariablesForm::captionsAndLocals()
{
    OwnedList<TVariable> list;
    addVariable(list, "n").IntValue = 7;
    const struct
    {
        VariablesEditMode mode;
        const char *caption;
    } modes[] = {{VariablesEditMode::Project, "Application Variables (Global)"},
                 {VariablesEditMode::Page, "Form Variables"},
                 {VariablesEditMode::Array, "Array Elements"},
                 {VariablesEditMode::Local, "Actions Local Variables"}};
    for (const auto &m : modes) {
        // A new form is built on the same list for each mode. Only the mode changes the caption
        // and whether values can be seen.
        TVariablesForm f(m.mode, list, options(apstScript));
        f.show();
        QCOMPARE(f.windowTitle(), QString(m.caption));
        const bool local = m.mode == VariablesEditMode::Local;
        QCOMPARE(f.list()->headerItem()->text(2), QString("Value"));
        // Local mode hides the Value column and the value editor and disables the label. The other
        // modes show n's value 7 in column 2.
        QCOMPARE(f.list()->isColumnHidden(2), local);
        QCOMPARE(f.list()->topLevelItem(0)->text(2), local ? QString() : QString("7"));
        // isVisible only holds after show(), which is why the form is shown first.
        QCOMPARE(f.intValue()->isVisible(), !local);
        QCOMPARE(f.valueLabel()->isEnabled(), !local);
    }
}

void tst_VariablesForm::addNames_data()
{
    QTest::addColumn<TAppScriptType>("syntax");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<bool>("byType");
    QTest::addColumn<QStringList>("added");
    // Columns: syntax, names present before, whether new names follow the type, and the full list
    // expected after three Adds of type Int.
    QTest::newRow("Int1 to Int3") << apstScript << QStringList() << true
                                  << QStringList{"Int1", "Int2", "Int3"};
    // Script names ignore case: "Variable1" would be the same name.
    QTest::newRow("scripts skip a name taken in other case")
        << apstScript << QStringList{"variable1"} << false
        << QStringList{"variable1", "Variable2", "Variable3", "Variable4"};
    // In script syntax the existing "INT2" blocks Int2, so the three Adds take the first free
    // numbers: Int1, then Int3 and Int4.
    QTest::newRow("scripts, by type")
        << apstScript << QStringList{"INT2"} << true << QStringList{"INT2", "Int1", "Int3", "Int4"};
    // With apstNone the comparison is exact, so "Variable1" may stand next to "variable1".
    QTest::newRow("prefixed names compare exactly")
        << apstNone << QStringList{"variable1"} << false
        << QStringList{"variable1", "Variable1", "Variable2", "Variable3"};
}

void tst_VariablesForm::addNames()
{
    QFETCH(TAppScriptType, syntax);
    QFETCH(QStringList, existing);
    QFETCH(bool, byType);
    QFETCH(QStringList, added);
    OwnedList<TVariable> list;
    for (const QString &n : existing)
        addVariable(list, n);
    TVariablesForm f(VariablesEditMode::Project, list, options(syntax));
    f.renameByType()->setChecked(byType);
    f.typeBox()->setCurrentIndex(f.typeBox()->findText("Int"));
    for (int i = 0; i < 3; ++i)
        f.AddClick();
    QCOMPARE(names(f), added);
    // After each Add the newest row, which is always last, becomes current.
    QCOMPARE(f.list()->currentItem(), f.list()->topLevelItem(f.list()->topLevelItemCount() - 1));
    QCOMPARE(f.variableAt(1)->VarType, vtInteger);
    QVERIFY(f.changed());
}

void tst_VariablesForm::valueEditorsByType()
{
    // The German locale makes the float editor read and write a comma. The C locale is restored at
    // the end so later slots parse points again.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    OwnedList<TVariable> none;
    TVariablesForm f(VariablesEditMode::Project, none, options(apstScript));
    f.show();
    // Returns the index of the added row, which is last, so each editor's result can be read back
    // from its own variable.
    const auto add = [&](TVariableType type) {
        f.typeBox()->setCurrentIndex(f.typeBox()->findText(VariableTypeName(type)));
        f.AddClick();
        return f.list()->topLevelItemCount() - 1;
    };

    const int b = add(vtBoolean);
    QCOMPARE(f.list()->topLevelItem(b)->text(2), QString("False"));
    choose(f.boolValue(), "True");
    // A Boolean chosen as True is stored as IntValue -1 and shown as "True".
    QCOMPARE(f.variableAt(b)->IntValue, -1);
    QCOMPARE(f.list()->topLevelItem(b)->text(2), QString("True"));

    const int fl = add(vtFloat);
    QVERIFY(f.textValue()->isVisible());
    // Under the German locale "2,5" parses to 2.5.
    typeValue(f.textValue(), "2,5");
    QCOMPARE(f.variableAt(fl)->FloatValue, 2.5);
    // The user's locale writes a comma: a point does not parse and is not taken.
    f.textValue()->setText("3.5");
    emit f.textValue()->textEdited("3.5");
    QCOMPARE(f.variableAt(fl)->FloatValue, 2.5);
    // Return puts the field back to the stored value in locale form, "2,5", which drops the
    // unparsed "3.5".
    QTest::keyClick(f.textValue(), Qt::Key_Return);
    QCOMPARE(f.textValue()->text(), QString("2,5"));

    const int in = add(vtInteger);
    f.intValue()->setValue(-12);
    QCOMPARE(f.variableAt(in)->IntValue, -12);

    const int dt = add(vtDateTime);
    f.dateValue()->setDate(QDate(2020, 1, 2));
    f.timeValue()->setTime(QTime(6, 0));
    // Date and time are stored together as one FloatValue equal to DateTimeToOle of both. The row
    // text is the dereferenced result of DateTimeText.
    QCOMPARE(f.variableAt(dt)->FloatValue, DateTimeToOle(QDate(2020, 1, 2), QTime(6, 0)));
    QCOMPARE(f.list()->topLevelItem(dt)->text(2), *DateTimeText(f.variableAt(dt)->FloatValue));

    const int c = add(vtColor);
    choose(f.colorValue(), "Red");
    // Red is stored as 0x0000FF, so red sits in the low byte.
    QCOMPARE(f.variableAt(c)->IntValue, 0x0000FF);
    QCOMPARE(f.list()->topLevelItem(c)->text(2), QString("Red"));
    // Named system colours are stored as their constants, clBtnFace and clNone, not as RGB values.
    choose(f.colorValue(), "Button Face");
    QCOMPARE(f.variableAt(c)->IntValue, clBtnFace);
    choose(f.colorValue(), "None");
    QCOMPARE(f.variableAt(c)->IntValue, clNone);

    const int s = add(vtString);
    typeValue(f.textValue(), "hello");
    QCOMPARE(f.variableAt(s)->StringValue, QString("hello"));

    // A pointer shows "Object" in the type column, has no value text and no value editor.
    const int o = add(vtPointer);
    QCOMPARE(f.list()->topLevelItem(o)->text(1), QString("Object"));
    QCOMPARE(f.list()->topLevelItem(o)->text(2), QString());
    QVERIFY(!f.textValue()->isVisible() && !f.intValue()->isVisible());
    QLocale::setDefault(QLocale::c());
}

void tst_VariablesForm::typeChangeAndDeleteAskAboutElements()
{
    ScriptedMessages messages;
    OwnedList<TVariable> list;
    TVariable &array = addVariable(list, "items", vtArray);
    array.ArrayValue.append().VarType = vtInteger;
    array.ArrayValue.append().VarType = vtInteger;
    TVariablesForm f(VariablesEditMode::Project, list, options(apstScript));
    // For an array, column 2 shows its element count: two elements give "2".
    QCOMPARE(f.list()->topLevelItem(0)->text(2), QString("2"));
    QCOMPARE(f.typeBox()->currentIndex(), -1);

    // Answering No to the type change leaves the variable an array that still holds both elements.
    messages.answer({MessageResult::No});
    chooseType(f, vtString);
    QCOMPARE(messages.last(), QString("Confirm: The variable has array elements, clear the "
                                      "elements and change its type?"));
    QCOMPARE(f.variableAt(0)->VarType, vtArray);
    QCOMPARE(f.variableAt(0)->ArrayValue.count(), 2);

    messages.answer({MessageResult::No});
    // The array still has elements, so Delete asks first, and No keeps it.
    f.DeleteClick();
    QCOMPARE(messages.last(), QString("Delete: Delete the array variable and all the element(s)?"));
    QCOMPARE(names(f), QStringList{"items"});

    // Yes: the elements go, the value is reset, and the name follows the type.
    f.renameByType()->setChecked(true);
    // No answer is queued for this question, and the change goes through.
    chooseType(f, vtInteger);
    QCOMPARE(f.variableAt(0)->VarType, vtInteger);
    QVERIFY(f.variableAt(0)->ArrayValue.isEmpty());
    QCOMPARE(names(f), QStringList{"Int1"});
    f.DeleteClick();
    // A variable without elements goes without a question.
    QCOMPARE(messages.shown.size(), 3);
    QVERIFY(names(f).isEmpty());
}

void tst_VariablesForm::renaming_data()
{
    QTest::addColumn<TAppScriptType>("syntax");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("message");
    // Each row renames b, the second variable, and gives the expected list and message. An empty
    // message means the name was taken without a question.
    QTest::newRow("scripts: another's name in other case")
        << apstScript << "A" << QStringList{"a", "b"}
        << "Variable Name: A variable named \"A\" already exists.";
    QTest::newRow("scripts: invalid identifier")
        << apstScript << "my var" << QStringList{"a", "b"}
        << "Variable Name: Invalid variable name \"my var\".";
    QTest::newRow("scripts: reserved word") << apstScript << "While" << QStringList{"a", "b"}
                                            << "Variable Name: Invalid variable name \"While\".";
    // Changing the case of a variable's own name is no clash in script syntax, because the only
    // match is the variable itself.
    QTest::newRow("scripts: own case only") << apstScript << "B" << QStringList{"a", "B"} << "";
    QTest::newRow("prefixed: another's name in other case")
        << apstNone << "A" << QStringList{"a", "A"} << "";
    QTest::newRow("prefixed: trimmed, blanks inside kept")
        << apstNone << " my var " << QStringList{"a", "my var"} << "";
}

void tst_VariablesForm::renaming()
{
    QFETCH(TAppScriptType, syntax);
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    ScriptedMessages messages;
    OwnedList<TVariable> list;
    addVariable(list, "a");
    addVariable(list, "b");
    TVariablesForm f(VariablesEditMode::Page, list, options(syntax));
    typeName(f, 1, typed);
    // ::names is needed because the local QStringList `names` hides the helper.
    QCOMPARE(::names(f), names);
    QCOMPARE(messages.last(), message);
    // Refused names are put back; a name taken as typed is never rewritten.
    QCOMPARE(f.nameEdit()->text(), message.isEmpty() ? typed : QString("b"));
}

void tst_VariablesForm::okChecks_data()
{
    QTest::addColumn<TAppScriptType>("syntax");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("selected");
    // Columns: stored names, the message from OK, and the row that OK makes current when it
    // refuses, with -1 meaning the row is not checked.
    QTest::newRow("empty name") << apstNone << QStringList{"a", ""}
                                << "Information: Invalid Variable Name." << 1;
    // "a" repeated: OK selects row 0, the first of the pair.
    QTest::newRow("repeated exactly")
        << apstNone << QStringList{"a", "b", "a"} << "Information: Variable \"a\" Redeclared." << 0;
    // A pair that differs in case only, already in a file, is the same script name.
    QTest::newRow("scripts: repeated in other case")
        << apstScript << QStringList{"x", "Count", "COUNT"}
        << "Information: Variable \"Count\" Redeclared." << 1;
    QTest::newRow("prefixed: other case is another name")
        << apstNone << QStringList{"Count", "COUNT"} << "" << -1;
}

void tst_VariablesForm::okChecks()
{
    QFETCH(TAppScriptType, syntax);
    QFETCH(QStringList, stored);
    QFETCH(QString, message);
    QFETCH(int, selected);
    ScriptedMessages messages;
    OwnedList<TVariable> list;
    for (const QString &n : stored)
        addVariable(list, n);
    TVariablesForm f(VariablesEditMode::Project, list, options(syntax));
    f.show();
    // The last row is made current first so that OK's move to the offending row can be seen: 1 or
    // 0 is never the last row here.
    select(f, stored.size() - 1);
    f.OkClick();
    QCOMPARE(messages.last(), message);
    // The dialog is accepted only when OK showed no message.
    QCOMPARE(f.result() == QDialog::Accepted, message.isEmpty());
    if (selected >= 0)
        QCOMPARE(f.list()->currentItem(), f.list()->topLevelItem(selected));
    QCOMPARE(names(f), stored); // nothing is renamed
}

void tst_VariablesForm::nestedElementsEditorAndReplaceInOrder()
{
    ScriptedMessages messages;
    OwnedList<TVariable> list;
    addVariable(list, "first", vtString).StringValue = "keep";
    TVariable &array = addVariable(list, "items", vtArray);
    addVariable(array.ArrayValue, "Variable1");

    QString nestedCaption;
    QPoint offset;
    int nestedRows = -1;
    // Armed before DoEditVariables, because that call blocks until the dialog closes. The outer
    // form is passed as `shown` to the inner waiter so that it waits for the nested dialog
    // instead.
    whenModal([&](QWidget *w) {
        auto *top = qobject_cast<TVariablesForm *>(w);
        // The outer editor: edit the array's elements, then move it up.
        whenModal(
            [&, top](QWidget *inner) {
                auto *nested = qobject_cast<TVariablesForm *>(inner);
                nestedCaption = nested->windowTitle();
                // The nested editor's offset from the outer one is recorded and checked later as
                // (40, 40).
                offset = nested->pos() - top->pos();
                // Recorded before the Add: 1 is the one element already in items.
                nestedRows = nested->list()->topLevelItemCount();
                nested->typeBox()->setCurrentIndex(nested->typeBox()->findText("Bool"));
                nested->AddClick();
                nested->OkClick();
            },
            top);
        select(*top, 1);
        top->ElementsClick();
        // Back in the outer form, items now shows two elements.
        QCOMPARE(top->list()->topLevelItem(1)->text(2), QString("2"));
        // MoveClick(-1) moves items above first. That is why list[0] is items after the run.
        top->MoveClick(-1);
        top->OkClick();
    });
    QVERIFY(DoEditVariables(nullptr, VariablesEditMode::Project, list, options(apstScript)));
    QCOMPARE(nestedCaption, QString("Array Elements"));
    QCOMPARE(offset, QPoint(40, 40));
    QCOMPARE(nestedRows, 1);
    // The modal run returns true and writes back the new order, the added Boolean element and
    // first's value "keep".
    QCOMPARE(list.count(), 2);
    QCOMPARE(list[0].VarName, QString("items"));
    QCOMPARE(list[0].ArrayValue.count(), 2);
    QCOMPARE(list[0].ArrayValue[1].VarType, vtBoolean);
    QCOMPARE(list[1].StringValue, QString("keep"));

    // Cancel leaves the list as it was.
    whenModal([](QWidget *w) {
        auto *f = qobject_cast<TVariablesForm *>(w);
        // Delete is clicked before Cancel. After the cancelled run, items and its two elements are
        // both still in the list.
        f->DeleteClick();
        f->cancelButton()->click();
    });
    QVERIFY(!DoEditVariables(nullptr, VariablesEditMode::Project, list, options(apstScript)));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list[0].ArrayValue.count(), 2);
}

void tst_VariablesForm::clearMoveAndKeys()
{
    ScriptedMessages messages;
    OwnedList<TVariable> list;
    addVariable(list, "a");
    addVariable(list, "b");
    TVariablesForm f(VariablesEditMode::Project, list, options(apstScript));
    f.show();
    // Waiting for the window to become active gives the list keyboard focus, so the key clicks
    // below reach it.
    QVERIFY(QTest::qWaitForWindowActive(&f));

    const QList<QWidget *> controls = {
        f.list(),      f.typeBox(),      f.nameEdit(),      f.textValue(),    f.intValue(),
        f.dateValue(), f.timeValue(),    f.colorValue(),    f.boolValue(),    f.renameByType(),
        f.okButton(),  f.cancelButton(), f.addButton(),     f.deleteButton(), f.clearButton(),
        f.upButton(),  f.downButton(),   f.elementsButton()};
    // Every control must have an accessible name. On failure the control's class name is printed.
    for (QWidget *w : controls)
        QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
    QCOMPARE(f.nameEdit()->accessibleName(), QString("Name"));
    QCOMPARE(f.typeBox()->accessibleName(), QString("Type"));
    QCOMPARE(f.clearButton()->accessibleName(), QString("Clear"));

    f.list()->setFocus();
    select(f, 0);
    // Ctrl+Down moves "a" below "b", and the selection stays on the moved row.
    QTest::keyClick(f.list(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(names(f), (QStringList{"b", "a"}));
    QCOMPARE(f.list()->currentItem()->text(0), QString("a"));
    QTest::keyClick(f.list(), Qt::Key_Insert);
    // Insert adds "Variable1" as the third row and makes it current, so Ctrl+Up then moves it
    // above "a".
    QCOMPARE(names(f), (QStringList{"b", "a", "Variable1"}));
    QTest::keyClick(f.list(), Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(names(f), (QStringList{"b", "Variable1", "a"}));
    // Delete removes the current "Variable1" and leaves "a" current, which the Up button later
    // moves to the top.
    QTest::keyClick(f.list(), Qt::Key_Delete);
    QCOMPARE(names(f), (QStringList{"b", "a"}));
    QTest::keyClick(f.list(), Qt::Key_F2);
    // QTRY_VERIFY is used because F2's focus change may only take effect after the event loop
    // runs.
    QTRY_VERIFY(f.nameEdit()->hasFocus());
    // Del in the name field edits the name, not the list.
    QTest::keyClick(f.nameEdit(), Qt::Key_Delete);
    QCOMPARE(f.list()->topLevelItemCount(), 2);
    f.upButton()->click();
    QCOMPARE(names(f), (QStringList{"a", "b"}));

    // Clear asks first. With No both rows stay. The second click has no answer queued, and it
    // empties the list.
    messages.answer({MessageResult::No});
    f.clearButton()->click();
    QCOMPARE(messages.last(), QString("Clear: Delete all the variable?"));
    QCOMPARE(f.list()->topLevelItemCount(), 2);
    f.clearButton()->click();
    QCOMPARE(f.list()->topLevelItemCount(), 0);
    // With no rows left, Delete is disabled.
    QVERIFY(!f.deleteButton()->isEnabled());
}

void tst_VariablesForm::usesWarnings()
{
    // The projects are saved to this temporary directory and read back, so the uses are found from
    // stored pages.
    QTemporaryDir dir;
    const StorageContext ctx = DefaultStorageContext();
    UsesSource source;
    source.storage = &ctx;
    ScriptedMessages messages;

    AppState script;
    fillScriptUses(script);
    QVERIFY(reopenFromFile(script, dir.filePath("script.pwp")));
    {
        // Project scope passes -1 where page scope passes 0, the index of Forms[0].
        TVariablesForm f(VariablesEditMode::Project, script.Project.Variables,
                         options(apstScript, ProjectNameUses(script, NameTarget::Variable,
                                                             VariableScope::Project, -1, source)));
        f.show();
        messages.answer({MessageResult::No});
        select(f, 0);
        f.DeleteClick();
        // Each use is listed as page/event, the action number and the command. Nested actions are
        // numbered like "1.1:1".
        QCOMPARE(messages.last(), QString("Delete: The variable is used by these actions:\n\n"
                                          "\"Count\":\n"
                                          "Project/OnStart, action 1: Assign\n"
                                          "Project/Methods/AppMethod1, action 1: Assign\n"
                                          "Main/OnShow, action 2: Add\n"
                                          "Other/OnShow, action 1: Loop\n\n"
                                          "Delete it anyway?"));
        QCOMPARE(names(f), (QStringList{"Count", "Title"}));

        // A change of case alone is no rename in a script project.
        typeName(f, 0, "COUNT");
        // After renaming Title to Heading, OK lists the actions that still use the old name. After
        // No the dialog stays open, and the second OK, with no answer queued, accepts it.
        typeName(f, 1, "Heading");
        messages.answer({MessageResult::No});
        f.OkClick();
        QCOMPARE(messages.last(),
                 QString("Variable Name: Actions still use the old names of renamed variables "
                         "and will not find them:\n\n"
                         "\"Title\" (now \"Heading\"):\n"
                         "Other/OnShow, action 1.1:1: CallMethod\n\n"
                         "Close anyway?"));
        QVERIFY(f.isVisible());
        f.OkClick();
        QCOMPARE(f.result(), int(QDialog::Accepted));

        // New names have no uses: no question.
        const int before = messages.shown.size();
        f.AddClick();
        // The variable just added is deleted without a question, so the count of questions does
        // not change.
        f.DeleteClick();
        QCOMPARE(messages.shown.size(), before);
    }
    {
        // The page's own Title, on a page that is not loaded.
        TPageData main;
        QVERIFY(LoadPage(script.Project.Forms[0], main, script, ctx));
        TVariablesForm f(VariablesEditMode::Page, main.Variables,
                         options(apstScript, ProjectNameUses(script, NameTarget::Variable,
                                                             VariableScope::Page, 0, source)));
        messages.answer({MessageResult::No});
        // The form is not shown here. The page-scope lookup lists the uses of Main's own Title,
        // which differ from the project-level uses reported for Title above.
        f.DeleteClick();
        QCOMPARE(messages.last(), QString("Delete: The variable is used by these actions:\n\n"
                                          "\"Title\":\n"
                                          "Main/OnShow, action 1: Assign\n"
                                          "Main/Button1/OnClick, action 2.2:1: Assign\n"
                                          "Main/Button1/OnClick, action 4: CallObjectMethod\n\n"
                                          "Delete it anyway?"));
    }

    AppState prefixed;
    fillPrefixedUses(prefixed);
    QVERIFY(reopenFromFile(prefixed, dir.filePath("prefixed.pwp")));
    {
        TVariablesForm f(VariablesEditMode::Project, prefixed.Project.Variables,
                         options(apstNone, ProjectNameUses(prefixed, NameTarget::Variable,
                                                           VariableScope::Project, -1, source)));
        messages.answer({MessageResult::No});
        // Clear lists the uses of each variable before asking. After No, "x" stays.
        f.clearButton()->click();
        QCOMPARE(messages.last(), QString("Clear: These variables are used by actions:\n\n"
                                          "\"x\":\n"
                                          "Project/OnStart, action 1: Assign\n"
                                          "P/OnShow, action 1: Assign\n"
                                          "P/Box/OnClick, action 1: Add\n"
                                          "Q/OnShow, action 1: WhileDo\n\n"
                                          "Delete all the variable?"));
        QCOMPARE(names(f), QStringList{"x"});
    }
    {
        // Locals are looked for in their own list.
        TPageData p;
        QVERIFY(LoadPage(prefixed.Project.Forms[0], p, prefixed, ctx));
        TAuActions &click = p.PanelObject->Objects[0].OnClickActions;
        TVariablesForm f(VariablesEditMode::Local, click.Variables.ArrayValue,
                         options(apstNone, LocalVariableUses(click, apstNone)));
        messages.answer({MessageResult::No});
        f.DeleteClick();
        QCOMPARE(messages.last(), QString("Delete: The variable is used by these actions:\n\n"
                                          "\"x\":\nAction 1: Add\n\nDelete it anyway?"));
    }
}

QTEST_MAIN(tst_VariablesForm)
#include "tst_variablesform.moc"
