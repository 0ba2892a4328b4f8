#pragma once

#include "model/ownedlist.h"
#include "model/types.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <array>
#include <atomic>
#include <memory>

class QObject;

namespace pw {

// A picture as stored: the graphic's class name ("TPngImage", ...) and the
// graphic's own file bytes, kept exactly as read. Decoding happens elsewhere
// and never changes these bytes, so an unchanged picture round-trips exactly.
struct TPicture
{
    QString ClassName;
    QByteArray Data;

    bool isEmpty() const { return ClassName.isEmpty(); }
    bool operator==(const TPicture &) const = default;
};

// A font as stored.
struct TFont
{
    enum StyleBit : quint8
    {
        fsBold = 1,
        fsItalic = 2,
        fsUnderline = 4,
        fsStrikeOut = 8
    };

    QString Name = QStringLiteral("Tahoma");
    TColor Color = clWindowText;
    qint32 Size = 8;
    quint8 Charset = 1; // default character set
    quint8 Style = 0;

    bool operator==(const TFont &) const = default;
};

struct TVariable;

// Never stored, and never carried over when a record is copied or moved: the
// engine's bookkeeping that lets a reference notice that the variable it points
// at has been freed. Self is made on demand and dies with its variable; a
// reference holds a weak handle to its target's Self.
struct TVariableLink
{
    TVariableLink() noexcept { Count.fetch_add(1, std::memory_order_relaxed); }
    TVariableLink(const TVariableLink &) noexcept : TVariableLink() {}
    TVariableLink &operator=(const TVariableLink &) noexcept { return *this; }
    ~TVariableLink() { Count.fetch_sub(1, std::memory_order_relaxed); }

    // Variables alive in the process, array elements included: the engine
    // keeps what scripts make below a limit.
    static inline std::atomic<qint64> Count{0};

    std::shared_ptr<TVariable> Self; // owns nothing
    std::weak_ptr<TVariable> Target; // of a vtPointer variable that refers to a variable
};

// A typed value. Which fields carry the value for each type is the engine's
// business; the record only holds them.
struct TVariable
{
    QString VarName;
    TVariableType VarType = vtNil;
    qint32 IntValue = 0;
    double FloatValue = 0.0;
    QString StringValue;
    void *PointerValue = nullptr; // never stored
    OwnedList<TVariable> ArrayValue;
    TVariableLink Link; // never stored

    // Frees the elements (last first) and clears the value fields.
    void clearValue();
    std::unique_ptr<TVariable> clone() const;
};

struct TAuAction;

// A list of actions with its own local variables. StringParam names the list
// when it is a custom method or custom event.
struct TAuActions
{
    TAuActions();
    ~TAuActions();
    TAuActions(const TAuActions &) = delete;
    TAuActions &operator=(const TAuActions &) = delete;
    TAuActions(TAuActions &&) noexcept;
    TAuActions &operator=(TAuActions &&) noexcept;

    QString StringParam;
    TVariable Variables; // the locals, as the elements of one array variable
    OwnedList<TAuAction> Actions;

    // Frees the locals, then every action (last first); leaves an empty list.
    void clear();
    bool isEmpty() const { return Actions.isEmpty() && Variables.ArrayValue.isEmpty(); }
};

// The engine's per-action scratch (operands parsed once); defined by the engine.
struct TActionCache;

struct TAuAction
{
    TCommandType Command = ctClosePage;
    QString Param1;
    QString Param2;
    QString Param3;
    bool OptionBool = false;
    qint32 OptionInt = 0;
    std::unique_ptr<TPicture> Picture;
    std::unique_ptr<TFont> Font;
    TAuActions Actions1;
    TAuActions Actions2;
    mutable std::shared_ptr<TActionCache> Cache; // never stored
};

// Named action lists: custom methods or custom events.
struct TAuActionsGroup
{
    OwnedList<TAuActions> ActionsGroup;

    void clear() { ActionsGroup.clear(); }
    // Finds a list by name with the project's comparison.
    TAuActions *find(const QString &name, TAppScriptType scriptType);
};

// One item of a page's main menu or of an object's popup menu. Hint carries
// the item's name, U+0001 and the packed click actions, exactly as stored.
struct TMenuItemData
{
    QString Caption;
    QString Hint;
    quint16 ShortCut = 0;
    bool RadioItem = false;
    quint8 GroupIndex = 0;
    bool Enabled = true;
    bool Default = false;
    bool Checked = false;
    bool AutoCheck = false;
    bool Visible = true;
    TPicture Bitmap;
    OwnedList<TMenuItemData> Items;
};

// One panel of a page's status bar.
struct TStatusPanelData
{
    quint8 Alignment = 0; // left, right, centre
    QString Text;
    qint32 Width = 50;
};

// The per-type stored properties of an object. The object library derives one
// class per object type; the record only owns it.
class TObjectProps
{
public:
    virtual ~TObjectProps();
    virtual TObjectType objectType() const = 0;
};

// One placed object with its subtree.
struct TAuObject
{
    TAuObject();
    ~TAuObject();
    TAuObject(const TAuObject &) = delete;
    TAuObject &operator=(const TAuObject &) = delete;

    QString ObjectName;
    TObjectType ObjectType = otPanel;
    TAlign Align = alNone;
    bool Enable = true;
    bool Visible = true;
    bool Locked = false;
    bool MoveHandle = false;
    qint16 Cursor = 0;
    QString Hint;
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 100;
    qint32 Height = 100;
    TAuActions OnClickActions;
    TAuActions OnDblClickActions;
    TAuActions OnEnterActions;
    TAuActions OnLeaveActions;
    TAuActions OnMouseDownActions;
    TAuActions OnMouseUpActions;
    OwnedList<TAuObject> Objects;
    OwnedList<TMenuItemData> PopupMenu; // empty = no popup menu
    std::unique_ptr<TObjectProps> Properties;
    // The live widget. Owned by this record: it is deleted after the children
    // (whose widgets it parents) and before the record.
    QPointer<QObject> ObjectControl;
    bool Selected = false;
    void *TreeNode = nullptr; // borrowed

    // The six event lists in stored order.
    std::array<TAuActions *, 6> eventLists();

    // Depth-first search of this object's descendants (not the object itself).
    TAuObject *findDescendant(const QString &name, TAppScriptType scriptType);
    TAuObject *findChild(const QString &name, TAppScriptType scriptType);
};

// Summary of an object tree: names and types only.
struct TObjectInfo
{
    QString ObjectName = QStringLiteral("Unknown");
    TObjectType ObjectType = otPanel;
    OwnedList<TObjectInfo> Objects;
};

// One page of the project.
struct TFormData
{
    QString FormName = QStringLiteral("Unknown");
    qint32 Position = 0;
    qint32 OldPosition = 0;
    QString WebFormCaption;
    TColor WebFormColor = 0;
    qint32 WebFormDataPosition = 0;
    qint32 WebFormObjectsPosition = 0;
    qint32 Length = 0;
    std::unique_ptr<TObjectInfo> ObjectInfo = std::make_unique<TObjectInfo>();
    std::unique_ptr<QByteArray> FormInfoData; // null = read from DataFileName
    void *TreeNode = nullptr;                 // borrowed
};

struct TObjectItemActions
{
    TAuActions OnSelectActions; // "Actions (OnSelected)"
    TAuActions SelectActions;   // "Actions (Selected)"
};

// One item of a list view or one node of a tree view.
struct TListViewItem
{
    QString Name;
    QString Caption;
    TPicture Icon;
    bool Selected = false;
    QString SubItems;
    TObjectItemActions ObjectItemActions;
    OwnedList<TListViewItem> ListViewItems;
    void *TreeNode = nullptr; // borrowed
    TVariable Variable;
    qint32 ImageIndex = -1;
};

// The one project of the process.
struct TAutoRunProject
{
    QString AppTitle;
    TAppScriptType AppScriptType = apstScript;
    qint32 ApplicationTypeDetail = 0;
    double ExpireDate = 0.0;
    QString AppFileDescription;
    QString AppCompanyName;
    QString AppLegalCopyright;
    QString AppFileName;
    QString AppOutputDir;
    qint32 AppFileVersionMajor = 1;
    qint32 AppFileVersionMinor = 0;
    qint32 AppFileVersionRelease = 0;
    qint32 AppFileVersionBuild = 0;
    QByteArray AppIconFileStream; // empty = the executable's own icon
    TAuActions OnStartActions;
    TAuActions OnExitActions;
    TAuActions OnExpireActions;
    OwnedList<TFormData> Forms;
    TApplicationType ApplicationType = atNormal;
    qint32 WebSessionTimeout = 10;
    quint32 WebPort = 8888;
    QString UserName;
    QString UserLabel = QStringLiteral("User name:");
    QString Password;
    QString PasswordLabel = QStringLiteral("Password:");
    QString LoginErrorMessage = QStringLiteral("Invalid user name or password.");
    QString LoginTitle = QStringLiteral("Login:");
    QString LoginButtonCaption = QStringLiteral("Login");
    QString CancelButtonCaption = QStringLiteral("Cancel");
    QString TerminateMessage = QStringLiteral("Good bye.");
    OwnedList<TVariable> Variables;
    TAuActionsGroup CustomMethods;
    TAuActionsGroup CustomEvents;

    // The web and login fields of a new project (also what an old body lacks).
    void setDefaultWebAndLogin();
    int pageIndex(const QString &formName) const;
};

// Name comparison of the project's convention: case-insensitive with
// scripts, exact without.
bool SameName(const QString &a, const QString &b, TAppScriptType scriptType);

} // namespace pw
