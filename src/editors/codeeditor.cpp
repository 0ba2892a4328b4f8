/*
 * Implements the script highlighter and the code editor built on QPlainTextEdit. The highlighter
 * colours each line on its own by scanning it left to right, one token at a time. The editor keeps
 * a left viewport margin for a Gutter child, which hands its painting and clicks back to the
 * editor. "{ }" blocks fold by hiding text blocks, and the folded lines are stored by number in
 * m_folded. The error mark and bracket matching are extra selections rebuilt when the caret moves,
 * and any edit clears the error mark and all folds. Completion switches one QStringListModel
 * between the base words and methodsOf's list.
 */
#include "editors/codeeditor.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QToolTip>

namespace pw {

namespace {

// Bold only raises the weight when asked, while italic is always set, so passing false clears it.
QTextCharFormat charFormat(const QColor &color, bool bold = false, bool italic = false)
{
    QTextCharFormat f;
    f.setForeground(color);
    if (bold)
        f.setFontWeight(QFont::Bold);
    f.setFontItalic(italic);
    return f;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Covers the editor's left viewport margin and takes its width from gutterWidth. All drawing and
// click handling is passed on to the editor.
class Gutter : public QWidget
{
public:
    explicit Gutter(TCodeEditor *editor) : QWidget(editor), m_editor(editor) {}
    QSize sizeHint() const override { return {m_editor->gutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { m_editor->paintGutter(event); }
    void mousePressEvent(QMouseEvent *event) override
    {
        m_editor->gutterClicked(int(event->position().y()));
    }

private:
    TCodeEditor *m_editor;
};

// Pixels reserved right of the line numbers for the fold box. gutterWidth and paintGutter must
// agree on it.
constexpr int FoldMarkWidth = 12;

} // namespace

TScriptHighlighter::TScriptHighlighter(QTextDocument *document) : QSyntaxHighlighter(document) {}

// The formats are built once and shared by every call. Each branch consumes one token and moves i
// past it, so no character is formatted twice.
void TScriptHighlighter::highlightBlock(const QString &text)
{
    static const QTextCharFormat comment = charFormat(Qt::gray, false, true);
    static const QTextCharFormat string = charFormat(QColor(0xA0, 0x20, 0x20));
    static const QTextCharFormat number = charFormat(QColor(0x10, 0x50, 0xC0));
    static const QTextCharFormat keyword = charFormat(QColor(0x00, 0x00, 0x80), true);
    static const QTextCharFormat typeName = charFormat(QColor(0x00, 0x80, 0x80), true);
    static const QTextCharFormat system = charFormat(QColor(0x80, 0x00, 0x80), true);
    static const QStringList keywords{"if", "else", "loop"};
    static const QStringList types{"string", "int",  "float",  "datetime",
                                   "color",  "bool", "object", "array"};

    const QString trimmed = text.trimmed();
    // A backtick as the first non-blank character makes the whole line a comment, e.g. "  `note".
    // A backtick later in a line is not a comment.
    if (trimmed.startsWith(u'`')) {
        setFormat(0, int(text.size()), comment);
        return;
    }
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // An unclosed quote colours to the end of the line. For "a 'bc" (n=5), i=2 and j ends at
        // 5, so the length is min(5,4)-2+1=3, covering "'bc".
        if (c == u'\'' || c == u'"') {
            int j = i + 1;
            while (j < n && text.at(j) != c)
                ++j;
            setFormat(i, qMin(j, n - 1) - i + 1, string);
            i = j + 1;
        } else if (c == u'[') {
            const int j = int(text.indexOf(u']', i));
            if (j < 0) {
                ++i;
                continue;
            }
            setFormat(i, j - i + 1, system);
            i = j + 1;
        } else if (c.isDigit()) {
            int j = i;
            while (j < n && (text.at(j).isDigit() || text.at(j) == u'.' ||
                             ((text.at(j) == u'e' || text.at(j) == u'E') && j + 1 < n)))
                ++j;
            setFormat(i, j - i, number);
            i = j;
        } else if (isWordChar(c)) {
            int j = i;
            while (j < n && isWordChar(text.at(j)))
                ++j;
            const QString word = text.mid(i, j - i).toLower();
            const bool first = text.left(i).trimmed().isEmpty();
            // Keywords match in any case and anywhere on the line. A type name is coloured only
            // when it is the line's first word, the rest ends with ";" and holds no "=": "int
            // count;" colours int, but "int count = 1;" does not.
            if (keywords.contains(word))
                setFormat(i, j - i, keyword);
            else if (first && types.contains(word) && text.mid(j).trimmed().endsWith(u';') &&
                     !text.mid(j).contains(u'='))
                setFormat(i, j - i, typeName);
            i = j;
        } else {
            ++i;
        }
    }
}

TCodeEditor::TCodeEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    setFont(mono);
    new TScriptHighlighter(document());
    m_gutter = new Gutter(this);
    m_words = new QStringListModel(this);
    m_completer = new QCompleter(m_words, this);
    m_completer->setWidget(this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this,
            &TCodeEditor::insertCompletion);
    // The margin is reset when the line count changes, since gutterWidth grows once numbers need
    // more than four digits.
    connect(this, &QPlainTextEdit::blockCountChanged, this,
            [this] { setViewportMargins(gutterWidth(), 0, 0, 0); });
    // When the view scrolls (dy non-zero) the gutter scrolls by the same amount. Otherwise only
    // the strip beside the repainted text is redrawn.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy)
            m_gutter->scroll(0, dy);
        else
            m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this,
            &TCodeEditor::updateExtraSelections);
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        // Only edits that remove or add characters count. Folds are keyed by line number, and an
        // edit can shift those numbers.
        if (removed || added) {
            m_errorLine = -1;
            if (!m_folded.isEmpty()) {
                // Edits may break a folded block apart: show everything again.
                for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
                    b.setVisible(true);
                m_folded.clear();
                document()->markContentsDirty(0, document()->characterCount());
            }
        }
    });
    // Sets the first margin here, because blockCountChanged has not fired yet.
    setViewportMargins(gutterWidth(), 0, 0, 0);
}

void TCodeEditor::setCompletionWords(const QStringList &words)
{
    // The cleaned list is kept so complete() can switch back to it after showing an object's
    // methods.
    m_baseWords = words;
    m_baseWords.removeDuplicates();
    m_baseWords.sort(Qt::CaseInsensitive);
    m_words->setStringList(m_baseWords);
}

int TCodeEditor::gutterWidth() const
{
    // At least four digit widths, plus 6 pixels of padding and the fold column. E.g. with 12345
    // lines and a '9' that is 8 pixels wide: 6 + 8*5 + 12 = 58.
    const int digits = qMax(4, int(QString::number(blockCount()).size()));
    return 6 + fontMetrics().horizontalAdvance(u'9') * digits + FoldMarkWidth;
}

void TCodeEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    m_gutter->setGeometry(QRect(r.left(), r.top(), gutterWidth(), r.height()));
}

// Walks blocks from the first visible one and stops once a block starts below the area to repaint.
// Hidden, folded blocks draw nothing.
void TCodeEditor::paintGutter(QPaintEvent *event)
{
    QPainter painter(m_gutter);
    painter.fillRect(event->rect(), QColor(0xF0, 0xF0, 0xF0));
    QTextBlock block = firstVisibleBlock();
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int numberWidth = m_gutter->width() - FoldMarkWidth - 3;
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = int(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top()) {
            const int line = block.blockNumber();
            painter.setPen(line == m_errorLine ? Qt::red : Qt::gray);
            painter.drawText(0, top, numberWidth, fontMetrics().height(), Qt::AlignRight,
                             QString::number(line + 1));
            if (isFoldable(line)) {
                // A 9x9 box centred on the block's first text line. It always shows a minus, and
                // gains a vertical bar (a plus) while folded.
                const QRect box(numberWidth + 3, top + (fontMetrics().height() - 9) / 2, 9, 9);
                painter.setPen(Qt::darkGray);
                painter.drawRect(box);
                painter.drawLine(box.left() + 2, box.center().y(), box.right() - 2,
                                 box.center().y());
                if (isFolded(line))
                    painter.drawLine(box.center().x(), box.top() + 2, box.center().x(),
                                     box.bottom() - 2);
            }
        }
        block = block.next();
        top += block.isVisible() ? height : 0;
        // Each visible block's top is read again from the layout rather than summed, so hidden
        // blocks before it cannot shift it.
        if (block.isValid() && block.isVisible())
            top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    }
}

void TCodeEditor::gutterClicked(int y)
{
    // Maps y to a block at the text's left edge. Clicks on lines that cannot fold do nothing.
    const QTextCursor c = cursorForPosition(QPoint(0, y));
    const int line = c.blockNumber();
    if (isFoldable(line))
        toggleFold(line);
}

bool TCodeEditor::isFoldable(int line) const
{
    const QTextBlock b = document()->findBlockByNumber(line);
    // Only a line whose whole trimmed text is "{" qualifies, and only when a matching "}" follows,
    // so "if (a) {" never folds.
    return b.isValid() && b.text().trimmed() == QStringLiteral("{") && matchingBlock(line) > line;
}

int TCodeEditor::matchingBlock(int line) const
{
    // Counts only lines that are exactly "{" or "}" after trimming, starting at the given line.
    // For "{" at 3, "{" at 4, "}" at 6 and "}" at 7, depth goes 1, 2, 1, 0 and 7 is returned. -1
    // means the block never closes.
    int depth = 0;
    for (QTextBlock b = document()->findBlockByNumber(line); b.isValid(); b = b.next()) {
        const QString t = b.text().trimmed();
        if (t == QStringLiteral("{"))
            ++depth;
        else if (t == QStringLiteral("}") && --depth == 0)
            return b.blockNumber();
    }
    return -1;
}

void TCodeEditor::toggleFold(int line)
{
    const int end = matchingBlock(line);
    if (end < 0)
        return;
    // m_folded is updated before the loop because the unfold check reads it.
    const bool fold = !m_folded.contains(line);
    if (fold)
        m_folded.insert(line);
    else
        m_folded.remove(line);
    // The "{" line stays visible. Each following line, up to and including the closing "}", is
    // hidden or shown.
    for (int k = line + 1; k <= end; ++k) {
        QTextBlock b = document()->findBlockByNumber(k);
        // Unfolding keeps inner folded blocks folded.
        bool hidden = fold;
        if (!fold)
            for (int f : std::as_const(m_folded))
                if (f > line && f < k && matchingBlock(f) >= k)
                    hidden = true;
        b.setVisible(!hidden);
    }
    // The range is marked dirty so the layout recomputes the heights of the hidden or shown blocks
    // before repainting.
    document()->markContentsDirty(document()->findBlockByNumber(line).position(),
                                  document()->findBlockByNumber(end).position() -
                                      document()->findBlockByNumber(line).position() + 1);
    viewport()->update();
    m_gutter->update();
}

void TCodeEditor::markErrorLine(int line)
{
    const QTextBlock b = document()->findBlockByNumber(line);
    // A line outside the document is ignored and leaves any earlier mark in place.
    if (!b.isValid())
        return;
    // Fold marks would hide the line: open everything first.
    for (QTextBlock x = document()->begin(); x.isValid(); x = x.next())
        x.setVisible(true);
    m_folded.clear();
    document()->markContentsDirty(0, document()->characterCount());
    QTextCursor c(b);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(c);
    m_errorLine = line;
    // Called directly because setTextCursor rebuilds only through cursorPositionChanged. That
    // happens before m_errorLine is set, or not at all if the caret did not move.
    updateExtraSelections();
    m_gutter->update();
    ensureCursorVisible();
}

void TCodeEditor::updateExtraSelections()
{
    QList<QTextEdit::ExtraSelection> extras;
    if (m_errorLine >= 0) {
        QTextEdit::ExtraSelection e;
        e.format.setBackground(QColor(0xFF, 0xD0, 0xD0));
        e.format.setProperty(QTextFormat::FullWidthSelection, true);
        e.cursor = QTextCursor(document()->findBlockByNumber(m_errorLine));
        extras << e;
    }
    // The bracket before or after the caret and its partner.
    m_brackets = {-1, -1};
    const QString text = toPlainText();
    const int pos = textCursor().position();
    static const QString open = QStringLiteral("({["), close = QStringLiteral(")}]");
    // The character after the caret is tried first, so with the caret between ")(" the "(" wins.
    for (int at : {pos, pos - 1}) {
        if (at < 0 || at >= text.size())
            continue;
        const QChar c = text.at(at);
        const int o = int(open.indexOf(c)), k = int(close.indexOf(c));
        if (o < 0 && k < 0)
            continue;
        const QChar mine = c, other = o >= 0 ? close.at(o) : open.at(k);
        // An opening bracket scans forward and a closing one backward. Only brackets of its own
        // kind are counted, including those inside strings and comments. In "(a(b))" with the
        // caret at 0, depth goes 1, 2, 1, 0 at 5, giving the pair (0, 5). With no partner
        // m_brackets stays -1.
        const int step = o >= 0 ? 1 : -1;
        int depth = 0;
        for (int i = at; i >= 0 && i < text.size(); i += step) {
            if (text.at(i) == mine)
                ++depth;
            else if (text.at(i) == other && --depth == 0) {
                m_brackets = {qMin(at, i), qMax(at, i)};
                break;
            }
        }
        if (m_brackets.first >= 0)
            break;
    }
    if (m_brackets.first >= 0)
        for (int p : {m_brackets.first, m_brackets.second}) {
            QTextEdit::ExtraSelection e;
            e.format.setBackground(QColor(0xC0, 0xE8, 0xC0));
            e.cursor = textCursor();
            e.cursor.setPosition(p);
            e.cursor.setPosition(p + 1, QTextCursor::KeepAnchor);
            extras << e;
        }
    setExtraSelections(extras);
}

// Returns the identifier characters just before the caret on its line. The result is empty when
// the caret follows any other character.
QString TCodeEditor::wordBeforeCaret(QString *object) const
{
    const QTextCursor c = textCursor();
    const QString line = c.block().text().left(c.positionInBlock());
    int i = int(line.size());
    while (i > 0 && isWordChar(line.at(i - 1)))
        --i;
    if (object) {
        object->clear();
        // When a "." precedes the word, object gets the chain of identifier characters, brackets
        // and dots before it. For "x = [String].Le" the word is "Le" and the object is "[String]".
        // For "a.b.c" the object is "a.b".
        if (i > 0 && line.at(i - 1) == u'.') {
            int j = i - 1;
            while (j > 0 && (isWordChar(line.at(j - 1)) || line.at(j - 1) == u'[' ||
                             line.at(j - 1) == u']' || line.at(j - 1) == u'.'))
                --j;
            *object = line.mid(j, i - 1 - j);
        }
    }
    return line.mid(i);
}

void TCodeEditor::complete()
{
    QString object;
    const QString prefix = wordBeforeCaret(&object);
    // An object before the caret switches the list to its methods when methodsOf is set. Otherwise
    // the base words return.
    if (!object.isEmpty() && methodsOf)
        m_words->setStringList(methodsOf(object));
    else
        m_words->setStringList(m_baseWords);
    m_completer->setCompletionPrefix(prefix);
    // An empty prefix matches every entry. No match means no popup.
    if (m_completer->completionCount() == 0)
        return;
    m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
    QRect r = cursorRect();
    // The popup is as wide as its widest entry plus the scrollbar and 8 pixels, and opens at the
    // caret.
    r.setWidth(m_completer->popup()->sizeHintForColumn(0) +
               m_completer->popup()->verticalScrollBar()->sizeHint().width() + 8);
    m_completer->complete(r);
}

void TCodeEditor::insertCompletion(const QString &completion)
{
    QTextCursor c = textCursor();
    const int typed = int(m_completer->completionPrefix().size());
    // Selects the typed prefix, counted back from the caret by its length, and replaces it. So
    // "le" completed with "Length" becomes "Length".
    c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, typed);
    c.insertText(completion);
    setTextCursor(c);
}

void TCodeEditor::showCallTip()
{
    if (!callTipOf)
        return;
    const QTextCursor c = textCursor();
    // Runs after "(" was inserted, so the text stops one character before the caret to drop it.
    const QString line = c.block().text().left(c.positionInBlock() - 1);
    const qsizetype dot = line.lastIndexOf(u'.');
    if (dot < 0)
        return;
    int j = int(dot);
    // Walks back from the last dot to a space or "=". For "y = [String].Left" the dot is at 12 and
    // j stops at 4, giving object "[String]" and method "Left". With no dot nothing is shown.
    while (j > 0 && line.at(j - 1) != u' ' && line.at(j - 1) != u'=')
        --j;
    const QString object = line.mid(j, dot - j).trimmed();
    const QString method = line.mid(dot + 1).trimmed();
    const QString tip = callTipOf(object, method);
    if (!tip.isEmpty())
        QToolTip::showText(viewport()->mapToGlobal(cursorRect().bottomLeft()), tip, this);
}

void TCodeEditor::keyPressEvent(QKeyEvent *event)
{
    if (m_completer->popup()->isVisible()) {
        switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
            event->ignore(); // the completer takes them
            return;
        default:
            break;
        }
    }
    // Ctrl+Space only opens completion and is not passed on, so no space is typed.
    if (event->key() == Qt::Key_Space && (event->modifiers() & Qt::ControlModifier)) {
        complete();
        return;
    }
    // The key is handled first so the checks below see the text it inserted.
    QPlainTextEdit::keyPressEvent(event);
    const QString typed = event->text();
    if (typed == QStringLiteral(".")) {
        complete();
    } else if (typed == QStringLiteral("(")) {
        showCallTip();
    } else if (m_completer->popup()->isVisible()) {
        const QString prefix = wordBeforeCaret(nullptr);
        if (prefix.isEmpty())
            m_completer->popup()->hide();
        else {
            m_completer->setCompletionPrefix(prefix);
            m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
        }
    }
}

} // namespace pw
