#include "designer/editform.h"

namespace pw {

TEditForm::TEditForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("EditForm"));
}

TEditForm::~TEditForm() = default;

} // namespace pw
