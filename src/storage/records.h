#pragma once

#include "model/records.h"
#include "storage/streams.h"

namespace pw {

// Place codes of the record operations, shown in the error box of a failure.
namespace place {
constexpr int StringWrite = 5209, StringRead = 5210;
constexpr int PictureWrite = 5205, PictureRead = 5206;
constexpr int FontWrite = 5207, FontRead = 5208;
constexpr int StatusPanelWrite = 5503, StatusPanelRead = 5504;
constexpr int MenuItemWrite = 5505, MenuItemRead = 5506;
constexpr int ActionWrite = 5509, ActionRead = 5510;
constexpr int ActionListWrite = 5511, ActionListRead = 5512;
constexpr int ObjectWrite = 5513, ObjectRead = 5514;
constexpr int SummaryWrite = 5517, SummaryRead = 5518;
constexpr int PageEntryWrite = 5519, PageEntryRead = 5520;
constexpr int PageBlockCopy = 5521;
constexpr int BodyWrite = 5522, BodyRead = 5523;
constexpr int PageBlockRead = 5524, PageBlockWrite = 5525;
constexpr int PackItemActions = 5501, UnpackItemActions = 5502;
constexpr int VariableRecord = 0, ActionGroup = 0;
constexpr int AppendProject = 100, ReadProjectImage = 101, ReadPage = 102;
constexpr int WriteProjectFile = 104, ReadProjectFile = 105;
} // namespace place

// Record versions written today and the oldest each reader accepts.
// Action list 1: the list's local variables and its name after the marker.
// Page table entry 1: web caption, colour and objects position; 2: variables position.
// Page block 1: page variables, custom methods and custom events.
// Body 1: web and login settings; 2: global variables and application groups.
namespace recver {
constexpr qint32 Variable = 0;
constexpr qint32 ActionList = 1;
constexpr qint32 Action = 0;
constexpr qint32 ActionGroup = 0;
constexpr qint32 Summary = 0;
constexpr qint32 MenuItem = 0;
constexpr qint32 StatusPanel = 0;
constexpr qint32 Object = 0;
constexpr qint32 PageBlock = 1;
constexpr qint32 PageEntry = 2;
constexpr qint32 Body = 2;
} // namespace recver

// Smallest encoded sizes of records, for checking counts against the bytes left.
namespace minsize {
constexpr qint64 Variable = 4 + 4 + 1 + 4 + 8 + 4 + 4;
constexpr qint64 ActionList = 4;
constexpr qint64 Action = 4 + 1 + 3 * 4 + 1 + 4 + 4 + 4 + 2 * ActionList;
constexpr qint64 Summary = 4 + 4 + 1 + 4;
constexpr qint64 MenuItem = 4 + 4 + 4 + 2 + 8 + 4 + 4;
constexpr qint64 StatusPanel = 4 + 1 + 4 + 4;
constexpr qint64 Object = 4 + 4 + 4 + 1 + 5 + 2 + 16 + 6 * ActionList + 4 + 4;
constexpr qint64 PageEntry = 4 + 4 + 4 + 4;
constexpr qint64 Connection = 4;
} // namespace minsize

// Largest counts of the lists that have a limit of their own; every other
// list of records holds at most InStream::MaxListItems.
namespace limit {
constexpr qint32 Pages = 10000;
constexpr qint32 Objects = 10000; // the children of one object
} // namespace limit

// Fails the read of a record: reports the stream's error with the place code.
bool ReadFailed(InStream &s, int placeCode);
bool WriteFailed(OutStream &s, int placeCode);
// A record version out of range: "Invalid data, maybe software version problem.".
bool VersionRefused(InStream &s);

// The graphic class names a picture may carry; compared ignoring letter case.
bool IsKnownPictureClass(const QString &className);

bool WriteString(OutStream &s, const QString &value);
bool ReadString(InStream &s, QString &value);
bool WritePicture(OutStream &s, const TPicture *picture);
bool ReadPicture(InStream &s, TPicture &picture);
bool WriteFont(OutStream &s, const TFont &font);
bool ReadFont(InStream &s, TFont &font);
bool WriteVariable(OutStream &s, const TVariable &variable);
bool ReadVariable(InStream &s, TVariable &variable);
bool WriteActions(OutStream &s, const TAuActions &actions);
bool ReadActions(InStream &s, TAuActions &actions);
bool WriteAction(OutStream &s, const TAuAction &action);
bool ReadAction(InStream &s, TAuAction &action);
bool WriteActionsGroup(OutStream &s, const TAuActionsGroup &group);
bool ReadActionsGroup(InStream &s, TAuActionsGroup &group);
bool WriteObjectInfo(OutStream &s, const TObjectInfo &info);
bool ReadObjectInfo(InStream &s, TObjectInfo &info);
bool WriteMenuItem(OutStream &s, const TMenuItemData &item);
bool ReadMenuItem(InStream &s, TMenuItemData &item);
bool WriteStatusPanel(OutStream &s, const TStatusPanelData &panel);
bool ReadStatusPanel(InStream &s, TStatusPanelData &panel);

// A menu item's hint: its name, U+0001, then its click actions serialised as
// an action list, two bytes to a code unit.
QString PackItemActions(const QString &name, const TAuActions &actions);
bool UnpackItemActions(const QString &hint, TAuActions &actions);
QString ItemNameOf(const QString &hint);

} // namespace pw
