/*
 * Declares the shared building blocks of the metafile player: fixed limits that bound work and
 * coordinate ranges, a bounds-checked little-endian byte view, the parsed header, and the pen,
 * brush and font specs that table objects carry. Player is built on a QPainter, a target rectangle
 * and a Header. It keeps the painter's starting transform and clip as a base, holds the current
 * device-context state in m_dc, and maps logical units to target coordinates through m_xform. The
 * record handlers share the saved states, the sparse object table and the open path bracket.
 */
#pragma once

// Shared by the metafile reader's parts; not for use elsewhere.

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace pw::metafile {

// Limits that keep damaged or hostile files cheap to play.
inline constexpr int kMaxRecords = 1 << 20;
inline constexpr int kMaxObjects = 1 << 16;
inline constexpr int kMaxSavedStates = 1024;
inline constexpr int kMaxTextChars = 4096;
inline constexpr int kMaxBitmapSide = 8192;
// The pixel cap is 16,777,216 pixels, so a 4096 x 4096 bitmap fits exactly, but 8192 x 8192 is
// refused even though each side is within kMaxBitmapSide.
inline constexpr qint64 kMaxBitmapPixels = qint64(1) << 24;
// clampCoord pins every target coordinate to plus or minus 65536.
inline constexpr double kCoordLimit = 1 << 16; // target coordinates; far shapes cost little
// updateTransform rejects a mapping if any matrix entry reaches kScaleLimit * kCoordLimit, which
// is about 6.55e10.
inline constexpr double kScaleLimit = 1e6;
inline constexpr int kMaxHintSide = 4096;

inline constexpr quint32 kEmfSignature = 0x464D4520; // " EMF"
inline constexpr quint32 kPlaceableKey = 0x9AC6CDD7;

// Bounds-checked little-endian reads; anything outside the bytes reads as zero.
class Bytes
{
public:
    Bytes() = default;
    // Only a pointer and a length are stored, so the bytes must outlive every Bytes and sub() view
    // taken from them.
    Bytes(const char *data, qsizetype size) : m_p(reinterpret_cast<const uchar *>(data)), m_n(size)
    {}
    qsizetype size() const { return m_n; }
    bool has(qint64 off, qint64 len) const
    {
        // Comparing len with m_n - off, rather than adding off + len, keeps the test from
        // overflowing for huge inputs. For example, off == m_n with len 0 is accepted as an empty
        // range.
        return off >= 0 && len >= 0 && off <= m_n && len <= m_n - off;
    }
    quint8 u8(qint64 off) const { return has(off, 1) ? m_p[off] : 0; }
    quint16 u16(qint64 off) const
    {
        return has(off, 2) ? qFromLittleEndian<quint16>(m_p + off) : 0;
    }
    qint16 i16(qint64 off) const { return qint16(u16(off)); }
    quint32 u32(qint64 off) const
    {
        return has(off, 4) ? qFromLittleEndian<quint32>(m_p + off) : 0;
    }
    qint32 i32(qint64 off) const { return qint32(u32(off)); }
    // Reinterprets the bits of the little-endian 32-bit word as a float. An out-of-range offset
    // gives 0.0f.
    float f32(qint64 off) const
    {
        const quint32 v = u32(off);
        float f;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
    // A range that does not fit gives an empty view, not a clipped one, so callers see size 0.
    Bytes sub(qint64 off, qint64 len) const
    {
        if (!has(off, len))
            return {};
        return Bytes(reinterpret_cast<const char *>(m_p + off), len);
    }
    const char *data() const { return reinterpret_cast<const char *>(m_p); }

private:
    const uchar *m_p = nullptr;
    qsizetype m_n = 0;
};

// The low byte is red, then green, then blue, and the top byte is ignored. For example, 0x0000FF00
// gives (0, 255, 0).
inline QColor colorRef(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

inline double clampCoord(double v)
{
    // NaN and infinities become 0 before the clamp, so every result lies within plus or minus
    // kCoordLimit.
    return std::clamp(finiteOr(v, 0), -kCoordLimit, kCoordLimit);
}

struct Header
{
    bool emf = false;
    QRectF frame; // EMF: device units; WMF: logical window
    QSize sizeHint;
    qsizetype start = 0;                         // first record
    int objects = 0;                             // size of the object table
    // Pixels per millimetre of a 96-dpi device, about 3.78, used by pageTransform for the fixed
    // map modes.
    double ppmmX = 96 / 25.4, ppmmY = 96 / 25.4; // EMF reference device
    // When set for WMF, the Player constructor takes the window origin and extent from frame.
    bool hasWindow = false;                      // WMF: a window is known
};

// --- Graphics objects -------------------------------------------------------------

struct PenSpec
{
    Qt::PenStyle style = Qt::SolidLine;
    // A cosmetic width is used directly as target pixels. Any other width is multiplied by the
    // mapping's lineScale in targetPen.
    double width = 0; // logical units; 0 is one device pixel
    bool cosmetic = true;
    QColor color = Qt::black;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

struct FontSpec
{
    // drawText scales positive heights by 0.8, uses negative ones at full size, and treats zero as
    // 12 pixels.
    double height = 0; // logical; negative is the character height
    // In tenths of a degree, and drawText rotates by minus this value over 10.
    double escapement = 0;
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    QString face;
};

// select copies only the member that matches kind. None and Other still occupy a table slot but
// change no state.
struct GdiObject
{
    enum Kind
    {
        None,
        Pen,
        Brush,
        Font,
        Other
    } kind = None;
    PenSpec pen;
    QBrush brush;
    FontSpec font;
};

Qt::PenStyle penStyle(quint32 style);
QBrush makeBrush(quint32 style, QColor color, quint32 hatch);
GdiObject stockObject(quint32 index);
std::vector<QPointF> readPoints(const Bytes &r, qint64 off, qint64 count, bool small);

// --- Device context -------------------------------------------------------------

struct DcState
{
    PenSpec pen;
    QBrush brush = QBrush(Qt::white);
    FontSpec font;
    QColor textColor = Qt::black, bkColor = Qt::white;
    bool opaque = true;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    quint32 textAlign = 0;
    // Mode 1 gives pageTransform a scale of 1. Modes 2 to 8 change it.
    int mapMode = 1;
    QPointF windowOrg, windowExt{1, 1}, viewportOrg, viewportExt{1, 1};
    QTransform world;
    QPointF current;
    // Held in target coordinates. nullopt means the state adds no clip of its own.
    std::optional<QPainterPath> clip; // target coordinates
};

// TaCenter includes the TaRight bit and TaBaseline includes the TaBottom bit, so drawText tests
// the wider values with their full mask first.
enum TextAlign : quint32
{
    TaUpdateCp = 1,
    TaRight = 2,
    TaCenter = 6,
    TaBottom = 8,
    TaBaseline = 24,
};

class Player
{
public:
    // The base transform and clip are captured before any drawing, because applyClip and drawDib
    // rebuild the painter state from them. A negative object count yields a table limit of 0.
    Player(QPainter &painter, const QRectF &target, const Header &header)
        : m_painter(painter), m_target(target), m_header(header), m_base(painter.transform())
    {
        if (painter.hasClipping())
            m_baseClip = painter.clipPath();
        m_objectLimit = quint32(std::max(header.objects, 0));
        if (!header.emf && header.hasWindow) {
            m_dc.windowOrg = header.frame.topLeft();
            m_dc.windowExt = QPointF(header.frame.width(), header.frame.height());
        }
        updateTransform();
    }

    void playEmf(const Bytes &b);
    void playWmf(const Bytes &b);

private:
    // Logical units to target coordinates.
    void updateTransform();
    QTransform pageTransform() const;
    double lineScale() const;
    QPainterPath toTarget(const QPainterPath &logical) const;
    QPointF map(const QPointF &p) const { return m_xform.map(p); }

    void draw(const QPainterPath &logical, bool stroke, bool fill);
    void drawPolyline(const std::vector<QPointF> &pts, bool continueFromCurrent, bool bezier);
    void fillTargetPath(const QPainterPath &path, const QBrush &brush);
    void strokeTargetPath(const QPainterPath &path);
    QPen targetPen() const;
    void applyClip();
    void intersectClip(const QRectF &logical, bool exclude);
    void drawText(const QPointF &ref, const QString &text, quint32 options, const QRectF *rect);
    // `bits` empty: the bits follow the header and colour table in `bmi`.
    void drawDib(const Bytes &bmi, const Bytes &bits, const QRectF &dest, QRectF src);
    void fillRop(const QRectF &dest, quint32 rop);
    void saveDc();
    void restoreDc(int which);
    void select(const GdiObject &o);

    // EMF helpers
    void emfPoly(const Bytes &r, quint32 type, bool small);
    void emfPolyPoly(const Bytes &r, bool closed, bool small);
    void emfSelect(quint32 index);
    GdiObject *emfSlot(quint32 index);
    GdiObject *findObject(quint32 index);
    void deleteObject(quint32 index);

    // WMF helpers
    void wmfAdd(const GdiObject &o);

    QPainter &m_painter;
    QRectF m_target;
    Header m_header;
    QTransform m_base;
    std::optional<QPainterPath> m_baseClip;
    QTransform m_xform;
    // When false, m_xform is the identity and the shape, text, clip and bitmap helpers return
    // without effect.
    bool m_xformValid = true;
    DcState m_dc;
    // Never holds more than kMaxSavedStates entries.
    std::vector<DcState> m_saved;
    // Object table: sparse, since a header may claim far more slots than are used.
    std::map<quint32, GdiObject> m_objects;
    quint32 m_objectLimit = 0;
    std::set<quint32> m_freed; // WMF: freed slots below m_highWater
    // The next slot that has never been used. wmfAdd hands out slots below m_objectLimit only.
    quint32 m_highWater = 0;
    // While set, draw and drawPolyline append to m_path instead of painting.
    bool m_inPath = false;
    QPainterPath m_path; // target coordinates
};

} // namespace pw::metafile
