/*
 * A dialog that edits a list of lines as one plain-text block, with buttons to replace the text
 * from a file, write it to a file, or empty it. The constructor joins the given lines with
 * newlines into the editor, and lines() splits the editor's text back on newlines, so a caller
 * reads the result through lines() after the dialog is accepted. Loading turns CRLF into LF before
 * showing the text, and saving joins the lines with CRLF, so a file saved and loaded again gives
 * back the same lines.
 */
#include "designer/texteditorform.h"

#include "platform/messagebox.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pw {

namespace {
// Shared by the open and the save dialog.
const QString kFilter = QStringLiteral("Text file (*.txt)");
}

TTextEditorForm::TTextEditorForm(const QString &caption, const QStringList &lines, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TextEditorForm"));
    setWindowTitle(caption);
    resize(480, 360);
    m_edit = new QPlainTextEdit(this);
    m_edit->setPlainText(lines.join(u'\n'));
    auto *load = new QPushButton(QStringLiteral("&Load..."), this);
    auto *save = new QPushButton(QStringLiteral("&Save As..."), this);
    auto *clear = new QPushButton(QStringLiteral("Clear"), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *row = new QHBoxLayout;
    row->addWidget(load);
    row->addWidget(save);
    row->addWidget(clear);
    row->addStretch();
    row->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addLayout(row);
    connect(load, &QPushButton::clicked, this, &TTextEditorForm::load);
    connect(save, &QPushButton::clicked, this, &TTextEditorForm::saveAs);
    // Clear empties the editor directly, without a confirmation; lines() then returns an empty
    // list.
    connect(clear, &QPushButton::clicked, m_edit, &QPlainTextEdit::clear);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QStringList TTextEditorForm::lines() const
{
    const QString text = m_edit->toPlainText();
    // An empty editor gives no lines rather than the one empty line split would return; text
    // ending in a newline still gives a final empty line, e.g. "a\n" becomes "a" and "".
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TTextEditorForm::load()
{
    // An empty name means the dialog was cancelled, and the editor is left as it was.
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), kFilter);
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        platform::ShowMessage(f.errorString(), QStringLiteral("Error"),
                              platform::MessageIcon::Error);
        return;
    }
    // Read as UTF-8; CRLF pairs are folded to LF so that lines() does not keep a carriage return
    // at the end of each line, though a lone CR stays.
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_edit->setPlainText(text);
}

void TTextEditorForm::saveAs()
{
    const QString file = QFileDialog::getSaveFileName(this, QString(), QString(), kFilter);
    if (file.isEmpty())
        return;
    QFile f(file);
    // Written as UTF-8 with CRLF between lines and none after the last; a failed open or a failed
    // write shows the file's error string.
    if (!f.open(QIODevice::WriteOnly) || f.write(lines().join(QStringLiteral("\r\n")).toUtf8()) < 0)
        platform::ShowMessage(f.errorString(), QStringLiteral("Error"),
                              platform::MessageIcon::Error);
}

} // namespace pw
