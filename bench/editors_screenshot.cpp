// Shows the variables editor and the custom methods editor side by side, as a
// user fills them: one variable of every type added with "Rename by type "
// ticked, its type chosen and given a value through its own editor, an array with elements,
// and a few methods, one with actions. For a screenshot of the display
// (bench/editors_screenshot.sh). Ends by itself after a few seconds.
#include "editors/custommethodsform.h"
#include "editors/variablesform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

using namespace pw;

namespace {

void choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    box->setCurrentIndex(i);
    emit box->activated(i);
}

void type(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    emit edit->textEdited(text);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    OwnedList<TVariable> variables;
    TVariable &array = variables.append();
    array.VarName = QStringLiteral("Scores");
    array.VarType = vtArray;
    for (int i = 1; i <= 3; ++i) {
        TVariable &e = array.ArrayValue.append();
        e.VarName = QStringLiteral("Variable%1").arg(i);
        e.VarType = vtInteger;
        e.IntValue = i * 10;
    }
    VariablesEditOptions options;
    options.syntax = apstScript;
    TVariablesForm vars(VariablesEditMode::Project, variables, options);
    vars.move(20, 20);
    vars.resize(620, 460);
    vars.show();
    vars.renameByType()->setChecked(true);
    // As the dialog works: Add makes a row of the type shown, and the type
    // drop-down then changes the selected row's type (renaming it by type).
    const auto add = [&](const char *typeName) {
        vars.AddClick();
        choose(vars.typeBox(), QString::fromLatin1(typeName));
    };
    add("String");
    type(vars.textValue(), QStringLiteral("Hello, world"));
    add("Int");
    vars.intValue()->setValue(42);
    add("Float");
    type(vars.textValue(), QLocale().toString(3.25));
    add("Bool");
    choose(vars.boolValue(), QStringLiteral("True"));
    add("Object");
    add("Color");
    choose(vars.colorValue(), QStringLiteral("Sky Blue"));
    add("DateTime");
    vars.dateValue()->setDate(QDate(2026, 12, 14));
    vars.timeValue()->setTime(QTime(9, 30, 15));

    TAuActionsGroup methods;
    for (const char *name : {"AppMethod1", "SaveSettings", "ShowHelp"})
        methods.ActionsGroup.append().StringParam = QString::fromLatin1(name);
    methods.ActionsGroup[1].Actions.append().Command = ctExit;
    CustomMethodsOptions methodOptions;
    methodOptions.syntax = apstScript;
    TCustomMethodsForm custom(true, methods, methodOptions);
    custom.move(660, 20);
    custom.show();
    custom.list()->setCurrentItem(custom.list()->topLevelItem(1));

    QTimer::singleShot(8000, &app, &QApplication::quit);
    return app.exec();
}
