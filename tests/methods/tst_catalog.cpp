/*
 * Checks the static method catalog. This covers how ArgumentDescriptor::parse reads a row text,
 * the mapping between family names and codes, which methods ListMethods offers per mode, and what
 * rows DescribeArguments gives back. A row has letters before the colon: v (variable only), r
 * (required) and the type letters, with o counted only when it is the sole type. After the colon
 * come modifiers such as ~iN (icon), ~d (disabled) and ~e (choices), then ~~ and the label. The
 * last test walks every family of catalog::families() so that each listed method yields rows that
 * parse.
 */
#include "methods/catalog.h"
#include "methods/catalogdata_p.h"
#include "methods/descriptor.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(Descriptor, ParsesFlagsModifiersAndLabel)
{
    struct Row
    {
        const char *text;
        const char *letters;
        bool variableOnly, required, disabled;
        int icon;
        const char *choices;
        const char *label;
    };
    // typeLetters() returns the letters in the order sifdbc whatever order the text used, as
    // "vsifcdbo" shows. The o letter appears only when no other type letter is given.
    const Row rows[] = {
        {"vor:~i102~~VariableList", "o", true, true, false, 102, "", "VariableList"},
        {"vsifdbcor:~~ResultVariable", "sifdbc", true, true, false, -1, "", "ResultVariable"},
        {"o:~~Instance", "o", false, false, false, -1, "", "Instance"},
        {":~i6~d~~OnClick", "", false, false, true, 6, "", "OnClick"},
        {"so:~i9~e None, Top,,Bottom ~~Align", "s", false, false, false, 9, "None|Top|Bottom",
         "Align"},
        {"sor:~e\"open\",\"print\"~~Operation(String)", "s", false, true, false, -1,
         "\"open\"|\"print\"", "Operation(String)"},
        {"vsifcdbo:~~Variable", "sifdbc", true, false, false, -1, "", "Variable"},
        {"bor:~~Visible", "b", false, true, false, -1, "", "Visible"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        const ArgumentDescriptor d = ArgumentDescriptor::parse(QString::fromUtf8(r.text));
        EXPECT_EQ(d.typeLetters(), QString::fromUtf8(r.letters));
        EXPECT_EQ(d.variableOnly, r.variableOnly);
        EXPECT_EQ(d.required, r.required);
        EXPECT_EQ(d.disabled, r.disabled);
        EXPECT_EQ(d.icon, r.icon);
        EXPECT_EQ(d.choices.join(u'|'), QString::fromUtf8(r.choices));
        EXPECT_EQ(d.label, QString::fromUtf8(r.label));
    }
}

TEST(FamilyNames, NamesAndCodesBothWays)
{
    // Negative codes stand for system families and positive ones for page objects. Anything
    // outside -17..71 is named "Unknow".
    EXPECT_EQ(MethodFamilyName(-1), "App");
    EXPECT_EQ(MethodFamilyName(-17), "Registry");
    EXPECT_EQ(MethodFamilyName(6), "Button");
    EXPECT_EQ(MethodFamilyName(36), "RepSUM");
    EXPECT_EQ(MethodFamilyName(71), "VariableList");
    EXPECT_EQ(MethodFamilyName(72), "Unknow");
    EXPECT_EQ(MethodFamilyName(-18), "Unknow");

    // Without script syntax the lookup is case-sensitive, so "string" finds nothing. apstScript
    // ignores case.
    EXPECT_EQ(MethodFamilyCode("String", apstNone), -8);
    EXPECT_EQ(MethodFamilyCode("string", apstNone), NoMethodFamily);
    EXPECT_EQ(MethodFamilyCode("string", apstScript), -8);
    EXPECT_EQ(MethodFamilyCode("VariableList", apstNone), 71);
    EXPECT_EQ(MethodFamilyCode("Panel", apstNone), 0);
    // "Unknow" maps back to -1000, not to either out-of-range code it was produced from.
    EXPECT_EQ(MethodFamilyCode("Unknow", apstNone), -1000);
    EXPECT_EQ(MethodFamilyCode("Nothing", apstScript), NoMethodFamily);
    // Every known code survives the round trip through its name.
    for (int code = -17; code < 72; ++code)
        EXPECT_EQ(MethodFamilyCode(MethodFamilyName(code), apstNone), code);

    // The true list holds six names, a subset of the fourteen in the false list.
    EXPECT_EQ(SystemObjectNames(true).join(u','), "App,Dialogs,String,Color,DateTime,Random");
    EXPECT_EQ(SystemObjectNames(false).size(), 14);
}

TEST(ListMethods, OrderAvailabilityAndGenericNames)
{
    struct Row
    {
        int code;
        bool web;
        const char *names;
    };
    // Web mode changes the lists. Family 71, -6 and -9 offer nothing there, Button loses Click and
    // SetFocus, and 16 loses SetFocus but gains NextPage and PriorPage. Code 500 gives an empty
    // list.
    const Row rows[] = {
        {71, false,
         "Read,Write,Add,Delete,Clear,GetCount,AddSubList,DeleteSubList,ClearSubLists,GetSubList,"
         "GetSubCount,SaveToFile,LoadFromFile"},
        {71, true, ""},
        {6, false,
         "SetCaption,GetCaption,Click,SetFocus,SetEnabled,GetEnabled,SetVisible,GetVisible"},
        {6, true, "SetCaption,GetCaption,SetEnabled,GetEnabled,SetVisible,GetVisible"},
        {1, false, "SetEnabled,GetEnabled,SetVisible,GetVisible"},
        {2, false, ""},
        {33, false, ""},
        {58, false, "SetEnabled,GetEnabled,SetInterval,GetInterval"},
        {16, false, "SetFocus,SetEnabled,GetEnabled,SetVisible,GetVisible"},
        {16, true, "NextPage,PriorPage,SetEnabled,GetEnabled,SetVisible,GetVisible"},
        {-6, false, "SetChecked,GetChecked,Click,SetEnabled,GetEnabled,SetVisible,GetVisible"},
        {-6, true, ""},
        {-8, true, "Part,Delete,Length,LowerCase,UpperCase,Pos,Replace,Trim"},
        {-12, false,
         "SetItemsText,GetItemsText,GetItemCount,GetItem,AddItem,DeleteItem,ClearItems"},
        {-1, true, "ShowModal,ShowForm,Exit"},
        {46, true,
         "GetText,SetItemIndex,GetItemIndex,SetFocus,SetItemsText,GetItemsText,GetItemCount,"
         "GetItem,AddItem,DeleteItem,ClearItems,SetEnabled,GetEnabled,SetVisible,GetVisible"},
        {-9, true, ""},
        {-16, false, "Is2000,IsXP,Is2003,IsVista,IsWin7,GetOSVersion"},
        {500, false, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.code << (r.web ? " web" : ""));
        EXPECT_EQ(ListMethods(r.code, r.web).join(u','), QString::fromUtf8(r.names));
    }
}

TEST(DescribeArguments, RowsOfEveryKindOfFamily)
{
    struct Row
    {
        int code;
        const char *method;
        bool web;
        TAppScriptType syntax;
        const char *rows;
    };
    // A family with an object row returns that row first, even for a method it lacks (71
    // "Nothing", 71 "SetVisible"). Family -8 has no object row, so an unknown method gives nothing
    // at all.
    const Row rows[] = {
        {71, "Read", false, apstNone,
         "vor:~i102~~VariableList|vsifdbcor:~~ResultVariable|ior:~~Index(Int)"},
        {71, "Nothing", false, apstNone, "vor:~i102~~VariableList"},
        {71, "SetVisible", false, apstNone, "vor:~i102~~VariableList"},
        {-8, "Part", false, apstNone,
         "vsor:~~Arg1(String)|ior:~~Arg2(IndexInteger)|ior:~~Arg3(CountInteger)"},
        {-8, "Nothing", false, apstNone, ""},
        {1, "SetVisible", false, apstNone, "vor:~~TabNotebook|bor:~~Visible"},
        {0, "GetEnabled", false, apstNone, "vor:~i10~~Panel|vbor:~~Enabled"},
        {-6, "GetVisible", false, apstNone, "vor:~i7~~MenuItem|vbor:~~Visible"},
        {2, "SetVisible", false, apstNone, "vor:~~TabSheet"},
        {-3, "Assign", false, apstNone, "vor:~i70~~Font|vo:~~Source Font"},
        {-12, "GetItem", false, apstNone, "vor:~~Strings|vsor:~~ItemString|ior:~~ItemIndex"},
        {-4, "MessageDialog", true, apstNone, "sor:~~Text"},
        {-4, "MessageDialog", false, apstNone, "sor:~~Text|so:~~Caption|io:~~Flags|vio:~~Result"},
        {-17, "ReadValue", false, apstNone, "sor:~~Key|sor:~~ValueName|vsifcdbor:~~Value"},
        {-10, "GetRedGreenBlue", false, apstNone,
         "cor:~~Arg1(Color)|vio:~~Arg2(RedValueInteger(0-255))|vio:~~Arg3(GreenValueInteger(0-255))"
         "|"
         "vio:~~Arg4(BlueValueInteger(0-255))"},
        {53, "AddNode", false, apstNone, "vor:~i75~~TreeView|vo:~~ParentNode|vo:~~ResultNode"},
        {14, "SetFilter", false, apstNone, "vor:~i31~~DBTable|sor:~~Filter"},
        {13, "Locate", false, apstNone,
         "vor:~i30~~DBQuery|sor:~~KeyFieldName|sor:~~KeyValue|bo:~~CaseInsensitive|bo:~~"
         "PartialKey"},
        {62, "GetAlpha", false, apstNone, "vor:~i85~~Text|vior:~~Alpha"},
        {-2, "GoToForm", false, apstNone, "vor:~i2~~Form|sor:~~FormName"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.code << " " << r.method);
        EXPECT_EQ(
            DescribeArguments(r.code, QString::fromUtf8(r.method), r.web, r.syntax).join(u'|'),
            QString::fromUtf8(r.rows));
    }
}

TEST(DescribeArguments, RowsThatDependOnTheProject)
{
    // The choices of the ShellExecute operation depend on syntax: apstScript wraps each one in
    // double quotes.
    const QString desktopOps = DescribeArguments(-13, "ShellExecute", false, apstNone).first();
    EXPECT_EQ(desktopOps, "sor:~eopen,print,explore~~Operation(String)");
    EXPECT_EQ(DescribeArguments(-13, "ShellExecute", false, apstScript).first(),
              "sor:~e\"open\",\"print\",\"explore\"~~Operation(String)");

    // SetProperties has 21 rows in both modes, and the web differs only row by row.
    const QStringList desktop = DescribeArguments(6, "SetProperties", false, apstNone);
    const QStringList web = DescribeArguments(6, "SetProperties", true, apstNone);
    ASSERT_EQ(desktop.size(), 21);
    ASSERT_EQ(web.size(), 21);
    EXPECT_EQ(desktop.at(4), "bo:~~Default");
    // On the web, the Default row keeps its place but is marked disabled (~d) and loses its type
    // letters.
    EXPECT_EQ(web.at(4), ":~d~~Default");
    EXPECT_TRUE(desktop.at(12).endsWith(",SizeWE,None,SQLWait~~Cursor"));
    // The web Cursor row offers a shorter choice list than the desktop one.
    EXPECT_EQ(web.at(12),
              "so:~i8~eDefault,Arrow,HandPoint,IBeam,Help,HourGlass,Cross,Size~~Cursor");
    const QStringList getter = DescribeArguments(9, "GetProperties", true, apstNone);
    EXPECT_EQ(getter.at(5), ":~d~~Layout");
    EXPECT_EQ(getter.at(9), "vso:~i9~~Align");

    // The row is parsed rather than compared as text, so only its label and required flag are
    // checked.
    const ArgumentDescriptor folders = ArgumentDescriptor::parse(
        DescribeArguments(-9, "GetSpecialFolder", false, apstNone).first());
    EXPECT_EQ(folders.label, "Id(String)");
    EXPECT_TRUE(folders.required);
}

// Every row of the catalog must parse to a labelled row, and every listed
// method must describe at least its object row.
TEST(DescribeArguments, EveryCatalogRowIsWellFormed)
{
    for (const catalog::FamilySpec &family : catalog::families()) {
        for (const bool web : {false, true}) {
            for (const QString &name : ListMethods(family.code, web)) {
                SCOPED_TRACE(testing::Message() << family.code << " " << name.toStdString());
                // apstScript is used so that the quoted choice forms are the ones checked.
                const QStringList rows = DescribeArguments(family.code, name, web, apstScript);
                // Only families for which HasObjectRow holds must start with the row stored in
                // their FamilySpec.
                if (HasObjectRow(family.code)) {
                    ASSERT_FALSE(rows.isEmpty());
                    EXPECT_EQ(rows.first(), QString::fromLatin1(family.objectRow));
                }
                for (const QString &row : rows) {
                    // Each row needs a colon, contains no '%', and parses to a non-empty label.
                    EXPECT_TRUE(row.contains(QLatin1String(":"))) << row.toStdString();
                    EXPECT_FALSE(row.contains(u'%')) << row.toStdString();
                    EXPECT_FALSE(ArgumentDescriptor::parse(row).label.isEmpty())
                        << row.toStdString();
                }
            }
        }
    }
}

} // namespace
} // namespace pw
