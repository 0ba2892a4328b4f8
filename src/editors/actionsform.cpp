/*
 * Edits one list of actions in a modal dialog, either as rows with a parameter panel or, when the
 * project uses script naming, as script text on a second tab. The dialog works on m_list, a deep
 * copy of the caller's list, and DoEditActions copies it back only when the dialog was accepted
 * and something changed. Every edit runs inside snapshot(), which serialises m_list before and
 * after the change and pushes a ListStateCommand, so undo and redo restore whole-list states. The
 * free functions decide which commands are offered, which panel rows each command shows, the
 * one-line settings text of a row, and the defaults a command starts from. Nested Then, Else, Do
 * and Loop lists open another editor through nestedEditor, and that editor shares the parent's
 * variables.
 */
#include "editors/actionsform.h"

#include "common/clipboardstream.h"
#include "editors/codeeditor.h"
#include "editors/ifform.h"
#include "editors/methodargumentsform.h"
#include "editors/selectcolorform.h"
#include "engine/targets.h"
#include "engine/values.h"
#include "engine/variables.h"
#include "host/namelists.h"
#include "methods/arguments.h"
#include "methods/catalog.h"
#include "platform/messagebox.h"
#include "storage/records.h"
#include "storage/streams.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace pw {

// Hook used by openNested to edit a nested list. It starts as DoEditActions, so assigning another
// function changes how every nested list is edited without touching openNested.
std::function<bool(QWidget *, TAuActions &, const ActionEditContext &)> TActionsForm::nestedEditor =
    DoEditActions;

namespace {

// Number of label, box and button slots that buildUi creates once. showPanel fills at most this
// many non-check rows and ignores any beyond them. ctMessage, with five slot rows, is the largest
// list in ParameterRows.
constexpr int PanelRowCount = 6;

// `names` is the key that names() later turns into the drop-down's suggestions. The empty default
// key gives an empty list.
PanelRow row(const char *label, PanelBinding binding, const char *names = "")
{
    PanelRow r;
    r.label = QString::fromUtf8(label);
    r.binding = binding;
    r.names = QString::fromUtf8(names);
    return r;
}

// `choices` and `values` are parallel lists: the k-th label is shown and the k-th value is stored
// in OptionInt. For example, ctPrintReport stores 1 for "Printer" and 0 for "PDF File (.pdf)".
PanelRow choice(const char *label, PanelBinding binding, QStringList choices, QList<int> values)
{
    PanelRow r = row(label, binding);
    r.choices = std::move(choices);
    r.values = std::move(values);
    return r;
}

// The caption becomes the nested editor's window title in openNested.
PanelRow nested(const char *label, PanelBinding binding, const char *caption)
{
    PanelRow r = row(label, binding);
    r.nestedCaption = QString::fromUtf8(caption);
    return r;
}

// A set StringParam always wins. Otherwise an empty list gives "[None]" and any other list gives
// "[Actions]". The result is used both for the nested-list buttons and for the settings column.
QString summary(const TAuActions &list)
{
    if (!list.StringParam.isEmpty())
        return list.StringParam;
    return list.Actions.isEmpty() ? QStringLiteral("[None]") : QStringLiteral("[Actions]");
}

// Relies on enum order: every command from ctOpenDataSet through ctDataSetRefresh counts as a data
// set command and gets the single DataSet row.
bool isDataSetCommand(TCommandType c)
{
    return c >= ctOpenDataSet && c <= ctDataSetRefresh;
}

// Deep copies through the project file's own record writer and reader.
bool copyList(const TAuActions &from, TAuActions &to)
{
    // The writer lives in its own scope, so it is gone before InStream reads the same bytes. A
    // failed write returns false and leaves `to` untouched.
    QByteArray bytes;
    {
        OutStream out(&bytes);
        if (!WriteActions(out, from) || out.failed())
            return false;
    }
    InStream in(bytes);
    return ReadActions(in, to);
}

// The kind of a call target as the editor stores it (TObjectType, -1 app,
// -2 page, -6 menu item, -7 status panel); NoMethodFamily when unknown.
int targetKind(const QString &name, const TPageData *page)
{
    // Tries the kinds in a fixed order: application, then page (or "~Form"), then panel objects,
    // menu items and status panels. For each kind the script-style name is tried before the plain
    // one. Without a page, only the application and the form can be found.
    if (NamesApplication(name, apstScript))
        return mfApp;
    if (NamesPage(name, apstScript) || name == QLatin1String("~Form"))
        return mfForm;
    if (!page)
        return NoMethodFamily;
    if (const TAuObject *o = FindPageObject(page->PanelObject.get(), name, apstScript))
        return o->ObjectType;
    if (const TAuObject *o = FindPageObject(page->PanelObject.get(), name, apstNone))
        return o->ObjectType;
    // FindMenuItem takes a non-const list pointer, while the page is only available here as const.
    auto *menu = const_cast<OwnedList<TMenuItemData> *>(&page->MainMenu);
    if (FindMenuItem(menu, name, apstScript) || FindMenuItem(menu, name, apstNone))
        return mfMenuItem;
    if (StatusPanelIndex(name, apstScript, true) >= 0 ||
        StatusPanelIndex(name, apstNone, true) >= 0)
        return mfStatusBarPanel;
    return NoMethodFamily;
}

// The list of actions; a drop moves the dragged row.
class ActionTree : public QTreeWidget
{
public:
    // Keeps the owning form so that drops go through moveAction, which records undo and rebuilds
    // the rows.
    explicit ActionTree(TActionsForm *form) : QTreeWidget(form), m_form(form) {}

protected:
    void dropEvent(QDropEvent *event) override
    {
        // Only the current item's row is moved, so a drag of a multi-row selection still moves
        // just that one row.
        const int from = currentIndex().row();
        QTreeWidgetItem *on = itemAt(event->position().toPoint());
        // A drop below the last row, where no item is under the cursor, targets the last row.
        const int to = on ? indexOfTopLevelItem(on) : topLevelItemCount() - 1;
        // IgnoreAction stops QTreeWidget from moving items itself. The model changes only through
        // moveAction, and the tree is then rebuilt from m_list.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (from >= 0 && to >= 0 && from != to)
            m_form->moveAction(from, to);
    }

private:
    TActionsForm *m_form;
};

// Restores one of two states of the edited list.
class ListStateCommand : public QUndoCommand
{
public:
    // Holds two serialised states of the whole list. `restore` is the form's restore(), which
    // reads the bytes back into m_list.
    ListStateCommand(const QString &text, QByteArray before, QByteArray after,
                     std::function<void(const QByteArray &)> restore)
        : QUndoCommand(text), m_before(std::move(before)), m_after(std::move(after)),
          m_restore(std::move(restore))
    {}
    void undo() override { m_restore(m_before); }
    // QUndoStack::push calls redo() at once, but snapshot has already applied the change. The
    // first call therefore only marks the command done, and only later redos restore `after`.
    void redo() override
    {
        if (m_done)
            m_restore(m_after);
        m_done = true;
    }

private:
    QByteArray m_before, m_after;
    std::function<void(const QByteArray &)> m_restore;
    bool m_done = false;
};

} // namespace

// Rows for the argument form of a variable operation, in the order Param1, Param2, Param3; the
// first row is the result. Each row is "flags:title", and the flag letters are read the way the
// palette hint reads them: v variable, r request, s/i/f/c/d/b data types, o object, a array. The
// number of rows (two or three) also decides how many of Param1..Param3 rowButtonClicked passes
// in. Other commands return an empty list.
QStringList OperandRows(TCommandType command)
{
    switch (command) {
    case ctAssign:
        return {"visfbdcor:~~Arg1(Result)", "vr:~~Arg2"};
    case ctAdd:
        return {"visfr:~~Arg1(Result)", "vr:~~Arg2", "vr:~~Arg3"};
    case ctSub:
    case ctMul:
        return {"vifr:~~Arg1(Result)", "vr:~~Arg2", "vr:~~Arg3"};
    case ctDiv:
        return {"vfr:~~Arg1(Result)", "ifr:~~Arg2", "ifr:~~Arg3"};
    case ctNot:
        return {"vbr:~~Arg1(Result, boolean variable)", "vbr:~~Arg2(Boolean variable)"};
    case ctAnd:
    case ctOr:
        return {"vbr:~~Arg1(Result, boolean variable)", "vbr:~~Arg2(Boolean variable)",
                "vbr:~~Arg3(Boolean variable)"};
    case ctEqu:
    case ctInequ:
        return {"vbr:~~Arg1(Result, boolean variable)",
                "vsifcdbr:~~Arg2(String, integer, float, color, boolean or datetime)",
                "vr:~~Arg3(String, integer, float, color, boolean or datetime)"};
    case ctLess:
    case ctGreater:
    case ctLessOrEqu:
    case ctGreaterOrEqu:
        return {"vbr:~~Arg1(Result, boolean variable)",
                "vifdr:~~Arg2(Integer, float, datetime variable)", "vr:~~Arg3(Variable or value)"};
    case ctReferenceTo:
        return {"vor:~~Arg1(Result, object variable)", "vsifcdbar:~~Arg2(Variable)"};
    case ctReferenceAssign:
        return {"vor:~~Arg1(Result, object variable)", "vor:~~Arg2(Object variable)"};
    case ctTrunc:
        return {"vir:~~Arg1(Result, integer variable)", "vfr:~~Arg2(Float variable)"};
    case ctIntToStr:
        return {"vsr:~~Arg1(Result, string variable)", "vir:~~Arg2(Integer variable)"};
    case ctFloatToStr:
        return {"vsr:~~Arg1(Result, string variable)", "vfr:~~Arg2(Float variable)"};
    case ctDateTimeToStr:
    case ctDateToStr:
    case ctTimeToStr:
        return {"vsr:~~Arg1(Result, string variable)", "vdr:~~Arg2(DateTime variable)"};
    case ctStrToInt:
        return {"vir:~~Arg1(Result, integer variable)", "vsr:~~Arg2(String variable)",
                "vb:~~Arg3(Success, boolean variable)"};
    case ctStrToFloat:
        return {"vfr:~~Arg1(Result, float variable)", "vsr:~~Arg2(String variable)",
                "vb:~~Arg3(Success, boolean variable)"};
    case ctStrToDateTime:
        return {"vdr:~~Arg1(Result, datetime variable)", "vsr:~~Arg2(String variable)",
                "vb:~~Arg3(Success, boolean variable)"};
    case ctArraySetCount:
        return {"vaor:~~Arg1(Array variable)", "ior:~~Arg2(Count, integer variable"};
    case ctArrayGetCount:
        return {"vior:~~Arg1(Result, integer variable)", "vaor:~~Arg2(Array variable)"};
    case ctArrayGetElement:
        return {"vor:~~Arg1(Result, object variable)", "vaor:~~Arg2(Array variable)",
                "ior:~~Arg3(Element Index)"};
    default:
        return {};
    }
}

// Panel rows of a command, in display order. Each binding names the TAuAction field the row edits,
// and `names` picks the suggestion list used by names(). Commands without parameters get an empty
// list and an empty panel.
QList<PanelRow> ParameterRows(TCommandType c)
{
    using B = PanelBinding;
    // Built on each call. "Never" is stored as 1 and every other entry as its own number of
    // milliseconds, so "1500" stores 1500 in OptionInt.
    static const QStringList closeAfter{
        "Never", "500",   "700",   "1000",  "1500",  "2000",   "3000",   "5000",   "7000",  "10000",
        "15000", "20000", "30000", "50000", "70000", "100000", "150000", "200000", "300000"};
    QList<int> closeValues{1};
    for (qsizetype i = 1; i < closeAfter.size(); ++i)
        closeValues << closeAfter.at(i).toInt();
    switch (c) {
    case ctShowPage:
    case ctShowPageModal:
    case ctShowFullScreenBackground: {
        QList<PanelRow> rows{row("Form Name:", B::Param1, "pages"),
                             choice("Close after (ms):", B::OptionInt, closeAfter, closeValues),
                             row("Press any key or click to close form", B::OptionBool)};
        // Only a modal page gets a Result Actions row. openNested also marks that nested editor as
        // a modal-result context.
        if (c == ctShowPageModal)
            rows << nested("Result Actions:", B::Actions1, "Actions (Modal Result)");
        return rows;
    }
    case ctGoToPage:
        return {row("Form Name:", B::Param1, "pages")};
    case ctSetWindowState:
        return {
            choice("Window State:", B::OptionInt, {"Normal", "Minimized", "Maximized"}, {0, 1, 2})};
    case ctMessage:
        return {row("Message:", B::Param1), row("Caption:", B::Param2),
                choice("Icon and Buttons:", B::OptionInt,
                       {"WARNING [OK]", "INFORMATION [OK]", "STOP [OK]", "QUESTION\t[YES,NO]",
                        "QUESTION\t[YES,NO,CANCEL]"},
                       {0, 1, 2, 3, 4}),
                nested("YES Actions...", B::Actions1, "Actions (Message YES)"),
                nested("NO Actions...", B::Actions2, "Actions (Message NO)")};
    case ctOpenDatabase:
    case ctCloseDatabase:
        return {row("Database:", B::Param1, "databases")};
    case ctPreviewPreport:
    case ctPrinterSetup:
        return {row("Report:", B::Param1, "reports")};
    case ctPrintReport:
        return {row("Report:", B::Param1, "reports"),
                choice("Output:", B::OptionInt,
                       {"Printer", "PDF File (.pdf)", "RichText File (.rtf)", "Excel File (.xls)",
                        "Text File (.txt)"},
                       {1, 0, 2, 3, 4})};
    case ctPrintChart:
        return {row("DBChart:", B::Param1, "charts")};
    case ctExecuteSQL:
        return {row("DBQuery:", B::Param1, "queries")};
    case ctShellExecute:
        return {row("File Name:", B::Param1), row("Parameter:", B::Param2),
                row("Default Directory:", B::Param3)};
    case ctDBGridNextPage:
    case ctDBGridPriorPage:
        return {row("DBGrid:", B::Param1, "dbgrids")};
    case ctIfThenElse:
        return {row("If:", B::Param1, "booleans"), row("Old Version", B::ClassicIf),
                nested("Then Actions:", B::Actions1, "Actions (Then Do)"),
                nested("Else Actions:", B::Actions2, "Actions (Else Do)")};
    case ctSetObjectEnabled:
    case ctSetObjectVisible:
        return {choice("Value:", B::OptionBool, {"False", "True"}, {0, 1}),
                row("Object:", B::Param2, "enablevisible")};
    case ctSetObjectFont:
        return {row("Font:", B::Font), row("Object:", B::Param2, "fontobjects")};
    case ctSetObjectColor:
        return {row("BackColor:", B::Color), row("Object:", B::Param2, "colorobjects")};
    case ctSetObjectText:
        return {row("Text:", B::Param1), row("Text Object:", B::Param2, "textobjects")};
    case ctSetObjectImage:
        return {row("Image:", B::Picture), row("Image Object:", B::Param2, "images")};
    case ctSetObjectSelected:
    case ctSetObjectUnselected:
        // ItemIndex has neither choices nor a names key, so showPanel gives it an editable box
        // holding the number.
        return {row("Object:", B::Param2, "selectobjects"), row("ItemIndex:", B::OptionInt)};
    case ctSetDataSetFieldValue:
        return {row("DataSet:", B::Param1, "datasets"), row("Field Name:", B::Param2),
                row("Value(Object):", B::Param3, "fieldvalueobjects")};
    case ctSetModalResult:
        return {choice("Modal Result:", B::OptionInt, {"None", "Ok", "Cancel"}, {0, 1, 2})};
    case ctDataSetLocate:
        return {row("DataSet:", B::Param1, "datasets"), row("Key Field:", B::Param2),
                row("Key Value:", B::Param3, "locateobjects"), row("Partial Key", B::OptionBool)};
    case ctCallObjectMethod:
        return {row("Object:", B::Param1, "callobjects"), row("Method:", B::Method),
                row("Arguments:", B::Arguments)};
    case ctCallMethod:
        // The "systemobjects" key makes showPanel list system families, storing each family's code
        // in OptionInt rather than the label.
        return {row("Categories:", B::OptionInt, "systemobjects"), row("Method:", B::Method),
                row("Arguments:", B::Arguments)};
    case ctWhileDo:
        return {row("While:", B::Param1, "booleans"),
                choice("True/False:", B::OptionInt,
                       {"While True Do (While...Do Loop...)",
                        "While False Do (While not...Do Loop...)"},
                       {0, 1}),
                nested("Do Actions:", B::Actions1, "Actions (WhileDoLoop)")};
    case ctCallCustomMethod:
        return {row("Method Name:", B::Param1, "custommethods")};
    case ctLoop:
        return {row("Loop Count:", B::Param1, "integers"),
                row("True to Break:", B::Param2, "breaks"),
                nested("Loop Actions:", B::Actions1, "Actions (Loop)")};
    default:
        if (isDataSetCommand(c))
            return {row("DataSet:", B::Param1, "datasets")};
        // Every variable operation shares one Operands button, which opens the argument form with
        // the rows from OperandRows.
        if (c >= ctFirstVariableOperation && c <= ctLastVariableOperation)
            return {row("Arguments:", B::Operands)};
        return {};
    }
}

// The order here is the order of the Action Type drop-down. addAction falls back to the first
// entry when its default command is not offered. Object calls are left out of project-level lists.
// Both loops rely on enum ranges: everything from ctAssign to ctGreaterOrEqu and from ctTrunc to
// ctStrToDateTime.
QList<TCommandType> OfferedCommands(const TAutoRunProject &project, bool projectList)
{
    const bool scripts = project.AppScriptType == apstScript;
    const bool web = project.ApplicationType == atWebStandAlone;
    QList<TCommandType> out;
    if (!projectList)
        out << ctCallObjectMethod;
    out << ctCallMethod << ctCallCustomMethod << ctIfThenElse << ctLoop;
    for (int c = ctAssign; c <= ctGreaterOrEqu; ++c)
        out << TCommandType(c);
    for (int c = ctTrunc; c <= ctStrToDateTime; ++c)
        out << TCommandType(c);
    // Projects with script naming stop here, offering only calls, if, loop and variable
    // operations.
    if (scripts)
        return out;
    // Used only by the web branch. The desktop branch lists the same data set range itself and
    // then adds the report and chart commands in its own order.
    auto dataSets = [&] {
        for (int c = ctOpenDataSet; c <= ctDataSetRefresh; ++c)
            out << TCommandType(c);
        out << ctExecuteSQL << ctSetDataSetFieldValue << ctDataSetLocate << ctDBGridNextPage
            << ctDBGridPriorPage;
    };
    auto setters = [&] {
        for (int c = ctSetObjectEnabled; c <= ctSetObjectUnselected; ++c)
            out << TCommandType(c);
    };
    // Project-level lists get page display, messages, shell execution and exit, but no data set or
    // object setters.
    if (projectList) {
        out << ctShowPageModal << ctShowPage << ctShowFullScreenBackground << ctMessage
            << ctShellExecute << ctExit;
    } else if (web) {
        out << ctShowPageModal << ctGoToPage << ctNextPage << ctPreviousPage << ctFirstPage
            << ctLastPage << ctClosePage;
        dataSets();
        setters();
        out << ctMessage << ctExit;
    } else {
        out << ctShowPageModal << ctSetModalResult << ctShowPage << ctShowFullScreenBackground
            << ctGoToPage << ctNextPage << ctPreviousPage << ctFirstPage << ctLastPage
            << ctSetWindowState << ctClosePage << ctOpenDatabase << ctCloseDatabase;
        for (int c = ctOpenDataSet; c <= ctDataSetRefresh; ++c)
            out << TCommandType(c);
        out << ctExecuteSQL << ctSetDataSetFieldValue << ctDataSetLocate << ctPreviewPreport
            << ctPrintReport << ctPrinterSetup << ctPrintChart;
        setters();
        out << ctApplicationMinimize << ctApplicationRestore << ctMessage << ctShellExecute
            << ctExit;
    }
    return out;
}

// Text of the Settings column. Worked examples: ctAdd with Param1 "x", Param2 "y", Param3 "1"
// gives "x = y + 1"; ctMessage gives "[Caption] Message"; ctStrToInt with "n", "s", "ok" gives "n
// = StringToInteger(s, ok)". Commands matched by none of the cases give an empty string.
QString ActionSettingsText(const TAuAction &a)
{
    const TCommandType c = a.Command;
    auto joined = [](const QStringList &lines) { return lines.join(QStringLiteral(", ")); };
    switch (c) {
    case ctShowPage:
    case ctShowPageModal:
    case ctGoToPage:
    case ctShowFullScreenBackground:
    case ctOpenDatabase:
    case ctCloseDatabase:
    case ctPreviewPreport:
    case ctPrintReport:
    case ctPrintChart:
    case ctExecuteSQL:
    case ctShellExecute:
    case ctDBGridNextPage:
    case ctDBGridPriorPage:
        return a.Param1;
    case ctSetWindowState: {
        static const QStringList states{"Normal", "Minimized", "Maximized"};
        // QStringList::value returns an empty string for an OptionInt outside 0..2.
        return states.value(a.OptionInt);
    }
    case ctMessage:
        return u'[' + a.Param2 + QStringLiteral("] ") + a.Param1;
    case ctIfThenElse:
        // OptionInt of -1 is the variable form, "If var Then ... Else ...". Any other value is a
        // condition built by TIfForm and is named by it.
        if (a.OptionInt != -1)
            return TIfForm::ConditionName(a.OptionInt);
        return QStringLiteral("If ") + a.Param1 + QStringLiteral(" Then ") + summary(a.Actions1) +
               QStringLiteral(" Else ") + summary(a.Actions2);
    case ctSetObjectEnabled:
    case ctSetObjectVisible:
    case ctSetObjectFont:
    case ctSetObjectColor:
    case ctSetObjectText:
    case ctSetObjectImage:
    case ctSetObjectSelected:
    case ctSetObjectUnselected:
    case ctSetDataSetFieldValue:
    case ctDataSetLocate:
        return a.Param2;
    case ctSetModalResult: {
        static const QStringList results{"None", "OK", "Cancel"};
        return results.value(a.OptionInt);
    }
    case ctCallObjectMethod:
        // For object calls the first line of Param3 repeats the object name, so mid(1) drops it.
        // Plain method calls show every argument line.
        return a.Param1 + u'.' + a.Param2 + u'(' + joined(ArgumentLines(a.Param3).mid(1)) + u')';
    case ctCallMethod:
        return u'[' + MethodFamilyName(a.OptionInt) + QStringLiteral("].") + a.Param2 + u'(' +
               joined(ArgumentLines(a.Param3)) + u')';
    case ctCallCustomMethod:
        return QStringLiteral("Call ") + a.Param1;
    case ctLoop:
        return QStringLiteral("Loop ") + summary(a.Actions1) + QStringLiteral(" Count [") +
               a.Param1 + QStringLiteral("] Break [") + a.Param2 + u']';
    case ctAssign:
        return a.Param1 + QStringLiteral(" = ") + a.Param2;
    case ctNot:
        return a.Param1 + QStringLiteral(" = ! ") + a.Param2;
    case ctEqu:
        return a.Param1 + QStringLiteral(" = ") + a.Param2 + QStringLiteral(" == ") + a.Param3;
    default:
        break;
    }
    // Data set commands share one range and are handled after the switch, showing only the data
    // set name.
    if (isDataSetCommand(c))
        return a.Param1;
    static const QHash<int, QString> ops{
        {ctAdd, " + "},     {ctSub, " - "},        {ctMul, " * "},          {ctDiv, " / "},
        {ctAnd, " & "},     {ctOr, " | "},         {ctInequ, " <> "},       {ctLess, " < "},
        {ctGreater, " > "}, {ctLessOrEqu, " <= "}, {ctGreaterOrEqu, " >= "}};
    if (ops.contains(c))
        return a.Param1 + QStringLiteral(" = ") + a.Param2 + ops.value(c) + a.Param3;
    static const QHash<int, QString> conversions{{ctTrunc, " = Trunc("},
                                                 {ctIntToStr, " = IntegerToString("},
                                                 {ctFloatToStr, " = FloatToString("},
                                                 {ctDateTimeToStr, " = DateTimeToString("},
                                                 {ctDateToStr, " = DateToString("},
                                                 {ctTimeToStr, " = TimeToString("},
                                                 {ctStrToInt, " = StringToInteger("},
                                                 {ctStrToFloat, " = StringToFloat("},
                                                 {ctStrToDateTime, " = StringToDateTime("}};
    if (conversions.contains(c)) {
        QString text = a.Param1 + conversions.value(c) + a.Param2;
        // Conversions at or after ctStrToInt in enum order also have a success variable in Param3,
        // which is added as a second argument.
        if (c >= ctStrToInt)
            text += QStringLiteral(", ") + a.Param3;
        return text + u')';
    }
    return QString();
}

// Clears every field before setting the new command's defaults, so nothing from the previous
// command survives a type change. Colour starts at 0xFFFFFF. An If starts at -1, the variable form
// with "Old Version" unchecked. Locate starts with Partial Key on. An object call has no method
// family until an object is chosen. The StrTo* commands start with Param3 set to "~", the token
// the Break list also offers first.
void ResetAction(TAuAction &a, TCommandType command)
{
    a.Command = command;
    a.Param1.clear();
    a.Param2.clear();
    a.Param3.clear();
    a.OptionBool = false;
    a.OptionInt = 0;
    a.Actions1.clear();
    a.Actions2.clear();
    a.Picture.reset();
    a.Font.reset();
    switch (command) {
    case ctSetObjectImage:
        a.Picture = std::make_unique<TPicture>();
        break;
    case ctSetObjectFont:
        a.Font = std::make_unique<TFont>();
        break;
    case ctSetObjectColor:
        a.OptionInt = 0xFFFFFF;
        break;
    case ctIfThenElse:
        a.OptionInt = -1;
        break;
    case ctDataSetLocate:
        a.OptionBool = true;
        break;
    case ctCallObjectMethod:
        a.OptionInt = NoMethodFamily;
        break;
    case ctStrToInt:
    case ctStrToFloat:
    case ctStrToDateTime:
        a.Param3 = QStringLiteral("~");
        break;
    default:
        break;
    }
}

// Returns true only when the dialog was accepted, something changed, and the copy back succeeded.
// A nested list shares its parent's variables through inheritedVariables, so only a top-level list
// takes the edited variables back.
bool DoEditActions(QWidget *parent, TAuActions &list, const ActionEditContext &context)
{
    TActionsForm form(list, context, parent);
    if (form.exec() != QDialog::Accepted || !form.changed())
        return false;
    TAuActions copy;
    if (!copyList(form.items(), copy))
        return false;
    if (!context.inheritedVariables)
        list.Variables = std::move(copy.Variables);
    list.Actions = std::move(copy.Actions);
    return true;
}

TActionsForm::TActionsForm(TAuActions &list, const ActionEditContext &context, QWidget *parent)
    : QDialog(parent), m_target(list), m_context(context)
{
    // If the deep copy fails, editing starts from an empty list rather than a partial one.
    if (!copyList(list, m_list))
        m_list.clear();
    // Local variables are kept as one array variable whose ArrayValue holds the entries;
    // variableNames and updateVariableList read ArrayValue.
    m_list.Variables.VarType = vtArray;
    // A project's script type overrides whatever naming the caller passed in.
    if (m_context.project)
        m_context.naming = m_context.project->AppScriptType;
    m_undo = new QUndoStack(this);
    setWindowTitle(context.caption);
    buildUi();
    // Selects the first row, or nothing when the list is empty, so the panel starts disabled for
    // an empty list.
    refreshList(m_list.Actions.isEmpty() ? -1 : 0);
    updateVariableList();
}

TActionsForm::~TActionsForm() = default;

TVariable &TActionsForm::variables()
{
    // A nested editor reads and writes the parent's variables, so locals declared above are
    // visible and edited in place.
    return m_context.inheritedVariables ? *m_context.inheritedVariables : m_list.Variables;
}

void TActionsForm::buildUi()
{
    // Script naming controls the script tab, the Local Variables button and the variable list.
    const bool scripts = m_context.naming == apstScript;
    m_tabs = new QTabWidget(this);

    // The list and its parameter panel.
    auto *listPage = new QWidget;
    m_tree = new ActionTree(this);
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("Action Type"), QStringLiteral("Settings")});
    m_tree->setColumnWidth(0, 120);
    m_tree->setColumnWidth(1, 290);
    m_tree->setRootIsDecorated(false);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // InternalMove starts drags, but ActionTree::dropEvent performs the move itself.
    m_tree->setDragDropMode(QAbstractItemView::InternalMove);
    m_tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *copy = new QAction(QStringLiteral("Copy"), m_tree);
    copy->setShortcut(QKeySequence::Copy);
    // Widget-level shortcuts make copy and paste act only while the tree has focus, so they never
    // take Ctrl+C or Ctrl+V from the script editor.
    copy->setShortcutContext(Qt::WidgetShortcut);
    auto *pasteAction = new QAction(QStringLiteral("Paste"), m_tree);
    pasteAction->setShortcut(QKeySequence::Paste);
    pasteAction->setShortcutContext(Qt::WidgetShortcut);
    m_tree->addAction(copy);
    m_tree->addAction(pasteAction);
    connect(copy, &QAction::triggered, this, &TActionsForm::copySelected);
    // paste() returns whether anything was added; the menu action ignores it.
    connect(pasteAction, &QAction::triggered, this, [this] { paste(); });
    // Every shortcut made here is limited to the tree, like the copy and paste actions.
    auto shortcut = [this](const QKeySequence &keys, std::function<void()> f) {
        auto *s = new QShortcut(keys, m_tree, nullptr, nullptr, Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, std::move(f));
    };
    shortcut(QKeySequence::Delete, [this] { deleteSelected(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { moveSelected(-1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { moveSelected(1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { m_undo->undo(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { m_undo->redo(); });
    // Ctrl+Shift+Z is a second key for redo next to Ctrl+Y.
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { m_undo->redo(); });
    // The parameter panel is rebuilt from the action each time the current row changes.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { showPanel(); });

    m_command = new QComboBox;
    // A static empty project lets OfferedCommands run without a project, and the reference stays
    // valid for the call.
    static const TAutoRunProject noProject;
    m_offered = OfferedCommands(m_context.project ? *m_context.project : noProject,
                                m_context.projectAction);
    for (TCommandType c : m_offered)
        m_command->addItem(GetCommandName(c), int(c));
    // `activated` fires only on a user choice. showPanel can therefore set the current index
    // without resetting the action through setCommand.
    connect(m_command, &QComboBox::activated, this,
            [this](int index) { setCommand(TCommandType(m_command->itemData(index).toInt())); });
    auto *panel = new QGridLayout;
    panel->addWidget(new QLabel(QStringLiteral("Action Type:")), 0, 0);
    panel->addWidget(m_command, 0, 1);
    // Slot i sits on grid row i + 1, below Action Type. Each lambda captures the slot index, and
    // m_rowOf maps the slot to the panel row it shows.
    for (int i = 0; i < PanelRowCount; ++i) {
        m_rowLabels[i] = new QLabel;
        m_rowBoxes[i] = new QComboBox;
        m_rowButtons[i] = new QPushButton;
        panel->addWidget(m_rowLabels[i], i + 1, 0);
        panel->addWidget(m_rowBoxes[i], i + 1, 1);
        panel->addWidget(m_rowButtons[i], i + 1, 2);
        // currentTextChanged also fires while showPanel fills a box; rowEdited ignores those calls
        // through m_showing.
        connect(m_rowBoxes[i], &QComboBox::currentTextChanged, this, [this, i] { rowEdited(i); });
        connect(m_rowButtons[i], &QPushButton::clicked, this, [this, i] { rowButtonClicked(i); });
    }
    // The single check box is shown for a command's check row (an OptionBool without choices, or
    // ClassicIf) instead of a slot. m_checkRow names that row, and a click passes "True" or
    // "False" to setRowValue as a box would.
    m_check = new QCheckBox;
    panel->addWidget(m_check, PanelRowCount + 1, 1);
    connect(m_check, &QCheckBox::clicked, this, [this] {
        if (m_checkRow >= 0)
            setRowValue(m_checkRow,
                        m_check->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    });
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(m_tree, 1);
    listLayout->addLayout(panel);
    m_tabs->addTab(listPage, QStringLiteral("Actions"));

    // The script form with its palette.
    auto *scriptPage = new QWidget;
    m_editor = new TCodeEditor;
    auto *status = new QStatusBar;
    // Line and column are shown 1-based.
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this, status] {
        const QTextCursor c = m_editor->textCursor();
        status->showMessage(QStringLiteral("Line %1, Col %2")
                                .arg(c.blockNumber() + 1)
                                .arg(c.positionInBlock() + 1));
    });
    // m_scriptChanged records only user edits. listToScript sets m_showing while it fills the
    // editor, so generated text does not count as a change.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_scriptChanged = true;
    });
    m_palette = new QWidget;
    m_categories = new QComboBox;
    m_items = new QListWidget;
    m_argumentTitles = new QListWidget;
    m_argumentTitles->setToolTip(QStringLiteral("Method Arguments"));
    m_argumentTitles->setStyleSheet(QStringLiteral("color: gray"));
    auto *paletteLayout = new QVBoxLayout(m_palette);
    paletteLayout->setContentsMargins(0, 0, 0, 0);
    paletteLayout->addWidget(m_categories);
    paletteLayout->addWidget(m_items, 2);
    paletteLayout->addWidget(m_argumentTitles, 1);
    connect(m_categories, &QComboBox::currentTextChanged, this, [this] { fillPalette(); });
    connect(m_items, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { paletteChosen(item->text()); });
    // Shows the argument titles of the highlighted palette method. Bracketed categories are system
    // families named by the text inside the brackets; other categories are page objects resolved
    // by targetKind. Nothing is listed when the item is not a method of that kind, as with
    // variables or custom methods.
    connect(m_items, &QListWidget::currentTextChanged, this, [this](const QString &item) {
        m_argumentTitles->clear();
        const QString category = m_categories->currentText();
        const int kind = category.startsWith(u'[')
                             ? MethodFamilyCode(category.mid(1, category.size() - 2), apstNone)
                             : targetKind(category, m_context.page);
        if (kind == NoMethodFamily ||
            !ListMethods(kind,
                         m_context.project && m_context.project->ApplicationType == atWebStandAlone)
                 .contains(item))
            return;
        QStringList rows = DescribeArguments(kind, item, false, apstScript);
        // For page objects with an object row, that row is the object itself, which the call
        // already names before the dot.
        if (HasObjectRow(kind) && !rows.isEmpty())
            rows.removeFirst();
        // Builds a tooltip with one line per argument. For flags "vifr" the line reads "Title:
        // Request, Variable, DataType: Int Float". "Object" is added only when no data type letter
        // matched.
        QString hint = QStringLiteral("Arguments:\n");
        for (const QString &r : rows) {
            const QString title = ArgumentTitle(r);
            m_argumentTitles->addItem(title);
            hint += title + u':';
            const QString flags = r.section(u':', 0, 0);
            if (flags.contains(u'r'))
                hint += QStringLiteral(" Request,");
            if (flags.contains(u'v'))
                hint += QStringLiteral(" Variable,");
            hint += QStringLiteral(" DataType:");
            static const std::pair<char, const char *> names[] = {
                {'s', " String"}, {'i', " Int"},      {'f', " Float"},
                {'c', " Color"},  {'d', " DateTime"}, {'b', " Bool"}};
            bool any = false;
            for (const auto &[letter, name] : names)
                if (flags.contains(QLatin1Char(letter))) {
                    hint += QLatin1String(name);
                    any = true;
                }
            if (!any && flags.contains(u'o'))
                hint += QStringLiteral(" Object");
            if (flags.contains(u'a'))
                hint += QStringLiteral(" Array");
            hint += u'\n';
        }
        m_argumentTitles->setToolTip(hint);
    });
    auto *split = new QSplitter;
    split->addWidget(m_editor);
    split->addWidget(m_palette);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto *scriptLayout = new QVBoxLayout(scriptPage);
    scriptLayout->addWidget(split, 1);
    scriptLayout->addWidget(status);
    // "As Script" exists only with script naming and is then tab index 1. Otherwise the page stays
    // parented to the dialog, so it is deleted with it and never shown.
    if (scripts)
        m_tabs->addTab(scriptPage, QStringLiteral("As Script"));
    else
        scriptPage->setParent(this), scriptPage->hide(); // no script form without scripts
    // Switching tabs converts between rows and script. When conversion fails, the tab is switched
    // back, and m_switching keeps that switch from converting again.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_switching)
            return;
        if (!showScript(index == 1)) {
            m_switching = true;
            m_tabs->setCurrentIndex(index == 1 ? 0 : 1);
            m_switching = false;
        }
    });

    // The palette's categories.
    QStringList categories;
    // Category order: the page's callable objects, then the bracketed system families, then custom
    // methods and variables. The Form entries appear only when a page is in use, and a
    // project-level list never uses the page.
    const bool web = m_context.project && m_context.project->ApplicationType == atWebStandAlone;
    TPageData *page = m_context.projectAction ? nullptr : m_context.page;
    if (page) {
        PageNameSource source{page->PanelObject.get(), &page->MainMenu, &page->StatusPanels,
                              apstScript};
        GetCallMethodObjectNames(source, categories);
    }
    for (const QString &s : SystemObjectNames(web))
        categories << u'[' + s + u']';
    if (page)
        categories << QStringLiteral("FormCustomMethods");
    categories << QStringLiteral("AppCustomMethods");
    if (page)
        categories << QStringLiteral("FormVariables");
    categories << QStringLiteral("AppVariables");
    m_categories->addItems(categories);

    // Completion in the script editor.
    QStringList words = variableNames(QStringLiteral("sifdcboa"));
    words << QStringLiteral("if") << QStringLiteral("else") << QStringLiteral("loop");
    words += names(QStringLiteral("custommethods"));
    for (const QString &c : categories)
        if (!c.endsWith(QStringLiteral("CustomMethods")) &&
            !c.endsWith(QStringLiteral("Variables")))
            words << c;
    m_editor->setCompletionWords(words);
    // Bracketed names are resolved here with script naming, while the palette resolves them with
    // apstNone.
    m_editor->methodsOf = [this, web](const QString &object) {
        const int kind = object.startsWith(u'[')
                             ? MethodFamilyCode(object.mid(1, object.size() - 2), apstScript)
                             : targetKind(object, m_context.page);
        return kind == NoMethodFamily ? QStringList() : ListMethods(kind, web);
    };
    // The typed method name is matched case-insensitively, and the catalog's spelling is used in
    // the tip, which reads "Name(Title1, Title2)". An unknown object or method gives an empty tip.
    m_editor->callTipOf = [this, web](const QString &object, const QString &method) {
        const int kind = object.startsWith(u'[')
                             ? MethodFamilyCode(object.mid(1, object.size() - 2), apstScript)
                             : targetKind(object, m_context.page);
        if (kind == NoMethodFamily)
            return QString();
        QString name;
        for (const QString &m : ListMethods(kind, web))
            if (m.compare(method, Qt::CaseInsensitive) == 0)
                name = m;
        if (name.isEmpty())
            return QString();
        QStringList rows = DescribeArguments(kind, name, web, apstScript);
        // The object row is dropped only for page objects; system family calls keep every row.
        if (!object.startsWith(u'[') && HasObjectRow(kind) && !rows.isEmpty())
            rows.removeFirst();
        QStringList titles;
        for (const QString &r : rows)
            titles << ArgumentTitle(r);
        return name + u'(' + titles.join(QStringLiteral(", ")) + u')';
    };

    // The button column.
    auto *ok = new QPushButton(QStringLiteral("&OK"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"));
    ok->setDefault(true);
    // OK goes through TActionsForm::accept, so an edited script is parsed back before the dialog
    // closes.
    connect(ok, &QPushButton::clicked, this, &TActionsForm::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_buttonColumn = new QWidget;
    auto *column = new QVBoxLayout(m_buttonColumn);
    column->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const char *text, std::function<void()> f) {
        auto *b = new QPushButton(QString::fromUtf8(text));
        connect(b, &QPushButton::clicked, this, std::move(f));
        column->addWidget(b);
        return b;
    };
    button("&Add...", [this] { addAction(); });
    button("&Delete", [this] { deleteSelected(); });
    button("Clear", [this] { clearAll(); });
    button("Up", [this] { moveSelected(-1); });
    button("Down", [this] { moveSelected(1); });
    // Hidden for nested editors, which do nothing here. When no editLocals hook is set, a message
    // is shown instead. The edit runs inside snapshot so the variable change can be undone.
    m_localsButton = button("Local Variables...", [this] {
        if (m_context.inheritedVariables)
            return;
        if (!m_context.editLocals) {
            platform::ShowMessage(QStringLiteral("The variables editor is not available yet."),
                                  QStringLiteral("Local Variables"),
                                  platform::MessageIcon::Information);
            return;
        }
        snapshot(QStringLiteral("Local Variables"), [this] { m_context.editLocals(this, m_list); });
        updateVariableList();
    });
    m_variableList = new QListWidget;
    column->addWidget(m_variableList, 1);
    m_localsButton->setVisible(scripts && !m_context.inheritedVariables);
    m_variableList->setVisible(scripts);
    auto *side = new QVBoxLayout;
    side->addWidget(ok);
    side->addWidget(cancel);
    side->addWidget(m_buttonColumn, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(side);
    resize(760, 520);
}

// Collects names of the given type letters: locals first, then the page's (not for project-level
// lists), then the project's. variables() is non-const, hence the const_cast.
QStringList TActionsForm::variableNames(const QString &letters) const
{
    QStringList out;
    auto *self = const_cast<TActionsForm *>(this);
    GetVariableNames(out, self->variables().ArrayValue, letters, true, VariableScope::Local,
                     m_context.naming);
    if (m_context.page && !m_context.projectAction)
        GetVariableNames(out, m_context.page->Variables, letters, true, VariableScope::Page,
                         m_context.naming);
    if (m_context.project)
        GetVariableNames(out, m_context.project->Variables, letters, true, VariableScope::Project,
                         m_context.naming);
    return out;
}

// Turns a row's `names` key into the drop-down's suggestions. "pages" lists all forms, and
// "breaks" puts "~" before the boolean variables. The object-based keys need a page that is not a
// project action, and unknown keys give an empty list.
QStringList TActionsForm::names(const QString &source) const
{
    QStringList out;
    TPageData *page = m_context.projectAction ? nullptr : m_context.page;
    PageNameSource src;
    if (page)
        src = {page->PanelObject.get(), &page->MainMenu, &page->StatusPanels, m_context.naming};
    if (source == QLatin1String("pages") && m_context.project)
        for (const TFormData &f : m_context.project->Forms)
            out << f.FormName;
    else if (source == QLatin1String("booleans"))
        out = variableNames(QStringLiteral("b"));
    else if (source == QLatin1String("integers"))
        out = variableNames(QStringLiteral("i"));
    else if (source == QLatin1String("breaks"))
        out = QStringList{QStringLiteral("~")} + variableNames(QStringLiteral("b"));
    else if (source == QLatin1String("custommethods")) {
        if (page)
            GetCustomMethodNames(page->CustomMethods, out);
        if (m_context.project)
            GetCustomMethodNames(m_context.project->CustomMethods, out);
    } else if (page) {
        using Lister = void (*)(const PageNameSource &, QStringList &);
        static const QHash<QString, Lister> listers{
            {"datasets", GetDataSetObjectNames},
            {"queries", GetDBQueryObjectNames},
            {"dbgrids", GetDBGridObjectNames},
            {"reports", GetReportNames},
            {"charts", GetChartNames},
            {"images", GetImageNames},
            {"enablevisible", GetEnableVisibleNames},
            {"fontobjects", GetFontObjectNames},
            {"colorobjects", GetBackColorObjectNames},
            {"textobjects", GetTextNames},
            {"selectobjects", GetSelectObjectNames},
            {"fieldvalueobjects", GetSetDataSetFieldValueObjectNames},
            {"locateobjects", GetDataSetLocateObjectNames},
            {"callobjects", GetCallMethodObjectNames}};
        if (const auto it = listers.find(source); it != listers.end())
            (*it)(src, out);
        // Object calls can also target the application, which is added first under its
        // naming-style name.
        if (source == QLatin1String("callobjects"))
            out.prepend(m_context.naming == apstScript ? QStringLiteral("App")
                                                       : QStringLiteral("~~Application"));
    }
    return out;
}

// Null when no row is current or the tree and m_list disagree, so every caller must check it.
TAuAction *TActionsForm::current()
{
    const int r = currentRow();
    return r >= 0 && r < m_list.Actions.count() ? &m_list.Actions[std::size_t(r)] : nullptr;
}

int TActionsForm::currentRow() const
{
    QTreeWidgetItem *item = m_tree->currentItem();
    return item ? m_tree->indexOfTopLevelItem(item) : -1;
}

// refreshList calls this right after clear(), so a row of -1 or past the end leaves nothing
// current, and showPanel then disables the panel.
void TActionsForm::selectRow(int row)
{
    m_tree->clearSelection();
    if (QTreeWidgetItem *item = m_tree->topLevelItem(row)) {
        m_tree->setCurrentItem(item);
        item->setSelected(true);
        m_tree->scrollToItem(item);
    }
    showPanel();
}

// Rebuilds every row from m_list. The selection is clamped to the last row: with five actions,
// select 7 becomes 4, and with none it becomes -1.
void TActionsForm::refreshList(int select)
{
    m_tree->clear();
    for (const TAuAction &a : m_list.Actions)
        m_tree->addTopLevelItem(
            new QTreeWidgetItem(QStringList{GetCommandName(a.Command), ActionSettingsText(a)}));
    selectRow(qMin(select, m_tree->topLevelItemCount() - 1));
}

// Updates only the two texts of one row; the row must index m_list.Actions.
void TActionsForm::refreshRow(int row)
{
    if (QTreeWidgetItem *item = m_tree->topLevelItem(row)) {
        const TAuAction &a = m_list.Actions[std::size_t(row)];
        item->setText(0, GetCommandName(a.Command));
        item->setText(1, ActionSettingsText(a));
    }
}

// Serialised whole list, used both as an undo state and to tell whether an edit changed anything.
QByteArray TActionsForm::state() const
{
    QByteArray bytes;
    OutStream out(&bytes);
    WriteActions(out, m_list);
    return bytes;
}

// Bytes that cannot be read leave the list untouched. The current row position is kept, and the
// variables are turned back into an array as the constructor does.
void TActionsForm::restore(const QByteArray &bytes)
{
    TAuActions read;
    InStream in(bytes);
    if (!ReadActions(in, read))
        return;
    const int row = currentRow();
    m_list.Actions = std::move(read.Actions);
    m_list.Variables = std::move(read.Variables);
    m_list.Variables.VarType = vtArray;
    m_changed = true;
    refreshList(row < 0 ? 0 : row);
    updateVariableList();
}

// Runs `change` between two serialisations of m_list. When both are equal, nothing is pushed and
// m_changed stays as it was. The tree is not refreshed here, so every caller refreshes afterwards.
void TActionsForm::snapshot(const QString &text, const std::function<void()> &change)
{
    const QByteArray before = state();
    change();
    const QByteArray after = state();
    if (before == after)
        return;
    m_changed = true;
    m_undo->push(
        new ListStateCommand(text, before, after, [this](const QByteArray &s) { restore(s); }));
}

// For a project with ApplicationType atNormal and ApplicationTypeDetail 2, a new action is a Shell
// "Open" call with a preset argument. Otherwise it is a modal page for project lists or an object
// call, falling back to the first offered command. A new modal page keeps OptionInt 1, which the
// Close after list shows as "Never".
void TActionsForm::addAction()
{
    snapshot(QStringLiteral("Add"), [this] {
        TAuAction &a = m_list.Actions.append();
        const TAutoRunProject *p = m_context.project;
        const bool cdMenu = p && p->ApplicationType == atNormal && p->ApplicationTypeDetail == 2;
        if (cdMenu) {
            a.Command = ctCallMethod;
            a.OptionInt = mfShell;
            a.Param2 = QStringLiteral("Open");
            a.Param3 =
                m_context.naming == apstScript ? QStringLiteral("\"\\\"") : QStringLiteral("\\");
        } else {
            a.Command = m_context.projectAction ? ctShowPageModal : ctCallObjectMethod;
            a.OptionInt = 1;
            if (!m_offered.contains(a.Command) && !m_offered.isEmpty())
                ResetAction(a, m_offered.first());
            else if (a.Command == ctCallObjectMethod)
                a.OptionInt = NoMethodFamily;
        }
    });
    // The new action is always appended and selected as the last row.
    refreshList(m_list.Actions.count() - 1);
}

void TActionsForm::deleteSelected()
{
    QList<int> rows;
    for (QTreeWidgetItem *item : m_tree->selectedItems())
        rows << m_tree->indexOfTopLevelItem(item);
    if (rows.isEmpty())
        return;
    // Removing from the highest index down keeps the lower indexes valid: rows 1 and 3 remove 3,
    // then 1. Afterwards rows.last() is the smallest removed index, so the row that moved up into
    // it is selected, clamped by refreshList.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    snapshot(QStringLiteral("Delete"), [&] {
        for (int r : rows)
            m_list.Actions.take(std::size_t(r));
    });
    refreshList(rows.last());
}

// An empty list returns at once; otherwise the user must confirm before everything is removed in
// one undo step.
void TActionsForm::clearAll()
{
    if (m_list.Actions.isEmpty())
        return;
    platform::MessageRequest ask{QStringLiteral("Delete all the actions?"), QStringLiteral("Clear"),
                                 platform::MessageIcon::Question, platform::MessageButtons::YesNo};
    if (platform::ShowMessage(ask) != platform::MessageResult::Yes)
        return;
    snapshot(QStringLiteral("Clear"), [this] { m_list.Actions.clear(); });
    refreshList(-1);
}

void TActionsForm::moveAction(int from, int to)
{
    const int n = m_list.Actions.count();
    // Out-of-range moves are dropped, so Ctrl+Up on the first row (to -1) or Ctrl+Down on the last
    // does nothing.
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    snapshot(QStringLiteral("Move"),
             [&] { m_list.Actions.move(std::size_t(from), std::size_t(to)); });
    refreshList(to);
}

void TActionsForm::moveSelected(int delta)
{
    const int r = currentRow();
    moveAction(r, r + delta);
}

// Clipboard format: a 32-bit count followed by each action. Sorting ascending keeps the list order
// whatever order the rows were selected in. A failed write puts nothing on the clipboard.
void TActionsForm::copySelected()
{
    QList<int> rows;
    for (QTreeWidgetItem *item : m_tree->selectedItems())
        rows << m_tree->indexOfTopLevelItem(item);
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    QByteArray bytes;
    {
        OutStream out(&bytes);
        out.writeInt32(qint32(rows.size()));
        for (int r : rows)
            WriteAction(out, m_list.Actions[std::size_t(r)]);
        if (out.failed())
            return;
    }
    QBuffer buffer(&bytes);
    if (buffer.open(QIODevice::ReadOnly))
        PutStreamOnClipboard(buffer, ActionsClipboardFormat);
}

bool TActionsForm::paste()
{
    QBuffer buffer;
    if (!buffer.open(QIODevice::ReadWrite) ||
        !GetStreamFromClipboard(buffer, ActionsClipboardFormat))
        return false;
    const QByteArray bytes = buffer.data();
    InStream in(bytes);
    qint32 count = 0;
    OwnedList<TAuAction> read;
    // The count must be non-negative and no larger than the bytes left before any action is read.
    // Any bytes left over after the last action also reject the paste.
    bool ok = in.readInt32(count) && count >= 0 && count <= in.remaining();
    for (qint32 i = 0; ok && i < count; ++i)
        ok = ReadAction(in, read.append());
    if (!ok || in.remaining() != 0) {
        platform::ShowMessage(QStringLiteral("The clipboard holds no actions that can be pasted."),
                              QStringLiteral("Paste"), platform::MessageIcon::Information);
        return false;
    }
    // A count of 0 is valid but adds nothing, so it returns false without a message.
    if (read.isEmpty())
        return false;
    // Pasted actions always go to the end of the list, not after the current row, and are all
    // undone together.
    snapshot(QStringLiteral("Paste"), [&] {
        while (!read.isEmpty())
            m_list.Actions.append(read.take(0));
    });
    refreshList(m_list.Actions.count() - 1);
    return true;
}

// Changing the type resets every field to the new command's defaults in one undo step; choosing
// the same type does nothing.
void TActionsForm::setCommand(TCommandType command)
{
    TAuAction *a = current();
    if (!a || a->Command == command)
        return;
    snapshot(QStringLiteral("Action Type"), [&] { ResetAction(*a, command); });
    refreshRow(currentRow());
    showPanel();
}

void TActionsForm::showPanel()
{
    // Set for the whole fill, so the box and check signals fired here do not write back into the
    // action.
    m_showing = true;
    TAuAction *a = current();
    m_rows = a ? ParameterRows(a->Command) : QList<PanelRow>();
    m_command->setEnabled(a != nullptr);
    if (a) {
        int index = m_command->findData(int(a->Command));
        // An action whose command is not offered for this project still shows its name; the entry
        // stays in the drop-down afterwards.
        if (index < 0) {
            // Kept though never offered: shown in the drop-down while selected.
            m_command->addItem(GetCommandName(a->Command), int(a->Command));
            index = m_command->count() - 1;
        }
        m_command->setCurrentIndex(index);
    }
    m_checkRow = -1;
    m_check->hide();
    int slot = 0;
    for (int i = 0; i < PanelRowCount; ++i) {
        m_rowLabels[i]->hide();
        m_rowBoxes[i]->hide();
        m_rowButtons[i]->hide();
        m_rowOf[i] = -1;
    }
    for (int r = 0; a && r < m_rows.size(); ++r) {
        const PanelRow &row = m_rows.at(r);
        using B = PanelBinding;
        // Check rows take no slot, so slot numbers count only box and button rows, and m_rowOf
        // records which panel row each slot shows.
        const bool checkRow =
            (row.binding == B::OptionBool && row.choices.isEmpty()) || row.binding == B::ClassicIf;
        if (checkRow) {
            m_checkRow = r;
            m_check->setText(row.label);
            // The Old Version box is checked when the If uses a TIfForm condition, meaning
            // OptionInt is not -1.
            m_check->setChecked(row.binding == B::ClassicIf ? a->OptionInt != -1 : a->OptionBool);
            m_check->show();
            continue;
        }
        if (slot >= PanelRowCount)
            break;
        const int i = slot++;
        m_rowOf[i] = r;
        m_rowLabels[i]->setText(row.label);
        m_rowLabels[i]->show();
        QComboBox *box = m_rowBoxes[i];
        QPushButton *button = m_rowButtons[i];
        box->clear();
        switch (row.binding) {
        case B::Param1:
        case B::Param2:
        case B::Param3: {
            // Parameter boxes are editable, so any text is kept even when it matches no
            // suggestion.
            box->setEditable(true);
            box->addItems(names(row.names));
            const QString value = row.binding == B::Param1   ? a->Param1
                                  : row.binding == B::Param2 ? a->Param2
                                                             : a->Param3;
            box->setCurrentText(value);
            box->show();
            break;
        }
        case B::OptionInt:
            if (row.names == QLatin1String("systemobjects")) {
                box->setEditable(false);
                const bool web =
                    m_context.project && m_context.project->ApplicationType == atWebStandAlone;
                // Item data is the family code, so the selection and the stored OptionInt are
                // compared by code, not by label.
                for (const QString &s : SystemObjectNames(web))
                    box->addItem(s, MethodFamilyCode(s, apstNone));
                box->setCurrentIndex(box->findData(a->OptionInt));
            } else if (!row.choices.isEmpty()) {
                box->setEditable(false);
                for (qsizetype k = 0; k < row.choices.size(); ++k)
                    box->addItem(row.choices.at(k), row.values.value(k));
                box->setCurrentIndex(box->findData(a->OptionInt));
            } else {
                box->setEditable(true);
                box->setCurrentText(QString::number(a->OptionInt));
            }
            box->show();
            break;
        case B::OptionBool:
            // An OptionBool with choices lists "False" then "True", so index 0 or 1 follows the
            // stored flag.
            box->setEditable(false);
            box->addItems(row.choices);
            box->setCurrentIndex(a->OptionBool ? 1 : 0);
            box->show();
            break;
        case B::Method: {
            box->setEditable(false);
            const bool web =
                m_context.project && m_context.project->ApplicationType == atWebStandAlone;
            // Without a family, as for an object call with no object chosen, the method list stays
            // empty. findText gives -1 when Param2 is not a method of the family, leaving nothing
            // selected.
            if (a->OptionInt != NoMethodFamily)
                box->addItems(ListMethods(a->OptionInt, web));
            box->setCurrentIndex(box->findText(a->Param2));
            box->show();
            break;
        }
        case B::Actions1:
        case B::Actions2:
            button->setText(summary(row.binding == B::Actions1 ? a->Actions1 : a->Actions2));
            button->show();
            break;
        case B::Font:
            button->setText(a->Font ? a->Font->Name : QStringLiteral("(Font)"));
            button->show();
            break;
        case B::Color:
            // Shown as "$" and eight lowercase hex digits, so the default 0xFFFFFF reads
            // "$00ffffff".
            button->setText(
                QStringLiteral("$%1").arg(quint32(a->OptionInt), 8, 16, QLatin1Char('0')));
            button->show();
            break;
        case B::Picture:
            button->setText(a->Picture && !a->Picture->isEmpty() ? a->Picture->ClassName
                                                                 : QStringLiteral("(None)"));
            button->show();
            break;
        case B::Arguments:
        case B::Operands:
            button->setText(QStringLiteral("[Arguments]"));
            button->show();
            break;
        case B::ClassicIf:
            break;
        }
    }
    m_showing = false;
}

// Fixed choice boxes pass their item data as text, so picking "PDF File (.pdf)" passes "0".
// Editable boxes pass what was typed.
void TActionsForm::rowEdited(int index)
{
    if (m_showing || m_rowOf[index] < 0)
        return;
    QComboBox *box = m_rowBoxes[index];
    QString text = box->currentText();
    if (!box->isEditable() && box->currentData().isValid())
        text = box->currentData().toString();
    setRowValue(m_rowOf[index], text);
}

void TActionsForm::setRowValue(int rowIndex, const QString &text)
{
    TAuAction *a = current();
    if (!a || rowIndex < 0 || rowIndex >= m_rows.size())
        return;
    // The row is copied before the edit runs, so the value used stays the same even when the edit
    // opens a dialog.
    const PanelRow row = m_rows.at(rowIndex);
    using B = PanelBinding;
    snapshot(row.label, [&] {
        switch (row.binding) {
        case B::Param1:
            a->Param1 = text;
            // Choosing the object of an object call resolves its kind into OptionInt, clears the
            // method, and makes the object name the first argument line, which ActionSettingsText
            // skips.
            if (a->Command == ctCallObjectMethod) {
                a->OptionInt = targetKind(text, m_context.page);
                a->Param2.clear();
                a->Param3 = text;
            }
            break;
        case B::Param2:
            a->Param2 = text;
            break;
        case B::Param3:
            a->Param3 = text;
            break;
        case B::OptionInt: {
            bool ok = false;
            // A number is taken as is; otherwise a choice label is looked up, so "Minimized" gives
            // 1. Text that is neither returns from the lambda unchanged, and snapshot records
            // nothing.
            int value = text.toInt(&ok);
            if (!ok && !row.choices.isEmpty()) {
                const qsizetype k = row.choices.indexOf(text);
                ok = k >= 0;
                value = row.values.value(k);
            }
            if (!ok)
                return;
            // A new category for a method call clears the method and its arguments, which belonged
            // to the old family.
            const bool category = a->Command == ctCallMethod;
            if (category && a->OptionInt != value) {
                a->Param2.clear();
                a->Param3.clear();
            }
            a->OptionInt = value;
            // A message also keeps the chosen label in Param3: value 3 stores
            // "QUESTION\t[YES,NO]".
            if (a->Command == ctMessage)
                a->Param3 = row.choices.value(row.values.indexOf(value));
            break;
        }
        case B::OptionBool:
            // "1" counts as true as well as "True"; anything else clears the flag.
            a->OptionBool = text == QLatin1String("True") || text == QLatin1String("1");
            break;
        case B::ClassicIf:
            // Checking Old Version opens TIfForm on the action, and a cancelled form leaves it as
            // it was. Because showPanel runs afterwards, the check box then follows OptionInt
            // again. Unchecking returns the If to the variable form.
            if (text == QLatin1String("True")) {
                QStringList dataSets = names(QStringLiteral("datasets"));
                TIfForm form(*a, m_context.projectAction, m_context.modalResult, dataSets,
                             names(QStringLiteral("selectobjects")), this);
                if (form.exec() == QDialog::Accepted)
                    form.apply(*a);
            } else {
                a->OptionInt = -1;
            }
            break;
        case B::Method:
            // A new method resets the arguments: object calls keep only the object name line, and
            // plain calls start empty.
            a->Param2 = text;
            a->Param3 = a->Command == ctCallObjectMethod ? a->Param1 : QString();
            break;
        default:
            break;
        }
    });
    refreshRow(currentRow());
    // Text rows keep their editor while typing; choices may change other rows.
    const bool textRow =
        row.binding == B::Param1 || row.binding == B::Param2 || row.binding == B::Param3;
    if (!textRow || a->Command == ctCallObjectMethod)
        showPanel();
}

// The nested editor gets the caption of the matching row, the parent's variables, and a
// modal-result flag when the list belongs to a modal page. Running it inside snapshot makes its
// whole outcome one undo step, and a cancelled nested dialog leaves no difference to record.
void TActionsForm::openNested(PanelBinding which)
{
    TAuAction *a = current();
    if (!a)
        return;
    QString caption = QStringLiteral("Actions");
    for (const PanelRow &r : m_rows)
        if (r.binding == which)
            caption = r.nestedCaption;
    ActionEditContext c = m_context;
    c.caption = caption;
    c.inheritedVariables = &variables();
    c.modalResult = a->Command == ctShowPageModal;
    TAuActions &list = which == PanelBinding::Actions1 ? a->Actions1 : a->Actions2;
    snapshot(caption, [&] { nestedEditor(this, list, c); });
    refreshRow(currentRow());
    showPanel();
}

void TActionsForm::rowButtonClicked(int index)
{
    TAuAction *a = current();
    if (!a || m_rowOf[index] < 0)
        return;
    const PanelRow row = m_rows.at(m_rowOf[index]);
    using B = PanelBinding;
    // Each case edits through its own snapshot. Cancelled dialogs fall through to the refresh with
    // nothing changed, and the nested-list and default cases return early.
    switch (row.binding) {
    case B::Actions1:
    case B::Actions2:
        openNested(row.binding);
        return;
    case B::Color: {
        TColor color = a->OptionInt;
        if (SelectColor(this, color))
            snapshot(row.label, [&] { a->OptionInt = color; });
        break;
    }
    case B::Font: {
        bool ok = false;
        // Fields of the font other than name and size are kept from the old font, or from a
        // default font when there was none.
        const TFont old = a->Font ? *a->Font : TFont();
        const QFont chosen = QFontDialog::getFont(&ok, QFont(old.Name, old.Size), this);
        if (ok)
            snapshot(row.label, [&] {
                a->Font = std::make_unique<TFont>(old);
                a->Font->Name = chosen.family();
                a->Font->Size = chosen.pointSize();
            });
        break;
    }
    case B::Picture: {
        const QString file = QFileDialog::getOpenFileName(
            this, QStringLiteral("Image"), QString(),
            QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.ico)"));
        QFile f(file);
        if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
            break;
        // The picture class comes from the file extension. An unknown extension, or a class
        // IsKnownPictureClass rejects, adds nothing, and the whole file is stored as the picture's
        // data.
        static const QHash<QString, QString> classes{{"png", "TPngImage"},   {"jpg", "TJPEGImage"},
                                                     {"jpeg", "TJPEGImage"}, {"bmp", "TBitmap"},
                                                     {"gif", "TGIFImage"},   {"ico", "TIcon"}};
        const QString cls = classes.value(QFileInfo(file).suffix().toLower());
        if (cls.isEmpty() || !IsKnownPictureClass(cls))
            break;
        const QByteArray data = f.readAll();
        snapshot(row.label, [&] { a->Picture = std::make_unique<TPicture>(TPicture{cls, data}); });
        break;
    }
    case B::Arguments:
    case B::Operands: {
        const bool web = m_context.project && m_context.project->ApplicationType == atWebStandAlone;
        QStringList rows, values;
        if (row.binding == B::Operands) {
            rows = OperandRows(a->Command);
            // Only as many of Param1..Param3 are passed as there are operand rows, so a two-row
            // command never shows Param3.
            values = QStringList{a->Param1, a->Param2, a->Param3}.mid(0, rows.size());
        } else {
            // Arguments can be edited only once a method of the chosen family is selected.
            if (a->OptionInt == NoMethodFamily ||
                !ListMethods(a->OptionInt, web).contains(a->Param2)) {
                platform::ShowMessage(QStringLiteral("Method can not be found."),
                                      QStringLiteral("Information"),
                                      platform::MessageIcon::Information);
                return;
            }
            rows = DescribeArguments(a->OptionInt, a->Param2, web, m_context.naming);
            values = ArgumentLines(a->Param3);
            // For object calls the first stored line is always the object name and is dropped. The
            // first described row is dropped only when the family has an object row.
            const bool object = a->Command == ctCallObjectMethod;
            if (object && HasObjectRow(a->OptionInt)) {
                rows.removeFirst();
                values = values.mid(1);
            } else if (object) {
                values = values.mid(1);
            }
            if (rows.isEmpty()) {
                platform::ShowMessage(QStringLiteral("No argument."), QStringLiteral("Argument"),
                                      platform::MessageIcon::Information);
                return;
            }
        }
        TMethodArgumentsForm form(
            rows, values, [this](const QString &letters) { return variableNames(letters); }, this);
        // Local variables can be added from the argument form only in a top-level editor that has
        // an editLocals hook.
        form.editLocals = [this](QWidget *parent) {
            return m_context.editLocals && !m_context.inheritedVariables &&
                   m_context.editLocals(parent, m_list);
        };
        if (form.exec() != QDialog::Accepted)
            return;
        const QStringList chosen = form.values();
        snapshot(row.label, [&] {
            if (row.binding == B::Operands) {
                a->Param1 = chosen.value(0);
                a->Param2 = chosen.value(1);
                a->Param3 = chosen.value(2);
            } else {
                // Arguments are stored as CRLF-separated lines. Object calls put the object name
                // back as the first line, matching what ActionSettingsText and the argument
                // loading expect.
                QStringList lines = chosen;
                if (a->Command == ctCallObjectMethod)
                    lines.prepend(a->Param1);
                a->Param3 = lines.join(QStringLiteral("\r\n"));
            }
        });
        break;
    }
    default:
        return;
    }
    refreshRow(currentRow());
    showPanel();
}

void TActionsForm::updateVariableList()
{
    m_variableList->clear();
    // One "Type Name" entry per local, read from the array that variables() returns, so a nested
    // editor lists its parent's locals.
    for (const TVariable &v : variables().ArrayValue)
        m_variableList->addItem(VariableTypeName(v.VarType) + u' ' + v.VarName);
}

void TActionsForm::showError(const QString &message, int line)
{
    // The line number is 0-based here and shown 1-based.
    m_editor->markErrorLine(line);
    platform::ShowMessage(message + QStringLiteral(" Line ") + QString::number(line + 1),
                          QStringLiteral("Error"), platform::MessageIcon::Information);
}

bool TActionsForm::listToScript()
{
    QStringList lines;
    QString message;
    int caret = -1;
    // The whole list is converted at once. A failure shows the converter's message and keeps the
    // editor on the list tab.
    if (!ActionsToScripts(m_list, variables(), m_context.inheritedVariables != nullptr, lines,
                          &message, &caret)) {
        platform::ShowMessage(message, QStringLiteral("Error"), platform::MessageIcon::Error);
        return false;
    }
    // m_showing keeps setPlainText from marking the script as changed; the caret is put at the end
    // of the line the converter names.
    m_showing = true;
    m_editor->setPlainText(lines.join(u'\n'));
    QTextCursor c(m_editor->document()->findBlockByNumber(caret));
    c.movePosition(QTextCursor::EndOfBlock);
    m_editor->setTextCursor(c);
    m_showing = false;
    m_scriptChanged = false;
    return true;
}

bool TActionsForm::scriptToList()
{
    const QStringList lines = m_editor->toPlainText().split(u'\n');
    const ScriptContext context{m_context.project, m_context.page, m_context.projectAction};
    QString message;
    int line = -1;
    // Parsing writes into m_list inside snapshot, so applying a script is one undo step.
    // ScriptsToActions returns a line number of 0 or more on error.
    snapshot(QStringLiteral("Script"), [&] {
        line = ScriptsToActions(m_list, lines, m_context.inheritedVariables == nullptr, context,
                                m_context.inheritedVariables ? *m_context.inheritedVariables
                                                             : m_list.Variables,
                                &message);
    });
    if (line >= 0) {
        showError(message, line);
        return false;
    }
    m_changed = true;
    m_scriptChanged = false;
    refreshList(0);
    updateVariableList();
    return true;
}

// Going to the script always regenerates the text from the list. Going back parses only when the
// script was edited, so an unchanged script never replaces the list. Either failure keeps the
// current tab.
bool TActionsForm::showScript(bool script)
{
    if (script) {
        if (!listToScript())
            return false;
    } else if (m_scriptChanged && !scriptToList()) {
        return false;
    }
    // The Add, Delete, Move and locals buttons work on rows, so they are hidden while the script
    // shows.
    m_buttonColumn->setVisible(!script);
    if (m_tabs->currentIndex() != (script ? 1 : 0)) {
        m_switching = true;
        m_tabs->setCurrentIndex(script ? 1 : 0);
        m_switching = false;
    }
    if (script)
        m_editor->setFocus();
    return true;
}

void TActionsForm::fillPalette()
{
    m_items->clear();
    m_argumentTitles->clear();
    const QString category = m_categories->currentText();
    const bool web = m_context.project && m_context.project->ApplicationType == atWebStandAlone;
    QStringList items;
    TPageData *page = m_context.projectAction ? nullptr : m_context.page;
    if (category == QLatin1String("FormCustomMethods") && page)
        GetCustomMethodNames(page->CustomMethods, items);
    else if (category == QLatin1String("AppCustomMethods") && m_context.project)
        GetCustomMethodNames(m_context.project->CustomMethods, items);
    else if (category == QLatin1String("FormVariables") && page)
        GetVariableNames(items, page->Variables, QStringLiteral("sifcdbo"), true,
                         VariableScope::Page, apstScript);
    else if (category == QLatin1String("AppVariables") && m_context.project)
        GetVariableNames(items, m_context.project->Variables, QStringLiteral("sifcdbo"), true,
                         VariableScope::Project, apstScript);
    else {
        const int kind = category.startsWith(u'[')
                             ? MethodFamilyCode(category.mid(1, category.size() - 2), apstNone)
                             : targetKind(category, page);
        if (kind != NoMethodFamily)
            items = ListMethods(kind, web);
    }
    // Every category, including unknown ones, ends with the if, if else and loop templates.
    items << QStringLiteral("if") << QStringLiteral("if else") << QStringLiteral("loop");
    m_items->addItems(items);
}

void TActionsForm::paletteChosen(const QString &item)
{
    insertPaletteItem(m_categories->currentText(), item);
    m_editor->setFocus();
}

void TActionsForm::insertPaletteItem(const QString &category, const QString &itemText)
{
    // Templates are matched on the trimmed, lower-case item. Variables are inserted as is, custom
    // methods as a call with ";", and methods as "Category.Method(~, ~);" with one "~" per
    // remaining argument.
    const QString item = itemText.trimmed().toLower();
    QString text;
    if (item == QLatin1String("if"))
        text = QStringLiteral("\nif b\n{\n\n}\n");
    else if (item == QLatin1String("if else"))
        text = QStringLiteral("\nif b\n{\n\n}\nelse\n{\n\n}\n");
    else if (item == QLatin1String("loop"))
        text = QStringLiteral("\nloop(Count, ~)\n{\n\n}\n");
    else if (category.endsWith(QStringLiteral("Variables")))
        text = itemText;
    else if (category.endsWith(QStringLiteral("CustomMethods")))
        text = itemText + u';';
    else {
        const bool system = category.startsWith(u'[');
        const int kind = system ? MethodFamilyCode(category.mid(1, category.size() - 2), apstNone)
                                : targetKind(category, m_context.page);
        const bool web = m_context.project && m_context.project->ApplicationType == atWebStandAlone;
        QStringList rows = DescribeArguments(kind, itemText, web, apstScript);
        // System family calls keep every argument row; page objects drop their object row, as the
        // call tip does.
        if (!system && HasObjectRow(kind) && !rows.isEmpty())
            rows.removeFirst();
        QStringList omitted;
        for (qsizetype k = 0; k < rows.size(); ++k)
            omitted << QStringLiteral("~");
        text = category + u'.' + itemText + u'(' + omitted.join(QStringLiteral(", ")) +
               QStringLiteral(");");
    }
    // Straight into the editor, like a paste, leaving the clipboard alone.
    m_editor->textCursor().insertText(text);
}

void TActionsForm::accept()
{
    // On the script tab an edited script must parse before the dialog closes. A parse error keeps
    // it open with the line marked.
    if (m_tabs->currentIndex() == 1 && m_scriptChanged && !scriptToList())
        return;
    QDialog::accept();
}

} // namespace pw
