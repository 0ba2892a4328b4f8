#pragma once

#include <QDialog>

class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

namespace pw {

// "Rich Editor": rich text with fonts, sizes, colours, styles, alignment and
// bullets, the clipboard, undo, and .rtf / .txt files.
class TRichEditorForm : public QDialog
{
    Q_OBJECT

public:
    explicit TRichEditorForm(QWidget *parent = nullptr);
    ~TRichEditorForm() override;

    // Shows the RTF, runs modally and replaces it after OK when the text was
    // modified; true then.
    bool EditRichText(QByteArray &rtf);

    // Load and Save As with the file chosen (".txt" as plain text, anything
    // else as RTF); false after a message.
    bool loadFile(const QString &path);
    bool saveFile(const QString &path);
    void LoadClick();
    void SaveAsClick();
    void ClearClick();

    bool modified() const;
    QTextEdit *editor() const { return m_editor; }
    QFontComboBox *fontBox() const { return m_font; }
    QSpinBox *sizeBox() const { return m_size; }
    QComboBox *colorBox() const { return m_color; }
    QToolButton *boldButton() const { return m_bold; }
    QToolButton *italicButton() const { return m_italic; }
    QToolButton *underlineButton() const { return m_underline; }
    QToolButton *leftButton() const { return m_left; }
    QToolButton *centerButton() const { return m_center; }
    QToolButton *rightButton() const { return m_right; }
    QToolButton *bulletsButton() const { return m_bullets; }
    QToolButton *cutButton() const { return m_cut; }
    QToolButton *copyButton() const { return m_copy; }
    QToolButton *pasteButton() const { return m_paste; }
    QToolButton *undoButton() const { return m_undo; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    // To the selection when there is one, else to what is typed next.
    void applyFormat(const QTextCharFormat &format);
    void showAttributes();
    void updateClipboardButtons();
    void chooseColor(int index);

    bool m_updating = false;
    QTextEdit *m_editor;
    QFontComboBox *m_font;
    QSpinBox *m_size;
    QComboBox *m_color;
    QToolButton *m_bold;
    QToolButton *m_italic;
    QToolButton *m_underline;
    QToolButton *m_left;
    QToolButton *m_center;
    QToolButton *m_right;
    QToolButton *m_bullets;
    QToolButton *m_clear;
    QToolButton *m_cut;
    QToolButton *m_copy;
    QToolButton *m_paste;
    QToolButton *m_undo;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// The rich text of a rich edit object or a report's rich text element.
bool EditRichText(QWidget *parent, QByteArray &rtf);

} // namespace pw
