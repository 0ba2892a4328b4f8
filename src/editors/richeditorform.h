#pragma once

#include <QDialog>

class QTextEdit;

namespace pw {

// The rich-text editor of rich-text objects and reports.
class TRichEditorForm : public QDialog
{
    Q_OBJECT

public:
    explicit TRichEditorForm(QWidget *parent = nullptr);
    ~TRichEditorForm() override;

private:
    QTextEdit *m_editor = nullptr;
};

} // namespace pw
