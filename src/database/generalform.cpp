#include "database/generalform.h"

namespace pw {

TGeneralForm::TGeneralForm(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("GeneralForm"));
}

TGeneralForm::~TGeneralForm()
{
    releaseConnections();
}

void TGeneralForm::releaseConnections()
{
    while (!m_connections.empty()) {
        delete m_connections.back();
        m_connections.pop_back();
    }
}

} // namespace pw
