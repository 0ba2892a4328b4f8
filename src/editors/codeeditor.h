#pragma once

#include <QPlainTextEdit>
#include <QSet>
#include <QStringList>
#include <QSyntaxHighlighter>

#include <functional>

class QCompleter;
class QStringListModel;

namespace pw {

// Colours the action script: comments, strings, numbers, keywords, type names
// and [System] objects. Each line is coloured on its own (no state carried
// between lines), so an edit re-colours only the lines it touched.
class TScriptHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit TScriptHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;
};

// The script editor of the action editor: line numbers with folding of
// "{ }" blocks, bracket matching, completion and call tips, and a mark on the
// line an error was found in.
class TCodeEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TCodeEditor(QWidget *parent = nullptr);

    // What completion offers: names of variables, page objects, system
    // objects ("[String]") and custom methods.
    void setCompletionWords(const QStringList &words);
    // The methods of an object or system object as written before ".".
    std::function<QStringList(const QString &object)> methodsOf;
    // The argument titles of a method, for the call tip.
    std::function<QString(const QString &object, const QString &method)> callTipOf;

    // Selects the line (0-based) and marks it until the text changes.
    void markErrorLine(int line);
    int errorLine() const { return m_errorLine; }

    // Folding: a line that holds only "{" folds up to its matching "}".
    bool isFoldable(int line) const;
    bool isFolded(int line) const { return m_folded.contains(line); }
    void toggleFold(int line);

    // The bracket pair the caret stands at, as positions; -1 when none.
    QPair<int, int> matchedBrackets() const { return m_brackets; }

    QCompleter *completer() const { return m_completer; }
    // Opens the completion list for the word before the caret (Ctrl+Space).
    void complete();

    int gutterWidth() const;
    void paintGutter(QPaintEvent *event);
    void gutterClicked(int y);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int matchingBlock(int line) const;
    void updateExtraSelections();
    void insertCompletion(const QString &completion);
    QString wordBeforeCaret(QString *object) const;
    void showCallTip();

    QWidget *m_gutter = nullptr;
    QCompleter *m_completer = nullptr;
    QStringListModel *m_words = nullptr;
    QStringList m_baseWords;
    QSet<int> m_folded;
    int m_errorLine = -1;
    QPair<int, int> m_brackets{-1, -1};
};

} // namespace pw
