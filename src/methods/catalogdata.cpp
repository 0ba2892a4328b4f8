// The method catalog as data: every family's methods in the order ListMethods
// gives them, with their argument rows after the family's object row.

#include "methods/catalogdata_p.h"

#include <initializer_list>

namespace pw::catalog {

namespace {

using Rows = std::vector<const char *>;

// Joins row lists in order. The ini methods use it to put three shared head rows before six typed
// rows, giving nine.
Rows cat(std::initializer_list<Rows> parts)
{
    Rows all;
    for (const Rows &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The seven font property rows shared by Font's SetProperties and by the Panel, ScrollBox and
// Label font setters. Built once on first use and returned by reference.
const Rows &fontSetter()
{
    static const Rows r{"so:~~Name",   "co:~~Color",     "io:~~Size",     "bo:~~Bold",
                        "bo:~~Italic", "bo:~~Underline", "bo:~~StrikeOut"};
    return r;
}

// The same seven rows in the same order as fontSetter, each with a leading v, as getter rows carry
// throughout the catalog. FontDialog reuses this list, so the dialog's choice comes back through
// the same rows.
const Rows &fontGetter()
{
    static const Rows r{"vso:~~Name",   "vco:~~Color",     "vio:~~Size",     "vbo:~~Bold",
                        "vbo:~~Italic", "vbo:~~Underline", "vbo:~~StrikeOut"};
    return r;
}

// Left, Top, Width and Height, shared by the SetBounds methods of Panel, ScrollBox and Image.
const Rows &bounds()
{
    static const Rows r{"io:~~Left", "io:~~Top", "io:~~Width", "io:~~Height"};
    return r;
}

// The seven list methods shared by Strings, ListBox, ComboBox and the data-aware list box, combo
// box and radio group. Returned by value so each family can combine it into its own vector.
std::vector<MethodSpec> itemsLists()
{
    return {
        {"SetItemsText", {"sor:~~Text"}},
        {"GetItemsText", {"vsor:~~Text"}},
        {"GetItemCount", {"vior:~~Count"}},
        {"GetItem", {"vsor:~~ItemString", "ior:~~ItemIndex"}},
        {"AddItem", {"sor:~~ItemString"}},
        {"DeleteItem", {"ior:~~ItemIndex"}},
        {"ClearItems", {}},
    };
}

// Appends tail after head. Head is taken by value, so the caller's vector is unchanged. For
// example, with(setFocus, itemsLists()) gives SetFocus followed by the seven list methods.
std::vector<MethodSpec> with(std::vector<MethodSpec> head, const std::vector<MethodSpec> &tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The rows that Button and Label share after their own ones.
const Rows &commonSetterTail()
{
    // Thirteen rows that cat appends after Button's seven own rows or Label's eight. expandRow
    // fills the %CURSORS% row differently for desktop and web projects. The rows that begin with
    // ':' appear unchanged in the getter tail.
    static const Rows r{"so:~i9~eNone,Top,Bottom,Left,Right,Client~~Align",
                        "bo:~~Enabled",
                        "bo:~~Visible",
                        ":~d~~Locked",
                        "so:~i8~e%CURSORS%~~Cursor",
                        "so:~~Hint",
                        ":~d~~PopupMenu",
                        "io:~i5~~left",
                        "io:~~Top",
                        "io:~~Width",
                        "io:~~Height",
                        ":~i6~d~~OnClick",
                        ":~d~~OnDoubleClick"};
    return r;
}

const Rows &commonGetterTail()
{
    // Mirrors commonSetterTail row for row, with a leading v on each value row and the same ':'
    // rows, so position k names the same property in both tails.
    static const Rows r{"vso:~i9~~Align",    "vbo:~~Enabled", "vbo:~~Visible",  ":~d~~Locked",
                        "vso:~i8~~Cursor",   "vso:~~Hint",    ":~d~~PopupMenu", "vio:~i5~~left",
                        "vio:~~Top",         "vio:~~Width",   "vio:~~Height",   ":~i6~d~~OnClick",
                        ":~d~~OnDoubleClick"};
    return r;
}

// Shared by DBQuery and DBTable. The list is eleven fixed methods, then eleven navigation methods
// with no rows, then Locate, then the family's own methods appended last.
std::vector<MethodSpec> dataSetMethods(std::vector<MethodSpec> own)
{
    std::vector<MethodSpec> m{
        {"SetValue", {"sor:~~FieldName", "vsifcdbor:~~Value"}},
        {"GetValue", {"sor:~~FieldName", "vsifcdbor:~~ResultValue"}},
        {"SetFieldValue",
         {"sor:~~FieldName", "so:~~AsString", "io:~~AsInteger", "ifo:~~AsFloat", "do:~~AsDateTime",
          "bo:~~AsBoolean"}},
        {"GetFieldValue",
         {"sor:~~FieldName", "vso:~~AsString", "vio:~~AsInteger", "vfo:~~AsFloat",
          "vdo:~~AsDateTime", "vbo:~~AsBoolean"}},
        {"GetActive", {"vbor:~~Active"}},
        {"GetRecordCount", {"vior:~~RecordCount"}},
        {"GetState", {"vior:~~StateInteger"}},
        {"LoadBlobFromFile", {"sor:~~FieldName", "sor:~~FileName"}, DesktopOnly},
        {"SaveBlobToFile", {"sor:~~FieldName", "sor:~~FileName"}, DesktopOnly},
        {"Open", {}},
        {"Close", {}},
    };
    // Each navigation method has no rows, so RequiredEntries gives 1 for it: the object row alone.
    for (const char *op : {"First", "Last", "Prior", "Next", "Edit", "Append", "Insert", "Delete",
                           "Post", "Cancel", "Refresh"})
        m.push_back({op, {}});
    // Locate's minEntries of 5 equals the object row plus all four rows, so a Locate call needs
    // every row, including the two boolean ones, before it does anything.
    m.push_back(
        {"Locate",
         {"sor:~~KeyFieldName", "sor:~~KeyValue", "bo:~~CaseInsensitive", "bo:~~PartialKey"},
         0,
         5});
    // So DBQuery lists SetSQL and ExecuteSQL after Locate, and DBTable lists SetFilter there.
    return with(std::move(m), own);
}

// Four methods: the given setter and getter, each with its single row, then SetAlpha and GetAlpha.
// Used for the caption-based and text-based families near the end of build.
std::vector<MethodSpec> textAndAlpha(const char *setter, const char *getter, const char *setRow,
                                     const char *getRow)
{
    return {{setter, {setRow}},
            {getter, {getRow}},
            {"SetAlpha", {"ior:~~Alpha"}},
            {"GetAlpha", {"vior:~~Alpha"}}};
}

// Builds every family for families(). Each family entry gives its code, its object row (null when
// it has none), the family flags and its methods. Each method gives its name, its rows and its
// flags, then optionally minEntries and web-only rows. findFamily returns the first match, so each
// code is pushed once. The order of families matters only to the scan, not to results.
std::vector<FamilySpec> build()
{
    std::vector<FamilySpec> f;
    // A single SetFocus method, used alone or first by most data-aware controls.
    const std::vector<MethodSpec> setFocus{{"SetFocus", {}}};
    // Font, back color and bounds methods, shared by Panel and ScrollBox.
    const std::vector<MethodSpec> panel{
        {"SetFontProperties", fontSetter()},
        {"GetFontProperties", fontGetter()},
        {"SetBackColor", {"cor:~~BackColor"}},
        {"GetBackColor", {"vcor:~~BackColor"}},
        {"SetBounds", bounds()},
    };

    // System families.
    f.push_back(
        {-1,
         nullptr,
         0,
         {
             {"ShowModal", {"sor:~~FormName"}},
             {"ShowForm", {"sor:~~FormName", "o:~~Instance"}},
             {"ShowSplashScreen", {"sor:~~FormName", "io:~~CloseAfter(ms)"}, DesktopOnly},
             {"ShowBackground", {"sor:~~FormName"}, DesktopOnly},
             {"GetMainForm", {"vor:~~MainFormInstance"}, DesktopOnly},
             {"GetAppDir", {"vsor:~~ResultDir(String)"}, DesktopOnly},
             {"GetParamCount", {"vior:~~ResultCount(Int)"}, DesktopOnly},
             {"GetParamStr", {"ior:~~Index(Int)", "vsor:~~ResultParam(String)"}, DesktopOnly},
             {"Exit", {}},
         }});
    // Form has an object row, so entry 0 of its calls is the form. Its SetVisible is its own
    // DesktopOnly method, and a system code gets no generic methods, so web projects have no
    // SetVisible on forms.
    f.push_back({-2,
                 "vor:~i2~~Form",
                 0,
                 {
                     {"Close", {}},
                     {"SetCaption", {"sor:~~FormCaption"}},
                     {"GetCaption", {"vsor:~~FormCaption"}},
                     {"GoToForm", {"sor:~~FormName"}},
                     {"OnCloseQuery_Set_CanClose", {"bor:~~CanClose"}, DesktopOnly},
                     {"CallMethod", {"sor:~~Method"}, DesktopOnly},
                     {"SetVisible", {"bor:~~Visible"}, DesktopOnly},
                 }});
    // SetProperties and GetProperties reuse the shared font row lists, and Assign takes its source
    // through a single row.
    f.push_back({-3,
                 "vor:~i70~~Font",
                 0,
                 {
                     {"SetProperties", fontSetter()},
                     {"GetProperties", fontGetter()},
                     {"Assign", {"vo:~~Source Font"}},
                 }});
    // MessageDialog is the only method of this family open to web projects. There
    // DescribeArguments shows only its Text row, taken from the fifth value, while RequiredEntries
    // still reads the four desktop rows.
    f.push_back({-4,
                 nullptr,
                 0,
                 {
                     {"OpenDialog", {"vsor:~~FileName", "so:~~Filter"}, DesktopOnly},
                     {"SaveDialog", {"vsor:~~FileName", "so:~~Filter"}, DesktopOnly},
                     {"ColorDialog", {"vcor:~~ColorVariable"}, DesktopOnly},
                     {"FontDialog", fontGetter(), DesktopOnly},
                     {"SelectDir", {"vsor:~~ResultDir"}, DesktopOnly},
                     {"MessageDialog",
                      {"sor:~~Text", "so:~~Caption", "io:~~Flags", "vio:~~Result"},
                      0,
                      0,
                      {"sor:~~Text"}},
                 }});
    // DecodeDateTime splits one date into seven part rows and EncodeDateTime builds one date from
    // seven parts, so each method has eight rows.
    f.push_back(
        {-5,
         nullptr,
         0,
         {
             {"Now", {"vdor:~~Now"}},
             {"FormatDateTime", {"vsor:~~ResultString", "dor:~~DateTime", "so:~~FormatString"}},
             {"DecodeDateTime",
              {"dor:~~DateTime", "vio:~~Year", "vio:~~Month", "vio:~~Day", "vio:~~Hour",
               "vio:~~Minute", "vio:~~Second", "vio:~~MilliSecond"}},
             {"EncodeDateTime",
              {"vdor:~~DateTime", "io:~~Year", "io:~~Month", "io:~~Day", "io:~~Hour", "io:~~Minute",
               "io:~~Second", "io:~~MilliSecond"}},
         }});
    // MenuItem is DesktopOnly as a whole, so a web project lists neither these three methods nor
    // the generic ones that HasGenericMethods grants MenuItem.
    f.push_back({-6,
                 "vor:~i7~~MenuItem",
                 DesktopOnly,
                 {
                     {"SetChecked", {"bor:~~Checked"}},
                     {"GetChecked", {"vbor:~~Checked"}},
                     {"Click", {}},
                 }});
    // StatusBarPanel has an object row but, as a system code, no generic methods.
    f.push_back({-7,
                 "vor:~i7~~StatusBarPanel",
                 0,
                 {
                     {"SetCaption", {"sor:~~Caption"}},
                     {"GetCaption", {"vsor:~~Caption"}},
                 }});
    // Part and Delete share these three rows: the string, an index and a count.
    const Rows partRows{"vsor:~~Arg1(String)", "ior:~~Arg2(IndexInteger)",
                        "ior:~~Arg3(CountInteger)"};
    // String has no object row, so its rows start at entry 0 and RequiredEntries counts from zero.
    f.push_back(
        {-8,
         nullptr,
         0,
         {
             {"Part", partRows},
             {"Delete", partRows},
             {"Length", {"vior:~~Arg1(ResultInteger)", "sor:~~Arg2(String)"}},
             {"LowerCase", {"vsor:~~Arg1(String)"}},
             {"UpperCase", {"vsor:~~Arg1(String)"}},
             {"Pos", {"vior:~~Arg1(ResultInteger)", "sor:~~Arg2(SubString)", "sor:~~Arg3(String)"}},
             {"Replace",
              {"vsor:~~Arg1(String)", "sor:~~Arg2(OldPatternString)",
               "sor:~~Arg3(NewPatternString)", "bo:~~Arg4(ReplaceAllBoolean)",
               "bo:~~Arg5(IgnoreCaseBoolean)"}},
             {"Trim", {"vsor:~~Arg1(String)"}},
         }});
    // The three rows that IniFileWrite and IniFileRead share. cat appends six typed value rows to
    // them, giving each method nine rows that differ only in the leading v on the value rows.
    const Rows iniHead{"sor:~~Arg1(IniFileNameString)", "sor:~~Arg2(SectionString)",
                       "sor:~~Arg3(IdentString)"};
    // FileAndDir is DesktopOnly. GetSpecialFolder's choice list comes from %FOLDERS%, which
    // folderChoices fills with the folders that resolve on this machine.
    f.push_back(
        {-9,
         nullptr,
         DesktopOnly,
         {
             {"ApplicationDir", {"vsor:~~Arg1(DirString)"}},
             {"GetSpecialFolder",
              {"sor:~e%FOLDERS%~~Id(String)", "vsor:~~ResultFolderPath(String)"}},
             {"CreateDir", {"sor:~~Dir(String)"}},
             {"DirExists", {"sor:~~Dir(String)", "vbor:~~ResultExists(bool)"}},
             {"FileExists", {"sor:~~FileName(String)", "vbor:~~ResultExists(bool)"}},
             {"GetFileNames", {"sor:~~Dir(String)", "vsor:~~ResultFileNames(String)"}},
             {"GetFolderNames", {"sor:~~Dir(String)", "vsor:~~ResultFolderNames(String)"}},
             {"Copy", {"sor:~~SourceFileOrDir(String)", "sor:~~TargetDir(String)"}},
             {"RemoveDir", {"sor:~~Dir(String)"}},
             {"DeleteFile", {"sor:~~File(String)"}},
             {"IniFileWrite",
              cat({iniHead,
                   {"so:~~Arg4(AsString)", "io:~~Arg5(AsInteger)", "fo:~~Arg6(AsFloat)",
                    "bo:~~Arg7(AsBoolean)", "co:~~Arg8(AsColor)", "do:~~Arg9(AsDateTime)"}})},
             {"IniFileRead",
              cat({iniHead,
                   {"vso:~~Arg4(AsString)", "vio:~~Arg5(AsInteger)", "vfo:~~Arg6(AsFloat)",
                    "vbo:~~Arg7(AsBoolean)", "vco:~~Arg8(AsColor)", "vdo:~~Arg9(AsDateTime)"}})},
         }});
    // The two Color methods mirror each other. SetRedGreenBlue builds a color from three channel
    // rows, and GetRedGreenBlue splits a color into three channel rows.
    f.push_back(
        {-10,
         nullptr,
         0,
         {
             {"SetRedGreenBlue",
              {"vcor:~~Arg1(Color)", "io:~~Arg2(RedValueInteger(0-255))",
               "io:~~Arg3(GreenValueInteger(0-255))", "io:~~Arg4(BlueValueInteger(0-255))"}},
             {"GetRedGreenBlue",
              {"cor:~~Arg1(Color)", "vio:~~Arg2(RedValueInteger(0-255))",
               "vio:~~Arg3(GreenValueInteger(0-255))", "vio:~~Arg4(BlueValueInteger(0-255))"}},
         }});
    // Random has no object row, and each of its methods has its result as the first row.
    f.push_back({-11,
                 nullptr,
                 0,
                 {
                     {"RandomInteger", {"vior:~~Arg1(ResultInteger)", "ior:~~Arg2(RangeInteger)"}},
                     {"RandomFloat", {"vfor:~~Arg1(ResultFloat(0<=X<1))"}},
                 }});
    // Strings reuses the seven list methods, with an object row for the list itself.
    f.push_back({-12, "vor:~~Strings", 0, itemsLists()});
    // Shell is DesktopOnly. ShellExecute's Operation choices come from %SHELLOPS%, which
    // quotedList quotes in script syntax.
    f.push_back({-13,
                 nullptr,
                 DesktopOnly,
                 {
                     {"Open", {"sor:~~FileOrWebsiteURL(String)"}},
                     {"Print", {"sor:~~DocumentFile(String)"}},
                     {"Email", {"sor:~~EmailAddress(String)"}},
                     {"Browse", {"sor:~~Folder(String)"}},
                     {"ShellExecute",
                      {"sor:~e%SHELLOPS%~~Operation(String)", "sor:~~File(String)",
                       "so:~~Parameters(String)", "so:~~Directory(String)", "io:~~ShowCmd(Integer)",
                       "vio:~~Result(IntegerVariable)"}},
                     {"FindExecutable",
                      {"sor:~~File(String)", "sor:~~Directory(String)", "vsor:~~Result(String)"}},
                     {"FindWindow", {"sor:~~WindowName(String)", "vior:~~ResultHWND(Int)"}},
                     {"SetForegroundWindow", {"ior:~~hWnd(Int)"}},
                 }});
    // ListItem's SetProperties sets minEntries to 6: the object row plus all five rows.
    f.push_back({-14,
                 "vor:~~ListItem",
                 0,
                 {
                     {"SetProperties",
                      {"so:~~Caption", "io:~~ImageIndex", "so:~~SubItems", "bo:~~Selected",
                       "vsifcdbo:~~Variable"},
                      0,
                      6},
                     {"GetProperties",
                      {"vso:~~Caption", "vio:~~ImageIndex", "vso:~~SubItems", "vbo:~~Selected",
                       "vsifcdbo:~~Variable"}},
                     {"GetIndex", {"vior:~~Index"}},
                     {"MakeVisible", {}},
                     {"Delete", {}},
                 }});
    // TreeNode's SetProperties has four rows and no minEntries, unlike ListItem's, so
    // RequiredEntries derives its count from the last required row.
    f.push_back({-15,
                 "vor:~~TreeNode",
                 0,
                 {
                     {"SetProperties",
                      {"so:~~Caption", "io:~~ImageIndex", "bo:~~Selected", "vsifcdbo:~~Variable"}},
                     {"GetProperties",
                      {"vso:~~Caption", "vio:~~ImageIndex", "vbo:~~Selected", "vsifcdbo:~~Data"}},
                     {"GetLevel", {"vior:~~Level"}},
                     {"GetChildCount", {"vior:~~Count"}},
                     {"GetChildNode", {"vor:~~ResultChildNode", "ior:~~ChildIndex"}},
                     {"GetIndex", {"vior:~~Index"}},
                     {"GetAbsoluteIndex", {"vior:~~AbsoluteIndex"}},
                     {"Expand", {}},
                     {"Collapse", {}},
                     {"MakeVisible", {}},
                     {"Delete", {}},
                 }});
    // System is DesktopOnly, and each of its Is methods has a single result row.
    f.push_back(
        {-16,
         nullptr,
         DesktopOnly,
         {
             {"Is2000", {"vbor:~~Is2000(Bool)"}},
             {"IsXP", {"vbor:~~IsXP(Bool)"}},
             {"Is2003", {"vbor:~~Is2003(Bool)"}},
             {"IsVista", {"vbor:~~IsVista(Bool)"}},
             {"IsWin7", {"vbor:~~IsWin7(Bool)"}},
             {"GetOSVersion",
              {"vior:~~MajorVersion(Int)", "vio:~~MinorVersion(Int)", "vio:~~BuildNumber(Int)"}},
         }});
    // Registry is DesktopOnly. ReadValue and WriteValue use identical rows and differ only by
    // name.
    f.push_back({-17,
                 nullptr,
                 DesktopOnly,
                 {
                     {"CreateKey", {"sor:~~Key"}},
                     {"DeleteKey", {"sor:~~Key"}},
                     {"KeyExists", {"sor:~~Key", "vbor:~~Result(Bool)"}},
                     {"ReadValue", {"sor:~~Key", "sor:~~ValueName", "vsifcdbor:~~Value"}},
                     {"WriteValue", {"sor:~~Key", "sor:~~ValueName", "vsifcdbor:~~Value"}},
                     {"DeleteValue", {"sor:~~Key", "sor:~~ValueName"}},
                     {"ValueExists", {"sor:~~Key", "sor:~~ValueName", "vbor:~~Result(Bool)"}},
                 }});

    // Object families.
    f.push_back({0, "vor:~i10~~Panel", 0, panel});
    // Panel (code 0) and ScrollBox (code 4) reuse the same panel list and differ only in their
    // object rows.
    f.push_back({4, "vor:~i19~~ScrollBox", 0, panel});
    // Button's SetProperties and GetProperties are Unlisted, so ListMethods omits them while
    // MethodAvailable and DescribeArguments still accept them. Their rows containing "||" switch
    // to the ':' form in web projects.
    f.push_back({6,
                 "vor:~i15~~Button",
                 0,
                 {
                     {"SetCaption", {"sor:~~Caption"}},
                     {"GetCaption", {"vsor:~~Caption"}},
                     {"Click", {}, DesktopOnly},
                     {"SetFocus", {}, DesktopOnly},
                     {"SetProperties",
                      cat({{"so:~~Caption", "vo:~~Font", "co:~~FontColor",
                            "bo:~~Default||:~d~~Default", "bo:~~Cancel||:~d~~Cancel",
                            "bo:~~TabStop||:~d~~TabStop", "bo:~~WordWrap||:~d~~WordWrap"},
                           commonSetterTail()}),
                      Unlisted},
                     {"GetProperties",
                      cat({{"vso:~~Caption", "vo:~~Font", "vco:~~FontColor",
                            "vbo:~~Default||:~d~~Default", "vbo:~~Cancel||:~d~~Cancel",
                            "vbo:~~TabStop||:~d~~TabStop", "vbo:~~WordWrap||:~d~~WordWrap"},
                           commonGetterTail()}),
                      Unlisted},
                 }});
    // Image reuses bounds() for SetBounds. CopyToClipboard exists only on the desktop.
    f.push_back({8,
                 "vor:~i17~~Image",
                 0,
                 {
                     {"SaveToFile", {"sor:~~FileName"}},
                     {"LoadFromFile", {"sor:~~FileName"}},
                     {"SetBounds", bounds()},
                     {"CopyToClipboard", {}, DesktopOnly},
                 }});
    // Label's eight own property rows come before the thirteen shared ones, so its SetProperties
    // has 21 rows against Button's 20.
    f.push_back({9,
                 "vor:~i18~~Label",
                 0,
                 {
                     {"SetCaption", {"sor:~~Caption"}},
                     {"GetCaption", {"vsor:~~Caption"}},
                     {"SetFontProperties", fontSetter()},
                     {"GetFontProperties", fontGetter()},
                     {"SetProperties",
                      cat({{"so:~~Caption", "vo:~~Font", "co:~~FontColor",
                            "so:~eLeft,Right,Center~~Alignment",
                            "so:~eTop,Bottom,Center~~Layout||:~d~~Layout", "co:~~BackColor",
                            "bo:~~Transparent", "bo:~~WindowTitleBar||:~d~~WindowTitleBar"},
                           commonSetterTail()}),
                      Unlisted},
                     {"GetProperties",
                      cat({{"vso:~~Caption", "vo:~~Font", "vco:~~FontColor", "vso:~~Alignment",
                            "vso:~~Layout||:~d~~Layout", "vco:~~BackColor", "vbo:~~Transparent",
                            "vbo:~~WindowTitleBar||:~d~~WindowTitleBar"},
                           commonGetterTail()}),
                      Unlisted},
                 }});
    // Memo is open to both kinds of project. GetLine and DeleteLine pick a line by a LineIndex
    // row.
    f.push_back({10,
                 "vor:~i20~~Memo",
                 0,
                 {
                     {"SetText", {"sor:~~Text"}},
                     {"GetText", {"vsor:~~Text"}},
                     {"GetLineCount", {"vior:~~Count"}},
                     {"GetLine", {"vsor:~~LineText", "ior:~~LineIndex"}},
                     {"AddLine", {"sor:~~LineText"}},
                     {"DeleteLine", {"ior:~~LineIndex"}},
                     {"Clear", {}},
                     {"SaveToFile", {"sor:~~FileName"}},
                     {"LoadFromFile", {"sor:~~FileName"}},
                     {"SetFocus", {}},
                 }});
    // RichText is DesktopOnly as a whole, so none of its four methods appear in web projects.
    f.push_back({11,
                 "vor:~i21~~RichText",
                 DesktopOnly,
                 {
                     {"SetText", {"sor:~~Text"}},
                     {"GetText", {"vsor:~~Text"}},
                     {"SaveToFile", {"sor:~~FileName"}},
                     {"LoadFromFile", {"sor:~~FileName"}},
                 }});
    // DBQuery appends SetSQL and ExecuteSQL to the shared dataset methods.
    f.push_back({13, "vor:~i30~~DBQuery", 0,
                 dataSetMethods({{"SetSQL", {"sor:~~SQLStatement"}}, {"ExecuteSQL", {}}})});
    // DBTable appends only SetFilter to the shared dataset methods.
    f.push_back({14, "vor:~i31~~DBTable", 0, dataSetMethods({{"SetFilter", {"sor:~~Filter"}}})});
    // DBGrid's methods split by project kind: SetFocus on the desktop, paging only on the web.
    f.push_back({16,
                 "vor:~i33~~DBGrid",
                 0,
                 {
                     {"SetFocus", {}, DesktopOnly},
                     {"NextPage", {}, WebOnly},
                     {"PriorPage", {}, WebOnly},
                 }});
    // The data-aware edit, memo and check box answer only SetFocus among their own methods.
    f.push_back({18, "vor:~i35~~DBEdit", 0, setFocus});
    f.push_back({19, "vor:~i36~~DBMemo", 0, setFocus});
    f.push_back({20, "vor:~i37~~DBCheckBox", 0, setFocus});
    // The data-aware list box, combo box and radio group put SetFocus before the seven list
    // methods.
    f.push_back({21, "vor:~i38~~DBListBox", 0, with(setFocus, itemsLists())});
    f.push_back({22, "vor:~i39~~DBComboBox", 0, with(setFocus, itemsLists())});
    f.push_back({23, "vor:~i40~~DBRadioGroup", 0, with(setFocus, itemsLists())});
    f.push_back({24, "vor:~i41~~DBLookupListBox", 0, setFocus});
    f.push_back({25, "vor:~i42~~DBLookupComboBox", 0, setFocus});
    f.push_back({26, "vor:~i43~~DBRichText", 0, setFocus});
    // DBImage is DesktopOnly, with one method that takes no rows.
    f.push_back({27, "vor:~i44~~DBImage", DesktopOnly, {{"PasteFromClipboard", {}}}});
    f.push_back(
        {28,
         "vor:~i45~~DBChart",
         0,
         {
             {"AddValue",
              {"sor:~~SeriesTitle", "vifdo:~~XValue", "vifdo:~~YValue", "so:~~Label", "co:~~Color",
               "vio:~~ResultValueIndex"}},
             {"DeleteValue", {"sor:~~SeriesTitle", "io:~~ValueIndex"}},
             {"ClearValue", {"sor:~~SeriesTitle"}},
             {"SetValue",
              {"sor:~~SeriesTitle", "ior:~~ValueIndex", "vifdo:~~XValue", "vifdo:~~YValue"}},
         }});
    // Report is DesktopOnly. Each export method takes a single file name row, and the printing
    // methods take none.
    f.push_back({29,
                 "vor:~i46~~Report",
                 DesktopOnly,
                 {
                     {"Preview", {}},
                     {"Print", {}},
                     {"PrinterSetup", {}},
                     {"ExportPDFFile", {"sor:~~PDFFileName"}},
                     {"ExportRichTextFile", {"sor:~~RichTextFileName"}},
                     {"ExportExcelFile", {"sor:~~ExcelFileName"}},
                     {"ExportTextFile", {"sor:~~TextFileName"}},
                 }});
    // RepLabel and RepMemo (code 37) each have a single setter.
    f.push_back({32, "vor:~i49~~RepLabel", 0, {{"SetCaption", {"sor:~~Caption"}}}});
    f.push_back({37, "vor:~i54~~RepMemo", 0, {{"SetText", {"sor:~~Text"}}}});
    // Shared by Edit and MaskEdit.
    const std::vector<MethodSpec> edit{
        {"SetText", {"sor:~~Text"}}, {"GetText", {"vsor:~~Text"}}, {"SetFocus", {}}};
    f.push_back({42, "vor:~i59~~Edit", 0, edit});
    f.push_back({47, "vor:~i64~~MaskEdit", 0, edit});
    // Shared by CheckBox and RadioButton.
    const std::vector<MethodSpec> check{
        {"SetValue", {"bor:~~BooleanValue"}},
        {"GetValue", {"vbor:~~BooleanValue"}},
        {"SetCaption", {"sor:~~Caption"}},
        {"GetCaption", {"vsor:~~Caption"}},
        {"SetFocus", {}},
    };
    f.push_back({43, "vor:~i60~~CheckBox", 0, check});
    f.push_back({44, "vor:~i61~~RadioButton", 0, check});
    // The ListBox list: four own methods followed by the seven list methods, eleven in all.
    const std::vector<MethodSpec> listBox = with({{"GetText", {"vsor:~~Text"}},
                                                  {"SetItemIndex", {"ior:~~ItemIndex"}},
                                                  {"GetItemIndex", {"vior:~~ItemIndex"}},
                                                  {"SetFocus", {}}},
                                                 itemsLists());
    f.push_back({45, "vor:~i62~~ListBox", 0, listBox});
    // ComboBox puts a DesktopOnly SetText in front of the ListBox list, giving twelve. In web
    // projects its own methods match ListBox's.
    f.push_back(
        {46, "vor:~i63~~ComboBox", 0, with({{"SetText", {"sor:~~Text"}, DesktopOnly}}, listBox)});
    f.push_back({48,
                 "vor:~i65~~SpinEdit",
                 0,
                 {{"SetValue", {"ior:~~IntegerValue"}},
                  {"GetValue", {"vior:~~IntegerValue"}},
                  {"SetFocus", {}}}});
    f.push_back({49,
                 "vor:~i66~~DateTimePicker",
                 0,
                 {{"SetDateTime", {"dor:~~DateTime"}},
                  {"GetDateTime", {"vdor:~~DateTime"}},
                  {"SetFocus", {}}}});
    f.push_back({50,
                 "vor:~i72~~ColorBox",
                 0,
                 {{"SetSelectedColor", {"cor:~~SelectedColor"}},
                  {"GetSelectedColor", {"vcor:~~SelectedColor"}}}});
    // Shared by TrackBar (51), ProgressBar (52) and ScrollBar (59). ScrollBar is pushed after code
    // 52, which findFamily does not mind.
    const std::vector<MethodSpec> position{{"SetPosition", {"ior:~~Position"}},
                                           {"GetPosition", {"vior:~~Position"}}};
    f.push_back({51, "vor:~i73~~TrackBar", 0, position});
    f.push_back({52, "vor:~i74~~ProgressBar", 0, position});
    f.push_back({59, "vor:~i81~~ScrollBar", 0, position});
    // TreeView's AddNode sets minEntries to 3: the object row plus both rows.
    f.push_back({53,
                 "vor:~i75~~TreeView",
                 0,
                 {
                     {"GetSelectedName", {"vsor:~~NameString"}},
                     {"GetSelected", {"vor:~~NodeObject"}},
                     {"GetCount", {"vior:~~Count"}},
                     {"GetNode", {"ior:~~Index", "vor:~~NodeObject"}},
                     {"AddNode", {"vo:~~ParentNode", "vo:~~ResultNode"}, 0, 3},
                     {"DeleteNode", {"ior:~~Index"}},
                     {"Clear", {}},
                 }});
    // ListView's AddItem has a single row and no minEntries, unlike TreeView's AddNode.
    f.push_back({54,
                 "vor:~i76~~ListView",
                 0,
                 {
                     {"GetSelectedName", {"vsor:~~NameString"}},
                     {"GetSelected", {"vor:~~ItemObject"}},
                     {"GetCount", {"vior:~~Count"}},
                     {"GetItem", {"ior:~~Index", "vor:~~ItemObject"}},
                     {"AddItem", {"vo:~~ResultItem"}},
                     {"DeleteItem", {"ior:~~Index"}},
                     {"Clear", {}},
                 }});
    f.push_back({55,
                 "vor:~i77~~WebBrowser",
                 0,
                 {{"Navigate", {"sor:~~URL"}},
                  {"GoBack", {}},
                  {"GoForward", {}},
                  {"Refresh", {}},
                  {"Stop", {}}}});
    f.push_back({56,
                 "vor:~i78~~MediaPlayer",
                 0,
                 {{"SetFileName", {"sor:~~FileName"}},
                  {"Play", {}},
                  {"Pause", {}},
                  {"Stop", {}},
                  {"Close", {}}}});
    // ImageList is DesktopOnly, and all its methods act on its tray icon.
    f.push_back({57,
                 "vor:~i79~~ImageList",
                 DesktopOnly,
                 {
                     {"TrayIconSetVisible", {"bor:~~Visible(Bool)"}},
                     {"TrayIconSetIconIndex", {"ior:~~Index(Int)"}},
                     {"TrayIconShowBalloonHint", {}},
                     {"TrayIconSetBalloonHint", {"sor:~~Hint(String)"}},
                     {"TrayIconSetBalloonTitle", {"sor:~~Title(String)"}},
                     {"TrayIconSetAnimate", {"bor:~~Animate(Bool)"}},
                     {"TrayIconSetAnimateInterval", {"ior:~~Interval(Int)"}},
                 }});
    // Timer lists its own SetEnabled and GetEnabled. findMethod finds them first, so
    // DescribeArguments and MethodAvailable use these entries rather than the generic handling.
    f.push_back({58,
                 "vor:~i80~~Timer",
                 0,
                 {{"SetEnabled", {"bor:~~Enabled"}},
                  {"GetEnabled", {"vbor:~~Enabled"}},
                  {"SetInterval", {"ior:~~Interval"}},
                  {"GetInterval", {"vior:~~Interval"}}}});
    f.push_back({60,
                 "vor:~i82~~MonthCalendar",
                 0,
                 {{"SetDate", {"dor:~~Date"}}, {"GetDate", {"vdor:~~Date"}}}});
    // Four-method lists built by textAndAlpha: caption serves FadeLabel and FadeButton, and text
    // serves Text, Shape, Balloon and Note.
    const auto caption =
        textAndAlpha("SetCaption", "GetCaption", "sor:~~Caption", "vsor:~~Caption");
    const auto text = textAndAlpha("SetText", "GetText", "sor:~~Text", "vsor:~~Text");
    f.push_back({61, "vor:~i84~~FadeLabel", 0, caption});
    f.push_back({63, "vor:~i83~~FadeButton", 0, caption});
    f.push_back({62, "vor:~i85~~Text", 0, text});
    f.push_back({64, "vor:~i86~~Shape", 0, text});
    f.push_back({65, "vor:~i87~~Balloon", 0, text});
    f.push_back({66, "vor:~i88~~Note", 0, text});
    // FlashPlayer is DesktopOnly as a whole.
    f.push_back({68,
                 "vor:~i98~~FlashPlayer",
                 DesktopOnly,
                 {{"SetFileName", {"sor:~~FileName"}},
                  {"GetFileName", {"vsor:~~ResultFileName"}},
                  {"Play", {}},
                  {"Stop", {}},
                  {"Back", {}},
                  {"Forward", {}},
                  {"Rewind", {}}}});
    // PDFReader is open to both kinds of project, but its only method is DesktopOnly, so a web
    // project lists none of its own methods.
    f.push_back({69, "vor:~i99~~PDFReader", 0, {{"LoadFile", {"sor:~~FileName"}, DesktopOnly}}});
    // SlideShow is DesktopOnly. It pairs getters and setters for folder, index and interval with
    // playback and navigation methods that take no rows.
    f.push_back({70,
                 "vor:~i100~~SlideShow",
                 DesktopOnly,
                 {
                     {"Play", {}},
                     {"Stop", {}},
                     {"First", {}},
                     {"Last", {}},
                     {"Prior", {}},
                     {"Next", {}},
                     {"GetFolder", {"vsor:~~ResultFolder"}},
                     {"SetFolder", {"sor:~~Folder"}},
                     {"GetFileNames", {"vsor:~~ResultFileNames"}},
                     {"GetCount", {"vior:~~ResultCount"}},
                     {"GetIndex", {"vior:~~ResultIndex"}},
                     {"SetIndex", {"ior:~~Index"}},
                     {"GetInterval", {"vior:~~ResultInterval"}},
                     {"SetInterval", {"ior:~~Interval"}},
                     {"LoadImageFile", {"sor:~~FileName"}},
                 }});
    // VariableList has code 71 and is DesktopOnly. SystemObjectNames offers it by name in desktop
    // projects.
    f.push_back(
        {71,
         "vor:~i102~~VariableList",
         DesktopOnly,
         {
             {"Read", {"vsifdbcor:~~ResultVariable", "ior:~~Index(Int)"}},
             {"Write", {"vsifdbcor:~~Variable", "ior:~~Index(Int)"}},
             {"Add", {"vsifdbcor:~~Variable", "vio:~~ResultIndex(Int)"}},
             {"Delete", {"ior:~~Index(Int)"}},
             {"Clear", {}},
             {"GetCount", {"vior:~~ResultCount(Int)"}},
             {"AddSubList", {"vo:~~ResultSubVariableList"}},
             {"DeleteSubList", {"ior:~~SubListIndex(Int)"}},
             {"ClearSubLists", {}},
             {"GetSubList", {"vor:~~ResultSubVariableList", "ior:~~SubVariableLIstIndex(Int)"}},
             {"GetSubCount", {"vior:~~ResultSubListCount(Int)"}},
             {"SaveToFile", {"sor:~~FileName(String)"}},
             {"LoadFromFile", {"sor:~~FileName(String)"}},
         }});
    return f;
}

} // namespace

// Built on first call and kept for the life of the program, so pointers returned by findFamily
// stay valid. Initialising a static local runs once, even when the first calls come from several
// threads at the same time.
const std::vector<FamilySpec> &families()
{
    static const std::vector<FamilySpec> all = build();
    return all;
}

// A linear scan that returns the first family with the code. It returns null for codes outside the
// ones pushed in build, for example object codes 1 to 3. Callers such as ListMethods then offer
// only the generic methods, and only to controls.
const FamilySpec *findFamily(int code)
{
    for (const FamilySpec &family : families())
        if (family.code == code)
            return &family;
    return nullptr;
}

} // namespace pw::catalog
