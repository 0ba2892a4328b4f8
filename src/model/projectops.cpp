/*
 * Names, creates, pastes and summarises the objects of a page tree, and resets the shared project
 * to a new one. NewObjectName counts up from 1 after the type's stem until a name is free. With
 * scripts, free means unused anywhere on the page, letter case ignored; without scripts, unused
 * among the parent's direct children, compared exactly. NamePastedObjects and CreateObjectInParent
 * both name through it, so a name is checked against whatever is in the tree at that moment.
 * ResetProject rewrites the AppState field by field and calls its hooks for the steps owned by
 * other layers.
 */
#include "model/projectops.h"

#include <QDateTime>

#include <set>

namespace pw {

namespace {

// Appends the names of every descendant of object, depth first. Each object in skip is left out
// together with its whole subtree, so the pasted objects' own names never count as clashes.
void collectNames(const TAuObject &object, QStringList &names,
                  const std::set<const TAuObject *> &skip)
{
    for (const TAuObject &child : object.Objects) {
        if (skip.count(&child))
            continue;
        names.append(child.ObjectName);
        collectNames(child, names, skip);
    }
}

// Exact, case-sensitive match against the parent's direct children only. The except argument lets
// a child already in the list be tested against its siblings without matching itself.
bool nameUsedAmongChildren(const TAuObject &parent, const QString &name,
                           const TAuObject *except = nullptr)
{
    for (const TAuObject &child : parent.Objects)
        if (&child != except && child.ObjectName == name)
            return true;
    return false;
}

// Calls fn on the object before its children (pre-order), at every depth.
void forEachInSubtree(TAuObject &object, const std::function<void(TAuObject &)> &fn)
{
    fn(object);
    for (TAuObject &child : object.Objects)
        forEachInSubtree(child, fn);
}

} // namespace

// Checks only descendants, never pageRoot itself, so the root's own name is no clash; it returns
// at the first match, searching each child's subtree before the next child.
bool NameUsedOnPage(const TAuObject &pageRoot, const QString &name)
{
    for (const TAuObject &child : pageRoot.Objects) {
        if (child.ObjectName.compare(name, Qt::CaseInsensitive) == 0)
            return true;
        if (NameUsedOnPage(child, name))
            return true;
    }
    return false;
}

// Example: with scripts, stem "Button" and objects "button1" and "Button2" somewhere on the page,
// candidates 1 and 2 are taken (case ignored) and "Button3" is returned.
QString NewObjectName(const TAuObject *pageRoot, const TAuObject *parent, TObjectType type,
                      TAppScriptType scriptType)
{
    const QString stem = ObjectTypeStem(type);
    // The script-less check dereferences parent, so a null parent gets the fixed name instead;
    // with scripts a null pageRoot makes every candidate free, giving the stem followed by 1.
    if (scriptType != apstScript && !parent)
        return QStringLiteral("UnKnowObject");
    // No upper bound: the loop ends because a tree holds finitely many names.
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        const bool used = scriptType == apstScript
                              ? (pageRoot && NameUsedOnPage(*pageRoot, candidate))
                              : nameUsedAmongChildren(*parent, candidate);
        if (!used)
            return candidate;
    }
}

void NamePastedObjects(TAuObject &pageRoot, TAuObject &parent,
                       const std::vector<TAuObject *> &pasted, TAppScriptType scriptType)
{
    // With scripts, every object of the pasted subtrees is checked at every depth, letter case
    // ignored, against the rest of the page only.
    if (scriptType == apstScript) {
        // pageNames is gathered once, before any renaming, from the page minus every pasted
        // subtree.
        std::set<const TAuObject *> skip(pasted.begin(), pasted.end());
        QStringList pageNames;
        collectNames(pageRoot, pageNames, skip);
        auto usedOnPage = [&](const QString &name) {
            for (const QString &n : pageNames)
                if (n.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        // First pass: a clashing name is only cleared here; the empty name marks the object for
        // the second pass.
        for (TAuObject *object : pasted)
            forEachInSubtree(*object, [&](TAuObject &o) {
                if (usedOnPage(o.ObjectName))
                    o.ObjectName.clear();
            });
        // Second pass: NewObjectName searches the live tree, including pasted objects already
        // renamed, so two renamed objects cannot receive the same new name, e.g. two clashes
        // become Button2 then Button3.
        for (TAuObject *object : pasted)
            forEachInSubtree(*object, [&](TAuObject &o) {
                if (o.ObjectName.isEmpty())
                    o.ObjectName = NewObjectName(&pageRoot, &parent, o.ObjectType, scriptType);
            });
        return;
    }
    // Without scripts only the top-level pasted objects are checked, exactly, against their
    // siblings under parent; their descendants keep their names.
    for (TAuObject *object : pasted)
        if (nameUsedAmongChildren(parent, object->ObjectName, object))
            object->ObjectName = NewObjectName(&pageRoot, &parent, object->ObjectType, scriptType);
}

// Rounds to the nearest multiple, halves upward for non-negative values: with grid 8, 11 gives
// (11+4)/8*8 = 8 and 12 gives 16. Truncating division makes -11 give (-7)/8*8 = 0.
int SnapToGrid(int value, int grid)
{
    // A zero or negative grid leaves the value unchanged instead of dividing by zero.
    if (grid <= 0)
        return value;
    return ((value + grid / 2) / grid) * grid;
}

TAuObject *CreateObjectInParent(TAuObject &parent, TObjectType type, int x, int y,
                                TAuObject &pageRoot, TAppScriptType scriptType,
                                const GridSnap &snap, const ObjectCreationHooks &hooks)
{
    auto record = std::make_unique<TAuObject>();
    record->ObjectType = type;
    record->ObjectName = NewObjectName(&pageRoot, &parent, type, scriptType);
    // The record joins the parent's list before the widget hook runs, so the hook finds it in
    // place.
    TAuObject &object = parent.Objects.append(std::move(record));
    // With no createWidget hook creation always succeeds; when the hook fails, the just-appended
    // object is the list's last element, so taking the last one removes exactly it.
    if (hooks.createWidget && !hooks.createWidget(parent, object)) {
        parent.Objects.take(parent.Objects.size() - 1);
        return nullptr;
    }
    // Snapping and placement happen after the widget hook, which therefore saw the record's
    // default Left and Top.
    if (snap.enabled) {
        x = SnapToGrid(x, snap.gx);
        y = SnapToGrid(y, snap.gy);
    }
    object.Left = x;
    object.Top = y;
    // Report objects start hidden.
    if (type == otReport)
        object.Visible = false;
    // Runs last, once name, position and visibility are set.
    if (hooks.initialContent)
        hooks.initialContent(object);
    return &object;
}

// Rebuilds the summary from scratch: the root's own name and type go into info, then one appended
// entry per child, recursing, so the stale entries vanish and the summary matches the tree at
// every depth.
void SummarisePage(const TAuObject &root, TObjectInfo &info)
{
    info.ObjectName = root.ObjectName;
    info.ObjectType = root.ObjectType;
    info.Objects.clear();
    for (const TAuObject &child : root.Objects)
        SummarisePage(child, info.Objects.append());
}

// detail only matters for non-web types: 0 and 1 give the desktop title, 2 the CD menu title, any
// other value the generic one.
QString DefaultAppTitle(TApplicationType applicationType, int detail)
{
    if (applicationType == atWebStandAlone)
        return QStringLiteral("Web Application");
    if (detail == 0 || detail == 1)
        return QStringLiteral("Desktop Application");
    if (detail == 2)
        return QStringLiteral("AutoRun CD Menu");
    return QStringLiteral("Application");
}

// Whole days from 30 December 1899 to today's local date plus the fraction of the day elapsed; at
// 06:00 the fraction is 21600000 / 86400000 = 0.25.
double NowAsDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 days = QDate(1899, 12, 30).daysTo(now.date());
    return static_cast<double>(days) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

void ResetProject(AppState &state, bool createPage, TApplicationType applicationType,
                  TAppScriptType scriptType, int detail, const ResetHooks &hooks)
{
    TAutoRunProject &p = state.Project;
    p.Variables.clear();
    p.CustomMethods.clear();
    p.CustomEvents.clear();

    p.AppTitle = DefaultAppTitle(applicationType, detail);
    p.AppScriptType = scriptType;
    // The new project expires 30 days after the reset, on the same day-count scale.
    p.ExpireDate = NowAsDateTime() + 30;
    p.ApplicationTypeDetail = detail;
    p.AppFileDescription.clear();
    p.AppCompanyName.clear();
    p.AppLegalCopyright.clear();
    p.AppFileName.clear();
    p.AppOutputDir.clear();
    p.AppFileVersionMajor = 1;
    p.AppFileVersionMinor = 0;
    p.AppFileVersionRelease = 0;
    p.AppFileVersionBuild = 0;
    // setDefaultWebAndLogin sets ApplicationType to atNormal, so the requested type must be
    // assigned after it.
    p.setDefaultWebAndLogin();
    p.ApplicationType = applicationType;

    // Connections are released through the hook before the list is cleared, while the other layer
    // can still reach them.
    if (hooks.releaseConnections)
        hooks.releaseConnections();
    state.DBConnections.clear();

    p.AppIconFileStream.clear();
    p.Forms.clear();

    p.OnStartActions.clear();
    p.OnExitActions.clear();
    p.OnExpireActions.clear();

    // Only with createPage does the project get a page and count as changed; otherwise it is left
    // with no pages and ProjectChanged keeps its value.
    if (createPage) {
        TFormData &page = p.Forms.append();
        page.FormName = QStringLiteral("Form1");
        page.ObjectInfo->ObjectName = QStringLiteral("Unknown");
        if (hooks.prepareFirstPage)
            hooks.prepareFirstPage(page);
        state.ProjectChanged = true;
    }
}

} // namespace pw
