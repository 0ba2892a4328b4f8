#pragma once

#include "model/appstate.h"
#include "model/pagedata.h"
#include "objects/props/objectcodec.h"
#include "objects/props/typeregistry.h"
#include "storage/projectfile.h"
#include "web/webapp.h"

#include <QStringList>

#include <memory>

namespace pw::test {

inline TAuAction &webAct(TAuActions &list, TCommandType command, const QString &p1 = {},
                         const QString &p2 = {}, const QString &p3 = {})
{
    TAuAction &a = list.Actions.append();
    a.Command = command;
    a.Param1 = p1;
    a.Param2 = p2;
    a.Param3 = p3;
    return a;
}

// An object of the type with its type's stored settings at their defaults.
template <class P = TObjectProps>
P &webObject(TPageData &page, TObjectType type, const QString &name, int left = 8, int top = 8)
{
    TAuObject &o = page.PanelObject->Objects.append();
    o.ObjectName = name;
    o.ObjectType = type;
    o.Left = left;
    o.Top = top;
    o.Width = 120;
    o.Height = 24;
    o.Properties = FindTypeInfo(type)->create();
    return dynamic_cast<P &>(*o.Properties);
}

inline TAuObject &lastObject(TPageData &page)
{
    return page.PanelObject->Objects[page.PanelObject->Objects.size() - 1];
}

// A web project built in memory, page by page.
struct WebProjectBuilder
{
    AppState state;

    WebProjectBuilder()
    {
        state.Project.ApplicationType = atWebStandAlone;
        state.Project.AppTitle = QStringLiteral("Web Test");
    }

    bool addPage(const QString &name, TPageData &data, const QString &caption = {})
    {
        if (!data.PanelObject->Properties)
            data.PanelObject->Properties = FindTypeInfo(otPanel)->create();
        TFormData &form = state.Project.Forms.append();
        form.FormName = name;
        if (!StorePage(form, data, clBtnFace, DefaultStorageContext()))
            return false;
        form.WebFormCaption = caption.isEmpty() ? name : caption;
        return true;
    }
};

// One object of each of the 25 web types, every text carrying characters
// that HTML must escape.
void AddEveryWebType(TPageData &page);

} // namespace pw::test
