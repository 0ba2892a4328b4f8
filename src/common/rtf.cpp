/*
 * Reads RTF into a QTextDocument and writes a QTextDocument out as RTF. Reader makes one pass over
 * the bytes: braces push and pop a stack of State, backslashes go to control or symbol, and other
 * bytes go to byte. Text bytes collect in m_pending, are decoded into m_text, merged into m_run
 * while the format stays the same, and inserted through a cursor only when the format changes or a
 * paragraph ends. The font and colour tables are filled as the reader passes them and are looked
 * up by charFormat. Writer walks blocks and fragments, writing the body first so the fonts and
 * colours it meets can fill the tables placed before it.
 */
#include "common/rtf.h"

#include <QColor>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <vector>

namespace pw {

namespace {

// Groups deeper than this share their parent's state, so nesting costs no
// memory however deep it goes.
constexpr int kMaxDepth = 200;
// Colour table entries past this count are dropped, so \cf indices beyond it read as the default
// colour.
constexpr int kMaxColors = 4096;
// Indents and spacing are in twips; the document lays out in 96 dpi pixels.
constexpr double kTwipsPerPixel = 15.0;
constexpr int kMaxTwips = 31680; // 22 inches, the largest page there is

// Where the bytes of the current group go; it lives in State, so closing the group restores the
// parent's destination.
enum class Dest
{
    Text,
    Skip,
    FontTable,
    ColorTable
};

// Copied into each new group by push, so formatting set inside a group ends at its closing brace.
// fg and bg are colour table indices, 0 being the automatic entry.
struct CharState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int font = -1;      // -1: the \deff font
    int halfPoints = 0; // 0: the document's default size
    int fg = 0;
    int bg = 0;
    int vertical = 0; // 1 superscript, -1 subscript
};

// Values are kept in twips as read and converted to pixels only in blockFormat.
struct ParaState
{
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sa = 0, sb = 0;
};

struct State
{
    Dest dest = Dest::Text;
    CharState ch;
    ParaState para;
    int uc = 1;
};

struct FontEntry
{
    QString name;
    int codePage = 0; // 0: the document's code page
};

// Unknown charset numbers fall through to 0, the document code page.
int codePageOfCharset(int charset)
{
    static constexpr std::pair<int, int> pages[] = {
        {2, 1252}, // symbol fonts: keep the bytes as they are
        {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},
        {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
        {204, 1251}, {222, 874},  {238, 1250}, {255, 437}};
    for (const auto &[set, page] : pages) {
        if (set == charset)
            return page;
    }
    return 0; // ANSI and default charsets follow \ansicpg
}

// Any page not listed becomes "windows-N", e.g. 1251 gives "windows-1251"; a name Qt cannot decode
// yields an invalid decoder, which decode handles.
QByteArray codecName(int cp)
{
    switch (cp) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 1361:
        return "Johab";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return "windows-" + QByteArray::number(cp);
    }
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Destinations whose content is never shown, each between spaces.
constexpr std::string_view kSkippedDestinations =
    " stylesheet info pict object header headerl headerr headerf footer footerl "
    "footerr footerf footnote ftnsep ftnsepc ftncn aftnsep aftnsepc aftncn "
    "annotation atnid atnauthor atntime atnref comment generator listtable "
    "listoverridetable revtbl rsidtbl filetbl themedata colorschememapping "
    "latentstyles datastore xmlnstbl fldinst nonshppict upr falt panose bkmkstart "
    "bkmkend pgdsctbl mmathPr template private objdata objclass userprops blipuid xe "
    "tc txe rxe doccomm keywords author operator title subject company pn ";

// Finds each occurrence of w and accepts it only with a space on both sides, so "foot" does not
// match "footer". Words are letters only, so the list's leading and trailing spaces keep at - 1
// and at + w.size() inside it.
bool isSkippedDestination(std::string_view w)
{
    if (w.empty())
        return false;
    const std::string_view &all = kSkippedDestinations;
    for (size_t at = all.find(w); at != std::string_view::npos; at = all.find(w, at + 1)) {
        if (all[at - 1] == ' ' && at + w.size() < all.size() && all[at + w.size()] == ' ')
            return true;
    }
    return false;
}

// Single-use parser: construct on a buffer and document, call run once.
class Reader
{
public:
    Reader(const QByteArray &rtf, QTextDocument &doc)
        : m_data(rtf.constData()), m_size(size_t(rtf.size())), m_cursor(&doc)
    {}

    void run(size_t start)
    {
        m_stack.push_back(State{});
        m_pos = start;
        // Bare CR and LF are not text in RTF and are dropped; a backslash before them is handled
        // in symbol.
        while (m_pos < m_size && !m_done) {
            const char c = m_data[m_pos++];
            if (c == '{') {
                flush();
                m_skipChars = 0;
                push();
            } else if (c == '}') {
                flush();
                m_skipChars = 0;
                pop();
            } else if (c == '\\') {
                control();
            } else if (c != '\r' && c != '\n') {
                byte(uchar(c));
            }
        }
        finish();
    }

private:
    State &top() { return m_stack.back(); }

    void push()
    {
        // Past the depth limit only a counter grows, so the matching closes are absorbed and the
        // deepest kept state goes on taking changes.
        if (m_stack.size() < size_t(kMaxDepth))
            m_stack.push_back(m_stack.back());
        else
            ++m_overflow;
    }

    void pop()
    {
        if (m_overflow > 0)
            --m_overflow;
        else if (m_stack.size() > 1)
            m_stack.pop_back();
        // Whatever follows the document's outer group is not part of it.
        if (m_stack.size() == 1)
            m_done = true;
    }

    // One character of text in the current destination, as a byte of the
    // current code page.
    void byte(uchar c)
    {
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        switch (top().dest) {
        case Dest::Text:
            // Control bytes other than tab are dropped from text.
            if (c >= 0x20 || c == '\t')
                m_pending += char(c);
            break;
        case Dest::FontTable:
            if (c == ';')
                commitFont();
            else
                m_fontBytes += char(c);
            break;
        case Dest::ColorTable:
            // Components arrive as control words; the byte ';' only closes the entry.
            if (c == ';')
                commitColor();
            break;
        case Dest::Skip:
            break;
        }
    }

    // A character given by code point rather than by byte.
    void character(char16_t u)
    {
        switch (top().dest) {
        case Dest::Text:
            // Byte text waiting before this character is decoded first so the order is kept.
            decodePending();
            m_text += QChar(u);
            break;
        case Dest::FontTable:
            m_fontName += decode(m_fontBytes, codePage(m_fontCharsetCp));
            m_fontBytes.clear();
            m_fontName += QChar(u);
            break;
        default:
            break;
        }
    }

    void control()
    {
        if (m_pos >= m_size)
            return;
        const char c = m_data[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            symbol(c);
            return;
        }
        const size_t start = m_pos;
        while (m_pos < m_size && isLetter(m_data[m_pos]))
            ++m_pos;
        // Only 32 letters take part in comparisons, but the whole word is consumed.
        const std::string_view word(m_data + start, std::min<size_t>(m_pos - start, 32));
        bool hasParam = false;
        bool negative = false;
        long long value = 0;
        // A '-' is a sign only when a digit follows it.
        if (m_pos + 1 < m_size && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_size && isDigit(m_data[m_pos])) {
            // Digits stop accumulating past ten billion and the clamp then saturates, so
            // \li99999999999 gives INT_MAX, later clamped again to twips.
            if (value < 10000000000LL)
                value = value * 10 + (m_data[m_pos] - '0');
            hasParam = true;
            ++m_pos;
        }
        // One space after a control word is its delimiter, not text.
        if (m_pos < m_size && m_data[m_pos] == ' ')
            ++m_pos;
        value = std::clamp(negative ? -value : value, -2147483648LL, 2147483647LL);
        const int param = int(value);

        // Handled before every skip check so binary bytes are never read as RTF, even inside
        // skipped groups; the jump is limited to the data left.
        if (word == "bin") {
            // Binary data is skipped wherever it is.
            m_pos += std::min<size_t>(size_t(std::max(param, 0)), m_size - m_pos);
            return;
        }
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        // The star marks only the next word that gets past the checks above.
        const bool star = std::exchange(m_star, false);
        State &s = top();
        if (s.dest == Dest::Skip) {
            // The Unicode half of an \upr pair is the one to show.
            if (star && word == "ud")
                s.dest = Dest::Text;
            return;
        }
        // Any starred destination is skipped, listed or not.
        if (star || isSkippedDestination(word)) {
            flush();
            s.dest = Dest::Skip;
            return;
        }
        if (word == "u") {
            character(char16_t(param < 0 ? param + 65536 : std::min(param, 65535)));
            m_skipChars = s.uc;
            return;
        }
        if (word == "uc") {
            s.uc = std::clamp(param, 0, 8);
            return;
        }
        if (s.dest == Dest::FontTable) {
            fontTableWord(word, param);
            return;
        }
        if (s.dest == Dest::ColorTable) {
            // Components clamp to 0..255; other words such as tints are ignored and do not mark
            // the entry as set.
            const int v = std::clamp(param, 0, 255);
            if (word == "red")
                m_red = v;
            else if (word == "green")
                m_green = v;
            else if (word == "blue")
                m_blue = v;
            else
                return;
            m_colorSet = true;
            return;
        }
        textWord(word, hasParam, param);
    }

    void symbol(char c)
    {
        // Escaped braces and backslash are literal bytes. A \' needs two hex digits; otherwise the
        // escape is dropped and the following characters are read normally.
        switch (c) {
        case '\\':
        case '{':
        case '}':
            byte(uchar(c));
            return;
        case '\'': {
            const int hi = m_pos < m_size ? hexValue(m_data[m_pos]) : -1;
            const int lo = m_pos + 1 < m_size ? hexValue(m_data[m_pos + 1]) : -1;
            if (hi >= 0 && lo >= 0) {
                m_pos += 2;
                byte(uchar(hi * 16 + lo));
            }
            return;
        }
        case '*':
            m_star = true;
            return;
        default:
            break;
        }
        // Any symbol not handled above counts as one fallback character.
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        if (top().dest != Dest::Text)
            return;
        switch (c) {
        case '~':
            character(0x00A0);
            break;
        case '_':
            character(0x2011);
            break;
        // A backslash before a line break means \par.
        case '\r':
        case '\n':
            paragraph();
            break;
        default:
            break; // \- \: \| and unknown symbols show nothing
        }
    }

    void fontTableWord(std::string_view word, int param)
    {
        // Each \f starts a new entry, clearing what the previous one left.
        if (word == "f") {
            m_fontNum = param;
            m_fontBytes.clear();
            m_fontName.clear();
            m_fontCharsetCp = 0;
        } else if (word == "fcharset") {
            m_fontCharsetCp = codePageOfCharset(param);
        } else if (word == "cpg") {
            // \cpg replaces the page \fcharset gave, whichever came last winning.
            m_fontCharsetCp = std::max(param, 0);
        }
    }

    void textWord(std::string_view w, bool hasParam, int param)
    {
        // Words that stand for a character keep the run going.
        static constexpr std::pair<std::string_view, char16_t> chars[] = {
            {"tab", u'\t'},        {"cell", u'\t'},       {"line", 0x2028},    {"emdash", 0x2014},
            {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002},
            {"qmspace", 0x2005},   {"zwj", 0x200D},       {"zwnj", 0x200C},    {"ltrmark", 0x200E},
            {"rtlmark", 0x200F},
        };
        // These words change no format, so no flush is needed and the run continues.
        for (const auto &[name, ch] : chars) {
            if (w == name) {
                character(ch);
                return;
            }
        }

        // Earlier text is flushed with the old format before this word changes it.
        flush();
        State &s = top();
        CharState &ch = s.ch;
        ParaState &para = s.para;
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !hasParam || param != 0;
        const int twips = std::clamp(param, -kMaxTwips, kMaxTwips);

        if (w == "par" || w == "sect" || w == "page" || w == "row")
            paragraph();
        else if (w == "pard")
            para = ParaState{};
        else if (w == "plain")
            ch = CharState{};
        else if (w == "b")
            ch.bold = on;
        else if (w == "i")
            ch.italic = on;
        else if (w == "ulnone")
            ch.underline = false;
        else if (w.starts_with("ul") && w != "ulc")
            ch.underline = on; // \ul and its dotted, double, wave... kinds
        else if (w == "strike" || w == "striked")
            ch.strike = on;
        else if (w == "f" && hasParam)
            ch.font = param;
        else if (w == "fs")
            ch.halfPoints = hasParam ? std::clamp(param, 0, 3276) : 24;
        else if (w == "cf")
            ch.fg = std::max(param, 0);
        else if (w == "highlight" || w == "cb" || w == "chcbpat")
            ch.bg = std::max(param, 0);
        else if (w == "super")
            ch.vertical = 1;
        else if (w == "sub")
            ch.vertical = -1;
        else if (w == "nosupersub")
            ch.vertical = 0;
        else if (w == "ql")
            para.align = Qt::AlignLeft;
        else if (w == "qc")
            para.align = Qt::AlignHCenter;
        else if (w == "qr")
            para.align = Qt::AlignRight;
        else if (w == "qj")
            para.align = Qt::AlignJustify;
        else if (w == "li")
            para.li = twips;
        else if (w == "ri")
            para.ri = twips;
        else if (w == "fi")
            para.fi = twips;
        else if (w == "sa")
            para.sa = twips;
        else if (w == "sb")
            para.sb = twips;
        else if (w == "fonttbl")
            s.dest = Dest::FontTable;
        else if (w == "colortbl")
            s.dest = Dest::ColorTable;
        else if (w == "deff")
            m_defaultFont = param;
        else if (w == "ansi")
            m_ansiCp = 1252;
        else if (w == "mac")
            m_ansiCp = 10000;
        else if (w == "pc")
            m_ansiCp = 437;
        else if (w == "pca")
            m_ansiCp = 850;
        else if (w == "ansicpg" && param > 0)
            m_ansiCp = param;
        // Unknown words are ignored, as RTF readers must.
    }

    void commitFont()
    {
        // Each name is decoded with its own font's code page, falling back to the document's.
        m_fontName += decode(m_fontBytes, codePage(m_fontCharsetCp));
        m_fontBytes.clear();
        // A repeated font number replaces the earlier entry.
        m_fonts[m_fontNum] = FontEntry{m_fontName.trimmed(), m_fontCharsetCp};
        m_fontName.clear();
    }

    void commitColor()
    {
        if (m_colors.size() < size_t(kMaxColors))
            m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
        m_red = m_green = m_blue = 0;
        m_colorSet = false;
    }

    int codePage(int fontCp) const { return fontCp > 0 ? fontCp : m_ansiCp; }

    const FontEntry *font(int index) const
    {
        // A negative index means the \deff font; an unknown number gives nullptr, so the default
        // family and code page are used.
        const auto it = m_fonts.find(index >= 0 ? index : m_defaultFont);
        return it == m_fonts.end() ? nullptr : &it->second;
    }

    QString decode(const QByteArray &bytes, int cp)
    {
        if (bytes.isEmpty())
            return {};
        // One decoder is kept per code page and reset after each call, so every call starts with
        // no carried state.
        auto it = m_decoders.find(cp);
        if (it == m_decoders.end())
            it = m_decoders.emplace(cp, QStringDecoder(codecName(cp).constData())).first;
        QStringDecoder &decoder = it->second;
        // A code page Qt cannot decode falls back to Latin-1, one character per byte.
        if (!decoder.isValid())
            return QString::fromLatin1(bytes);
        QString text = decoder.decode(bytes);
        decoder.resetState();
        return text;
    }

    void decodePending()
    {
        if (m_pending.isEmpty())
            return;
        // Pending bytes are decoded with the font of the current state; flushing before each \f
        // change makes that the font they were written in.
        const FontEntry *f = font(top().ch.font);
        m_text += decode(m_pending, codePage(f ? f->codePage : 0));
        m_pending.clear();
    }

    QColor color(int index) const
    {
        // Index 0 and out-of-range indices give an invalid colour, which charFormat leaves unset.
        return index > 0 && size_t(index) < m_colors.size() ? m_colors[size_t(index)] : QColor();
    }

    QTextCharFormat charFormat() const
    {
        const CharState &ch = m_stack.back().ch;
        QTextCharFormat f;
        if (ch.bold)
            f.setFontWeight(QFont::Bold);
        if (ch.italic)
            f.setFontItalic(true);
        if (ch.underline)
            f.setFontUnderline(true);
        if (ch.strike)
            f.setFontStrikeOut(true);
        if (const FontEntry *entry = font(ch.font); entry && !entry->name.isEmpty())
            f.setFontFamilies({entry->name});
        // Half-points to points, e.g. \fs21 gives 10.5.
        if (ch.halfPoints > 0)
            f.setFontPointSize(ch.halfPoints / 2.0);
        if (const QColor c = color(ch.fg); c.isValid())
            f.setForeground(c);
        if (const QColor c = color(ch.bg); c.isValid())
            f.setBackground(c);
        if (ch.vertical != 0)
            f.setVerticalAlignment(ch.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                   : QTextCharFormat::AlignSubScript);
        return f;
    }

    QTextBlockFormat blockFormat() const
    {
        const ParaState &p = m_stack.back().para;
        QTextBlockFormat f;
        f.setAlignment(p.align);
        // Twips to pixels, e.g. \li720 gives 48; zero values stay unset.
        if (p.li != 0)
            f.setLeftMargin(p.li / kTwipsPerPixel);
        if (p.ri != 0)
            f.setRightMargin(p.ri / kTwipsPerPixel);
        if (p.fi != 0)
            f.setTextIndent(p.fi / kTwipsPerPixel);
        if (p.sb != 0)
            f.setTopMargin(p.sb / kTwipsPerPixel);
        if (p.sa != 0)
            f.setBottomMargin(p.sa / kTwipsPerPixel);
        return f;
    }

    // The paragraph a \par ends exists already; the next one is made only
    // when something follows, so a closing \par adds no empty paragraph.
    void beginParagraph()
    {
        if (m_breakPending) {
            m_cursor.insertBlock(blockFormat(), QTextCharFormat());
            m_breakPending = false;
        } else if (const QTextBlockFormat f = blockFormat(); m_cursor.blockFormat() != f) {
            m_cursor.setBlockFormat(f);
        }
    }

    // Text waits until its format changes, so runs split by groups and
    // repeated control words become one insertion.
    void flush()
    {
        decodePending();
        if (m_text.isEmpty())
            return;
        const QTextCharFormat f = charFormat();
        // A run is inserted only when the format changes, so equal neighbours merge.
        if (!m_run.isEmpty() && f != m_runFormat)
            insertRun();
        m_run += m_text;
        m_runFormat = f;
        m_text.clear();
    }

    void insertRun()
    {
        if (m_run.isEmpty())
            return;
        // A pending break creates the new block before its first text.
        beginParagraph();
        m_cursor.insertText(m_run, m_runFormat);
        m_run.clear();
    }

    void paragraph()
    {
        flush();
        insertRun();
        // The ending paragraph takes the current paragraph format even when it is empty; "a\par
        // b\par" gives two blocks, not three.
        beginParagraph();
        m_breakPending = true;
    }

public:
    void finish()
    {
        flush();
        insertRun();
    }

private:
    const char *m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_done = false;
    QTextCursor m_cursor;
    std::vector<State> m_stack;
    int m_overflow = 0;
    int m_skipChars = 0;
    bool m_star = false;
    bool m_breakPending = false;
    QByteArray m_pending; // text bytes not yet decoded
    QString m_text;       // decoded text in the current state
    QString m_run;        // text waiting to be inserted in m_runFormat
    QTextCharFormat m_runFormat;

    int m_ansiCp = 1252;
    int m_defaultFont = 0;
    std::map<int, FontEntry> m_fonts;
    std::map<int, QStringDecoder> m_decoders;
    int m_fontNum = 0;
    int m_fontCharsetCp = 0;
    QByteArray m_fontBytes;
    QString m_fontName;

    std::vector<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
};

// --- Writer -------------------------------------------------------------------

void appendEscaped(QByteArray &out, const QString &text)
{
    // Escapes RTF's specials and maps tab, line separator and no-break space to the words the
    // reader turns back into them.
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == 0x2028) {
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u == QChar::ObjectReplacementCharacter || u < 0x20) {
            // images and control characters have no text form
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
}

class Writer
{
public:
    explicit Writer(const QTextDocument &doc) : m_doc(doc)
    {
        // Entry 0 is the document's default family, which \deff0 names as the default.
        m_fonts.append(doc.defaultFont().family());
    }

    QByteArray run()
    {
        QByteArray body;
        // The body goes first so fontIndex and colorIndex fill the tables written before it.
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            writeParagraphFormat(body, block.blockFormat());
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.isValid())
                    writeRun(body, fragment.charFormat(), fragment.text());
            }
            // Each block, the last included, ends in \par; the reader adds no empty paragraph for
            // the closing one.
            body += "\\par\n";
        }

        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            // \fcharset0 gives page 0 in the reader, so names follow \ansicpg1252.
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            appendEscaped(out, QString(m_fonts[i]).remove(u';')); // ';' ends the name
            out += ";}";
        }
        // The leading ';' is the automatic entry, so colour indices start at 1.
        out += "}\n{\\colortbl ;";
        for (const QColor &c : m_colors) {
            out += "\\red" + QByteArray::number(c.red()) + "\\green" +
                   QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ';';
        }
        out += "}\n";
        out += body;
        out += "}\n";
        return out;
    }

private:
    int fontIndex(const QString &family)
    {
        qsizetype i = m_fonts.indexOf(family);
        if (i < 0) {
            m_fonts.append(family);
            i = m_fonts.size() - 1;
        }
        return int(i);
    }

    // Colours match on their RGB value, ignoring alpha; the returned index is 1-based for the
    // automatic entry.
    int colorIndex(const QColor &color)
    {
        const QColor rgb = color.toRgb();
        auto it = std::find_if(m_colors.begin(), m_colors.end(),
                               [&](const QColor &c) { return c.rgb() == rgb.rgb(); });
        if (it == m_colors.end()) {
            m_colors.push_back(rgb);
            return int(m_colors.size());
        }
        return int(it - m_colors.begin()) + 1;
    }

    static QByteArray twips(const char *word, double pixels)
    {
        // Pixels to twips, e.g. 48 gives 720; values that round to zero are omitted.
        const long long t = std::llround(pixels * kTwipsPerPixel);
        if (t == 0)
            return {};
        return word + QByteArray::number(std::clamp<long long>(t, -kMaxTwips, kMaxTwips));
    }

    void writeParagraphFormat(QByteArray &out, const QTextBlockFormat &f)
    {
        out += "\\pard";
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        // Left is the default after \pard and is not written; centre is tested first, and trailing
        // counts as right.
        if (a & Qt::AlignHCenter)
            out += "\\qc";
        else if (a & (Qt::AlignRight | Qt::AlignTrailing))
            out += "\\qr";
        else if (a & Qt::AlignJustify)
            out += "\\qj";
        out += twips("\\li", f.leftMargin());
        out += twips("\\ri", f.rightMargin());
        out += twips("\\fi", f.textIndent());
        out += twips("\\sb", f.topMargin());
        out += twips("\\sa", f.bottomMargin());
        // The space ends the last control word so text cannot run into it.
        out += ' ';
    }

    void writeRun(QByteArray &out, const QTextCharFormat &f, const QString &text)
    {
        QByteArray props;
        // DemiBold or heavier becomes \b, which reads back as Bold.
        if (f.fontWeight() >= QFont::DemiBold)
            props += "\\b";
        if (f.fontItalic())
            props += "\\i";
        if (f.fontUnderline())
            props += "\\ul";
        if (f.fontStrikeOut())
            props += "\\strike";
        const QStringList families = f.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().isEmpty())
            props += "\\f" + QByteArray::number(fontIndex(families.first()));
        // Points to half-points, e.g. 10.5 gives \fs21, kept within 1..3276.
        if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
            props += "\\fs" + QByteArray::number(std::clamp<long long>(
                                  std::llround(f.fontPointSize() * 2), 1, 3276));
        // Colours are written only when the format sets a brush, leaving inherited text colour
        // alone.
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            props += "\\cf" + QByteArray::number(colorIndex(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            props += "\\highlight" + QByteArray::number(colorIndex(f.background().color()));
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            props += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            props += "\\sub";

        if (props.isEmpty()) {
            appendEscaped(out, text);
            return;
        }
        // Properties live in a group so they end at '}'; the space separates the last word from
        // the text.
        out += '{' + props + ' ';
        appendEscaped(out, text);
        out += '}';
    }

    const QTextDocument &m_doc;
    QStringList m_fonts;
    std::vector<QColor> m_colors; // \colortbl entries after the automatic one
};

} // namespace

bool RtfToDocument(const QByteArray &rtf, QTextDocument &doc)
{
    qsizetype start = 0;
    // Leading whitespace is allowed before the RTF header.
    while (start < rtf.size() && QChar::isSpace(uchar(rtf[start])))
        ++start;
    // Data not starting with "{\rtf" is refused and the document is not touched.
    if (!rtf.mid(start, 5).startsWith("{\\rtf"))
        return false;
    // Undo is off while loading so the cleared and rebuilt content is not recorded; the previous
    // setting is restored after.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    Reader(rtf, doc).run(size_t(start));
    doc.setUndoRedoEnabled(undo);
    // A freshly loaded document counts as unmodified.
    doc.setModified(false);
    return true;
}

QByteArray DocumentToRtf(const QTextDocument &doc)
{
    return Writer(doc).run();
}

} // namespace pw
