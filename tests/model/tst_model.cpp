/*
 * Tests the page model: the object-type and command tables, names for new and pasted objects,
 * object creation with grid snapping and creation hooks, page summaries, project reset and deep
 * record trees. Object trees are built directly with addChild, so no type defaults or hooks run on
 * them. Only CreateObjectInParent and ResetProject go through the model's creation paths, and
 * their optional hook arguments let the tests count or fail the steps that touch widgets and
 * forms.
 */
#include "model/appstate.h"
#include "model/projectops.h"
#include "model/records.h"
#include "model/types.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

// Sets only the type and name on the new child, then moves it into the parent's list. The returned
// reference is the object now owned by the parent, so callers can nest further children under it.
TAuObject &addChild(TAuObject &parent, TObjectType type, const QString &name)
{
    auto child = std::make_unique<TAuObject>();
    child->ObjectType = type;
    child->ObjectName = name;
    return parent.Objects.append(std::move(child));
}

} // namespace

TEST(ObjectTypes, TableCoversEveryOrdinalWithItsStemAndClass)
{
    // The table is indexed by ordinal, so each entry's type must equal its position. The class
    // name must be "TAu" followed by the value name with its two-letter prefix dropped.
    for (int i = 0; i < ObjectTypeCount; ++i) {
        const ObjectTypeInfo &info = objectTypeInfo(static_cast<TObjectType>(i));
        EXPECT_EQ(info.type, i);
        EXPECT_EQ(QString::fromLatin1(info.className),
                  QStringLiteral("TAu") + QString::fromLatin1(info.valueName).mid(2))
            << info.valueName;
    }
    // Several stems differ from the type names. otSimpleText gives Label and otLabel gives
    // FadeLabel, so stems cannot be derived from value names.
    EXPECT_EQ(ObjectTypeStem(otStandardButton), "Button");
    EXPECT_EQ(ObjectTypeStem(otSimpleText), "Label");
    EXPECT_EQ(ObjectTypeStem(otRepExpr), "RepSUM");
    EXPECT_EQ(ObjectTypeStem(otLabel), "FadeLabel");
    EXPECT_EQ(ObjectTypeStem(otRepSubDetailBand), "RepSubDetail");
    // Ordinals past either end of the table give "Unknow" rather than failing.
    EXPECT_EQ(ObjectTypeStem(72), "Unknow");
    EXPECT_EQ(ObjectTypeStem(-1), "Unknow");
    EXPECT_STREQ(objectTypeInfo(otDBGrid).webClass, "TWebDBGrid");
    // A type with no web counterpart has an empty string as its web class, not a null pointer. The
    // web-class trait test reads its first character on that basis.
    EXPECT_STREQ(objectTypeInfo(otPanel).webClass, "");
}

TEST(CommandTypes, LabelsOfTheEditor)
{
    const std::pair<TCommandType, const char *> cases[] = {
        {ctClosePage, "CloseForm"},           {ctShowPage, "ShowForm"},
        {ctPreviewPreport, "PreviewPreport"}, {ctPrintReport, "PrintReport (or ExportReport)"},
        {ctWhileDo, "WhileDoLoop"},           {ctAssign, "= (Assign)"},
        {ctOr, "| (Or, Disjunction)"},        {ctArrayGetElement, "ArrayGetElement"},
    };
    for (const auto &[command, label] : cases)
        EXPECT_EQ(CommandEditorLabel(command), QString::fromUtf8(label));
    // ctArrayGetElement must stay the last command. An ordinal without an entry yields an empty
    // label.
    EXPECT_EQ(static_cast<int>(ctArrayGetElement), CommandTypeCount - 1);
    EXPECT_TRUE(CommandEditorLabel(82).isEmpty());
}

TEST(Naming, WithoutScriptsOnlySiblingsCount)
{
    TAuObject root;
    TAuObject &panel = addChild(root, otPanel, "Panel1");
    addChild(panel, otStandardButton, "Button1");
    // Another container holds Button1: a new button in the root is still Button1.
    EXPECT_EQ(NewObjectName(&root, &root, otStandardButton, apstNone), "Button1");
    // With the panel as the parent, its Button1 blocks 1, so 2 is the lowest free number.
    EXPECT_EQ(NewObjectName(&root, &panel, otStandardButton, apstNone), "Button2");
    // Exact comparison: button1 does not block Button1.
    addChild(root, otStandardButton, "button1");
    EXPECT_EQ(NewObjectName(&root, &root, otStandardButton, apstNone), "Button1");
    // With no parent and no scripts there is nothing to count against, so the fixed fallback name
    // comes back.
    EXPECT_EQ(NewObjectName(&root, nullptr, otStandardButton, apstNone), "UnKnowObject");
}

TEST(Naming, WithScriptsTheWholePageCountsIgnoringCase)
{
    TAuObject root;
    TAuObject &panel = addChild(root, otPanel, "Panel1");
    addChild(panel, otStandardButton, "button1");
    addChild(root, otStandardButton, "Button3");
    // In script mode the whole tree under root is searched. button1 in the panel blocks 1 and
    // Button3 blocks 3, which leaves 2.
    EXPECT_EQ(NewObjectName(&root, &root, otStandardButton, apstScript), "Button2");
    addChild(panel, otStandardButton, "BUTTON2");
    // BUTTON2 now blocks 2, so 1, 2 and 3 are all taken and the result is Button4.
    EXPECT_EQ(NewObjectName(&root, &root, otStandardButton, apstScript), "Button4");
    // In script mode a null parent still gets a numbered name, because the search runs over root.
    EXPECT_EQ(NewObjectName(&root, nullptr, otEdit, apstScript), "Edit1");
}

TEST(Naming, PastedObjectsGetFreeNames)
{
    TAuObject root;
    addChild(root, otEdit, "Edit1");
    TAuObject &pasted = addChild(root, otPanel, "edit1"); // clashes ignoring case
    addChild(pasted, otEdit, "Edit2");                    // free: keeps its name
    // The panel clashes with Edit1 ignoring case, so it is renamed from its own type's stem to
    // Panel1. Its child Edit2 clashes with nothing and keeps its name.
    NamePastedObjects(root, root, {&pasted}, apstScript);
    EXPECT_EQ(pasted.ObjectName, "Panel1");
    EXPECT_EQ(pasted.Objects[0].ObjectName, "Edit2");

    TAuObject plain;
    addChild(plain, otEdit, "Edit1");
    TAuObject &copy = addChild(plain, otEdit, "Edit1");
    // Without scripts the comparison is exact among siblings. The copy's Edit1 matches the
    // existing Edit1, so the copy becomes Edit2.
    NamePastedObjects(plain, plain, {&copy}, apstNone);
    EXPECT_EQ(copy.ObjectName, "Edit2");
}

TEST(CreateObject, SnapsNamesAndAppliesTypeDefaults)
{
    TAuObject root;
    const GridSnap grid{true, 8, 8};
    // On an 8-unit grid, x 12 snaps to 16 and y 11 snaps to 8.
    TAuObject *a = CreateObjectInParent(root, otStandardButton, 12, 11, root, apstScript, grid);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Left, 16);
    EXPECT_EQ(a->Top, 8);
    EXPECT_EQ(a->ObjectName, "Button1");
    EXPECT_EQ(a->Width, 100);
    EXPECT_TRUE(a->Visible);
    // A default GridSnap leaves the coordinates as given, so Left stays 3. Reports are created
    // invisible.
    TAuObject *report = CreateObjectInParent(root, otReport, 3, 5, root, apstScript, GridSnap{});
    EXPECT_FALSE(report->Visible);
    EXPECT_EQ(report->Left, 3);
    EXPECT_EQ(root.Objects.count(), 2);

    // A widget that cannot be made leaves the parent as it was.
    ObjectCreationHooks failing;
    // When the createWidget hook returns false, CreateObjectInParent returns null. The parent
    // still has its two earlier children, so the failed object is not left in the list.
    failing.createWidget = [](TAuObject &, TAuObject &) { return false; };
    EXPECT_EQ(CreateObjectInParent(root, otEdit, 0, 0, root, apstScript, GridSnap{}, failing),
              nullptr);
    EXPECT_EQ(root.Objects.count(), 2);
}

TEST(CreateObject, SnapRoundsTowardTheNearestLine)
{
    // The expected values match adding half the grid and truncating the quotient toward zero. For
    // example, -13 gives (-13+4)/8 = -1, so -8, and -5 gives (-5+4)/8 = 0. A grid of 1 or 0
    // returns the value unchanged.
    const std::tuple<int, int, int> cases[] = {{12, 8, 16}, {11, 8, 8},   {0, 8, 0}, {-3, 8, 0},
                                               {-5, 8, 0},  {-13, 8, -8}, {7, 1, 7}, {7, 0, 7}};
    for (const auto &[value, grid, expected] : cases)
        EXPECT_EQ(SnapToGrid(value, grid), expected) << value << " on " << grid;
}

TEST(Summary, MirrorsTheObjectTree)
{
    TAuObject root;
    root.ObjectName = "Form1";
    TAuObject &panel = addChild(root, otPanel, "Panel1");
    addChild(panel, otEdit, "Edit1");
    addChild(root, otMemo, "Memo1");
    TObjectInfo info;
    // The leftover entry shows that SummarisePage replaces the existing children instead of
    // appending to them: the count is 2, not 3.
    info.Objects.append().ObjectName = "stale";
    SummarisePage(root, info);
    ASSERT_EQ(info.Objects.count(), 2);
    EXPECT_EQ(info.ObjectName, "Form1");
    EXPECT_EQ(info.Objects[0].ObjectName, "Panel1");
    EXPECT_EQ(info.Objects[0].Objects[0].ObjectType, otEdit);
    EXPECT_EQ(info.Objects[1].ObjectType, otMemo);
}

TEST(ResetProject, EmptiesEverythingAndAppliesTheKindsDefaults)
{
    AppState state;
    TAutoRunProject &p = state.Project;
    p.OnStartActions.Actions.append().Command = ctExit;
    p.OnExitActions.Actions.append();
    p.OnExpireActions.Actions.append();
    p.Variables.append();
    p.CustomMethods.ActionsGroup.append();
    p.Forms.append();
    p.Forms.append();
    p.WebPort = 80;
    p.UserLabel = "x";
    p.AppFileVersionMajor = 7;
    p.AppIconFileStream = "ico";

    bool released = false;
    int prepared = 0;
    // The flag true together with title kind 2 makes one new form and the title "AutoRun CD Menu".
    // The release hook runs once, and the prepare hook runs once per new form.
    ResetProject(state, true, atNormal, apstScript, 2,
                 {[&] { released = true; }, [&](TFormData &) { ++prepared; }});
    EXPECT_TRUE(released);
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(p.OnStartActions.Actions.isEmpty());
    EXPECT_TRUE(p.OnExitActions.Actions.isEmpty());
    EXPECT_TRUE(p.OnExpireActions.Actions.isEmpty());
    EXPECT_TRUE(p.Variables.isEmpty());
    EXPECT_TRUE(p.CustomMethods.ActionsGroup.isEmpty());
    EXPECT_TRUE(p.AppIconFileStream.isEmpty());
    ASSERT_EQ(p.Forms.count(), 1);
    EXPECT_EQ(p.Forms[0].FormName, "Form1");
    EXPECT_EQ(p.Forms[0].ObjectInfo->ObjectName, "Unknown");
    EXPECT_EQ(p.AppTitle, "AutoRun CD Menu");
    EXPECT_EQ(p.WebPort, 8888u);
    EXPECT_EQ(p.UserLabel, "User name:");
    EXPECT_EQ(p.AppFileVersionMajor, 1);
    // The expiry must land more than 29 units past NowAsDateTime() at the time of the check.
    EXPECT_GT(p.ExpireDate, NowAsDateTime() + 29);
    EXPECT_TRUE(state.ProjectChanged);

    state.ProjectChanged = false;
    // With the flag false, no form is created and ProjectChanged stays false. The web kind sets
    // its own title and becomes the project's ApplicationType.
    ResetProject(state, false, atWebStandAlone, apstNone, 0);
    EXPECT_EQ(p.Forms.count(), 0);
    EXPECT_EQ(p.AppTitle, "Web Application");
    EXPECT_EQ(p.ApplicationType, atWebStandAlone);
    EXPECT_FALSE(state.ProjectChanged);
}

TEST(ResetProject, TitlesByKind)
{
    // For the normal kind, title numbers 0 and 1 give the desktop title, 2 gives the CD menu title
    // and any other number gives "Application". The web kind ignores the number.
    EXPECT_EQ(DefaultAppTitle(atNormal, 0), "Desktop Application");
    EXPECT_EQ(DefaultAppTitle(atNormal, 1), "Desktop Application");
    EXPECT_EQ(DefaultAppTitle(atNormal, 2), "AutoRun CD Menu");
    EXPECT_EQ(DefaultAppTitle(atNormal, 5), "Application");
    EXPECT_EQ(DefaultAppTitle(atWebStandAlone, 2), "Web Application");
}

TEST(Records, DeepNestingFreesWithoutRecursionTrouble)
{
    // Nested action lists and variables free their whole subtree.
    TAuActions list;
    // Each pass appends one action with a picture and then descends into that action's Actions1,
    // which builds a chain 50 levels deep.
    TAuActions *level = &list;
    for (int i = 0; i < 50; ++i) {
        TAuAction &action = level->Actions.append();
        action.Picture = std::make_unique<TPicture>(TPicture{"TPngImage", "x"});
        level = &action.Actions1;
    }
    TVariable array;
    array.VarType = vtArray;
    // This is an array holding an array element that in turn holds one element. The clone must
    // copy that nested level as well.
    array.ArrayValue.append().ArrayValue.append();
    auto copy = array.clone();
    EXPECT_EQ(copy->ArrayValue[0].ArrayValue.count(), 1);
    // Clearing the list empties the action chain, and its Variables are left with VarType vtArray.
    list.clear();
    EXPECT_TRUE(list.Actions.isEmpty());
    EXPECT_EQ(list.Variables.VarType, vtArray);
}
