#pragma once

#include "model/records.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

namespace pw {

// Type sets of the design surface.
bool IsContainerType(TObjectType type); // can parent new and pasted objects
bool IsNonVisualType(TObjectType type); // always placed on the page itself
bool IsGraphicType(TObjectType type);   // drawn by its parent, no window of its own
bool IsReportElementType(TObjectType type);

// Where an object sits below the page root: child indexes from the root.
using ObjectPath = QList<int>;
ObjectPath PathOf(const TAuObject &root, const TAuObject &object);
TAuObject *ObjectAt(TAuObject &root, const ObjectPath &path);
TAuObject *ParentOf(TAuObject &root, const TAuObject &object);

// Handles are numbered 1 top-left clockwise to 8 left-middle; 0 is the body.
// The handle of a rectangle under the point, tested 8 down to 1, else -1.
int HandleAt(const QRect &rect, QPoint point);
QPoint HandleCentre(const QRect &rect, int handle);

// One step of a drag: the offsets applied to a rectangle by a move (handle 0)
// or a resize at a handle, then the grid's minimum size after a resize and
// the clamp that keeps it reachable inside its parent.
QRect DragRect(QRect rect, int handle, int dx, int dy, QSize grid, QSize parentSize);

// Quantises a pointer movement to the grid: both axes truncated toward zero
// to multiples of the grid, nothing until one axis reaches a grid step.
// Returns false when nothing is to be applied yet.
bool SnapDelta(int &dx, int &dy, QSize grid);

enum class AlignMode
{
    Left,
    Center,
    Right,
    Top,
    Middle,
    Bottom
};
QPoint AlignedPosition(AlignMode mode, const QRect &reference, const QRect &rect);
QPoint GridAlignedPosition(QPoint topLeft, QSize grid);

// Where a pasted object goes inside a target of that size: its stored place
// moved by the paste offset, pulled back inside the right and bottom edges,
// never to negative coordinates.
QPoint PastePosition(const QRect &stored, QPoint groupOrigin, int pasteOff, QSize target);

struct Refusal
{
    QString text;
    QString caption;
};
// Whether an object of the type may be placed in the parent (the page when
// parentIsPage); the information box to show when not.
std::optional<Refusal> PlacementRefusal(TObjectType type, TObjectType parentType,
                                        bool parentIsPage);

// Whether an object of the type takes a dropped file or folder (extension
// compared without its dot, letter case ignored).
bool IsAcceptFileDrop(TObjectType type, const QString &path, bool isFolder, bool webProject);
// Whether path lies inside folder, comparing canonical paths by whole
// components ("/p2/x" is not inside "/p").
bool PathInsideFolder(const QString &path, const QString &folder);
// A path as a script literal: in double quotes, in single quotes when it
// holds a double quote; none when it holds both kinds.
std::optional<QString> ScriptQuotedPath(const QString &path);
// The stored class of a picture file, by extension; empty for none.
QString PictureClassForFile(const QString &path);

// z-order: graphic objects, then windowed ones, then non-visual ones, each
// run in its previous order.
void ReSetObjectsOrder(TAuObject &parent);
// Moves the entry at index to newIndex, then regroups. False when nothing moved.
bool MoveAuObject(TAuObject &parent, int index, int newIndex);

} // namespace pw
