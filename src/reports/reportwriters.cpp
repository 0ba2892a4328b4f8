/*
 * Turns a laid-out ReportDocument into the bytes of three formats: RTF text, an Excel 97 workbook,
 * and a Windows metafile of one page. Bytes collects little-endian integers and UTF-16 text for
 * the binary formats. The workbook path gathers table rows into a shared string list and per-sheet
 * record streams. It builds the workbook globals twice so each sheet's stream offset is known,
 * then wraps the whole stream in a single-stream compound file. The RTF and metafile writers walk
 * each page's items directly.
 */
#include "reports/reportwriters_p.h"

#include <QtEndian>

#include <map>

namespace pw {

namespace {

// --- Little-endian byte building --------------------------------------------

struct Bytes
{
    QByteArray data;
    // Only the low byte is kept, so negative values end up as two's complement; u16(-12) writes
    // the bytes F4 FF.
    void u8(int v) { data.append(char(quint8(v))); }
    void u16(int v)
    {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(quint32 v)
    {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    }
    void f64(double v)
    {
        quint64 bits;
        // The double's raw bits are copied and written low word first, matching the little-endian
        // order of every other field.
        memcpy(&bits, &v, 8);
        u32(quint32(bits & 0xFFFFFFFFu));
        u32(quint32(bits >> 32));
    }
    void utf16(const QString &s)
    {
        // Each UTF-16 code unit is written as is, with no terminator; a surrogate pair stays two
        // units.
        for (QChar c : s)
            u16(c.unicode());
    }
};

bool isText(const ReportItem &it)
{
    // Only these two kinds carry text for the writers; every other kind is skipped wherever text
    // is taken.
    return it.kind == ReportItem::Text || it.kind == ReportItem::Rich;
}

// --- RTF --------------------------------------------------------------------

QByteArray rtfEscape(const QString &text)
{
    QByteArray out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        // Backslash and braces are RTF control characters and get a backslash. Carriage returns
        // are dropped, so a CR LF pair makes one line break.
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\r') {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

int twips(qreal pixels)
{
    // 15 twips per pixel follows from 1440 / 96; a 10 pixel offset becomes 150 twips.
    return qRound(pixels * 15.0); // 1440 twips per inch, 96 pixels per inch
}

// --- Compound file ------------------------------------------------------------

constexpr quint32 kEndOfChain = 0xFFFFFFFE, kFreeSect = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD,
                  kNoStream = 0xFFFFFFFF;

void dirEntry(Bytes &b, const QString &name, int type, quint32 child, quint32 start, quint32 size)
{
    // Each entry is 128 bytes: the name padded to 64 bytes, the name's length in bytes including
    // the terminator, type and colour, three links, a 36-byte zeroed span, start sector and size.
    // For example, "Workbook" has 8 characters and a stored length of 18.
    const int at = b.data.size();
    b.utf16(name);
    b.u16(0);
    while (b.data.size() < at + 64)
        b.u8(0);
    b.u16(name.isEmpty() ? 0 : int(name.size() + 1) * 2);
    b.u8(type);
    b.u8(1); // black
    b.u32(kNoStream);
    b.u32(kNoStream);
    b.u32(child);
    for (int i = 0; i < 16 + 4 + 8 + 8; ++i)
        b.u8(0);
    b.u32(start);
    b.u32(size);
    b.u32(0);
}

// One stream named "Workbook" in a compound file of 512-byte sectors; the
// stream is padded to the size that keeps it out of the mini stream.
bool compoundFile(QByteArray stream, QByteArray &out, QString *error)
{
    // `size` is taken after this padding but before rounding to sectors, so the directory records
    // at least 4096 bytes for the stream.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    const quint32 size = quint32(stream.size());
    // The stream is rounded up to whole 512-byte sectors; 5000 bytes become 5120 bytes, or 10 data
    // sectors.
    stream.append(QByteArray((512 - stream.size() % 512) % 512, '\0'));
    const quint32 dataSectors = quint32(stream.size() / 512);
    quint32 fatSectors = 1;
    // A FAT sector holds 128 four-byte entries and must cover the data sectors, the one directory
    // sector and the FAT sectors themselves. For 10 data sectors, 10 + 1 + 1 = 12 entries fit in
    // one.
    while ((dataSectors + 1 + fatSectors) > fatSectors * 128)
        ++fatSectors;
    // The header has room for 109 FAT sector numbers and no DIFAT sectors are written, which caps
    // the stream's size.
    if (fatSectors > 109) {
        *error = QStringLiteral("the report is too large for an Excel 97 workbook");
        return false;
    }
    Bytes h;
    h.data.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    for (int i = 0; i < 16; ++i)
        h.u8(0);
    h.u16(0x3E);
    h.u16(3);
    h.u16(0xFFFE);
    h.u16(9);
    h.u16(6);
    for (int i = 0; i < 6; ++i)
        h.u8(0);
    // Sector layout after the 512-byte header: data sectors from 0, then the directory sector,
    // then the FAT sectors, in the order the lines below list them.
    h.u32(0);           // directory sectors (version 3)
    h.u32(fatSectors);  // FAT sectors
    h.u32(dataSectors); // first directory sector
    h.u32(0);           // transaction
    h.u32(4096);        // mini stream cut-off
    h.u32(kEndOfChain); // first mini FAT sector
    h.u32(0);           // mini FAT sectors
    h.u32(kEndOfChain); // first DIFAT sector
    h.u32(0);           // DIFAT sectors
    for (quint32 i = 0; i < 109; ++i)
        h.u32(i < fatSectors ? dataSectors + 1 + i : kFreeSect);
    Bytes dir;
    // The root's child is entry 1, the workbook stream, and the root has no mini stream. The two
    // empty entries fill the directory sector to 512 bytes.
    dirEntry(dir, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    dirEntry(dir, QStringLiteral("Workbook"), 2, kNoStream, 0, size);
    dirEntry(dir, QString(), 0, kNoStream, 0, 0);
    dirEntry(dir, QString(), 0, kNoStream, 0, 0);
    Bytes fat;
    for (quint32 i = 0; i < dataSectors; ++i)
        fat.u32(i + 1 < dataSectors ? i + 1 : kEndOfChain);
    fat.u32(kEndOfChain); // the directory
    for (quint32 i = 0; i < fatSectors; ++i)
        fat.u32(kFatSect);
    // The FAT is padded with free entries to whole sectors.
    while (fat.data.size() < int(fatSectors * 512))
        fat.u32(kFreeSect);
    // The parts are joined in sector order, so every sector number written above matches its file
    // position.
    out = h.data + stream + dir.data + fat.data;
    return true;
}

// --- BIFF8 --------------------------------------------------------------------

void record(Bytes &b, int type, const QByteArray &body)
{
    // Every record is a 16-bit type and a 16-bit body length, followed by the body.
    b.u16(type);
    b.u16(int(body.size()));
    b.data += body;
}

QByteArray bof(int kind)
{
    Bytes b;
    b.u16(0x0600);
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(6);
    return b.data;
}

// The shared string table, split into continuation records where it grows
// past the record limit.
void sharedStrings(Bytes &out, const QStringList &strings, int total)
{
    // Record bodies are held to 8224 bytes. The first body goes out with type 0x00FC and every
    // later one with 0x003C.
    constexpr int kLimit = 8224;
    Bytes cur;
    // The first count is every text cell, the second the number of distinct strings.
    cur.u32(quint32(total));
    cur.u32(quint32(strings.size()));
    int type = 0x00FC;
    auto flush = [&]() {
        record(out, type, cur.data);
        cur.data.clear();
        type = 0x003C;
    };
    for (const QString &s : strings) {
        // A string's 2-byte length, its flag byte and at least one 2-byte character must fit in
        // the current record before the string starts; otherwise the record is flushed first.
        if (cur.data.size() + 3 + 2 > kLimit)
            flush();
        cur.u16(int(s.size()));
        cur.u8(1);
        int i = 0;
        while (i < s.size()) {
            // Room is counted in whole characters, so no code unit is split. With 8220 bytes used,
            // 2 characters fit and the rest follows after a flush.
            const int room = (kLimit - cur.data.size()) / 2;
            if (room <= 0) {
                flush();
                // Each continuation that resumes a string begins with its own flag byte.
                cur.u8(1); // the rest of the string, still 16-bit characters
                continue;
            }
            const int n = qMin(room, int(s.size()) - i);
            cur.utf16(s.mid(i, n));
            i += n;
        }
    }
    // The last record is always flushed, so an empty list still gives one record holding the two
    // counts.
    flush();
}

QByteArray font(const QString &name, int twipsHeight, bool bold)
{
    Bytes b;
    b.u16(twipsHeight);
    b.u16(0);
    b.u16(0x7FFF);
    b.u16(bold ? 700 : 400);
    b.u16(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    // The name length is counted in characters, followed by the same flag byte as the shared
    // strings before the UTF-16 name.
    b.u8(int(name.size()));
    b.u8(1);
    b.utf16(name);
    return b.data;
}

QByteArray xf(bool style)
{
    Bytes b;
    b.u16(0);
    b.u16(0);
    b.u16(style ? 0xFFF5 : 0x0001);
    b.u8(0x20);
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0 : 0xF8);
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0);
    return b.data;
}

} // namespace

QByteArray ReportToRtf(const ReportDocument &doc)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
    // Font table of every face used.
    std::map<QString, int> fonts;
    // std::map keeps the faces sorted, so font numbers follow name order rather than first use.
    // With no text at all, Arial is listed so the table is never empty.
    for (const ReportPage &page : doc.pages)
        for (const ReportItem &it : page.items)
            if (isText(it))
                fonts.emplace(it.font.family(), 0);
    int n = 0;
    out += "{\\fonttbl";
    if (fonts.empty())
        fonts.emplace(QStringLiteral("Arial"), 0);
    for (auto &[name, index] : fonts) {
        index = n++;
        out += "{\\f" + QByteArray::number(index) + "\\fnil " + rtfEscape(name) + ";}";
    }
    out += "}\n";
    out += "\\paperw" + QByteArray::number(twips(doc.pageSize.width())) + "\\paperh" +
           QByteArray::number(twips(doc.pageSize.height())) + "\\margl0\\margr0\\margt0\\margb0\n";
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        if (p > 0)
            out += "\\page\n";
        // Text items are grouped into lines by their top edge rounded to whole pixels; items whose
        // tops round alike share one paragraph.
        std::map<int, std::vector<const ReportItem *>> lines;
        for (const ReportItem &it : doc.pages[p].items)
            if (isText(it) && !it.text.isEmpty())
                lines[qRound(it.rect.top())].push_back(&it);
        qreal bottom = 0;
        for (auto &[y, items] : lines) {
            // Items are sorted left to right so tab stops and tabs come out in increasing
            // position.
            std::sort(items.begin(), items.end(), [](const ReportItem *a, const ReportItem *b) {
                return a->rect.left() < b->rect.left();
            });
            qreal height = 0;
            // A line's height is estimated as 1.2 times its largest pixel size; a 10 px item and a
            // 16 px item give 19.2.
            for (const ReportItem *it : items)
                height = qMax(height, it->font.pixelSize() * 1.2);
            // The space before each paragraph is the gap from the previous line's estimated bottom
            // to this top, never negative. A line at 100 with height 19.2 followed by one at 130
            // gives 10.8 px, or 162 twips.
            out += "\\pard\\plain\\sb" + QByteArray::number(twips(qMax<qreal>(0, y - bottom))) +
                   "\\sa0";
            // An item at the left edge gets no tab stop and no tab, so it starts the paragraph
            // directly.
            for (const ReportItem *it : items)
                if (it->rect.left() > 0)
                    out += "\\tx" + QByteArray::number(twips(it->rect.left()));
            out += ' ';
            for (const ReportItem *it : items) {
                if (it->rect.left() > 0)
                    out += "\\tab ";
                out += "{\\f" + QByteArray::number(fonts[it->font.family()]) + "\\fs" +
                       QByteArray::number(qMax(2, qRound(it->font.pixelSize() * 72.0 / 96 * 2)));
                if (it->font.bold())
                    out += "\\b";
                if (it->font.italic())
                    out += "\\i";
                out += ' ' + rtfEscape(it->text) + '}';
            }
            out += "\\par\n";
            bottom = y + height;
        }
    }
    out += "}\n";
    return out;
}

bool ReportToXls(const ReportDocument &doc, QByteArray &out, QString *error)
{
    // Each sheet holds at most 65536 rows. 70000 rows make two sheets, and no rows still make one
    // empty sheet.
    constexpr int kRowsPerSheet = 65536;
    const auto rows = ReportTableRows(doc);
    QStringList strings;
    QHash<QString, int> stringIndex;
    int totalStrings = 0;
    // Numbers are stored as values, so only non-numeric cells enter the table. stringIndex keeps
    // each distinct text once, while totalStrings counts every use.
    for (const auto &row : rows)
        for (const ReportRowCell &c : row)
            if (!c.item->numeric) {
                ++totalStrings;
                if (!stringIndex.contains(c.item->text)) {
                    stringIndex.insert(c.item->text, int(strings.size()));
                    strings << c.item->text;
                }
            }
    const int sheetCount = qMax<int>(1, int((rows.size() + kRowsPerSheet - 1) / kRowsPerSheet));

    // Sheets first, to know their sizes.
    std::vector<QByteArray> sheets;
    for (int s = 0; s < sheetCount; ++s) {
        Bytes sh;
        record(sh, 0x0809, bof(0x0010));
        const size_t first = size_t(s) * kRowsPerSheet;
        const size_t last = qMin(rows.size(), first + kRowsPerSheet);
        int maxCol = 0;
        for (size_t r = first; r < last; ++r)
            for (const ReportRowCell &c : rows[r])
                maxCol = qMax(maxCol, c.column + 1);
        Bytes dim;
        dim.u32(0);
        // The dimensions span rows 0 to the sheet's row count and columns up to one past the last
        // used, capped at 256.
        dim.u32(quint32(last - first));
        dim.u16(0);
        dim.u16(qMin(maxCol, 256));
        dim.u16(0);
        record(sh, 0x0200, dim.data);
        for (size_t r = first; r < last; ++r) {
            int prevCol = -1;
            for (const ReportRowCell &c : rows[r]) {
                // Two items in one column of a row: the later goes right.
                const int col = qMax(c.column, prevCol + 1);
                prevCol = col;
                // Columns only grow along a row, so the first cell past column 255 ends the row
                // and the rest of that row is dropped.
                if (col > 255)
                    break;
                Bytes cell;
                cell.u16(int(r - first));
                cell.u16(col);
                // 15 is the index of the one non-style format record, written after the fifteen
                // style ones in the globals.
                cell.u16(15);
                if (c.item->numeric) {
                    cell.f64(c.item->number);
                    record(sh, 0x0203, cell.data);
                } else {
                    // The cell holds the string's position in the shared table, found through
                    // stringIndex.
                    cell.u32(quint32(stringIndex.value(c.item->text)));
                    record(sh, 0x00FD, cell.data);
                }
            }
        }
        Bytes w2;
        w2.u16(0x06B6);
        w2.u16(0);
        w2.u16(0);
        w2.u16(0x40);
        w2.u16(0);
        w2.u16(0);
        w2.u16(0);
        w2.u32(0);
        record(sh, 0x023E, w2.data);
        record(sh, 0x000A, {});
        sheets.push_back(sh.data);
    }

    // Built as a lambda so it can run twice over the same strings and sheet count.
    auto globals = [&](const std::vector<quint32> &offsets) {
        Bytes g;
        record(g, 0x0809, bof(0x0005));
        Bytes cp;
        cp.u16(1200);
        record(g, 0x0042, cp.data);
        Bytes w1;
        w1.u16(0);
        w1.u16(0);
        w1.u16(0x3000);
        w1.u16(0x2000);
        w1.u16(0x38);
        w1.u16(0);
        w1.u16(0);
        w1.u16(1);
        w1.u16(0x258);
        record(g, 0x003D, w1.data);
        for (int i = 0; i < 5; ++i)
            if (i != 4)
                record(g, 0x0031, font(QStringLiteral("Arial"), 200, false));
        for (int i = 0; i < 15; ++i)
            record(g, 0x00E0, xf(true));
        record(g, 0x00E0, xf(false));
        Bytes style;
        style.u16(0x8000);
        style.u8(0);
        style.u8(0xFF);
        record(g, 0x0293, style.data);
        for (int s = 0; s < sheetCount; ++s) {
            Bytes bs;
            const QString name = QStringLiteral("Sheet%1").arg(s + 1);
            // The offset field is 4 bytes whether it holds zero or a real offset, so the sizing
            // pass has the same length as the final one.
            bs.u32(offsets.empty() ? 0 : offsets[size_t(s)]);
            bs.u8(0);
            bs.u8(0);
            bs.u8(int(name.size()));
            bs.u8(1);
            bs.utf16(name);
            record(g, 0x0085, bs.data);
        }
        sharedStrings(g, strings, totalStrings);
        record(g, 0x000A, {});
        return g.data;
    };
    // The first pass only measures the globals. The first sheet starts right after them, and each
    // later sheet starts after the one before it.
    const QByteArray sizing = globals({});
    std::vector<quint32> offsets;
    quint32 at = quint32(sizing.size());
    for (const QByteArray &sheet : sheets) {
        offsets.push_back(at);
        at += quint32(sheet.size());
    }
    // The final stream is the globals with real offsets, followed by the sheets in order.
    QByteArray stream = globals(offsets);
    for (const QByteArray &sheet : sheets)
        stream += sheet;
    return compoundFile(stream, out, error);
}

QByteArray ReportPageToWmf(const ReportDocument &doc, const ReportPage &page)
{
    Bytes body;
    int maxRecord = 3;
    auto rec = [&](int function, const Bytes &params) {
        // A record's size counts 16-bit words: 2 for the size, 1 for the function, plus the
        // parameters. The largest size is kept for the header.
        const int words = 3 + int(params.data.size() / 2);
        maxRecord = qMax(maxRecord, words);
        body.u32(quint32(words));
        body.u16(function);
        body.data += params.data;
    };
    auto colorRef = [](Bytes &b, const QColor &c) {
        b.u8(c.red());
        b.u8(c.green());
        b.u8(c.blue());
        b.u8(0);
    };
    const int w = qRound(doc.pageSize.width()), h = qRound(doc.pageSize.height());
    {
        Bytes p;
        p.u16(0);
        p.u16(0);
        rec(0x020B, p); // SETWINDOWORG
        Bytes e;
        e.u16(h);
        e.u16(w);
        rec(0x020C, e); // SETWINDOWEXT
        Bytes m;
        m.u16(1);
        rec(0x0102, m); // SETBKMODE transparent
    }
    // Every object is made, selected, used and deleted, so slot 0 is reused.
    for (const ReportItem &it : page.items) {
        // toRect rounds the item's rectangle. QRect's right and bottom are inclusive, hence the +1
        // below for the exclusive corner.
        const QRect r = it.rect.toRect();
        // Shapes are always drawn, frames only when they have a background colour, which then
        // serves as their brush.
        if (it.kind == ReportItem::Shape ||
            (it.kind == ReportItem::Frame && it.background.isValid())) {
            Bytes pen;
            pen.u16(it.kind == ReportItem::Shape && it.penStyle != Qt::NoPen ? 0 : 5);
            pen.u16(qMax(1, int(it.penWidth)));
            pen.u16(0);
            colorRef(pen, it.penColor);
            rec(0x02FA, pen);
            Bytes sel;
            // While a shape is drawn, the pen occupies slot 0 and the brush slot 1, so two objects
            // exist at once, matching the object count in the header.
            sel.u16(0);
            rec(0x012D, sel);
            Bytes brush;
            const bool noBrush = it.kind == ReportItem::Shape && it.brushStyle == Qt::NoBrush;
            brush.u16(noBrush ? 1 : 0);
            colorRef(brush, it.kind == ReportItem::Shape ? it.brushColor : it.background);
            brush.u16(0);
            rec(0x02FC, brush);
            Bytes sel2;
            sel2.u16(1);
            rec(0x012D, sel2);
            Bytes rect;
            // The corners are written last coordinate first: bottom, right, top, left.
            rect.u16(r.bottom() + 1);
            rect.u16(r.right() + 1);
            rect.u16(r.top());
            rect.u16(r.left());
            rec(it.kind == ReportItem::Shape && it.shape == qrsCircle ? 0x0418 : 0x041B, rect);
            Bytes d0, d1;
            d0.u16(0);
            d1.u16(1);
            rec(0x01F0, d0);
            rec(0x01F0, d1);
        }
        if (!isText(it) || it.text.isEmpty())
            continue;
        Bytes lf;
        // A negative height asks for the character height, so the font's pixel size maps to glyph
        // size; u16 stores it as two's complement.
        lf.u16(-it.font.pixelSize());
        lf.u16(0);
        lf.u16(0);
        lf.u16(0);
        lf.u16(it.font.bold() ? 700 : 400);
        lf.u8(it.font.italic());
        lf.u8(it.font.underline());
        lf.u8(it.font.strikeOut());
        lf.u8(0); // ANSI
        lf.u8(0);
        lf.u8(0);
        lf.u8(0);
        lf.u8(0);
        // The face name is cut to 31 Latin-1 bytes and zero-padded to 32, which always leaves a
        // terminator.
        QByteArray face = it.font.family().toLatin1().left(31);
        face.append(QByteArray(32 - face.size(), '\0'));
        lf.data += face;
        rec(0x02FB, lf);
        Bytes sel;
        sel.u16(0);
        rec(0x012D, sel);
        Bytes color;
        colorRef(color, it.color);
        rec(0x0209, color);
        // One text record per line; characters outside Latin-1 become "?".
        const QStringList lines = it.text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            QByteArray text;
            for (QChar c : lines[i])
                text += c.unicode() < 256 ? char(c.unicode()) : '?';
            // Each line's text is capped at 8000 bytes.
            text = text.left(8000);
            Bytes t;
            // Line i is placed i × 1.2 × pixel size below the item's top; for a 10 px font at top
            // 50, the third line goes at 74.
            t.u16(qRound(it.rect.top() + i * it.font.pixelSize() * 1.2));
            t.u16(qRound(it.rect.left()));
            t.u16(int(text.size()));
            t.u16(0);
            t.data += text;
            // Odd lengths get a padding byte because records are sized in whole 16-bit words.
            if (text.size() % 2)
                t.u8(0);
            rec(0x0A32, t);
        }
        Bytes del;
        del.u16(0);
        // Only the font is deleted here; the text colour is drawing state, not an object.
        rec(0x01F0, del);
    }
    Bytes eof;
    // The end record has no parameters and is 3 words long.
    rec(0x0000, eof);

    Bytes out;
    // The bounding box runs from 0,0 to the page's width and height, with kReportDpi units per
    // inch.
    out.u32(0x9AC6CDD7);
    out.u16(0);
    out.u16(0);
    out.u16(0);
    out.u16(w);
    out.u16(h);
    out.u16(int(kReportDpi));
    out.u32(0);
    quint16 sum = 0;
    // The checksum XORs the ten 16-bit words written so far.
    for (int i = 0; i < 20; i += 2)
        sum ^= quint16(quint8(out.data[i]) | (quint8(out.data[i + 1]) << 8));
    out.u16(sum);
    // The file size is counted in words: the 9-word standard header plus the body.
    const quint32 total = quint32(9 + body.data.size() / 2);
    out.u16(1);
    out.u16(9);
    out.u16(0x0300);
    out.u32(total);
    out.u16(2);
    out.u32(quint32(maxRecord));
    out.u16(0);
    out.data += body.data;
    return out.data;
}

} // namespace pw
