/*
 * Stateless geometry and tree helpers for the design surface. They classify object types, address
 * objects in a TAuObject tree by paths of child indices, and place the eight resize handles and
 * work out how a drag moves or resizes a rectangle. They also cover grid snapping, alignment and
 * paste offsets, which parents may hold which types, and which dropped files an object accepts.
 * The tree functions walk parent.Objects recursively. MoveAuObject reapplies ReSetObjectsOrder
 * after every move, so a parent's children always stay grouped as graphic, then other, then
 * non-visual.
 */
#include "designer/designsurface.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace pw {

// otReport appears both here and among the non-visual types, so it counts as both a container and
// non-visual.
bool IsContainerType(TObjectType type)
{
    switch (type) {
    case otPanel:
    case otTabSheet:
    case otGroupBox:
    case otScrollBox:
    case otReport:
    case otRepBand:
    case otRepSubDetailBand:
        return true;
    default:
        return false;
    }
}

bool IsNonVisualType(TObjectType type)
{
    switch (type) {
    case otDBQuery:
    case otDBTable:
    case otReport:
    case otImageList:
    case otTimer:
    case otVariableList:
        return true;
    default:
        return false;
    }
}

bool IsGraphicType(TObjectType type)
{
    switch (type) {
    case otSplitter:
    case otImageButton:
    case otImage:
    case otSimpleText:
    case otBevel:
    case otDBText:
    case otLabel:
    case otText:
    case otFadeButton:
    case otShape:
    case otBalloon:
    case otNote:
    case otSlideShow:
        return true;
    default:
        return false;
    }
}

bool IsReportElementType(TObjectType type)
{
    switch (type) {
    case otRepLabel:
    case otRepDBText:
    case otRepSysData:
    case otRepShape:
    case otRepExpr:
    case otRepMemo:
    case otRepDBRichText:
    case otRepRichText:
    case otRepDBImage:
    case otRepImage:
    case otRepContainer:
        return true;
    default:
        return false;
    }
}

// Depth-first search that pushes a child's index before descending and pops it on a miss. For
// example, child 0 of root's child 2 gives [2, 0]. The path is empty when the object is the root
// or is not in the tree.
ObjectPath PathOf(const TAuObject &root, const TAuObject &object)
{
    ObjectPath path;
    const std::function<bool(const TAuObject &)> find = [&](const TAuObject &parent) {
        int i = 0;
        for (const TAuObject &child : parent.Objects) {
            path.append(i++);
            if (&child == &object || find(child))
                return true;
            path.removeLast();
        }
        return false;
    };
    find(root);
    return path;
}

// An empty path yields the root itself; any negative or out-of-range index yields null.
TAuObject *ObjectAt(TAuObject &root, const ObjectPath &path)
{
    TAuObject *o = &root;
    for (int i : path) {
        if (i < 0 || i >= o->Objects.count())
            return nullptr;
        o = &o->Objects[std::size_t(i)];
    }
    return o;
}

// Null when the object is the root itself or is not in the tree.
TAuObject *ParentOf(TAuObject &root, const TAuObject &object)
{
    for (TAuObject &child : root.Objects) {
        if (&child == &object)
            return &root;
        if (TAuObject *p = ParentOf(child, object))
            return p;
    }
    return nullptr;
}

// Handles run clockwise from 1 at the top-left to 8 at the middle of the left edge; any other
// number gives the top-left. For example, r(10,20,30,40) with handle 4 gives (40,40).
QPoint HandleCentre(const QRect &r, int handle)
{
    const int l = r.x(), t = r.y(), w = r.width(), h = r.height();
    switch (handle) {
    case 1:
        return {l, t};
    case 2:
        return {l + w / 2, t};
    case 3:
        return {l + w, t};
    case 4:
        return {l + w, t + h / 2};
    case 5:
        return {l + w, t + h};
    case 6:
        return {l + w / 2, t + h};
    case 7:
        return {l, t + h};
    case 8:
        return {l, t + h / 2};
    default:
        return r.topLeft();
    }
}

// Handles are tested from 8 down to 1, so where the boxes overlap on a small rectangle the higher
// number wins. Each box is 9 pixels square around the handle's centre; on the right and bottom
// edges it spans 5 pixels inside to 3 outside. For r(0,0,100,50), handle 5 covers x 95..103 and y
// 45..53. -1 when no handle is hit.
int HandleAt(const QRect &r, QPoint p)
{
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    for (int handle = 8; handle >= 1; --handle) {
        const QPoint c = HandleCentre(r, handle);
        // Right and bottom handles reach one pixel further inside.
        const bool rightSide = handle >= 3 && handle <= 5;
        const bool bottomSide = handle >= 5 && handle <= 7;
        const int x0 = rightSide ? right - 5 : c.x() - 4;
        const int x1 = rightSide ? right + 3 : c.x() + 4;
        const int y0 = bottomSide ? bottom - 5 : c.y() - 4;
        const int y1 = bottomSide ? bottom + 3 : c.y() + 4;
        if (p.x() >= x0 && p.x() <= x1 && p.y() >= y0 && p.y() <= y1)
            return handle;
    }
    return -1;
}

// Handle 0 moves the whole rectangle; handles 1 to 8 move only the edges on their side. Any other
// handle leaves the size as it is but is still clamped.
QRect DragRect(QRect r, int handle, int dx, int dy, QSize grid, QSize parent)
{
    int l = r.x(), t = r.y(), w = r.width(), h = r.height();
    switch (handle) {
    case 0:
        l += dx;
        t += dy;
        break;
    case 1:
        l += dx;
        w -= dx;
        t += dy;
        h -= dy;
        break;
    case 2:
        t += dy;
        h -= dy;
        break;
    case 3:
        t += dy;
        h -= dy;
        w += dx;
        break;
    case 4:
        w += dx;
        break;
    case 5:
        w += dx;
        h += dy;
        break;
    case 6:
        h += dy;
        break;
    case 7:
        l += dx;
        w -= dx;
        h += dy;
        break;
    case 8:
        l += dx;
        w -= dx;
        break;
    default:
        break;
    }
    if (handle != 0) {
        // Only resizes are limited: a width or height of at most one grid step becomes exactly one
        // step.
        if (w <= grid.width())
            w = grid.width();
        if (h <= grid.height())
            h = grid.height();
    }
    // Reachable: at least one grid step stays inside the parent.
    l = std::max(l, grid.width() - w);
    l = std::min(l, parent.width() - grid.width());
    t = std::max(t, grid.height() - h);
    t = std::min(t, parent.height() - grid.height());
    return {l, t, w, h};
}

// Nothing changes, and the result is false, while both deltas are under one step. Otherwise each
// delta is truncated toward zero to a multiple of its step; with a grid of 8, dx=13 and dy=-3
// become 8 and 0, and the result is true.
bool SnapDelta(int &dx, int &dy, QSize grid)
{
    if (std::abs(dx) < grid.width() && std::abs(dy) < grid.height())
        return false;
    dx = dx / grid.width() * grid.width();
    dy = dy / grid.height() * grid.height();
    return dx != 0 || dy != 0;
}

// Only one axis changes, and the centring halves use integer division. For example, with ref at
// x=10 and width 100 and r width 30, Center gives 10+50-15 = 45.
QPoint AlignedPosition(AlignMode mode, const QRect &ref, const QRect &r)
{
    QPoint p = r.topLeft();
    switch (mode) {
    case AlignMode::Left:
        p.setX(ref.x());
        break;
    case AlignMode::Right:
        p.setX(ref.x() + ref.width() - r.width());
        break;
    case AlignMode::Center:
        p.setX(ref.x() + ref.width() / 2 - r.width() / 2);
        break;
    case AlignMode::Top:
        p.setY(ref.y());
        break;
    case AlignMode::Bottom:
        p.setY(ref.y() + ref.height() - r.height());
        break;
    case AlignMode::Middle:
        p.setY(ref.y() + ref.height() / 2 - r.height() / 2);
        break;
    }
    return p;
}

// Rounds each coordinate to the nearest grid multiple, with halves going up for non-negative
// values. With a grid of 8, x=13 gives (13+4)/8*8 = 16 and x=11 gives 8.
QPoint GridAlignedPosition(QPoint p, QSize grid)
{
    return {grid.width() * ((p.x() + grid.width() / 2) / grid.width()),
            grid.height() * ((p.y() + grid.height() / 2) / grid.height())};
}

// The stored position is shifted by pasteOff relative to origin, pulled back so it fits inside the
// target, then clamped to 0. For example, stored (100,50,40,20), origin (90,40), offset 8 and a
// target width of 50 give l=18; 18+40 exceeds 50, so l becomes 10, and t stays 18.
QPoint PastePosition(const QRect &stored, QPoint origin, int pasteOff, QSize target)
{
    int l = stored.x() + pasteOff - origin.x();
    int t = stored.y() + pasteOff - origin.y();
    if (l + stored.width() > target.width())
        l = target.width() - stored.width();
    if (t + stored.height() > target.height())
        t = target.height() - stored.height();
    return {std::max(l, 0), std::max(t, 0)};
}

// Rules are checked in order and the first refusal wins. When parentIsPage is true, parentType is
// ignored and the page counts as neither a report nor a band. Bands may sit only directly in a
// report, and report elements only in a report or a band.
std::optional<Refusal> PlacementRefusal(TObjectType type, TObjectType parentType, bool parentIsPage)
{
    const QString stem = ObjectTypeStem(type);
    const QString caption = QStringLiteral("Add ") + stem + QStringLiteral(" object");
    if (type == otSplitter && (parentIsPage || parentType == otPanel))
        return Refusal{QStringLiteral("Form or Panel object can not be container (parent) for "
                                      "Splitter object, please try to add the Splitter to the "
                                      "ScrollBox, GroupBox or TabSheet object."),
                       QStringLiteral("Add Splitter Object")};
    const bool inReport = !parentIsPage && parentType == otReport;
    if ((type == otRepBand || type == otRepSubDetailBand) && !inReport)
        return Refusal{QStringLiteral("Only the ") + ObjectTypeStem(otReport) +
                           QStringLiteral(" object can be container (parent) for ") + stem +
                           QStringLiteral(" object."),
                       caption};
    const bool onBand = !parentIsPage && (parentType == otReport || parentType == otRepBand ||
                                          parentType == otRepSubDetailBand);
    if (IsReportElementType(type) && !onBand)
        return Refusal{QStringLiteral("Only the ") + ObjectTypeStem(otReport) +
                           QStringLiteral(" or ") + ObjectTypeStem(otRepBand) +
                           QStringLiteral(" or ") + ObjectTypeStem(otRepSubDetailBand) +
                           QStringLiteral(" object can be container (parent) for ") + stem +
                           QStringLiteral(" object."),
                       caption};
    return std::nullopt;
}

namespace {

// Lower-case suffix after the last dot, without the dot; empty when there is none.
QString extensionOf(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

bool isImageFile(const QString &path)
{
    static const QStringList images = {"gif", "png",  "jpg", "jpeg", "bmp",
                                       "tif", "tiff", "ico", "emf",  "wmf"};
    return images.contains(extensionOf(path));
}

} // namespace

bool IsAcceptFileDrop(TObjectType type, const QString &path, bool isFolder, bool webProject)
{
    // Web projects accept only image files, and only on images and shapes.
    if (webProject)
        return (type == otImage || type == otShape) && !isFolder && isImageFile(path);
    switch (type) {
    case otStandardButton:
    case otImageButton:
    case otSimpleText:
    case otWebBrowser:
    case otLabel:
    case otFadeButton:
        // These types check that the path really exists as the kind dropped. The types below check
        // only the extension or the kind, not that the file exists.
        return isFolder ? QFileInfo(path).isDir() : QFileInfo(path).isFile();
    case otImage:
    case otShape:
        return !isFolder && isImageFile(path);
    case otMediaPlayer:
        return !isFolder;
    case otFlashPlayer:
        return !isFolder && extensionOf(path) == QLatin1String("swf");
    case otPDFReader:
        return !isFolder && extensionOf(path) == QLatin1String("pdf");
    case otSlideShow:
        return isFolder;
    default:
        return false;
    }
}

// Canonical paths resolve links and "..", and are empty for paths that do not exist, so a missing
// path or folder gives false. The added '/' keeps "/a/bc" from counting as inside "/a/b", and also
// makes the folder itself not count as inside. The comparison is case-sensitive.
bool PathInsideFolder(const QString &path, const QString &folder)
{
    const QString p = QFileInfo(path).canonicalFilePath();
    QString f = QFileInfo(folder).canonicalFilePath();
    if (p.isEmpty() || f.isEmpty())
        return false;
    if (!f.endsWith(u'/'))
        f += u'/';
    return p.startsWith(f, Qt::CaseSensitive);
}

std::optional<QString> ScriptQuotedPath(const QString &path)
{
    const bool dq = path.contains(u'"');
    const bool sq = path.contains(u'\'');
    if (dq && sq)
        return std::nullopt;
    // Double quotes are used unless the path contains one, then single quotes; a path with both
    // kinds gives nullopt.
    const QChar quote = dq ? u'\'' : u'"';
    return quote + path + quote;
}

// Maps the same extensions as isImageFile to a picture class name; any other extension gives an
// empty string.
QString PictureClassForFile(const QString &path)
{
    const QString ext = extensionOf(path);
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return QStringLiteral("TJPEGImage");
    if (ext == QLatin1String("bmp"))
        return QStringLiteral("TBitmap");
    if (ext == QLatin1String("ico"))
        return QStringLiteral("TIcon");
    if (ext == QLatin1String("emf") || ext == QLatin1String("wmf"))
        return QStringLiteral("TMetafile");
    if (ext == QLatin1String("png"))
        return QStringLiteral("TPngImage");
    if (ext == QLatin1String("gif"))
        return QStringLiteral("TGIFImage");
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        return QStringLiteral("TWICImage");
    return {};
}

void ReSetObjectsOrder(TAuObject &parent)
{
    // A stable three-way split of the children: graphic types in run 0, other visible types in run
    // 1, non-visual in run 2. Order within each run is kept, and non-visual is tested first, so
    // otReport lands in run 2.
    std::vector<std::unique_ptr<TAuObject>> runs[3];
    while (!parent.Objects.isEmpty()) {
        // take(0) moves ownership out of the list, which is then refilled from the runs in order.
        auto o = parent.Objects.take(0);
        const int run = IsNonVisualType(o->ObjectType) ? 2 : IsGraphicType(o->ObjectType) ? 0 : 1;
        runs[run].push_back(std::move(o));
    }
    for (auto &run : runs)
        for (auto &o : run)
            parent.Objects.append(std::move(o));
}

// An invalid index, or equal indices, gives false and changes nothing. Otherwise the move is
// regrouped afterwards, so a move across groups does not hold. For example, with children [G1, G2,
// W], moving G1 to 2 gives [G2, W, G1], which regroups to [G2, G1, W], and the result is still
// true.
bool MoveAuObject(TAuObject &parent, int index, int newIndex)
{
    const int n = parent.Objects.count();
    if (index < 0 || index >= n || newIndex < 0 || newIndex >= n || index == newIndex)
        return false;
    parent.Objects.move(std::size_t(index), std::size_t(newIndex));
    ReSetObjectsOrder(parent);
    return true;
}

} // namespace pw
