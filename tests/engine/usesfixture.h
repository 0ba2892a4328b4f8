#pragma once

// Two small projects whose names are used, hidden and quoted in the ways that
// finding uses must tell apart. Every page is stored in its block, so a
// reader finds them as pages that are not loaded.

#include "model/appstate.h"
#include "model/pagedata.h"
#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"
#include "storage/projectfile.h"
#include "storage/records.h"

#include <memory>

namespace pw::testing {

inline TAuAction &addAction(TAuActions &list, TCommandType command, const QString &p1 = {},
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

inline TVariable &addVariable(OwnedList<TVariable> &list, const QString &name,
                              TVariableType type = vtInteger)
{
    TVariable &v = list.append();
    v.VarName = name;
    v.VarType = type;
    return v;
}

inline TAuObject &addPanel(TAuObject &parent, const QString &name)
{
    auto child = std::make_unique<TAuObject>();
    child->ObjectName = name;
    child->ObjectType = otPanel;
    child->Properties = std::make_unique<TAuPanelProps>();
    return parent.Objects.append(std::move(child));
}

inline void newPageRoot(TPageData &page)
{
    page.PanelObject = std::make_unique<TAuObject>();
    page.PanelObject->ObjectName = QStringLiteral("PagePanel");
    page.PanelObject->Properties = std::make_unique<TAuPanelProps>();
}

inline void storeNewPage(TAutoRunProject &project, const QString &name, const TPageData &page)
{
    TFormData &form = project.Forms.append();
    form.FormName = name;
    StorePage(form, page, 0xFFFFFF, DefaultStorageContext());
}

// Script names: project variables Count and Title, project methods AppMethod1
// and Shared; page "Main" hides Title and Shared with its own, and a button
// list hides Count with a local; page "Other" uses Count.
inline void fillScriptUses(AppState &state)
{
    TAutoRunProject &p = state.Project;
    p.AppScriptType = apstScript;
    addVariable(p.Variables, QStringLiteral("Count"));
    addVariable(p.Variables, QStringLiteral("Title"), vtString);
    TAuActions &init = p.CustomMethods.ActionsGroup.append();
    init.StringParam = QStringLiteral("AppMethod1");
    addAction(init, ctAssign, QStringLiteral("count"), QStringLiteral("0"));
    p.CustomMethods.ActionsGroup.append().StringParam = QStringLiteral("Shared");
    addAction(p.OnStartActions, ctAssign, QStringLiteral("Count"), QStringLiteral("1"));
    // A message text is no variable parameter.
    addAction(p.OnStartActions, ctMessage, QStringLiteral("Count"));
    addAction(p.OnStartActions, ctCallCustomMethod, QStringLiteral("appmethod1"));

    TPageData main;
    newPageRoot(main);
    addVariable(main.Variables, QStringLiteral("Title"), vtString);
    main.CustomMethods.ActionsGroup.append().StringParam = QStringLiteral("Shared");
    addAction(main.OnShowActions, ctAssign, QStringLiteral("title"), QStringLiteral("'Count'"));
    addAction(main.OnShowActions, ctAdd, QStringLiteral("COUNT"), QStringLiteral("Count"),
              QStringLiteral("1"));
    TAuObject &button = addPanel(*main.PanelObject, QStringLiteral("Button1"));
    TAuActions &click = button.OnClickActions;
    addVariable(click.Variables.ArrayValue, QStringLiteral("count"));
    addVariable(click.Variables.ArrayValue, QStringLiteral("flag"), vtBoolean);
    addAction(click, ctAssign, QStringLiteral("count"), QStringLiteral("5"));
    TAuAction &branch = addAction(click, ctIfThenElse, QStringLiteral("flag"), {}, {}, -1);
    addAction(branch.Actions1, ctCallCustomMethod, QStringLiteral("shared"));
    addAction(branch.Actions1, ctCallCustomMethod, QStringLiteral("AppMethod1"));
    addAction(branch.Actions2, ctAssign, QStringLiteral("Title"), QStringLiteral("\"x\""));
    addAction(click, ctCallObjectMethod, QStringLiteral("Form"), QStringLiteral("CallMethod"),
              QStringLiteral("Form\r\n\"AppMethod1\""));
    // A variable in the method's place is no call by name.
    addAction(click, ctCallObjectMethod, QStringLiteral("form"), QStringLiteral("callmethod"),
              QStringLiteral("Form\r\nTitle"));
    storeNewPage(p, QStringLiteral("Main"), main);

    TPageData other;
    newPageRoot(other);
    TAuAction &loop =
        addAction(other.OnShowActions, ctLoop, QStringLiteral("count"), QStringLiteral("~"));
    addAction(loop.Actions1, ctCallMethod, {}, QStringLiteral("ShowMessage"),
              QStringLiteral("\"Count\"\r\nTitle"));
    addAction(other.OnShowActions, ctCallCustomMethod, QStringLiteral("Shared"));
    storeNewPage(p, QStringLiteral("Other"), other);
}

// Prefixed names: project variable x and method M, page "P" with its own
// variable x, a list with a local x, page "Q" without.
inline void fillPrefixedUses(AppState &state)
{
    TAutoRunProject &p = state.Project;
    p.AppScriptType = apstNone;
    addVariable(p.Variables, QStringLiteral("x"));
    p.CustomMethods.ActionsGroup.append().StringParam = QStringLiteral("M");
    addAction(p.OnStartActions, ctAssign, QStringLiteral("~~x"), QStringLiteral("~x"));

    TPageData page;
    newPageRoot(page);
    addVariable(page.Variables, QStringLiteral("x"));
    addAction(page.OnShowActions, ctAssign, QStringLiteral("~x"), QStringLiteral("~~x"));
    addAction(page.OnShowActions, ctAssign, QStringLiteral("~X"), QStringLiteral("\"~~x\""));
    addAction(page.OnShowActions, ctCallCustomMethod, QStringLiteral("m"));
    TAuObject &panel = addPanel(*page.PanelObject, QStringLiteral("Box"));
    addVariable(panel.OnClickActions.Variables.ArrayValue, QStringLiteral("x"));
    addAction(panel.OnClickActions, ctAdd, QStringLiteral("~x"), QStringLiteral("~x"),
              QStringLiteral("~~x"));
    addAction(panel.OnClickActions, ctCallObjectMethod, QStringLiteral("~Form"),
              QStringLiteral("CallMethod"), QStringLiteral("~Form\r\nM"));
    storeNewPage(p, QStringLiteral("P"), page);

    TPageData q;
    newPageRoot(q);
    addAction(q.OnShowActions, ctWhileDo, QStringLiteral("~~x"));
    addAction(q.OnShowActions, ctCallCustomMethod, QStringLiteral("M"));
    storeNewPage(p, QStringLiteral("Q"), q);
}

} // namespace pw::testing

namespace pw::testing {

// Saves the project and reads it back, so that every page is read from the file.
inline bool reopenFromFile(AppState &state, const QString &file)
{
    const StorageContext ctx = DefaultStorageContext();
    if (!SaveProjectFile(state, file, {}, ctx) || !ReadProjectFile(file, state, ctx))
        return false;
    state.DataFileName = file;
    return true;
}

} // namespace pw::testing
