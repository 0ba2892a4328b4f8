/*
 * Builds executor test scenarios. The free helpers each append one record (an action, a variable,
 * a child object or a menu item) and return a reference to it, so callers can fill in nested
 * lists. PageFixture builds an AppState, then a RunSession over it, then a HeadlessHost and an
 * Executor on that session. It fills the host's page with a fixed object tree, a menu and two
 * status panels. Tests append actions to `event`, may declare locals in its array Variables
 * record, and call run() to execute the event and read back what the host logged.
 */
#pragma once

#include "engine/executor.h"
#include "engine/headlesshost.h"

#include <QStringList>

#include <ostream>

// googletest uses this overload to print QString values in failed expectations, as quoted UTF-8
// text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace pw::test {

// Returns the new action so a caller can add child actions to its Actions1 or Actions2. Parameters
// left out stay empty and the options stay 0 and false.
inline TAuAction &act(TAuActions &list, TCommandType command, const QString &p1 = {},
                      const QString &p2 = {}, const QString &p3 = {}, qint32 optionInt = 0,
                      bool optionBool = false)
{
    TAuAction &a = list.Actions.append();
    a.Command = command;
    a.Param1 = p1;
    a.Param2 = p2;
    a.Param3 = p3;
    a.OptionInt = optionInt;
    a.OptionBool = optionBool;
    return a;
}

inline TVariable &declare(OwnedList<TVariable> &list, const QString &name, TVariableType type,
                          qint32 value = 0)
{
    TVariable &v = list.append();
    v.VarName = name;
    v.VarType = type;
    v.IntValue = value;
    return v;
}

// The new object goes at the end of the parent's children, after any placed earlier.
inline TAuObject &place(TAuObject &parent, const QString &name, TObjectType type)
{
    TAuObject &o = parent.Objects.append();
    o.ObjectName = name;
    o.ObjectType = type;
    return o;
}

inline TMenuItemData &menuItem(OwnedList<TMenuItemData> &list, const QString &name)
{
    TMenuItemData &m = list.append();
    m.Caption = name;
    m.Hint = name + QChar(1);
    return m;
}

// Three pages; the host shows the second one, which holds
//   Panel1 { Button1, Check1, List1 }, Label1, Image1, Query1, Table1,
//   Report1, Chart1, Edit1
// a menu File { Open } and two status-bar panels.
struct PageFixture
{
    // The comma expression sets the project's script syntax on `state` before `session` is built
    // from it. This works because `state` is declared first and is already constructed. `page`
    // chooses which of the three forms the host shows, so the default of 1 is Form2.
    explicit PageFixture(TAppScriptType syntax, int page = 1, RunMode mode = RunMode::Desktop)
        : session((state.Project.AppScriptType = syntax, state)), host(session, page, mode),
          executor(session)
    {
        // Form names are exact; tests depend on "Form3" matching while "form3" does not.
        for (const char *name : {"Form1", "Form2", "Form3"})
            state.Project.Forms.append().FormName = QString::fromLatin1(name);
        TAuObject &panel = place(host.root, QStringLiteral("Panel1"), otPanel);
        place(panel, QStringLiteral("Button1"), otStandardButton);
        place(panel, QStringLiteral("Check1"), otCheckBox);
        place(panel, QStringLiteral("List1"), otListBox);
        place(host.root, QStringLiteral("Label1"), otSimpleText);
        place(host.root, QStringLiteral("Image1"), otImage);
        place(host.root, QStringLiteral("Query1"), otDBQuery);
        place(host.root, QStringLiteral("Table1"), otDBTable);
        place(host.root, QStringLiteral("Report1"), otReport);
        place(host.root, QStringLiteral("Chart1"), otDBChart);
        place(host.root, QStringLiteral("Edit1"), otEdit);
        // The inner call returns the File item, and Open is appended to that item's own Items
        // list.
        menuItem(menuItem(host.menu, QStringLiteral("File")).Items, QStringLiteral("Open"));
        host.panels.append();
        host.panels.append();
        // Marks the event's Variables record as an array, so local() can append to its ArrayValue.
        event.Variables.VarType = vtArray;
    }

    // Looks the name up below the page root, so nested objects such as Button1 are found by their
    // bare name.
    TAuObject *object(const char *name)
    {
        return host.root.findDescendant(QString::fromLatin1(name), apstNone);
    }
    TVariable &local(const QString &name, TVariableType type, qint32 value = 0)
    {
        // Returns the stored variable, so tests can read its value after run().
        return declare(event.Variables.ArrayValue, name, type, value);
    }
    // Runs the event and gives what the host recorded.
    QStringList run()
    {
        // The host's log is never cleared here: a second run() returns the entries from the first
        // run as well.
        executor.RunEvent(event, host);
        return host.log;
    }

    AppState state;
    RunSession session;
    HeadlessHost host;
    Executor executor;
    TAuActions event;
};

} // namespace pw::test
