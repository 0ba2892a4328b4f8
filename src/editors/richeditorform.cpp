/*
 * A modal rich-text dialog: toolbar widgets turn into character or block formats applied at the
 * editor's cursor, and every cursor move or format change flows back into the toolbar through
 * showAttributes. m_updating is set while showAttributes writes the widgets, so the format
 * handlers ignore the signals this raises instead of merging the displayed format back into the
 * text. EditRichText loads RTF bytes, clears the modified flag and undo history, runs the dialog,
 * and converts the document back to RTF only after OK with a modification. Clear and Load set that
 * flag themselves, so they count as changes.
 */
#include "editors/richeditorform.h"

#include "common/graphics.h"
#include "common/namedcolors.h"
#include "common/rtf.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

namespace pw {

namespace {

// RTF comes first, so it is the filter the file dialogs start with.
const QString kFilter = QStringLiteral("Rich Text Files (*.rtf);;Text Files (*.txt)");

QToolButton *toolButton(QWidget *parent, const QString &text, const QString &tip,
                        bool checkable = false)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    return b;
}

QIcon swatch(const QColor &color)
{
    // A 16 by 12 colour chip with a one-pixel black frame, used as the icon of each colour entry.
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

} // namespace

TRichEditorForm::TRichEditorForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RichEditorForm"));
    setWindowTitle(QStringLiteral("Rich Editor"));
    m_editor = new QTextEdit(this);
    m_editor->setAcceptRichText(true);
    // The default font keeps the application's point size, so only the family differs from the
    // rest of the interface.
    QFont base(QStringLiteral("MS Sans Serif"));
    base.setPointSizeF(QApplication::font().pointSizeF());
    m_editor->document()->setDefaultFont(base);

    m_font = new QFontComboBox(this);
    m_size = new QSpinBox(this);
    m_size->setRange(1, 1638);
    m_color = new QComboBox(this);
    // Each named colour carries its QColor as item data; the trailing "Custom..." entry has none,
    // and chooseColor takes that as the cue to open the colour dialog.
    for (const auto &list : {StandardColors(), ExtendedColors()})
        for (const NamedColor &c : list)
            m_color->addItem(swatch(ToQColor(c.color)), QString::fromLatin1(c.name),
                             ToQColor(c.color));
    m_color->addItem(QStringLiteral("Custom..."));
    m_bold = toolButton(this, QStringLiteral("B"), QStringLiteral("Bold"), true);
    m_italic = toolButton(this, QStringLiteral("I"), QStringLiteral("Italic"), true);
    m_underline = toolButton(this, QStringLiteral("U"), QStringLiteral("Underline"), true);
    m_left = toolButton(this, QStringLiteral("Left"), QStringLiteral("Align left"), true);
    m_center = toolButton(this, QStringLiteral("Center"), QStringLiteral("Center"), true);
    m_right = toolButton(this, QStringLiteral("Right"), QStringLiteral("Align right"), true);
    m_bullets = toolButton(this, QStringLiteral("Bullets"), QStringLiteral("Bullets"), true);
    m_clear = toolButton(this, QStringLiteral("Clear"), QStringLiteral("Clear"));
    m_cut = toolButton(this, QStringLiteral("Cut"), QStringLiteral("Cut"));
    m_copy = toolButton(this, QStringLiteral("Copy"), QStringLiteral("Copy"));
    m_paste = toolButton(this, QStringLiteral("Paste"), QStringLiteral("Paste"));
    m_undo = toolButton(this, QStringLiteral("Undo"), QStringLiteral("Undo"));
    {
        // Each style button shows its own style in its label.
        QFont f = m_bold->font();
        f.setBold(true);
        m_bold->setFont(f);
        f = m_italic->font();
        f.setItalic(true);
        m_italic->setFont(f);
        f = m_underline->font();
        f.setUnderline(true);
        m_underline->setFont(f);
    }
    auto *load = new QPushButton(QStringLiteral("&Load..."), this);
    auto *save = new QPushButton(QStringLiteral("&Save As..."), this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    QPushButton *ok = m_ok, *cancel = m_cancel;
    auto *note = new QLabel(QStringLiteral("Note:               To change font properties, select "
                                           "part of the text first, then change the font "
                                           "properties of the selected item "),
                            this);
    note->setWordWrap(true);

    auto *tools1 = new QHBoxLayout;
    tools1->addWidget(m_font, 1);
    tools1->addWidget(m_size);
    tools1->addWidget(m_color);
    for (QToolButton *b : {m_bold, m_italic, m_underline})
        tools1->addWidget(b);
    auto *tools2 = new QHBoxLayout;
    for (QToolButton *b :
         {m_left, m_center, m_right, m_bullets, m_clear, m_cut, m_copy, m_paste, m_undo})
        tools2->addWidget(b);
    tools2->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(load);
    bottom->addWidget(save);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools1);
    layout->addLayout(tools2);
    layout->addWidget(m_editor, 1);
    layout->addLayout(bottom);
    resize(680, 480);

    // Every format handler returns while m_updating is set, since showAttributes changes these
    // widgets and the resulting signals would otherwise write the displayed format back into the
    // text.
    connect(m_font, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        if (m_updating)
            return;
        QTextCharFormat f;
        f.setFontFamilies({font.family()});
        applyFormat(f);
    });
    connect(m_size, &QSpinBox::valueChanged, this, [this](int size) {
        if (m_updating)
            return;
        QTextCharFormat f;
        f.setFontPointSize(size);
        applyFormat(f);
    });
    // activated fires only on a user choice, so this handler needs no m_updating check.
    connect(m_color, &QComboBox::activated, this, &TRichEditorForm::chooseColor);
    connect(m_bold, &QToolButton::toggled, this, [this](bool on) {
        if (m_updating)
            return;
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        applyFormat(f);
    });
    connect(m_italic, &QToolButton::toggled, this, [this](bool on) {
        if (m_updating)
            return;
        QTextCharFormat f;
        f.setFontItalic(on);
        applyFormat(f);
    });
    connect(m_underline, &QToolButton::toggled, this, [this](bool on) {
        if (m_updating)
            return;
        QTextCharFormat f;
        f.setFontUnderline(on);
        applyFormat(f);
    });
    // Alignment acts on clicked, which setChecked in showAttributes never emits; showAttributes
    // afterwards makes the three buttons behave as a group.
    const auto align = [this](QToolButton *b, Qt::Alignment a) {
        connect(b, &QToolButton::clicked, this, [this, a] {
            m_editor->setAlignment(a);
            showAttributes();
        });
    };
    // AlignAbsolute keeps left and right from swapping in right-to-left layouts.
    align(m_left, Qt::AlignLeft | Qt::AlignAbsolute);
    align(m_center, Qt::AlignHCenter);
    align(m_right, Qt::AlignRight | Qt::AlignAbsolute);
    // Checking wraps the cursor's block in a disc list; unchecking takes only the cursor's block
    // out of its list and clears its indent.
    connect(m_bullets, &QToolButton::clicked, this, [this](bool on) {
        QTextCursor cursor = m_editor->textCursor();
        if (on) {
            QTextListFormat list;
            list.setStyle(QTextListFormat::ListDisc);
            cursor.createList(list);
        } else if (QTextList *list = cursor.currentList()) {
            QTextBlockFormat block = cursor.blockFormat();
            list->remove(cursor.block());
            block.setIndent(0);
            cursor.setBlockFormat(block);
        }
    });
    connect(m_clear, &QToolButton::clicked, this, &TRichEditorForm::ClearClick);
    connect(m_cut, &QToolButton::clicked, m_editor, &QTextEdit::cut);
    connect(m_copy, &QToolButton::clicked, m_editor, &QTextEdit::copy);
    connect(m_paste, &QToolButton::clicked, m_editor, &QTextEdit::paste);
    connect(m_undo, &QToolButton::clicked, m_editor, &QTextEdit::undo);
    // Cut and Copy follow whether text is selected, and Undo whether there is a step to undo;
    // these signals fire only on change, so all three start disabled below.
    connect(m_editor, &QTextEdit::copyAvailable, this, [this](bool yes) {
        m_cut->setEnabled(yes);
        m_copy->setEnabled(yes);
    });
    connect(m_editor, &QTextEdit::undoAvailable, m_undo, &QToolButton::setEnabled);
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, [this] { showAttributes(); });
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, [this] { showAttributes(); });
    // Paste tracks the clipboard; updateClipboardButtons also runs once at the end of the
    // constructor for the starting state.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &TRichEditorForm::updateClipboardButtons);
    connect(load, &QPushButton::clicked, this, &TRichEditorForm::LoadClick);
    connect(save, &QPushButton::clicked, this, &TRichEditorForm::SaveAsClick);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_cut->setEnabled(false);
    m_copy->setEnabled(false);
    m_undo->setEnabled(false);
    updateClipboardButtons();
    showAttributes();
}

TRichEditorForm::~TRichEditorForm() = default;

void TRichEditorForm::applyFormat(const QTextCharFormat &format)
{
    // Merging keeps the attributes the format leaves unset, so changing only the size keeps the
    // family, weight and colour; with a selection the selected text changes as well as the format
    // for what is typed next.
    QTextCursor cursor = m_editor->textCursor();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    m_editor->mergeCurrentCharFormat(format);
}

void TRichEditorForm::chooseColor(int index)
{
    // "Custom..." has no colour data and gives an invalid QColor, so the dialog opens at the
    // current text colour; cancelling it changes nothing.
    QColor color = m_color->itemData(index).value<QColor>();
    if (!color.isValid()) {
        color = QColorDialog::getColor(m_editor->textColor(), this);
        if (!color.isValid())
            return;
    }
    QTextCharFormat f;
    f.setForeground(color);
    applyFormat(f);
}

void TRichEditorForm::showAttributes()
{
    m_updating = true;
    const QTextCharFormat f = m_editor->currentCharFormat();
    const QFont font = f.font();
    m_font->setCurrentFont(font);
    // A font sized in pixels reports a negative point size, which is shown as 8; every result is
    // at least 1, the spin box minimum.
    m_size->setValue(std::max(1, qRound(font.pointSizeF() > 0 ? font.pointSizeF() : 8)));
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    m_underline->setChecked(font.underline());
    const Qt::Alignment a = m_editor->alignment();
    // Left is checked whenever neither the centre nor the right bit is set, so any other alignment
    // also shows as left.
    m_left->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight)));
    m_center->setChecked(a & Qt::AlignHCenter);
    m_right->setChecked(a & Qt::AlignRight);
    m_bullets->setChecked(m_editor->textCursor().currentList() != nullptr);
    m_updating = false;
}

void TRichEditorForm::updateClipboardButtons()
{
    // Enabled only when the editor can accept what the clipboard holds.
    m_paste->setEnabled(m_editor->canPaste());
}

bool TRichEditorForm::modified() const
{
    return m_editor->document()->isModified();
}

void TRichEditorForm::ClearClick()
{
    // Marked modified so that an emptied text counts as a change and EditRichText writes it back
    // after OK.
    m_editor->clear();
    m_editor->document()->setModified(true);
}

bool TRichEditorForm::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::ShowMessage(file.errorString(), QStringLiteral("Error"),
                              platform::MessageIcon::Error);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Only a ".txt" extension, in any case, loads as plain text in the local 8-bit encoding; every
    // other file must parse as RTF or is refused with a message.
    if (QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
        m_editor->setPlainText(QString::fromLocal8Bit(bytes));
    } else if (!RtfToDocument(bytes, *m_editor->document())) {
        platform::ShowMessage(QStringLiteral("The file \"") + QFileInfo(path).fileName() +
                                  QStringLiteral("\" is not rich text."),
                              QStringLiteral("Error"), platform::MessageIcon::Error);
        return false;
    }
    // Flagged so that OK in EditRichText writes the loaded text back.
    m_editor->document()->setModified(true);
    return true;
}

bool TRichEditorForm::saveFile(const QString &path)
{
    const bool text =
        QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
    // Same extension rule as loadFile: ".txt" saves the plain text alone, without formatting; any
    // other name saves RTF.
    const QByteArray bytes =
        text ? m_editor->toPlainText().toLocal8Bit() : DocumentToRtf(*m_editor->document());
    QFile file(path);
    // A short write counts as a failure, the same as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        platform::ShowMessage(file.errorString(), QStringLiteral("Error"),
                              platform::MessageIcon::Error);
        return false;
    }
    return true;
}

void TRichEditorForm::LoadClick()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), QCoreApplication::applicationDirPath(), kFilter);
    // A cancelled dialog gives an empty path, and nothing is loaded.
    if (!path.isEmpty())
        loadFile(path);
}

void TRichEditorForm::SaveAsClick()
{
    QFileDialog dialog(this, QString(), QCoreApplication::applicationDirPath(), kFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets ".rtf" and so is saved as RTF.
    dialog.setDefaultSuffix(QStringLiteral("rtf"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        saveFile(dialog.selectedFiles().constFirst());
}

bool TRichEditorForm::EditRichText(QByteArray &rtf)
{
    // Bytes that do not parse as RTF are shown as plain text, so text stored without RTF markup
    // can still be edited.
    if (!RtfToDocument(rtf, *m_editor->document()))
        m_editor->setPlainText(QString::fromLocal8Bit(rtf));
    // Loading must neither count as a change nor be undoable, so the flag and history are reset
    // after it; showAttributes then reflects the text at the cursor.
    m_editor->document()->setModified(false);
    m_editor->document()->clearUndoRedoStacks();
    showAttributes();
    // Cancel, or OK with no modification, leaves rtf untouched.
    if (exec() != QDialog::Accepted || !modified())
        return false;
    rtf = DocumentToRtf(*m_editor->document());
    return true;
}

bool EditRichText(QWidget *parent, QByteArray &rtf)
{
    // The dialog lives on the stack for this one edit and is gone when the call returns.
    TRichEditorForm form(parent);
    return form.EditRichText(rtf);
}

} // namespace pw
