#include "host/autorunform.h"

namespace pw {

TAutoRunForm::TAutoRunForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("AutoRunForm"));
}

TAutoRunForm::~TAutoRunForm() = default;

} // namespace pw
