#include "editors/richeditorform.h"

#include <QTextEdit>
#include <QVBoxLayout>

namespace pw {

TRichEditorForm::TRichEditorForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RichEditorForm"));
    setWindowTitle(tr("Rich Text Editor"));
    auto *layout = new QVBoxLayout(this);
    m_editor = new QTextEdit(this);
    layout->addWidget(m_editor);
    resize(640, 480);
}

TRichEditorForm::~TRichEditorForm() = default;

} // namespace pw
