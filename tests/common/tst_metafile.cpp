/*
 * Builds small enhanced and Windows metafiles byte by byte and renders them through
 * MetafileToImage, ProbeMetafile and RenderMetafile. Emf gathers records and wraps them in a
 * header and a closing record when bytes() is called; Wmf comes from the support builder. cases()
 * pairs each file builder with probe points; DrawsRecords checks colours there and that the input
 * bytes stay unchanged. SurvivesDamage feeds corrupted and truncated files that need only render
 * without failing, and WritesSeeds saves the cases to a folder when asked.
 */
#include "common/metafile.h"
#include "support/wmfbuilder.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <vector>

using namespace pw;

namespace {

using wmftest::put16;
using wmftest::put32;
using wmftest::Wmf;

// Colour word order: red in the low byte, so rgb(255, 0, 0) is 0x0000FF.
quint32 rgb(int r, int g, int b)
{
    return quint32(r) | quint32(g) << 8 | quint32(b) << 16;
}

// A 2x2 24-bit bitmap: top row red, bottom row blue (stored bottom-up).
QByteArray dibInfo()
{
    // A 40-byte bitmap info header: size 40, width 2, height 2, one plane, 24 bits, then six zero
    // fields.
    QByteArray b;
    for (quint32 v : {40u, 2u, 2u})
        put32(b, v);
    put16(b, 1);
    put16(b, 24);
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
    return b;
}

QByteArray dibBits()
{
    // Each two-pixel row takes 6 bytes, padded to 8 for four-byte alignment, so the two rows make
    // 16 bytes.
    return QByteArray("\xFF\x00\x00\xFF\x00\x00\x00\x00"
                      "\x00\x00\xFF\x00\x00\xFF\x00\x00",
                      16);
}

// Enhanced metafile whose frame is 100 x 100 device pixels (one pixel a millimetre).
struct Emf
{
    // Bytes of the added records only; bytes() adds the header and closing record around them.
    QByteArray records;
    int count = 0;
    // When nonzero, written into the header in place of the computed record count.
    quint32 claimedRecords = 0;
    quint16 handles = 8;

    // A record is type, size, words, then the tail padded to a multiple of four; the size counts
    // the 8-byte type and size prefix, e.g. three words and a 5-byte tail give 8 + 12 + 5 + 3 =
    // 28.
    Emf &rec(quint32 type, std::initializer_list<qint32> words, const QByteArray &tail = {})
    {
        put32(records, type);
        const qsizetype pad = (4 - tail.size() % 4) % 4;
        put32(records, quint32(8 + words.size() * 4 + tail.size() + pad));
        for (qint32 w : words)
            put32(records, quint32(w));
        records.append(tail);
        records.append(QByteArray(pad, '\0'));
        ++count;
        return *this;
    }
    QByteArray bytes() const
    {
        // The header is 88 bytes: bounds 0..99, frame 0..10000 in hundredths of a millimetre,
        // total size 88 + records + 20 for the closing record, record count = count + 2 for header
        // and close, handle count, then device and millimetre sizes of 100 by 100.
        QByteArray b;
        put32(b, 1);
        put32(b, 88);
        for (qint32 v : {0, 0, 99, 99, 0, 0, 10000, 10000})
            put32(b, quint32(v));
        put32(b, 0x464D4520);
        put32(b, 0x10000);
        put32(b, quint32(88 + records.size() + 20));
        put32(b, claimedRecords ? claimedRecords : quint32(count + 2));
        put16(b, handles);
        put16(b, 0);
        for (qint32 v : {0, 0, 0, 100, 100, 100, 100})
            put32(b, quint32(v));
        b.append(records);
        for (quint32 v : {14u, 20u, 0u, 16u, 20u})
            put32(b, v);
        return b;
    }
};

// EMF records used below.
enum : quint32
{
    SetWindowExt = 9,
    SetViewportExt = 11,
    SetViewportOrg = 12,
    SetMapMode = 17,
    SetBkMode = 18,
    SetTextColor = 24,
    MoveTo = 27,
    IntersectClip = 30,
    SaveDc = 33,
    RestoreDc = 34,
    SetWorldTransform = 35,
    Select = 37,
    CreatePen = 38,
    CreateBrush = 39,
    Delete = 40,
    Ellipse = 42,
    Rectangle = 43,
    LineTo = 54,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    FillPath = 62,
    StretchDiBits = 81,
    CreateFont = 82,
    TextOut = 84,
    Polygon16 = 86,
    Polyline16 = 87,
    PolyPolygon16 = 91,
};

// Stock objects are chosen by an index with the high bit set, apart from the table slots the file
// creates.
constexpr qint32 kNullPen = qint32(0x80000008u);
constexpr qint32 kBlackBrush = qint32(0x80000004u);

// Copies the float's bits into a word for the world transform record; memcpy keeps this well
// defined.
qint32 floatBits(float f)
{
    qint32 v;
    std::memcpy(&v, &f, 4);
    return v;
}

// Two 16-bit coordinates in one word, the first in the low half, as the 16-bit polygon records
// expect.
qint32 packed(qint16 lo, qint16 hi)
{
    return qint32(quint32(quint16(lo)) | quint32(quint16(hi)) << 16);
}

// Brush slot 1 is solid red, and the null pen keeps outlines from darkening probe pixels; the Emf
// is returned so cases can append records.
Emf redBrush()
{
    Emf e;
    e.rec(CreateBrush, {1, 0, qint32(rgb(255, 0, 0)), 0}).rec(Select, {1}).rec(Select, {kNullPen});
    return e;
}

// Font slot 2 is 20 units high with an all-zero 64-byte tail; the background is transparent and
// the text black.
QByteArray emfText(const QString &text)
{
    Emf e;
    QByteArray font;
    for (int i = 0; i < 64; ++i)
        font.append('\0');
    e.rec(CreateFont, {2, -20, 0, 0, 0, 400, 0, 0}, font).rec(Select, {2});
    e.rec(SetBkMode, {1}).rec(SetTextColor, {0});
    // The string offset 76 is the 8-byte prefix plus seventeen words, so the UTF-16 characters
    // start right after the fixed fields.
    QByteArray chars;
    for (QChar c : text)
        put16(chars, c.unicode());
    // bounds, graphics mode, scales, reference, count, offset, options, rect, dx offset
    e.rec(TextOut, {0, 0, 0, 0, 1, 0, 0, 10, 40, qint32(text.size()), 76, 0, 0, 0, 0, 0, 0}, chars);
    return e.bytes();
}

QByteArray emfDib()
{
    // Fills 0..99 from the 2 by 2 source; the info header sits at offset 80 (8 + 18 words) and the
    // bits at 120 (80 + 40), with sizes 40 and 16.
    Emf e;
    e.rec(StretchDiBits, {0, 0, 99, 99, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0xCC0020, 100, 100},
          dibInfo() + dibBits());
    return e.bytes();
}

// Windows metafile with a placeable header and a 1000 x 1000 window.
Wmf wmfRedBrush()
{
    // A window of 1000 over the 100-pixel image makes ten units per pixel; the brush and pen land
    // in slots 0 and 1.
    Wmf w;
    w.rec(0x020C, {1000, 1000}); // window extent
    w.rec(0x02FC, {0, 0x00FF, 0, 0}).rec(0x012D, {0});
    w.rec(0x02FA, {5, 0, 0, 0, 0}).rec(0x012D, {1}); // null pen
    return w;
}

// Strings are padded to an even length because WMF records count in 16-bit words; "Hello" becomes
// 6 bytes.
QByteArray latin1Even(const char *s)
{
    QByteArray b(s);
    if (b.size() % 2)
        b.append('\0');
    return b;
}

struct Probe
{
    QPoint at;
    // DrawsRecords expects a fully transparent pixel where this is invalid.
    QColor color; // invalid: nothing drawn
};

struct Case
{
    const char *name;
    // A builder rather than bytes, so each test and each truncation starts from a fresh copy.
    std::function<QByteArray()> file;
    std::vector<Probe> probes;
};

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0), kBlack(0, 0, 0);

std::vector<Case> cases()
{
    return {
        {"emf rectangle",
         [] {
             return redBrush().rec(Rectangle, {10, 10, 50, 50}).bytes();
         },
         {{{30, 30}, kRed}, {{70, 70}, {}}, {{5, 30}, {}}}},
        {"emf line",
         [] {
             Emf e;
             e.rec(CreatePen, {1, 0, 3, 0, qint32(rgb(0, 0, 255))}).rec(Select, {1});
             return e.rec(MoveTo, {10, 80}).rec(LineTo, {90, 80}).bytes();
         },
         {{{50, 80}, kBlue}, {{50, 70}, {}}, {{95, 80}, {}}}},
        {"emf ellipse",
         [] {
             Emf e;
             e.rec(CreateBrush, {1, 0, qint32(rgb(0, 255, 0)), 0}).rec(Select, {1});
             return e.rec(Ellipse, {20, 20, 80, 60}).bytes();
         },
         {{{50, 40}, kGreen}, {{22, 22}, {}}}},
        {"emf anisotropic",
         [] {
             Emf e = redBrush();
             // The window of 1000 over a viewport of 100 divides by ten, so 100..500 covers pixels
             // 10..50.
             e.rec(SetMapMode, {8}).rec(SetWindowExt, {1000, 1000}).rec(SetViewportExt, {100, 100});
             return e.rec(Rectangle, {100, 100, 500, 500}).bytes();
         },
         {{{30, 30}, kRed}, {{60, 60}, {}}}},
        {"emf isotropic keeps the aspect",
         [] {
             Emf e = redBrush();
             // Isotropic mapping uses the smaller scale, 100 / 1000, on both axes, so y 0..500
             // maps to 0..50 and (25, 75) stays empty.
             e.rec(SetMapMode, {7}).rec(SetWindowExt, {1000, 500}).rec(SetViewportExt, {100, 100});
             return e.rec(Rectangle, {0, 0, 500, 500}).bytes();
         },
         {{{25, 25}, kRed}, {{25, 75}, {}}}},
        {"emf metric mode counts up",
         [] {
             Emf e = redBrush();
             // In this mode units are a tenth of a pixel here and y grows upward from the origin
             // at the bottom edge, so 100..400 lands on x 10..40 and y 90..60.
             e.rec(SetMapMode, {2}).rec(SetViewportOrg, {0, 100});
             return e.rec(Rectangle, {100, 100, 400, 400}).bytes();
         },
         {{{25, 75}, kRed}, {{25, 25}, {}}}},
        {"emf world transform",
         [] {
             Emf e = redBrush();
             // Scale 2 plus offset 10 moves 0..20 to 10..50.
             const float m[] = {2, 0, 0, 2, 10, 10};
             e.rec(SetWorldTransform, {floatBits(m[0]), floatBits(m[1]), floatBits(m[2]),
                                       floatBits(m[3]), floatBits(m[4]), floatBits(m[5])});
             return e.rec(Rectangle, {0, 0, 20, 20}).bytes();
         },
         {{{45, 45}, kRed}, {{55, 55}, {}}, {{5, 5}, {}}}},
        {"emf restore undoes mapping",
         [] {
             Emf e = redBrush();
             e.rec(SaveDc, {}).rec(SetMapMode, {8}).rec(SetWindowExt, {1000, 1000});
             // After the restore the identity mapping is back; had the tenfold shrink stayed, (20,
             // 20) would be empty.
             e.rec(SetViewportExt, {100, 100}).rec(RestoreDc, {-1});
             return e.rec(Rectangle, {10, 10, 30, 30}).bytes();
         },
         {{{20, 20}, kRed}, {{60, 60}, {}}}},
        {"emf polygons",
         [] {
             Emf e = redBrush();
             e.rec(Polygon16, {0, 0, 0, 0, 3, packed(10, 10), packed(40, 10), packed(10, 40)});
             // Two polygons, eight points in total, four each; (75, 75) lies between them.
             e.rec(PolyPolygon16, {0, 0, 0, 0, 2, 8, 4, 4, packed(60, 60), packed(70, 60),
                                   packed(70, 70), packed(60, 70), packed(80, 80), packed(90, 80),
                                   packed(90, 90), packed(80, 90)});
             e.rec(CreatePen, {2, 0, 3, 0, qint32(rgb(0, 0, 255))}).rec(Select, {2});
             return e.rec(Polyline16, {0, 0, 0, 0, 2, packed(10, 90), packed(50, 90)}).bytes();
         },
         {{{15, 15}, kRed},
          {{35, 35}, {}},
          {{65, 65}, kRed},
          {{85, 85}, kRed},
          {{75, 75}, {}},
          {{30, 90}, kBlue}}},
        {"emf path",
         [] {
             Emf e = redBrush();
             e.rec(BeginPath, {}).rec(MoveTo, {20, 20}).rec(LineTo, {60, 20}).rec(LineTo, {60, 60});
             e.rec(LineTo, {20, 60}).rec(CloseFigure, {}).rec(EndPath, {});
             return e.rec(FillPath, {0, 0, 0, 0}).bytes();
         },
         {{{40, 40}, kRed}, {{70, 70}, {}}}},
        {"emf clip",
         [] {
             Emf e = redBrush();
             e.rec(IntersectClip, {0, 0, 50, 100});
             return e.rec(Rectangle, {0, 0, 100, 100}).bytes();
         },
         {{{25, 50}, kRed}, {{75, 50}, {}}}},
        {"emf stock brush and deleted object",
         [] {
             Emf e = redBrush();
             e.rec(Delete, {1}).rec(Select, {kBlackBrush});
             return e.rec(Rectangle, {10, 10, 50, 50}).bytes();
         },
         {{{30, 30}, kBlack}}},
        {"emf bitmap", emfDib, {{{50, 25}, kRed}, {{50, 75}, kBlue}}},
        {"wmf rectangle",
         [] {
             // WMF lists coordinates last first, so 500, 500, 100, 100 covers 100..500, pixels
             // 10..50.
             return wmfRedBrush().rec(0x041B, {500, 500, 100, 100}).bytes();
         },
         {{{30, 30}, kRed}, {{70, 70}, {}}}},
        {"wmf window origin",
         [] {
             Wmf w = wmfRedBrush();
             // Origin 500 with extent 500 maps 500..750 to pixels 0..50.
             w.rec(0x020B, {500, 500}).rec(0x020C, {500, 500});
             return w.rec(0x041B, {750, 750, 500, 500}).bytes();
         },
         {{{25, 25}, kRed}, {{75, 75}, {}}}},
        {"wmf line and ellipse",
         [] {
             Wmf w;
             w.rec(0x020C, {1000, 1000});
             // A pen 30 units wide is three pixels after the tenfold scale.
             w.rec(0x02FA, {0, 30, 0, 0, 0x00FF}).rec(0x012D, {0}); // blue pen
             w.rec(0x0214, {800, 100}).rec(0x0213, {800, 900});
             w.rec(0x02FC, {0, 0xFF00, 0, 0}).rec(0x012D, {1});
             return w.rec(0x0418, {600, 800, 200, 200}).bytes();
         },
         {{{50, 80}, kBlue}, {{50, 40}, kGreen}, {{22, 22}, {}}}},
        {"wmf polygons",
         [] {
             Wmf w = wmfRedBrush();
             w.rec(0x0324, {3, 100, 100, 400, 100, 100, 400});
             return w
                 .rec(0x0538, {2, 4, 4, 600, 600, 700, 600, 700, 700, 600, 700, 800, 800, 900, 800,
                               900, 900, 800, 900})
                 .bytes();
         },
         {{{15, 15}, kRed}, {{35, 35}, {}}, {{65, 65}, kRed}, {{85, 85}, kRed}, {{75, 75}, {}}}},
        {"wmf bitmap",
         [] {
             Wmf w;
             w.rec(0x020C, {1000, 1000});
             return w
                 .rec(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 1000, 1000, 0, 0},
                      dibInfo() + dibBits())
                 .bytes();
         },
         {{{50, 25}, kRed}, {{50, 75}, kBlue}}},
        {"plain wmf",
         [] {
             Wmf w = wmfRedBrush();
             // Without the placeable header the file still draws at the same size.
             w.placeable = false;
             return w.rec(0x041B, {500, 500, 100, 100}).bytes();
         },
         {{{30, 30}, kRed}, {{70, 70}, {}}}},
    };
}

bool near(QColor a, QColor b)
{
    // Per-channel tolerance of 40 allows for smoothing at scaled edges.
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40 && std::abs(a.alpha() - b.alpha()) < 40;
}

// Dark pixels inside `box` and none outside it.
void expectTextIn(const QImage &image, const QRect &box)
{
    // Pixels with alpha above 128 count as drawn, since the image starts transparent.
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                ++(box.contains(x, y) ? inside : outside);
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
}

} // namespace

TEST(Metafile, DrawsRecords)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        const QByteArray data = c.file();
        // A copy is kept so any change to the input bytes during rendering shows.
        const QByteArray before = data;
        const QImage image = MetafileToImage(data, QSize(100, 100));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(data, before);
        for (const Probe &p : c.probes) {
            const QColor got = image.pixelColor(p.at);
            const QColor want = p.color.isValid() ? p.color : QColor(0, 0, 0, 0);
            EXPECT_TRUE(near(got, want))
                << p.at.x() << "," << p.at.y() << " is " << got.name(QColor::HexArgb).toStdString();
        }
    }
}

TEST(Metafile, DrawsText)
{
    // Both texts start at (10, 40): the WMF point 100, 400 is divided by ten.
    expectTextIn(MetafileToImage(emfText(QStringLiteral("Hello")), QSize(100, 100)),
                 QRect(5, 35, 95, 35));
    Wmf w;
    w.rec(0x020C, {1000, 1000}).rec(0x0102, {1});
    QByteArray font(32, '\0');
    w.rec(0x02FB, {-200, 0, 0, 0, 400, 0, 0, 0, 0}, font).rec(0x012D, {0});
    w.rec(0x0521, {5}, latin1Even("Hello") + QByteArray("\x90\x01\x64\x00", 4)); // y 400, x 100
    expectTextIn(MetafileToImage(w.bytes(), QSize(100, 100)), QRect(5, 35, 95, 35));
}

TEST(Metafile, Probe)
{
    const auto emf = ProbeMetafile(redBrush().bytes());
    ASSERT_TRUE(emf);
    EXPECT_TRUE(emf->enhanced);
    // 100 mm is 100 / 25.4 * 96 = 377.95, rounded to 378.
    EXPECT_EQ(emf->sizeHint, QSize(378, 378)); // 100 mm at 96 dpi
    const auto wmf = ProbeMetafile(wmfRedBrush().bytes());
    ASSERT_TRUE(wmf);
    EXPECT_FALSE(wmf->enhanced);
    // 1000 / 1440 inch * 96 = 66.7, rounded to 67.
    EXPECT_EQ(wmf->sizeHint, QSize(67, 67)); // 1000 twips
    // Empty input, a GIF header and all zeros are rejected.
    for (const QByteArray &bad : {QByteArray(), QByteArray("GIF89a"), QByteArray(100, '\0')})
        EXPECT_FALSE(ProbeMetafile(bad));
}

TEST(Metafile, SurvivesDamage)
{
    // No pixels are checked; each file only has to render and return.
    std::vector<QByteArray> files;
    for (const Case &c : cases())
        files.push_back(c.file());
    files.push_back(emfText(QStringLiteral("x")));
    const QByteArray base = redBrush().rec(Rectangle, {10, 10, 50, 50}).bytes();
    const auto patched = [&base](int at, quint32 v) {
        QByteArray b = base;
        qToLittleEndian(v, b.data() + at);
        return b;
    };
    // Offset 88 is the end of the header, +4 the first record's size, +8 its first word; 52 is the
    // header's record-count word (4 + 4 + 16 + 16 + 4 + 4 + 4).
    files.push_back(patched(88 + 4, 0));           // zero record size
    files.push_back(patched(88 + 4, 0xFFFFFFF0u)); // huge record size
    files.push_back(patched(88 + 4, 6));           // size not a multiple of four
    files.push_back(patched(52, 10000000));        // ten million records claimed
    files.push_back(patched(88 + 8, 0x7FFFFFFF));  // object index out of the table
    {
        Emf e;
        // A handle table of 0xFFFF slots, combined with bad indices, negative and huge counts,
        // extreme mappings, a NaN transform, unmatched restores and bitmaps with huge or missing
        // bits.
        e.handles = 0xFFFF;
        e.rec(Select, {12345}).rec(Delete, {-5}).rec(CreateBrush, {99999, 0, 0, 0});
        e.rec(Polygon16, {0, 0, 0, 0, -1, 0}).rec(PolyPolygon16, {0, 0, 0, 0, 5, 1, 100000});
        e.rec(TextOut, {0, 0, 0, 0, 1, 0, 0, 10, 40, 100000000, 76, 0, 0, 0, 0, 0, 0});
        e.rec(TextOut, {0, 0, 0, 0, 1, 0, 0, 10, 40, 2, -4, 0, 0, 0, 0, 0, 0});
        e.rec(SetMapMode, {8}).rec(SetWindowExt, {1, 1}).rec(SetViewportExt, {0x7FFFFFFF, 1});
        e.rec(Rectangle, {-0x7FFFFFFF, 0, 0x7FFFFFFF, 0x7FFFFFFF}).rec(Ellipse, {0, 0, 5, 5});
        e.rec(CreatePen, {1, 1, 0x7FFFFFFF, 0, 0}).rec(Select, {1});
        e.rec(MoveTo, {0, 0}).rec(LineTo, {0x7FFFFFFF, 0x7FFFFFFF});
        const float nan = std::numeric_limits<float>::quiet_NaN();
        e.rec(SetWorldTransform, {floatBits(nan), 0, 0, floatBits(1e30f), 0, 0});
        e.rec(RestoreDc, {-100}).rec(RestoreDc, {5}).rec(SaveDc, {});
        e.rec(StretchDiBits, {0, 0, 1, 1, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0xCC0020, 5, 5});
        QByteArray hugeDib = dibInfo();
        qToLittleEndian<quint32>(1000000, hugeDib.data() + 4);
        e.rec(StretchDiBits, {0, 0, 1, 1, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0xCC0020, 5, 5},
              hugeDib + dibBits());
        e.rec(StretchDiBits, {0, 0, 1, 1, 0, 0, 0, 0, 2, 2, 80, 40000, 120, 16, 0, 0, 5, 5},
              dibInfo());
        files.push_back(e.bytes());
    }
    {
        Wmf w;
        // Only one object slot, so the second create has nowhere to go.
        w.objects = 1;
        w.rec(0x012D, {7}).rec(0x01F0, {300}).rec(0x02FC, {0, 0, 0, 0}).rec(0x02FC, {0, 0, 0, 0});
        w.rec(0x0324, {30000, 1, 1}).rec(0x0538, {2, 30000, 30000, 1, 1});
        w.rec(0x0521, {30000}).rec(0x0A32, {0, 0, 40000, 6});
        w.rec(0x020C, {1, 1}).rec(0x041B, {32767, 32767, -32768, -32768});
        w.rec(0x0F43, {0, 0, 0, 2, 2, 0, 0, 1000, 1000, 0, 0}, QByteArray(40, '\xFF'));
        files.push_back(w.bytes());
        QByteArray zero = wmfRedBrush().bytes();
        // Offset 40 is past the 22-byte placeable and 18-byte standard headers: the first record's
        // size, set to zero and then to a huge value.
        qToLittleEndian<quint32>(0, zero.data() + 40);
        files.push_back(zero);
        qToLittleEndian<quint32>(0x7FFFFFFF, zero.data() + 40);
        files.push_back(zero);
    }
    // Loops over a copy because push_back on files would invalidate the iteration; steps of three
    // make cuts fall at every alignment.
    for (const QByteArray &file : std::vector<QByteArray>(files)) // every truncation of each
        for (qsizetype n = 0; n < file.size(); n += 3)
            files.push_back(file.left(n));
    for (const QByteArray &file : files) {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        RenderMetafile(file, painter, QRectF(0, 0, 32, 32));
    }
}

// Writes the cases as fuzzing seeds when PW_METAFILE_SEEDS names a folder.
TEST(Metafile, WritesSeeds)
{
    const QString dir = qEnvironmentVariable("PW_METAFILE_SEEDS");
    if (dir.isEmpty())
        GTEST_SKIP();
    QDir().mkpath(dir);
    int i = 0;
    for (const Case &c : cases()) {
        // Files are named seedNN with the emf or wmf extension taken from the case name's prefix.
        QFile f(QDir(dir).filePath(QStringLiteral("seed%1.%2")
                                       .arg(i++, 2, 10, QLatin1Char('0'))
                                       .arg(QLatin1String(c.name).startsWith(QLatin1String("emf"))
                                                ? QStringLiteral("emf")
                                                : QStringLiteral("wmf"))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.file());
    }
}
