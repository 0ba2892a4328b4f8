#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace pw {

// The multi-line text editor of the property grid: the lines with "&Load...",
// "&Save As..." and "Clear" for text files.
class TTextEditorForm : public QDialog
{
    Q_OBJECT

public:
    TTextEditorForm(const QString &caption, const QStringList &lines, QWidget *parent = nullptr);

    QStringList lines() const;
    QPlainTextEdit *editor() const { return m_edit; }

private:
    void load();
    void saveAs();

    QPlainTextEdit *m_edit = nullptr;
};

} // namespace pw
