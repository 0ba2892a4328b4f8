#pragma once

#include "engine/host.h"
#include "model/ownedlist.h"
#include "model/records.h"
#include "model/types.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace pw {

class ObjectState;

// How a page is opened: the values are the mode numbers of OpenPage.
enum class PageOpenMode
{
    Normal = 0,
    Modal = 1,
    FullScreenBackground = 2
};

// The message boxes of ctMessage, by the action's OptionInt.
enum class MessageKind
{
    Warning = 0,     // warning icon, OK
    Information = 1, // information icon, OK
    Error = 2,       // error icon, OK
    YesNo = 3,       // question icon, Yes and No
    YesNoCancel = 4, // question icon, Yes, No and Cancel
    Plain = 5        // no icon, OK (every other value)
};

enum class MessageAnswer
{
    Ok,
    Yes,
    No,
    Cancel
};

enum class WindowState
{
    Normal = 0,
    Minimized = 1,
    Maximized = 2
};

// What the object setters change (commands 38 to 45).
enum class ObjectSetting
{
    Enabled,
    Visible,
    Font,
    Color,
    Text,
    Image,
    Selected,
    Unselected
};

struct SettingValue
{
    bool flag = false;                 // Enabled, Visible
    qint32 number = 0;                 // Color; the item index of Selected
    QString text;                      // Text
    const TFont *font = nullptr;       // Font: never null when set
    const TPicture *picture = nullptr; // Image: null empties the picture
};

// A program to run or a document or address to open. The arguments are a
// list: nothing is ever handed to a command interpreter.
struct ShellRequest
{
    QString file;
    QStringList arguments;
    QString folder; // working folder; empty = the current one
    qint32 showMode = 1;
    bool wait = false; // wait until a started program has ended
};

// How a host carries out a shell request: a file that can be run is started
// (directly, with the argument list); anything else, a document, a folder or
// an address such as "https:" or "mailto:", is opened with the desktop's
// default handler.
enum class ShellTarget
{
    Program,
    Open
};
ShellTarget ShellTargetOf(const QString &file);

// What the condition ObjectSelected reads of an object.
struct SelectionState
{
    bool checkable = false; // check box, radio button
    bool checked = false;
    bool hasItems = false; // list box, combo box
    int itemIndex = -1;
    int itemCount = 0;
};

// The data-set commands (16 to 28, 33, 46, 48) as the host carries them out.
struct DataSetRequest
{
    TCommandType command = ctOpenDataSet;
    TAuObject *dataSet = nullptr; // an otDBQuery or otDBTable object
    QString field;                // 46 and 48
    TAuObject *source = nullptr;  // 46 and 48: the object whose value is used
    bool partial = false;         // 48
};

enum class DataSetQuery
{
    Active,
    HasRecords // active with more than 0 records
};

// Everything the action executor needs from whatever runs actions: one page
// (or none, for the project's start and exit lists) of the desktop page host,
// the designer's preview, a web page, or the headless host of tests and the
// command-line tool.
//
// Contract for implementers:
// - objectsChanged() whenever the page's object tree, menu or status bar is
//   built, replaced or changed; the executor keeps found targets until then.
// - An action list must not be freed while runDepth() is above 0 (a nested
//   message loop may close the page meanwhile: defer the freeing).
// - The subsystems that a host does not have keep the defaults below, which
//   say plainly that the command is not available.
class ActionHost : public Host
{
public:
    ActionHost();
    ~ActionHost() override;

    // --- The page ---------------------------------------------------------
    virtual bool hasPage() const = 0;
    // FormIndex: the index of the shown page in the project; negative = none.
    virtual int pageIndex() const { return -1; }
    virtual bool isModal() const { return false; }
    // The page's root object (PanelObject); its Objects are the page's objects.
    virtual TAuObject *pageRoot() { return nullptr; }
    virtual OwnedList<TMenuItemData> *menuItems() { return nullptr; }
    virtual OwnedList<TStatusPanelData> *statusPanels() { return nullptr; }
    virtual TAuActionsGroup *pageCustomMethods() { return nullptr; }
    virtual qint32 formResult() const { return 0; }
    virtual void setFormResult(qint32 result) = 0;

    // --- Navigation and windows --------------------------------------------
    // Opens a page of the project. Modal: returns when the page has closed,
    // with the closed page (the caller releases it with releasePage). Others
    // return the opened page, or null; the page host owns the window.
    virtual ActionHost *openPage(int index, PageOpenMode mode, bool anyKeyCloses,
                                 int closeAfterMs) = 0;
    virtual void releasePage(ActionHost *closedModalPage) = 0;
    // Replaces the page shown in this window, after the running event.
    virtual void goToPage(int index) = 0;
    // Closes this page after the running event (10 ms).
    virtual void closePage() = 0;
    // Starts closing the application's main page; false when there is none.
    virtual bool closeMainPage() = 0;
    virtual void setWindowState(WindowState state) = 0;
    virtual void minimizeApplication() = 0;
    virtual void restoreApplication() = 0;

    // --- Messages and the shell ---------------------------------------------
    virtual MessageAnswer showMessage(const QString &text, const QString &caption,
                                      MessageKind kind) = 0;
    virtual void shellExecute(const ShellRequest &request) = 0;
    // A web page shows the text in the browser (ctMessage, grid paging
    // notices): no caption, no answer. Hosts without a browser show nothing.
    virtual void showBrowserMessage(const QString & /*text*/) {}

    // A shell request with the shell's result code: above 32 when the file was
    // opened or started, else 2, 3, 5 or 31. By default the request goes to
    // shellExecute and counts as done.
    virtual int shellExecuteResult(const ShellRequest &request);
    // Top-level windows of the program by title: a handle of the host's own
    // numbering (0 when there is none), never a pointer.
    virtual qint32 findWindow(const QString & /*title*/) { return 0; }
    virtual void setForegroundWindow(qint32 /*handle*/) {}

    // --- The page as the App and Form methods see it -------------------------
    virtual QString pageCaption() const { return {}; }
    virtual void setPageCaption(const QString & /*caption*/) {}
    // Shows or hides the page's window without running its show actions.
    virtual void setPageVisible(bool /*visible*/) {}
    // The answer the page's close query gives from now on.
    virtual void setCloseQueryAnswer(bool /*canClose*/) {}
    // Runs the custom method of that name (the page's, then the project's);
    // false when there is none.
    virtual bool callCustomMethod(const QString & /*name*/) { return false; }
    // Clicks a menu item of the page: its click actions run.
    virtual void clickMenuItem(TMenuItemData & /*item*/) {}
    // The application's main page; null when there is none.
    virtual ActionHost *mainPageHost() { return nullptr; }

    // --- Objects ------------------------------------------------------------
    // The run-time state of a page object (objectstate.h); null when the
    // object has none here (not built, or a host without objects).
    virtual ObjectState *objectState(TAuObject &object);
    // The executor has checked that the setting applies to the object's type.
    // By default the record's Enable and Visible change and the object's
    // state applies the setting.
    virtual void setObject(TAuObject &object, ObjectSetting setting, const SettingValue &value);
    virtual void setMenuItem(TMenuItemData &item, ObjectSetting setting,
                             const SettingValue &value) = 0;
    virtual void setStatusPanelText(int index, const QString &text) = 0;
    // Null for objects that have no checked state or selected item.
    virtual std::optional<SelectionState> selection(TAuObject &object);
    virtual bool menuItemChecked(const TMenuItemData &item) { return item.Checked; }

    // --- Databases, reports, charts ----------------------------------------
    virtual void databaseCommand(TCommandType command, const QString &connection);
    virtual void dataSetCommand(const DataSetRequest &request);
    virtual std::optional<bool> dataSetState(TAuObject &dataSet, DataSetQuery query);
    // Whether the connection of that name is connected; null when there is none.
    virtual std::optional<bool> databaseConnected(const QString &connection);
    // ctPreviewPreport, ctPrintReport (output 0 to 6), ctPrinterSetup.
    virtual void reportCommand(TCommandType command, TAuObject &report, qint32 output);
    virtual void printChart(TAuObject &chart);

    // Says that a command's subsystem is missing from this program. The
    // default shows it like an action error (designer and desktop only)
    // without abandoning the event.
    virtual void reportUnavailable(const QString &what);

    // --- Bookkeeping --------------------------------------------------------
    quint64 objectsGeneration() const { return m_objectsGeneration; }
    void objectsChanged();
    // How many action lists run on this host right now.
    int runDepth() const { return m_runDepth; }

private:
    friend class Executor;
    quint64 m_objectsGeneration = 0;
    int m_runDepth = 0;
};

// Called with the address of every page host as it goes: the method layer
// forgets the objects the page handed out. One hook per process.
void SetActionHostGoneHook(void (*hook)(const ActionHost *host));

// Applies a setting command to a menu item's record: enabled, visible,
// caption, checked. False for settings a menu item does not have.
bool ApplyMenuItemSetting(TMenuItemData &item, ObjectSetting setting, const SettingValue &value);

} // namespace pw
