#include "common/metafile.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace pw {

namespace {

// Limits that keep damaged or hostile files cheap to play.
constexpr int kMaxRecords = 1 << 20;
constexpr int kMaxObjects = 1 << 16;
constexpr int kMaxSavedStates = 1024;
constexpr int kMaxTextChars = 4096;
constexpr int kMaxBitmapSide = 8192;
constexpr qint64 kMaxBitmapPixels = qint64(1) << 24;
constexpr double kCoordLimit = 1 << 16; // target coordinates; far shapes cost little
constexpr double kScaleLimit = 1e6;
constexpr int kMaxHintSide = 4096;

constexpr quint32 kEmfSignature = 0x464D4520; // " EMF"
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;

// Bounds-checked little-endian reads; anything outside the bytes reads as zero.
class Bytes
{
public:
    Bytes() = default;
    Bytes(const char *data, qsizetype size) : m_p(reinterpret_cast<const uchar *>(data)), m_n(size)
    {}
    qsizetype size() const { return m_n; }
    bool has(qint64 off, qint64 len) const
    {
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
    float f32(qint64 off) const
    {
        const quint32 v = u32(off);
        float f;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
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

QColor colorRef(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

double clampCoord(double v)
{
    return std::clamp(finiteOr(v, 0), -kCoordLimit, kCoordLimit);
}

struct Header
{
    bool emf = false;
    QRectF frame; // EMF: device units; WMF: logical window
    QSize sizeHint;
    qsizetype start = 0;                         // first record
    int objects = 0;                             // size of the object table
    double ppmmX = 96 / 25.4, ppmmY = 96 / 25.4; // EMF reference device
    bool hasWindow = false;                      // WMF: a window is known
};

QSize hintFrom(double w, double h)
{
    return QSize(std::clamp(int(std::lround(std::abs(finiteOr(w, 1)))), 1, kMaxHintSide),
                 std::clamp(int(std::lround(std::abs(finiteOr(h, 1)))), 1, kMaxHintSide));
}

bool isWmfHeader(const Bytes &b, qint64 off)
{
    const quint16 type = b.u16(off);
    return b.has(off, 18) && (type == 1 || type == 2) && b.u16(off + 2) == 9;
}

// Plain WMF files carry their window only in records; the first ones found name it.
void scanWmfWindow(const Bytes &b, Header &h)
{
    QPointF org;
    bool haveExt = false;
    qint64 off = h.start;
    for (int n = 0; n < kMaxRecords && b.has(off, 6); ++n) {
        const qint64 size = qint64(b.u32(off)) * 2;
        const quint16 fn = b.u16(off + 4);
        if (size < 6 || !b.has(off, size) || fn == 0)
            break;
        if (fn == 0x020B && size >= 10)
            org = QPointF(b.i16(off + 8), b.i16(off + 6));
        if (fn == 0x020C && size >= 10 && !haveExt) {
            h.frame = QRectF(org, QSizeF(b.i16(off + 8), b.i16(off + 6)));
            haveExt = true;
        }
        off += size;
    }
    h.hasWindow = haveExt && h.frame.width() != 0 && h.frame.height() != 0;
}

std::optional<Header> parseHeader(const Bytes &b)
{
    Header h;
    if (b.u32(0) == 1 && b.u32(40) == kEmfSignature) {
        const qint64 size = b.u32(4);
        if (size < 88 || !b.has(0, size))
            return std::nullopt;
        h.emf = true;
        h.start = size;
        h.objects = std::min<int>(b.u16(56), kMaxObjects);
        const double devW = b.i32(72), devH = b.i32(76), mmW = b.i32(80), mmH = b.i32(84);
        if (devW > 0 && devH > 0 && mmW > 0 && mmH > 0) {
            h.ppmmX = devW / mmW;
            h.ppmmY = devH / mmH;
        }
        const double fl = b.i32(24), ft = b.i32(28), fr = b.i32(32), fb = b.i32(36);
        QRectF frame(QPointF(fl * h.ppmmX / 100, ft * h.ppmmY / 100),
                     QPointF(fr * h.ppmmX / 100, fb * h.ppmmY / 100));
        if (frame.width() > 0 && frame.height() > 0) {
            h.sizeHint = hintFrom((fr - fl) / 100 * 96 / 25.4, (fb - ft) / 100 * 96 / 25.4);
        } else {
            frame = QRectF(QPointF(b.i32(8), b.i32(12)), QPointF(b.i32(16) + 1.0, b.i32(20) + 1.0));
            if (!(frame.width() > 0 && frame.height() > 0))
                return std::nullopt;
            h.sizeHint = hintFrom(frame.width(), frame.height());
        }
        h.frame = frame;
        return h;
    }
    if (b.u32(0) == kPlaceableKey) {
        if (!isWmfHeader(b, 22))
            return std::nullopt;
        const QRectF box(QPointF(b.i16(6), b.i16(8)), QPointF(b.i16(10), b.i16(12)));
        if (box.width() == 0 || box.height() == 0)
            return std::nullopt;
        const double inch = b.u16(14) ? b.u16(14) : 1440;
        h.frame = box;
        h.hasWindow = true;
        h.sizeHint = hintFrom(box.width() * 96 / inch, box.height() * 96 / inch);
        h.objects = b.u16(22 + 10);
        h.start = 22 + qint64(b.u16(24)) * 2;
        return h;
    }
    if (isWmfHeader(b, 0) && (b.u16(4) == 0x100 || b.u16(4) == 0x300)) {
        h.objects = b.u16(10);
        h.start = qint64(b.u16(2)) * 2;
        scanWmfWindow(b, h);
        if (!h.hasWindow)
            return std::nullopt;
        h.sizeHint = hintFrom(h.frame.width(), h.frame.height());
        return h;
    }
    return std::nullopt;
}

// --- Graphics objects -------------------------------------------------------------

struct PenSpec
{
    Qt::PenStyle style = Qt::SolidLine;
    double width = 0; // logical units; 0 is one device pixel
    bool cosmetic = true;
    QColor color = Qt::black;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

struct FontSpec
{
    double height = 0; // logical; negative is the character height
    double escapement = 0;
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    QString face;
};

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

Qt::PenStyle penStyle(quint32 style)
{
    switch (style & 0x0F) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

QBrush makeBrush(quint32 style, QColor color, quint32 hatch)
{
    switch (style) {
    case 0:
        return QBrush(color);
    case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                 Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(color, hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
    }
    case 1:
        return QBrush(Qt::NoBrush);
    default: // patterns we do not decode show as grey rather than vanish
        return QBrush(QColor(0x80, 0x80, 0x80));
    }
}

GdiObject stockObject(quint32 index)
{
    GdiObject o;
    switch (index) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 18: {
        static const int greys[] = {255, 192, 128, 64, 0};
        o.kind = GdiObject::Brush;
        o.brush = QBrush(index == 18 ? QColor(Qt::white)
                                     : QColor(greys[index], greys[index], greys[index]));
        break;
    }
    case 5:
        o.kind = GdiObject::Brush;
        o.brush = QBrush(Qt::NoBrush);
        break;
    case 6:
    case 7:
    case 8:
    case 19:
        o.kind = GdiObject::Pen;
        o.pen.color = index == 6 ? QColor(Qt::white) : QColor(Qt::black);
        o.pen.style = index == 8 ? Qt::NoPen : Qt::SolidLine;
        break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
        o.kind = GdiObject::Font;
        o.font.face =
            (index == 10 || index == 11 || index == 16) ? QStringLiteral("Monospace") : QString();
        break;
    default:
        o.kind = GdiObject::Other;
        break;
    }
    return o;
}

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
    int mapMode = 1;
    QPointF windowOrg, windowExt{1, 1}, viewportOrg, viewportExt{1, 1};
    QTransform world;
    QPointF current;
    std::optional<QPainterPath> clip; // target coordinates
};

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
    bool m_xformValid = true;
    DcState m_dc;
    std::vector<DcState> m_saved;
    // Object table: sparse, since a header may claim far more slots than are used.
    std::map<quint32, GdiObject> m_objects;
    quint32 m_objectLimit = 0;
    std::set<quint32> m_freed; // WMF: freed slots below m_highWater
    quint32 m_highWater = 0;
    bool m_inPath = false;
    QPainterPath m_path; // target coordinates
};

QTransform Player::pageTransform() const
{
    const DcState &d = m_dc;
    double sx = 1, sy = 1;
    const double mm[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
    if (d.mapMode >= 2 && d.mapMode <= 6) {
        sx = m_header.ppmmX * mm[d.mapMode];
        sy = -m_header.ppmmY * mm[d.mapMode];
    } else if (d.mapMode == 7 || d.mapMode == 8) {
        sx = d.windowExt.x() ? d.viewportExt.x() / d.windowExt.x() : 1;
        sy = d.windowExt.y() ? d.viewportExt.y() / d.windowExt.y() : 1;
        if (d.mapMode == 7) {
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
    }
    return QTransform::fromTranslate(-d.windowOrg.x(), -d.windowOrg.y()) *
           QTransform::fromScale(sx, sy) *
           QTransform::fromTranslate(d.viewportOrg.x(), d.viewportOrg.y());
}

void Player::updateTransform()
{
    QTransform t;
    if (m_header.emf) {
        const QRectF &f = m_header.frame;
        t = m_dc.world * pageTransform() * QTransform::fromTranslate(-f.left(), -f.top()) *
            QTransform::fromScale(m_target.width() / f.width(), m_target.height() / f.height()) *
            QTransform::fromTranslate(m_target.left(), m_target.top());
    } else {
        const QPointF &o = m_dc.windowOrg, &e = m_dc.windowExt;
        t = QTransform::fromTranslate(-o.x(), -o.y()) *
            QTransform::fromScale(e.x() ? m_target.width() / e.x() : 1,
                                  e.y() ? m_target.height() / e.y() : 1) *
            QTransform::fromTranslate(m_target.left(), m_target.top());
    }
    const double m[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    m_xformValid = std::all_of(std::begin(m), std::end(m), [](double v) {
        return std::isfinite(v) && std::abs(v) < kScaleLimit * kCoordLimit;
    });
    m_xform = m_xformValid ? t : QTransform();
}

double Player::lineScale() const
{
    return std::sqrt(std::abs(m_xform.determinant()));
}

QPainterPath Player::toTarget(const QPainterPath &logical) const
{
    QPainterPath p = m_xform.map(logical);
    for (int i = 0; i < p.elementCount(); ++i) {
        const QPainterPath::Element e = p.elementAt(i);
        p.setElementPositionAt(i, clampCoord(e.x), clampCoord(e.y));
    }
    return p;
}

QPen Player::targetPen() const
{
    const PenSpec &s = m_dc.pen;
    if (s.style == Qt::NoPen)
        return QPen(Qt::NoPen);
    double w = s.cosmetic ? s.width : s.width * lineScale();
    w = std::clamp(finiteOr(w, 0), 0.0, 4096.0);
    QPen pen(s.color, w < 1 ? 0 : w, s.style, s.cap, s.join);
    return pen;
}

void Player::strokeTargetPath(const QPainterPath &path)
{
    m_painter.setPen(targetPen());
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(path);
}

void Player::fillTargetPath(const QPainterPath &path, const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush)
        return;
    m_painter.fillPath(path, brush);
}

void Player::draw(const QPainterPath &logical, bool stroke, bool fill)
{
    if (!m_xformValid)
        return;
    QPainterPath p = toTarget(logical);
    if (m_inPath) {
        m_path.addPath(p);
        return;
    }
    p.setFillRule(m_dc.fillRule);
    if (fill)
        fillTargetPath(p, m_dc.brush);
    if (stroke)
        strokeTargetPath(p);
}

void Player::drawPolyline(const std::vector<QPointF> &pts, bool continueFromCurrent, bool bezier)
{
    if (pts.empty() || !m_xformValid)
        return;
    QPainterPath logical;
    size_t i = 0;
    if (continueFromCurrent) {
        logical.moveTo(m_dc.current);
    } else {
        logical.moveTo(pts[0]);
        i = 1;
    }
    if (bezier) {
        for (; i + 2 < pts.size(); i += 3)
            logical.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    } else {
        for (; i < pts.size(); ++i)
            logical.lineTo(pts[i]);
    }
    m_dc.current = logical.currentPosition();
    if (m_inPath) {
        const QPainterPath t = toTarget(logical);
        // Figures continue the open subpath of the path bracket.
        if (continueFromCurrent && m_path.elementCount() > 0) {
            for (int k = 1; k < t.elementCount(); ++k) {
                const QPainterPath::Element e = t.elementAt(k);
                if (e.type == QPainterPath::CurveToElement && k + 2 < t.elementCount()) {
                    m_path.cubicTo(e, t.elementAt(k + 1), t.elementAt(k + 2));
                    k += 2;
                } else {
                    m_path.lineTo(e);
                }
            }
        } else {
            m_path.addPath(t);
        }
        return;
    }
    strokeTargetPath(toTarget(logical));
}

void Player::applyClip()
{
    m_painter.setTransform(m_base);
    std::optional<QPainterPath> clip = m_dc.clip;
    if (m_baseClip)
        clip = clip ? clip->intersected(*m_baseClip) : *m_baseClip;
    if (clip)
        m_painter.setClipPath(*clip);
    else
        m_painter.setClipping(false);
}

void Player::intersectClip(const QRectF &logical, bool exclude)
{
    if (!m_xformValid)
        return;
    QPainterPath r;
    r.addRect(logical.normalized());
    r = toTarget(r);
    if (exclude) {
        QPainterPath all;
        all.addRect(QRectF(QPointF(-kCoordLimit, -kCoordLimit), QPointF(kCoordLimit, kCoordLimit)));
        r = all.subtracted(r);
    }
    m_dc.clip = m_dc.clip ? m_dc.clip->intersected(r) : r;
    applyClip();
}

void Player::saveDc()
{
    if (int(m_saved.size()) < kMaxSavedStates)
        m_saved.push_back(m_dc);
}

void Player::restoreDc(int which)
{
    // Negative counts back from the latest save; positive names a save level.
    const int n = int(m_saved.size());
    const int keep = which < 0 ? n + which : which - 1;
    if (keep < 0 || keep >= n)
        return;
    m_dc = m_saved[size_t(keep)];
    m_saved.resize(size_t(keep));
    updateTransform();
    applyClip();
}

void Player::select(const GdiObject &o)
{
    switch (o.kind) {
    case GdiObject::Pen:
        m_dc.pen = o.pen;
        break;
    case GdiObject::Brush:
        m_dc.brush = o.brush;
        break;
    case GdiObject::Font:
        m_dc.font = o.font;
        break;
    default:
        break;
    }
}

void Player::drawText(const QPointF &ref, const QString &text, quint32 options, const QRectF *rect)
{
    if (!m_xformValid)
        return;
    const QPointF at = map(m_dc.textAlign & TaUpdateCp ? m_dc.current : ref);
    if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || std::abs(at.x()) > kCoordLimit ||
        std::abs(at.y()) > kCoordLimit)
        return;
    // The font's size follows the vertical scale of the mapping.
    const double vscale = std::hypot(m_xform.m21(), m_xform.m22());
    const FontSpec &fs = m_dc.font;
    double px = fs.height == 0 ? 12 : std::abs(fs.height) * vscale * (fs.height > 0 ? 0.8 : 1.0);
    px = std::clamp(finiteOr(px, 12), 1.0, 2000.0);
    QFont font(fs.face.isEmpty() ? QStringLiteral("Sans Serif") : fs.face);
    font.setPixelSize(std::max(1, int(std::lround(px))));
    font.setWeight(QFont::Weight(std::clamp(fs.weight ? fs.weight : 400, 100, 900)));
    font.setItalic(fs.italic);
    font.setUnderline(fs.underline);
    font.setStrikeOut(fs.strikeOut);
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text);
    double x = 0, y = 0;
    if ((m_dc.textAlign & TaCenter) == TaCenter)
        x = -w / 2;
    else if (m_dc.textAlign & TaRight)
        x = -w;
    if ((m_dc.textAlign & TaBaseline) == TaBaseline)
        y = 0;
    else if (m_dc.textAlign & TaBottom)
        y = -fm.descent();
    else
        y = fm.ascent();

    m_painter.save();
    if (rect && (options & 0x02)) { // opaque rectangle
        QPainterPath r;
        r.addRect(rect->normalized());
        m_painter.fillPath(toTarget(r), m_dc.bkColor);
    }
    if (rect && (options & 0x04)) { // clipped to the rectangle
        QPainterPath r;
        r.addRect(rect->normalized());
        m_painter.setClipPath(toTarget(r), Qt::IntersectClip);
    }
    m_painter.translate(at);
    m_painter.rotate(-finiteOr(fs.escapement, 0) / 10);
    if (m_dc.opaque)
        m_painter.fillRect(QRectF(x, y - fm.ascent(), w, fm.height()), m_dc.bkColor);
    m_painter.setFont(font);
    m_painter.setPen(m_dc.textColor);
    m_painter.drawText(QPointF(x, y), text);
    m_painter.restore();
    if (m_dc.textAlign & TaUpdateCp && vscale > 0 && std::abs(m_xform.m11()) > 0)
        m_dc.current += QPointF(w / m_xform.m11(), 0);
}

// Bytes of the header and colour table of a packed DIB.
qint64 dibInfoSize(const Bytes &dib)
{
    const qint64 header = dib.u32(0);
    const quint16 bitCount = dib.u16(14);
    const quint32 compression = dib.u32(16);
    qint64 colors = dib.u32(32);
    if (colors == 0 && bitCount <= 8)
        colors = qint64(1) << bitCount;
    qint64 size = header + std::min<qint64>(colors, 1 << 16) * 4;
    if (header == 40 && (compression == 3 || compression == 6)) // channel masks follow
        size += compression == 3 ? 12 : 16;
    return std::min<qint64>(size, dib.size());
}

void Player::drawDib(const Bytes &packed, const Bytes &separateBits, const QRectF &dest, QRectF src)
{
    if (!m_xformValid || packed.size() < 40)
        return;
    Bytes bmi = packed, bits = separateBits;
    if (bits.size() == 0) {
        const qint64 split = dibInfoSize(packed);
        bmi = packed.sub(0, split);
        bits = packed.sub(split, packed.size() - split);
    }
    const quint32 headerSize = bmi.u32(0);
    const qint64 w = bmi.i32(4), h = bmi.i32(8);
    if (headerSize < 40 || w <= 0 || h == 0 || w > kMaxBitmapSide || std::abs(h) > kMaxBitmapSide ||
        w * std::abs(h) > kMaxBitmapPixels)
        return;
    // A DIB becomes a BMP file by putting a file header before it.
    QByteArray file;
    const qint64 total = 14 + bmi.size() + bits.size();
    if (total > (qint64(1) << 30))
        return;
    file.reserve(qsizetype(total));
    file.append("BM", 2);
    const auto put32 = [&file](quint32 v) {
        char buf[4];
        qToLittleEndian(v, buf);
        file.append(buf, 4);
    };
    put32(quint32(total));
    put32(0);
    put32(quint32(14 + bmi.size()));
    file.append(bmi.data(), bmi.size());
    file.append(bits.data(), bits.size());
    QImage image;
    if (!image.loadFromData(file, "BMP") || image.isNull())
        return;
    if (src.isEmpty())
        src = QRectF(image.rect());
    else if (h > 0) // bottom-up bitmaps count source rows from the bottom
        src.moveTop(image.height() - src.top() - src.height());
    src = src.intersected(QRectF(image.rect()));
    if (src.isEmpty() || dest.width() == 0 || dest.height() == 0)
        return;
    QPainterPath d;
    d.addRect(dest);
    const QRectF bounds = m_xform.map(d).boundingRect();
    if (!(std::abs(bounds.left()) < kCoordLimit && std::abs(bounds.right()) < kCoordLimit &&
          std::abs(bounds.top()) < kCoordLimit && std::abs(bounds.bottom()) < kCoordLimit))
        return;
    m_painter.save();
    m_painter.setTransform(
        QTransform::fromScale(dest.width() / src.width(), dest.height() / src.height()) *
        QTransform::fromTranslate(dest.left(), dest.top()) * m_xform * m_base);
    m_painter.drawImage(QPointF(0, 0), image, src);
    m_painter.restore();
}

void Player::fillRop(const QRectF &dest, quint32 rop)
{
    QBrush brush;
    if (rop == 0x00F00021)
        brush = m_dc.brush;
    else if (rop == 0x00000042)
        brush = QBrush(Qt::black);
    else if (rop == 0x00FF0062)
        brush = QBrush(Qt::white);
    else
        return;
    QPainterPath p;
    p.addRect(dest.normalized());
    if (m_xformValid)
        fillTargetPath(toTarget(p), brush);
}

// --- EMF -------------------------------------------------------------------------

enum EmfRecord : quint32
{
    EmrHeader = 1,
    EmrPolyBezier = 2,
    EmrPolygon = 3,
    EmrPolyline = 4,
    EmrPolyBezierTo = 5,
    EmrPolylineTo = 6,
    EmrPolyPolyline = 7,
    EmrPolyPolygon = 8,
    EmrSetWindowExtEx = 9,
    EmrSetWindowOrgEx = 10,
    EmrSetViewportExtEx = 11,
    EmrSetViewportOrgEx = 12,
    EmrEof = 14,
    EmrSetMapMode = 17,
    EmrSetBkMode = 18,
    EmrSetPolyFillMode = 19,
    EmrSetTextAlign = 22,
    EmrSetTextColor = 24,
    EmrSetBkColor = 25,
    EmrMoveToEx = 27,
    EmrExcludeClipRect = 29,
    EmrIntersectClipRect = 30,
    EmrSaveDc = 33,
    EmrRestoreDc = 34,
    EmrSetWorldTransform = 35,
    EmrModifyWorldTransform = 36,
    EmrSelectObject = 37,
    EmrCreatePen = 38,
    EmrCreateBrushIndirect = 39,
    EmrDeleteObject = 40,
    EmrEllipse = 42,
    EmrRectangle = 43,
    EmrRoundRect = 44,
    EmrLineTo = 54,
    EmrBeginPath = 59,
    EmrEndPath = 60,
    EmrCloseFigure = 61,
    EmrFillPath = 62,
    EmrStrokeAndFillPath = 63,
    EmrStrokePath = 64,
    EmrAbortPath = 68,
    EmrBitBlt = 76,
    EmrStretchBlt = 77,
    EmrStretchDiBits = 81,
    EmrExtCreateFontIndirectW = 82,
    EmrExtTextOutW = 84,
    EmrPolyBezier16 = 85,
    EmrPolygon16 = 86,
    EmrPolyline16 = 87,
    EmrPolyBezierTo16 = 88,
    EmrPolylineTo16 = 89,
    EmrPolyPolyline16 = 90,
    EmrPolyPolygon16 = 91,
    EmrExtCreatePen = 95,
};

QPointF pointL(const Bytes &r, qint64 off)
{
    return QPointF(r.i32(off), r.i32(off + 4));
}

QRectF rectL(const Bytes &r, qint64 off)
{
    return QRectF(pointL(r, off), pointL(r, off + 8));
}

std::vector<QPointF> readPoints(const Bytes &r, qint64 off, qint64 count, bool small)
{
    std::vector<QPointF> pts;
    const qint64 each = small ? 4 : 8;
    if (count <= 0 || !r.has(off, count * each))
        return pts;
    pts.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i, off += each)
        pts.emplace_back(small ? QPointF(r.i16(off), r.i16(off + 2)) : pointL(r, off));
    return pts;
}

void Player::emfPoly(const Bytes &r, quint32 type, bool small)
{
    const std::vector<QPointF> pts = readPoints(r, 28, r.u32(24), small);
    if (pts.empty())
        return;
    switch (type) {
    case EmrPolygon:
    case EmrPolygon16: {
        QPainterPath p;
        p.addPolygon(QPolygonF(QList<QPointF>(pts.begin(), pts.end())));
        p.closeSubpath();
        draw(p, true, true);
        break;
    }
    case EmrPolyline:
    case EmrPolyline16:
        drawPolyline(pts, false, false);
        break;
    case EmrPolylineTo:
    case EmrPolylineTo16:
        drawPolyline(pts, true, false);
        break;
    case EmrPolyBezier:
    case EmrPolyBezier16:
        drawPolyline(pts, false, true);
        break;
    default: // bezier to
        drawPolyline(pts, true, true);
        break;
    }
}

void Player::emfPolyPoly(const Bytes &r, bool closed, bool small)
{
    const qint64 polys = r.u32(24), total = r.u32(28);
    if (polys <= 0 || !r.has(32, polys * 4))
        return;
    const std::vector<QPointF> pts = readPoints(r, 32 + polys * 4, total, small);
    if (pts.empty())
        return;
    QPainterPath p;
    qint64 at = 0;
    for (qint64 i = 0; i < polys; ++i) {
        const qint64 n = r.u32(32 + i * 4);
        if (n > total - at)
            return;
        if (n == 0)
            continue;
        p.moveTo(pts[size_t(at)]);
        for (qint64 k = 1; k < n; ++k)
            p.lineTo(pts[size_t(at + k)]);
        if (closed)
            p.closeSubpath();
        at += n;
    }
    draw(p, true, closed);
}

GdiObject *Player::emfSlot(quint32 index)
{
    return index < m_objectLimit ? &m_objects[index] : nullptr;
}

GdiObject *Player::findObject(quint32 index)
{
    const auto it = m_objects.find(index);
    return it == m_objects.end() ? nullptr : &it->second;
}

void Player::deleteObject(quint32 index)
{
    if (m_objects.erase(index) && !m_header.emf)
        m_freed.insert(index);
}

void Player::emfSelect(quint32 index)
{
    if (index & 0x80000000u) {
        select(stockObject(index & 0x7FFFFFFFu));
        return;
    }
    if (GdiObject *o = findObject(index))
        select(*o);
}

void Player::playEmf(const Bytes &b)
{
    qint64 off = m_header.start;
    for (int n = 0; n < kMaxRecords && b.has(off, 8); ++n) {
        const quint32 type = b.u32(off);
        const qint64 size = b.u32(off + 4);
        if (size < 8 || size % 4 != 0 || !b.has(off, size))
            break;
        const Bytes r = b.sub(off, size);
        off += size;
        switch (type) {
        case EmrEof:
            return;
        case EmrSetWindowExtEx:
        case EmrSetWindowOrgEx:
        case EmrSetViewportExtEx:
        case EmrSetViewportOrgEx: {
            const QPointF p = pointL(r, 8);
            if (type == EmrSetWindowExtEx && p.x() != 0 && p.y() != 0)
                m_dc.windowExt = p;
            else if (type == EmrSetWindowOrgEx)
                m_dc.windowOrg = p;
            else if (type == EmrSetViewportExtEx && p.x() != 0 && p.y() != 0)
                m_dc.viewportExt = p;
            else if (type == EmrSetViewportOrgEx)
                m_dc.viewportOrg = p;
            updateTransform();
            break;
        }
        case EmrSetMapMode:
            if (r.u32(8) >= 1 && r.u32(8) <= 8) {
                m_dc.mapMode = int(r.u32(8));
                updateTransform();
            }
            break;
        case EmrSetBkMode:
            m_dc.opaque = r.u32(8) == 2;
            break;
        case EmrSetPolyFillMode:
            m_dc.fillRule = r.u32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case EmrSetTextAlign:
            m_dc.textAlign = r.u32(8);
            break;
        case EmrSetTextColor:
            m_dc.textColor = colorRef(r.u32(8));
            break;
        case EmrSetBkColor:
            m_dc.bkColor = colorRef(r.u32(8));
            break;
        case EmrMoveToEx:
            m_dc.current = pointL(r, 8);
            if (m_inPath && m_xformValid) {
                const QPointF t = map(m_dc.current);
                m_path.moveTo(clampCoord(t.x()), clampCoord(t.y()));
            }
            break;
        case EmrLineTo:
            drawPolyline({pointL(r, 8)}, true, false);
            break;
        case EmrIntersectClipRect:
        case EmrExcludeClipRect:
            intersectClip(rectL(r, 8), type == EmrExcludeClipRect);
            break;
        case EmrSaveDc:
            saveDc();
            break;
        case EmrRestoreDc:
            restoreDc(r.i32(8));
            break;
        case EmrSetWorldTransform:
        case EmrModifyWorldTransform: {
            if (size < 32)
                break;
            const QTransform x(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28));
            const double m[] = {x.m11(), x.m12(), x.m21(), x.m22(), x.dx(), x.dy()};
            if (!std::all_of(std::begin(m), std::end(m), [](double v) {
                    return std::isfinite(v) && std::abs(v) < kScaleLimit * kCoordLimit;
                }))
                break;
            const quint32 mode = type == EmrSetWorldTransform ? 4 : r.u32(32);
            if (mode == 1)
                m_dc.world = QTransform();
            else if (mode == 2)
                m_dc.world = x * m_dc.world;
            else if (mode == 3)
                m_dc.world = m_dc.world * x;
            else if (mode == 4)
                m_dc.world = x;
            updateTransform();
            break;
        }
        case EmrSelectObject:
            emfSelect(r.u32(8));
            break;
        case EmrDeleteObject:
            deleteObject(r.u32(8));
            break;
        case EmrCreatePen:
            if (GdiObject *o = emfSlot(r.u32(8)); o && size >= 28) {
                *o = GdiObject();
                o->kind = GdiObject::Pen;
                o->pen.style = penStyle(r.u32(12));
                o->pen.width = std::abs(r.i32(16));
                o->pen.cosmetic = o->pen.width <= 1;
                o->pen.color = colorRef(r.u32(24));
            }
            break;
        case EmrExtCreatePen:
            if (GdiObject *o = emfSlot(r.u32(8)); o && size >= 52) {
                const quint32 style = r.u32(28);
                *o = GdiObject();
                o->kind = GdiObject::Pen;
                o->pen.style = r.u32(36) == 1 ? Qt::NoPen : penStyle(style);
                o->pen.cosmetic = !(style & 0x10000);
                o->pen.width = o->pen.cosmetic ? 0 : double(r.u32(32));
                o->pen.color = colorRef(r.u32(40));
                const quint32 cap = style & 0xF00, join = style & 0xF000;
                o->pen.cap = cap == 0x100   ? Qt::SquareCap
                             : cap == 0x200 ? Qt::FlatCap
                                            : Qt::RoundCap;
                o->pen.join = join == 0x1000   ? Qt::BevelJoin
                              : join == 0x2000 ? Qt::MiterJoin
                                               : Qt::RoundJoin;
            }
            break;
        case EmrCreateBrushIndirect:
            if (GdiObject *o = emfSlot(r.u32(8)); o && size >= 24) {
                *o = GdiObject();
                o->kind = GdiObject::Brush;
                o->brush = makeBrush(r.u32(12), colorRef(r.u32(16)), r.u32(20));
            }
            break;
        case EmrExtCreateFontIndirectW:
            if (GdiObject *o = emfSlot(r.u32(8)); o && size >= 104) {
                *o = GdiObject();
                o->kind = GdiObject::Font;
                o->font.height = r.i32(12);
                o->font.escapement = r.i32(20);
                o->font.weight = r.i32(28);
                o->font.italic = r.u8(32);
                o->font.underline = r.u8(33);
                o->font.strikeOut = r.u8(34);
                for (qint64 i = 0; i < 32 && r.u16(40 + i * 2); ++i)
                    o->font.face += QChar(r.u16(40 + i * 2));
            }
            break;
        case EmrRectangle:
        case EmrEllipse:
        case EmrRoundRect: {
            const QRectF rc = rectL(r, 8).normalized();
            QPainterPath p;
            if (type == EmrRectangle)
                p.addRect(rc);
            else if (type == EmrEllipse)
                p.addEllipse(rc);
            else
                p.addRoundedRect(rc, std::abs(r.i32(24)) / 2.0, std::abs(r.i32(28)) / 2.0);
            draw(p, true, true);
            break;
        }
        case EmrPolygon:
        case EmrPolyline:
        case EmrPolyBezier:
        case EmrPolyBezierTo:
        case EmrPolylineTo:
            emfPoly(r, type, false);
            break;
        case EmrPolygon16:
        case EmrPolyline16:
        case EmrPolyBezier16:
        case EmrPolyBezierTo16:
        case EmrPolylineTo16:
            emfPoly(r, type, true);
            break;
        case EmrPolyPolygon:
        case EmrPolyPolyline:
            emfPolyPoly(r, type == EmrPolyPolygon, false);
            break;
        case EmrPolyPolygon16:
        case EmrPolyPolyline16:
            emfPolyPoly(r, type == EmrPolyPolygon16, true);
            break;
        case EmrBeginPath:
            m_inPath = true;
            m_path = QPainterPath();
            break;
        case EmrEndPath:
            m_inPath = false;
            break;
        case EmrAbortPath:
            m_inPath = false;
            m_path = QPainterPath();
            break;
        case EmrCloseFigure:
            if (m_inPath)
                m_path.closeSubpath();
            break;
        case EmrFillPath:
        case EmrStrokePath:
        case EmrStrokeAndFillPath:
            if (!m_inPath) {
                QPainterPath p = m_path;
                p.setFillRule(m_dc.fillRule);
                if (type != EmrStrokePath)
                    fillTargetPath(p, m_dc.brush);
                if (type != EmrFillPath)
                    strokeTargetPath(p);
                m_path = QPainterPath();
            }
            break;
        case EmrExtTextOutW: {
            if (size < 76)
                break;
            const qint64 chars = std::min<qint64>(r.u32(44), kMaxTextChars);
            const qint64 at = r.u32(48);
            if (chars <= 0 || !r.has(at, chars * 2))
                break;
            QString text(qsizetype(chars), Qt::Uninitialized);
            for (qint64 i = 0; i < chars; ++i)
                text[qsizetype(i)] = QChar(r.u16(at + i * 2));
            const QRectF rc = rectL(r, 56);
            drawText(pointL(r, 36), text, r.u32(52), &rc);
            break;
        }
        case EmrBitBlt:
        case EmrStretchBlt: {
            if (size < 100)
                break;
            const QRectF dest(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
            const quint32 rop = r.u32(40);
            const qint64 offBmi = r.u32(84), cbBmi = r.u32(88), offBits = r.u32(92),
                         cbBits = r.u32(96);
            if (cbBmi == 0) {
                fillRop(dest, rop);
                break;
            }
            QRectF src(r.i32(44), r.i32(48), dest.width(), dest.height());
            if (type == EmrStretchBlt && size >= 108)
                src.setSize(QSizeF(r.i32(100), r.i32(104)));
            drawDib(r.sub(offBmi, cbBmi), r.sub(offBits, cbBits), dest, src);
            break;
        }
        case EmrStretchDiBits: {
            if (size < 80)
                break;
            const QRectF dest(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
            const QRectF src(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
            const qint64 offBmi = r.u32(48), cbBmi = r.u32(52), offBits = r.u32(56),
                         cbBits = r.u32(60);
            if (cbBmi == 0)
                fillRop(dest, r.u32(68));
            else
                drawDib(r.sub(offBmi, cbBmi), r.sub(offBits, cbBits), dest, src);
            break;
        }
        default:
            break;
        }
    }
}

// --- WMF -------------------------------------------------------------------------

void Player::wmfAdd(const GdiObject &o)
{
    // A new object takes the lowest free slot of the table.
    if (!m_freed.empty()) {
        m_objects[*m_freed.begin()] = o;
        m_freed.erase(m_freed.begin());
    } else if (m_highWater < m_objectLimit) {
        m_objects[m_highWater++] = o;
    }
}

QRectF wmfRect(const Bytes &r, qint64 off)
{
    // bottom, right, top, left
    return QRectF(QPointF(r.i16(off + 6), r.i16(off + 4)), QPointF(r.i16(off + 2), r.i16(off)))
        .normalized();
}

QString wmfString(const Bytes &r, qint64 off, qint64 count)
{
    count = std::min<qint64>(count, kMaxTextChars);
    if (count <= 0 || !r.has(off, count))
        return {};
    return QString::fromLatin1(r.data() + off, qsizetype(count));
}

void Player::playWmf(const Bytes &b)
{
    qint64 off = m_header.start;
    for (int n = 0; n < kMaxRecords && b.has(off, 6); ++n) {
        const qint64 size = qint64(b.u32(off)) * 2;
        const quint16 fn = b.u16(off + 4);
        if (size < 6 || !b.has(off, size))
            break;
        const Bytes r = b.sub(off, size);
        off += size;
        const auto p = [&r](int i) { return r.i16(6 + qint64(i) * 2); };
        const qint64 params = (size - 6) / 2;
        switch (fn) {
        case 0x0000: // EOF
            return;
        case 0x020B: // SETWINDOWORG
            if (params >= 2) {
                m_dc.windowOrg = QPointF(p(1), p(0));
                updateTransform();
            }
            break;
        case 0x020C: // SETWINDOWEXT
            if (params >= 2 && p(0) != 0 && p(1) != 0) {
                m_dc.windowExt = QPointF(p(1), p(0));
                updateTransform();
            }
            break;
        case 0x0102: // SETBKMODE
            m_dc.opaque = p(0) == 2;
            break;
        case 0x0201: // SETBKCOLOR
            m_dc.bkColor = colorRef(r.u32(6));
            break;
        case 0x0209: // SETTEXTCOLOR
            m_dc.textColor = colorRef(r.u32(6));
            break;
        case 0x0106: // SETPOLYFILLMODE
            m_dc.fillRule = p(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case 0x012E: // SETTEXTALIGN
            m_dc.textAlign = quint16(p(0));
            break;
        case 0x001E: // SAVEDC
            saveDc();
            break;
        case 0x0127: // RESTOREDC
            restoreDc(p(0));
            break;
        case 0x02FA: { // CREATEPENINDIRECT
            GdiObject o;
            o.kind = GdiObject::Pen;
            o.pen.style = penStyle(quint16(p(0)));
            o.pen.width = std::abs(p(1));
            o.pen.cosmetic = o.pen.width <= 1;
            o.pen.color = colorRef(r.u32(12));
            wmfAdd(o);
            break;
        }
        case 0x02FC: { // CREATEBRUSHINDIRECT
            GdiObject o;
            o.kind = GdiObject::Brush;
            o.brush = makeBrush(quint16(p(0)), colorRef(r.u32(8)), quint16(p(3)));
            wmfAdd(o);
            break;
        }
        case 0x02FB: { // CREATEFONTINDIRECT
            GdiObject o;
            o.kind = GdiObject::Font;
            o.font.height = p(0);
            o.font.escapement = p(2);
            o.font.weight = p(4);
            o.font.italic = r.u8(16);
            o.font.underline = r.u8(17);
            o.font.strikeOut = r.u8(18);
            const Bytes face = r.sub(24, std::min<qint64>(32, size - 24));
            QByteArray name(face.data(), face.size());
            if (const qsizetype z = name.indexOf('\0'); z >= 0)
                name.truncate(z);
            o.font.face = QString::fromLatin1(name);
            wmfAdd(o);
            break;
        }
        case 0x00F7:   // CREATEPALETTE
        case 0x01F9:   // CREATEPATTERNBRUSH
        case 0x06FF: { // CREATEREGION
            GdiObject o;
            o.kind = GdiObject::Other;
            wmfAdd(o);
            break;
        }
        case 0x0142: { // DIBCREATEPATTERNBRUSH: shown as grey
            GdiObject o;
            o.kind = GdiObject::Brush;
            o.brush = QBrush(QColor(0x80, 0x80, 0x80));
            wmfAdd(o);
            break;
        }
        case 0x012D: { // SELECTOBJECT
            if (GdiObject *o = params >= 1 ? findObject(quint16(p(0))) : nullptr)
                select(*o);
            break;
        }
        case 0x01F0: { // DELETEOBJECT
            if (params >= 1)
                deleteObject(quint16(p(0)));
            break;
        }
        case 0x0214: // MOVETO
            if (params >= 2)
                m_dc.current = QPointF(p(1), p(0));
            break;
        case 0x0213: // LINETO
            if (params >= 2)
                drawPolyline({QPointF(p(1), p(0))}, true, false);
            break;
        case 0x041B:   // RECTANGLE
        case 0x0418:   // ELLIPSE
        case 0x061C: { // ROUNDRECT
            const int base = fn == 0x061C ? 2 : 0;
            if (params < base + 4)
                break;
            const QRectF rc = wmfRect(r, 6 + base * 2);
            QPainterPath path;
            if (fn == 0x041B)
                path.addRect(rc);
            else if (fn == 0x0418)
                path.addEllipse(rc);
            else
                path.addRoundedRect(rc, std::abs(p(1)) / 2.0, std::abs(p(0)) / 2.0);
            draw(path, true, true);
            break;
        }
        case 0x0416: // INTERSECTCLIPRECT
        case 0x0415: // EXCLUDECLIPRECT
            if (params >= 4)
                intersectClip(wmfRect(r, 6), fn == 0x0415);
            break;
        case 0x0324:   // POLYGON
        case 0x0325: { // POLYLINE
            const std::vector<QPointF> pts = readPoints(r, 8, quint16(p(0)), true);
            if (pts.empty())
                break;
            if (fn == 0x0325) {
                drawPolyline(pts, false, false);
            } else {
                QPainterPath path;
                path.addPolygon(QPolygonF(QList<QPointF>(pts.begin(), pts.end())));
                path.closeSubpath();
                draw(path, true, true);
            }
            break;
        }
        case 0x0538: { // POLYPOLYGON
            const qint64 polys = quint16(p(0));
            if (polys == 0 || !r.has(8, polys * 2))
                break;
            qint64 total = 0;
            for (qint64 i = 0; i < polys; ++i)
                total += r.u16(8 + i * 2);
            const std::vector<QPointF> pts = readPoints(r, 8 + polys * 2, total, true);
            if (pts.empty())
                break;
            QPainterPath path;
            size_t at = 0;
            for (qint64 i = 0; i < polys; ++i) {
                const size_t count = r.u16(8 + i * 2);
                if (count == 0)
                    continue;
                path.moveTo(pts[at]);
                for (size_t k = 1; k < count; ++k)
                    path.lineTo(pts[at + k]);
                path.closeSubpath();
                at += count;
            }
            draw(path, true, true);
            break;
        }
        case 0x0521: { // TEXTOUT
            const qint64 count = quint16(p(0));
            const qint64 padded = (count + 1) & ~qint64(1);
            if (!r.has(8, padded + 4))
                break;
            const QPointF at(r.i16(8 + padded + 2), r.i16(8 + padded));
            drawText(at, wmfString(r, 8, count), 0, nullptr);
            break;
        }
        case 0x0A32: { // EXTTEXTOUT
            if (params < 4)
                break;
            const QPointF at(p(1), p(0));
            const qint64 count = quint16(p(2));
            const quint16 options = quint16(p(3));
            qint64 str = 14;
            QRectF rc;
            const bool hasRect = options & 0x06;
            if (hasRect) {
                if (!r.has(14, 8))
                    break;
                rc = QRectF(QPointF(r.i16(14), r.i16(16)), QPointF(r.i16(18), r.i16(20)));
                str = 22;
            }
            drawText(at, wmfString(r, str, count), options, hasRect ? &rc : nullptr);
            break;
        }
        case 0x0F43: { // STRETCHDIB
            if (params < 11)
                break;
            const QRectF src(p(6), p(5), p(4), p(3));
            const QRectF dest(p(10), p(9), p(8), p(7));
            const Bytes dib = r.sub(28, size - 28);
            drawDib(dib, Bytes(), dest, src);
            break;
        }
        case 0x0B41:   // DIBSTRETCHBLT
        case 0x0940: { // DIBBITBLT
            const bool stretch = fn == 0x0B41;
            const int words = stretch ? 10 : 8;
            if (params < words)
                break;
            QRectF src, dest;
            if (stretch) {
                src = QRectF(p(5), p(4), p(3), p(2));
                dest = QRectF(p(9), p(8), p(7), p(6));
            } else {
                dest = QRectF(p(7), p(6), p(5), p(4));
                src = QRectF(p(3), p(2), dest.width(), dest.height());
            }
            const qint64 at = 6 + qint64(words) * 2;
            if (size - at < 40) {
                fillRop(dest, r.u32(6));
                break;
            }
            drawDib(r.sub(at, size - at), Bytes(), dest, src);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

std::optional<MetafileInfo> ProbeMetafile(const QByteArray &data)
{
    const std::optional<Header> h = parseHeader(Bytes(data.constData(), data.size()));
    if (!h)
        return std::nullopt;
    return MetafileInfo{h->emf, h->frame, h->sizeHint};
}

bool RenderMetafile(const QByteArray &data, QPainter &painter, const QRectF &target)
{
    const Bytes bytes(data.constData(), data.size());
    const std::optional<Header> h = parseHeader(bytes);
    if (!h)
        return false;
    if (target.isEmpty() || !painter.isActive())
        return true;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    {
        Player player(painter, target, *h);
        if (h->emf)
            player.playEmf(bytes);
        else
            player.playWmf(bytes);
    }
    painter.restore();
    return true;
}

QImage MetafileToImage(const QByteArray &data, QSize size)
{
    const std::optional<MetafileInfo> info = ProbeMetafile(data);
    if (!info)
        return {};
    if (size.isEmpty())
        size = info->sizeHint;
    if (size.isEmpty() || size.width() > 16384 || size.height() > 16384)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    RenderMetafile(data, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

} // namespace pw
