/*
 * Tests the RTF reader RtfToDocument and the writer DocumentToRtf against QTextDocument. A table
 * of RTF samples is parsed, and each result is checked for its plain text and unmodified state,
 * plus optional format checks. Those checks use helpers that map a position in the joined block
 * text to a character or block format. A document built in code is written, read back and compared
 * block by block and character by character, then written again to show the output settles.
 * Malformed, deeply nested, huge and truncated inputs must all be accepted, while input that is
 * not RTF is refused and leaves the target document as it was.
 */
#include "common/rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <functional>

#include <gtest/gtest.h>

using namespace pw;

namespace {

// The blocks' texts joined by '\n'; line breaks inside a block stay U+2028.
QString blockTexts(const QTextDocument &doc)
{
    // Walking from begin() while isValid() visits every block, empty ones included, so an empty
    // paragraph adds an empty string between two separators.
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return blocks.join(u'\n');
}

// The character format of the character at a document position.
QTextCharFormat formatAt(const QTextDocument &doc, int pos)
{
    // Fragments are runs of one character format inside the block, searched in order; a position
    // on the block's separator lies in no fragment and yields a default format.
    const QTextBlock block = doc.findBlock(pos);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // Half-open range: a fragment at position 10 with length 3 covers 10, 11 and 12 only.
        if (pos >= f.position() && pos < f.position() + f.length())
            return f.charFormat();
    }
    return {};
}

QTextCharFormat formatOf(const QTextDocument &doc, const QString &needle)
{
    // The index in the joined text equals the document position because each block separator takes
    // one position, like the '\n' here; in "Centre\nRight" the word Right is at 7 in both. Only
    // the first occurrence counts, so "and" in "plain bold and italic" is found at 11.
    const int pos = int(blockTexts(doc).indexOf(needle));
    // A missing needle records a failure but goes on; formatAt then gets -1 and returns a default
    // format.
    EXPECT_GE(pos, 0) << needle.toStdString();
    return formatAt(doc, pos);
}

QString family(const QTextCharFormat &f)
{
    // value(0) gives an empty string when no family is set, which WriterRoundTrip uses to skip the
    // family check.
    return f.fontFamilies().toStringList().value(0);
}

QTextBlockFormat blockFormat(const QTextDocument &doc, int n)
{
    // n is the zero-based block number, one per paragraph.
    return doc.findBlockByNumber(n).blockFormat();
}

struct Sample
{
    const char *name;
    QByteArray rtf;
    QString text;
    // May be empty; ReadsSamples calls it only when set.
    std::function<void(const QTextDocument &)> check;
};

// Font f0 is Calibri and f1 Times New Roman; the colour table starts with an empty entry, so \cf1
// is red, \cf2 blue and index 0 means no colour.
const QByteArray kHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033"
                           "{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
                           "{\\f1\\froman\\fcharset0 Times New Roman;}}\n"
                           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
                           "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \n";

const Sample kSamples[] = {
    {"plain text", kHeader + "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Hello world\\par\n}\n",
     "Hello world",
     [](const QTextDocument &d) {
         EXPECT_EQ(family(formatOf(d, "Hello")), "Calibri");
         // \fs22 is 22 half-points, so 11 points.
         EXPECT_EQ(formatOf(d, "Hello").fontPointSize(), 11);
         // \sa200 becomes 200 / 15, about 13.33 pixels of bottom margin.
         EXPECT_DOUBLE_EQ(blockFormat(d, 0).bottomMargin(), 200 / 15.0);
     }},
    {"bold and italic runs",
     kHeader + "\\pard\\f0\\fs20 plain \\b bold\\b0  and \\i italic\\i0\\par\n}",
     "plain bold and italic",
     [](const QTextDocument &d) {
         // Bold is tested as a weight of at least QFont::Bold rather than an exact value.
         EXPECT_FALSE(formatOf(d, "plain").fontWeight() >= QFont::Bold);
         EXPECT_TRUE(formatOf(d, "bold").fontWeight() >= QFont::Bold);
         EXPECT_FALSE(formatOf(d, "and").fontWeight() >= QFont::Bold);
         EXPECT_TRUE(formatOf(d, "italic").fontItalic());
         EXPECT_FALSE(formatOf(d, "and").fontItalic());
     }},
    {"underline and strike", kHeader + "\\ul u\\ulnone  \\uldb d\\ul0  \\strike s\\strike0  n}",
     "u d s n",
     [](const QTextDocument &d) {
         EXPECT_TRUE(formatOf(d, "u").fontUnderline());
         EXPECT_TRUE(formatOf(d, "d").fontUnderline());
         EXPECT_TRUE(formatOf(d, "s").fontStrikeOut());
         EXPECT_FALSE(formatOf(d, "n").fontUnderline());
         EXPECT_FALSE(formatOf(d, "n").fontStrikeOut());
     }},
    {"two fonts", kHeader + "\\pard\\f0\\fs24 Sans \\f1\\fs32 Serif\\par}", "Sans Serif",
     [](const QTextDocument &d) {
         EXPECT_EQ(family(formatOf(d, "Sans")), "Calibri");
         // \fs24 gives 12 points and \fs32 gives 16.
         EXPECT_EQ(formatOf(d, "Sans").fontPointSize(), 12);
         EXPECT_EQ(family(formatOf(d, "Serif")), "Times New Roman");
         EXPECT_EQ(formatOf(d, "Serif").fontPointSize(), 16);
     }},
    {"colours", kHeader + "\\cf1 red \\cf2\\highlight1 blue\\cf0\\highlight0  auto}",
     "red blue auto",
     [](const QTextDocument &d) {
         // \cf picks the foreground and \highlight the background from the colour table.
         EXPECT_EQ(formatOf(d, "red").foreground().color(), QColor(255, 0, 0));
         EXPECT_EQ(formatOf(d, "blue").foreground().color(), QColor(0, 0, 255));
         EXPECT_EQ(formatOf(d, "blue").background().color(), QColor(255, 0, 0));
         // Index 0 removes the brush property altogether instead of setting a colour.
         EXPECT_FALSE(formatOf(d, "auto").hasProperty(QTextFormat::ForegroundBrush));
         EXPECT_FALSE(formatOf(d, "auto").hasProperty(QTextFormat::BackgroundBrush));
     }},
    {"paragraph alignment",
     kHeader + "\\pard\\qc Centre\\par\\qr Right\\par\\pard Left\\par\\qj Justified\\par}",
     "Centre\nRight\nLeft\nJustified",
     [](const QTextDocument &d) {
         // Alignment carries over \par until changed: \qc, then \qr, then \pard back to left, then
         // \qj.
         EXPECT_EQ(blockFormat(d, 0).alignment(), Qt::AlignHCenter);
         EXPECT_EQ(blockFormat(d, 1).alignment(), Qt::AlignRight);
         EXPECT_EQ(blockFormat(d, 2).alignment(), Qt::AlignLeft);
         EXPECT_EQ(blockFormat(d, 3).alignment(), Qt::AlignJustify);
     }},
    {"indents and spacing", kHeader + "\\pard\\li720\\ri360\\fi-360\\sb120\\sa240 Indented\\par}",
     "Indented",
     [](const QTextDocument &d) {
         const QTextBlockFormat f = blockFormat(d, 0);
         // Each twip value divided by 15: 720 gives 48, 360 gives 24, -360 gives -24, 120 gives 8
         // and 240 gives 16.
         EXPECT_DOUBLE_EQ(f.leftMargin(), 48);
         EXPECT_DOUBLE_EQ(f.rightMargin(), 24);
         EXPECT_DOUBLE_EQ(f.textIndent(), -24);
         EXPECT_DOUBLE_EQ(f.topMargin(), 8);
         EXPECT_DOUBLE_EQ(f.bottomMargin(), 16);
     }},
    {"unicode with fallbacks",
     kHeader + "\\u1055?\\u1088?\\u1080? \\uc2\\u8364\\'80\\'80 \\uc0\\u-10179\\u-8704 !}",
     QString::fromUtf8("При € \xF0\x9F\x98\x80!"),
     {}},
    {"cp1252 bytes", kHeader + "caf\\'e9 \\'93q\\'94 \\'80}", QString::fromUtf8("café “q” €"), {}},
    {"cp1251 document",
     "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}",
     QString::fromUtf8("При"),
     {}},
    {"charset of the font",
     "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 A;}{\\f1\\fnil\\fcharset204 B;}}"
     "\\f0\\'e9\\f1\\'e9}",
     QString::fromUtf8("éй"),
     {}},
    {"nested groups", "{\\rtf1 a{\\b b{\\i c}d}e}", "abcde",
     [](const QTextDocument &d) {
         // Closing a group restores the enclosing formatting: b bold, c bold and italic, d bold
         // only, e plain.
         EXPECT_FALSE(formatOf(d, "a").fontWeight() >= QFont::Bold);
         EXPECT_TRUE(formatOf(d, "b").fontWeight() >= QFont::Bold);
         EXPECT_FALSE(formatOf(d, "b").fontItalic());
         EXPECT_TRUE(formatOf(d, "c").fontItalic());
         EXPECT_TRUE(formatOf(d, "c").fontWeight() >= QFont::Bold);
         EXPECT_FALSE(formatOf(d, "d").fontItalic());
         EXPECT_FALSE(formatOf(d, "e").fontWeight() >= QFont::Bold);
     }},
    {"ignorable destinations",
     "{\\rtf1{\\*\\unknown hidden}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}"
     "{\\pict\\wmetafile8\\picw10 0102ab}{\\*\\generator Msftedit;}{\\*\\pn\\pnlvlblt{\\pntxtb X}}"
     "vis{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt ible}}{\\upr{ansi}{\\*\\ud{ uni}}}}",
     "visible uni",
     {}},
    {"escapes and special characters",
     "{\\rtf1 a\\\\b\\{c\\}\\tab d\\line e\\~f\\emdash }",
     QString::fromUtf8("a\\b{c}\td\u2028e\u00A0f—"),
     {}},
    {"binary data is skipped", "{\\rtf1 a{\\*\\blob\\bin3 }}}}b}", "ab", {}},
    {"text after the document", "{\\rtf1 in}out", "in", {}},
};

TEST(Rtf, ReadsSamples)
{
    for (const Sample &s : kSamples) {
        // Names the failing sample in every failure below.
        SCOPED_TRACE(s.name);
        QTextDocument doc;
        // ASSERT ends the whole test at the first sample that fails to parse.
        ASSERT_TRUE(RtfToDocument(s.rtf, doc));
        EXPECT_EQ(blockTexts(doc), s.text);
        // Loading leaves the modified flag cleared.
        EXPECT_FALSE(doc.isModified());
        if (s.check)
            s.check(doc);
    }
}

TEST(Rtf, RefusesWhatIsNotRtf)
{
    // Pre-filled so the loop can show that a refused input leaves the content untouched.
    QTextDocument doc(QStringLiteral("kept"));
    // Empty input, text with no opening brace, and a header cut after four bytes.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("plain text"), QByteArray("{\\rt")}) {
        EXPECT_FALSE(RtfToDocument(bytes, doc));
        EXPECT_EQ(doc.toPlainText(), "kept");
    }
}

// A document with a bit of everything the writer knows.
void buildMixed(QTextDocument &doc)
{
    // The cursor sits in the only block of the empty document, so setBlockFormat formats the first
    // paragraph.
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setBottomMargin(8);
    c.setBlockFormat(centred);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies({QStringLiteral("Arial")});
    bold.setFontPointSize(14.5);
    // Braces and backslashes in the text must survive as literal characters.
    c.insertText(QStringLiteral("Title {with} \\braces\\"), bold);

    QTextBlockFormat indented;
    indented.setAlignment(Qt::AlignJustify);
    indented.setLeftMargin(48);
    indented.setRightMargin(12);
    indented.setTextIndent(-24);
    indented.setTopMargin(4);
    // An empty character format makes the new block start without the bold run's format.
    c.insertBlock(indented, QTextCharFormat());
    c.insertText(QStringLiteral("plain "));
    QTextCharFormat styled;
    styled.setFontItalic(true);
    styled.setFontUnderline(true);
    styled.setForeground(QColor(200, 10, 30));
    styled.setBackground(QColor(250, 250, 0));
    styled.setFontFamilies({QStringLiteral("Times New Roman")});
    // Non-ASCII Latin letters, the euro sign, and a character outside the BMP that takes two
    // UTF-16 units.
    c.insertText(QString::fromUtf8("Ünïcödé € \xF0\x9F\x98\x80"), styled);
    QTextCharFormat struck;
    struck.setFontStrikeOut(true);
    struck.setForeground(QColor(200, 10, 30));
    struck.setFontPointSize(9);
    // The tab and the U+2028 line separator sit inside one run; the escapes sample reads \tab and
    // \line back as these characters.
    c.insertText(QString::fromUtf8("\tstruck\u2028next line"), struck);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    // An empty right-aligned paragraph followed by a last plain block, so alignment must survive
    // on a block with no text.
    c.insertBlock(right, QTextCharFormat());
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText(QStringLiteral("after an empty paragraph"));
}

TEST(Rtf, WriterRoundTrip)
{
    QTextDocument original;
    buildMixed(original);
    const QByteArray rtf = DocumentToRtf(original);
    QTextDocument read;
    ASSERT_TRUE(RtfToDocument(rtf, read)) << rtf.constData();
    // Equal texts give both documents the same block count, which the loop below relies on, as it
    // checks only a for validity.
    ASSERT_EQ(blockTexts(read), blockTexts(original)) << rtf.constData();

    for (QTextBlock a = original.begin(), b = read.begin(); a.isValid();
         a = a.next(), b = b.next()) {
        SCOPED_TRACE(a.text().toStdString());
        const QTextBlockFormat fa = a.blockFormat(), fb = b.blockFormat();
        // Only horizontal flags are compared; the other alignment bits are free to differ.
        EXPECT_EQ(fa.alignment() & Qt::AlignHorizontal_Mask,
                  fb.alignment() & Qt::AlignHorizontal_Mask);
        EXPECT_DOUBLE_EQ(fa.leftMargin(), fb.leftMargin());
        EXPECT_DOUBLE_EQ(fa.rightMargin(), fb.rightMargin());
        EXPECT_DOUBLE_EQ(fa.textIndent(), fb.textIndent());
        EXPECT_DOUBLE_EQ(fa.topMargin(), fb.topMargin());
        EXPECT_DOUBLE_EQ(fa.bottomMargin(), fb.bottomMargin());
        // length() includes the block separator, so a block with text "ab" has length 3 and two
        // characters are compared.
        for (int i = 0; i < a.length() - 1; ++i) {
            const QTextCharFormat ca = formatAt(original, a.position() + i);
            const QTextCharFormat cb = formatAt(read, b.position() + i);
            SCOPED_TRACE(i);
            EXPECT_EQ(ca.fontWeight() >= QFont::Bold, cb.fontWeight() >= QFont::Bold);
            EXPECT_EQ(ca.fontItalic(), cb.fontItalic());
            EXPECT_EQ(ca.fontUnderline(), cb.fontUnderline());
            EXPECT_EQ(ca.fontStrikeOut(), cb.fontStrikeOut());
            // Runs without a family in the original set no expectation for the read run.
            if (!family(ca).isEmpty()) {
                EXPECT_EQ(family(ca), family(cb));
            }
            // Compared exactly: 14.5 points must come back as 14.5, and an unset size as unset.
            EXPECT_EQ(ca.fontPointSize(), cb.fontPointSize());
            // Brushes are compared whole, so an unset colour must stay unset and set colours must
            // match exactly.
            EXPECT_EQ(ca.foreground(), cb.foreground());
            EXPECT_EQ(ca.background(), cb.background());
        }
    }

    // Writing what was read settles after one pass.
    const QByteArray again = DocumentToRtf(read);
    QTextDocument reread;
    ASSERT_TRUE(RtfToDocument(again, reread));
    // The second writing must equal the third byte for byte, so only the first read-and-write
    // cycle may change the output.
    EXPECT_EQ(DocumentToRtf(reread), again);
}

TEST(Rtf, EmptyDocumentRoundTrip)
{
    QTextDocument empty;
    // Pre-filled so the check below shows that reading replaces the content.
    QTextDocument read(QStringLiteral("old"));
    ASSERT_TRUE(RtfToDocument(DocumentToRtf(empty), read));
    EXPECT_TRUE(read.isEmpty());
}

TEST(Rtf, SurvivesMalformedInput)
{
    // Used for nesting 100000 groups deep and for unbalanced opening or closing braces.
    const QByteArray open(100000, '{');
    const QByteArray close(100000, '}');
    QByteArray manyRuns = "{\\rtf1 ";
    // Odd i opens a bold group it never closes and even i adds a closed italic group, leaving
    // 10000 groups open and 30000 runs of text.
    for (int i = 0; i < 20000; ++i)
        manyRuns += i % 2 ? "{\\b x" : "{\\i x}x";
    QByteArray manyColors = "{\\rtf1{\\colortbl ";
    // 20000 colour-table entries in a table that is never closed.
    for (int i = 0; i < 20000; ++i)
        manyColors += "\\red1;";

    // Inputs cut inside each kind of token, with overflowing or negative numbers, NUL bytes,
    // unknown code pages, very long words and numbers, and extreme nesting.
    const QByteArray cases[] = {
        "{\\rtf",
        "{\\rtf1",
        "{\\rtf1 {{{{ a",
        "{\\rtf1 }}}}} a",
        "{\\rtf1 \\",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'4",
        "{\\rtf1 \\'zz",
        "{\\rtf1 \\u",
        "{\\rtf1 \\u-",
        "{\\rtf1 \\u99999999999999999999999 x}",
        "{\\rtf1 \\u-99999999999999999999999 x}",
        "{\\rtf1 \\uc99999999\\u65 abc}",
        "{\\rtf1 \\uc-5\\u65 abc}",
        "{\\rtf1 \\fs-99999 \\fs999999999999 \\li99999999999 \\fi-99999999999 x\\par}",
        "{\\rtf1 \\cf99999 \\highlight-3 \\f-1 \\f2147483647 x}",
        "{\\rtf1 \\bin99999999999999",
        "{\\rtf1 \\bin-5 x}",
        "{\\rtf1 {\\fonttbl{\\f0 unterminated",
        "{\\rtf1 {\\fonttbl\\f0\\fcharset128 \\'82",
        "{\\rtf1\\ansicpg932 \\'82}",
        "{\\rtf1\\ansicpg99999 \\'82}",
        "{\\rtf1\\ansicpg-1 \\'82}",
        "{\\rtf1 {\\*",
        "{\\rtf1 {\\upr{\\*\\ud{\\*\\ud x",
        QByteArray("{\\rtf1 a\0b\\\0c}", 14),
        "{\\rtf1 " + QByteArray(100000, 'a') + "}",
        "{\\rtf1 \\" + QByteArray(100000, 'a') + "1 x}",
        "{\\rtf1 \\fs" + QByteArray(100000, '9') + " x}",
        "{\\rtf1 " + open + "deep" + close + "}",
        "{\\rtf1 " + open,
        "{\\rtf1 " + close,
        manyRuns,
        manyColors,
    };
    // Every case starts with {\rtf and must be accepted; only input without that start is refused.
    for (const QByteArray &rtf : cases) {
        SCOPED_TRACE(rtf.left(40).toStdString());
        QTextDocument doc;
        EXPECT_TRUE(RtfToDocument(rtf, doc));
    }

    QTextDocument deep;
    // Text inside 100000 nested groups is still read.
    ASSERT_TRUE(RtfToDocument("{\\rtf1 " + open + "deep" + close + "}", deep));
    EXPECT_EQ(deep.toPlainText(), "deep");

    // Every truncation of a real document.
    QTextDocument mixed;
    buildMixed(mixed);
    const QByteArray full = DocumentToRtf(mixed);
    // Starting at five bytes keeps each prefix at least as long as {\rtf, the shortest case
    // accepted above; the four bytes {\rt are refused in RefusesWhatIsNotRtf.
    for (qsizetype n = 5; n < full.size(); ++n) {
        QTextDocument doc;
        EXPECT_TRUE(RtfToDocument(full.left(n), doc));
    }
}

} // namespace
