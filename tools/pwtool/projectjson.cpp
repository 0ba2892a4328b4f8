/*
 * Builds a JSON tree of a whole project: the project's own fields, its database connections and,
 * for each form, a summary tree. Where a loaded page is given for a form, that form also gets the
 * page's window settings, menus and full object tree. Each helper turns one model type into JSON
 * and calls the next one down: ProjectToJson calls pageJson, which calls objectJson for the panel
 * object, which recurses through child objects and hands menus and action lists to menuJson and
 * actionsJson. The StorageContext passes unchanged down the recursion. Its props member decides
 * whether property blocks are described, and its connections member whether each connection gets a
 * description.
 */
#include "projectjson.h"

#include "objects/props/jsonform.h"
#include "objects/props/typeregistry.h"
#include "storage/records.h"

#include <QCryptographicHash>
#include <QJsonArray>

namespace pw {

namespace {

// Every action list in the output goes through here at full detail, so each action is written out
// rather than a count. This covers project, page, menu item and object event lists.
QJsonObject actionsJson(const TAuActions &list)
{
    return JsonActions(list, JsonDetail::Full);
}

// Action groups, the custom methods and custom events of the project and of each page, go through
// here at the same full detail and come back as an array.
QJsonArray groupJson(const TAuActionsGroup &group)
{
    return JsonActionsGroup(group, JsonDetail::Full);
}

// Recursive: each item's sub-items become its "Items" array, so the JSON nesting follows the menu
// tree. An item without sub-items has no "Items" key rather than an empty array.
QJsonArray menuJson(const OwnedList<TMenuItemData> &items)
{
    QJsonArray a;
    for (const TMenuItemData &item : items) {
        // The item's Hint is not written as such. ItemNameOf takes the item's name from it for
        // "Name", and its packed click actions are read from it below.
        QJsonObject o{{"Caption", item.Caption},           {"Name", ItemNameOf(item.Hint)},
                      {"ShortCut", item.ShortCut},         {"RadioItem", item.RadioItem},
                      {"GroupIndex", item.GroupIndex},     {"Enabled", item.Enabled},
                      {"Default", item.Default},           {"Checked", item.Checked},
                      {"AutoCheck", item.AutoCheck},       {"Visible", item.Visible},
                      {"Bitmap", JsonPicture(item.Bitmap)}};
        TAuActions click;
        // An item gets an "Actions" key only when UnpackItemActions succeeds on its Hint;
        // otherwise the key is left out.
        if (UnpackItemActions(item.Hint, click))
            o["Actions"] = actionsJson(click);
        if (!item.Items.isEmpty())
            o["Items"] = menuJson(item.Items);
        a.append(o);
    }
    return a;
}

// Writes one object and, recursively, every object below it, passing ctx down unchanged.
QJsonObject objectJson(const TAuObject &o, const StorageContext &ctx)
{
    // A type the registry knows is written by its registered value name. An unknown type is
    // written as its number in text, so it still shows up and the value is a string either way.
    QJsonObject j{{"ObjectName", o.ObjectName},
                  {"ObjectType", isValidObjectType(o.ObjectType)
                                     ? QString::fromLatin1(objectTypeInfo(o.ObjectType).valueName)
                                     : QString::number(o.ObjectType)},
                  {"Hint", o.Hint},
                  {"Align", o.Align},
                  {"Enable", o.Enable},
                  {"Visible", o.Visible},
                  {"Locked", o.Locked},
                  {"MoveHandle", o.MoveHandle},
                  {"Cursor", o.Cursor},
                  {"Left", o.Left},
                  {"Top", o.Top},
                  {"Width", o.Width},
                  {"Height", o.Height}};
    // Key names in the order eventLists() returns the lists; the i-th list is written under the
    // i-th name.
    static const char *events[] = {"OnClickActions", "OnDblClickActions",  "OnEnterActions",
                                   "OnLeaveActions", "OnMouseDownActions", "OnMouseUpActions"};
    // eventLists() is called through a const_cast because o is const here; the lists are only
    // read, by actionsJson's const reference.
    const auto lists = const_cast<TAuObject &>(o).eventLists();
    for (std::size_t i = 0; i < lists.size(); ++i)
        j[events[i]] = actionsJson(*lists[i]);
    // An empty popup menu leaves the key out rather than writing an empty array.
    if (!o.PopupMenu.isEmpty())
        j["PopupMenu"] = menuJson(o.PopupMenu);
    // Every action of the object's own event lists, not only their counts.
    if (o.Properties && ctx.props)
        j["Properties"] = DescribeProps(*o.Properties, JsonDetail::Full);
    // Every object gets an "Objects" key, an empty array for a leaf. PopupMenu and Properties are
    // left out when there is nothing to write.
    QJsonArray children;
    for (const TAuObject &child : o.Objects)
        children.append(objectJson(child, ctx));
    j["Objects"] = children;
    return j;
}

// Builds the light tree kept with each form entry: name, type and children only, recursive like
// objectJson. ObjectType is written as TObjectInfo holds it, without mapping it to a name.
QJsonObject summaryJson(const TObjectInfo &info)
{
    QJsonArray children;
    for (const TObjectInfo &child : info.Objects)
        children.append(summaryJson(child));
    return QJsonObject{
        {"ObjectName", info.ObjectName}, {"ObjectType", info.ObjectType}, {"Objects", children}};
}

// Writes one loaded page: its window settings, variables, custom groups, menus, status bar and the
// panel object that carries the page's object tree.
QJsonObject pageJson(const TPageData &p, const StorageContext &ctx)
{
    // Status panels become a plain array of three-field objects, built first so the initialiser
    // below can take it whole.
    QJsonArray panels;
    for (const TStatusPanelData &panel : p.StatusPanels)
        panels.append(QJsonObject{
            {"Alignment", panel.Alignment}, {"Text", panel.Text}, {"Width", panel.Width}});
    return QJsonObject{{"Version", p.Version},
                       {"Variables", JsonVariables(p.Variables)},
                       {"CustomMethods", groupJson(p.CustomMethods)},
                       {"CustomEvents", groupJson(p.CustomEvents)},
                       {"Caption", p.Caption},
                       {"BorderIcons", p.BorderIcons},
                       {"BorderStyle", p.BorderStyle},
                       {"FormPositionType", p.FormPositionType},
                       {"FormPositionMargin", p.FormPositionMargin},
                       {"FormPosition", p.FormPosition},
                       {"FormWindowState", p.FormWindowState},
                       {"FormStyle", p.FormStyle},
                       {"TransparentColor", p.TransparentColor},
                       {"TransparentColorValue", p.TransparentColorValue},
                       {"FormAlpha", p.FormAlpha},
                       {"FormFade", p.FormFade},
                       {"FormFadeInStep", p.FormFadeInStep},
                       {"FormFadeOutStep", p.FormFadeOutStep},
                       {"Icon", JsonPicture(p.Icon)},
                       {"OnShowActions", actionsJson(p.OnShowActions)},
                       {"OnCloseActions", actionsJson(p.OnCloseActions)},
                       {"MainMenu", menuJson(p.MainMenu)},
                       {"StatusBarHeight", p.StatusBarHeight},
                       {"StatusBarFont", JsonFont(p.StatusBarFont)},
                       {"StatusPanels", panels},
                       {"FormPositionX", p.FormPositionX},
                       {"FormPositionY", p.FormPositionY},
                       {"Width", p.Width},
                       {"Height", p.Height},
                       {"PanelObject", objectJson(*p.PanelObject, ctx)}};
}

} // namespace

// pages is matched to Project.Forms by index, so pages[i] belongs to Forms[i]. A shorter vector,
// or a null entry, leaves that form without a "Page" key while its summary is still written.
QJsonObject ProjectToJson(const AppState &state, const std::vector<const TPageData *> &pages,
                          const StorageContext &ctx)
{
    const TAutoRunProject &p = state.Project;
    // The icon bytes are never embedded: only their count, plus a hex SHA-256 when there are any,
    // so an icon change shows as a changed hash. Example: an empty stream gives {"bytes": 0} with
    // no "sha256" key.
    QJsonObject icon{{"bytes", static_cast<qint64>(p.AppIconFileStream.size())}};
    if (!p.AppIconFileStream.isEmpty())
        icon["sha256"] = QString::fromLatin1(
            QCryptographicHash::hash(p.AppIconFileStream, QCryptographicHash::Sha256).toHex());
    QJsonArray connections;
    // Writes one entry per connection, in order. Without a connection describer in ctx each entry
    // is an empty object, so the array length still equals the number of connections.
    for (const TObjectProps &c : state.DBConnections)
        connections.append(ctx.connections ? ctx.connections->describe(c) : QJsonObject{});
    QJsonObject project{{"AppTitle", p.AppTitle},
                        {"AppScriptType", p.AppScriptType},
                        {"ApplicationTypeDetail", p.ApplicationTypeDetail},
                        {"ExpireDate", p.ExpireDate},
                        {"AppFileDescription", p.AppFileDescription},
                        {"AppCompanyName", p.AppCompanyName},
                        {"AppLegalCopyright", p.AppLegalCopyright},
                        {"AppFileName", p.AppFileName},
                        {"AppOutputDir", p.AppOutputDir},
                        {"AppFileVersionMajor", p.AppFileVersionMajor},
                        {"AppFileVersionMinor", p.AppFileVersionMinor},
                        {"AppFileVersionRelease", p.AppFileVersionRelease},
                        {"AppFileVersionBuild", p.AppFileVersionBuild},
                        {"AppIconFileStream", icon},
                        {"OnStartActions", actionsJson(p.OnStartActions)},
                        {"OnExitActions", actionsJson(p.OnExitActions)},
                        {"OnExpireActions", actionsJson(p.OnExpireActions)},
                        {"ApplicationType", p.ApplicationType},
                        {"WebSessionTimeout", p.WebSessionTimeout},
                        {"WebPort", static_cast<qint64>(p.WebPort)},
                        {"UserName", p.UserName},
                        {"UserLabel", p.UserLabel},
                        // The password is never printed; only whether there is one.
                        {"PasswordSet", !p.Password.isEmpty()},
                        {"PasswordLabel", p.PasswordLabel},
                        {"LoginErrorMessage", p.LoginErrorMessage},
                        {"LoginTitle", p.LoginTitle},
                        {"LoginButtonCaption", p.LoginButtonCaption},
                        {"CancelButtonCaption", p.CancelButtonCaption},
                        {"TerminateMessage", p.TerminateMessage},
                        {"Variables", JsonVariables(p.Variables)},
                        {"CustomMethods", groupJson(p.CustomMethods)},
                        {"CustomEvents", groupJson(p.CustomEvents)},
                        {"DBConnections", connections}};
    QJsonArray forms;
    // An index loop, because i also picks the matching entry of pages.
    for (std::size_t i = 0; i < p.Forms.size(); ++i) {
        const TFormData &f = p.Forms[i];
        QJsonObject form{{"FormName", f.FormName},
                         {"Position", f.Position},
                         {"Length", f.Length},
                         {"WebFormCaption", f.WebFormCaption},
                         {"WebFormColor", f.WebFormColor},
                         {"WebFormDataPosition", f.WebFormDataPosition},
                         {"WebFormObjectsPosition", f.WebFormObjectsPosition},
                         {"Summary", summaryJson(*f.ObjectInfo)}};
        if (i < pages.size() && pages[i])
            form["Page"] = pageJson(*pages[i], ctx);
        forms.append(form);
    }
    // The result has two keys: "project" with the project fields, and "pages" with one entry per
    // form in form order.
    return QJsonObject{{"project", project}, {"pages", forms}};
}

} // namespace pw
