#include "common/errorbox.h"

#include "model/appstate.h"
#include "platform/messagebox.h"
#include "platform/system.h"

namespace pw {

namespace {

void show(const QString &text, const QString &caption, platform::MessageIcon icon)
{
    if (!App().messagesAllowed())
        return;
    platform::ShowMessage(text, caption, icon);
}

} // namespace

void ShowErrorBox(const QString &text)
{
    show(text, QStringLiteral("Error"), platform::MessageIcon::Error);
}

QString ErrorCodeText(int systemCode, int placeCode)
{
    return platform::SystemErrorText(systemCode) + QStringLiteral(" (Error Code: ") +
           QString::number(systemCode) + QLatin1Char('/') + QString::number(placeCode) +
           QStringLiteral(").");
}

void ReportError(int placeCode)
{
    ReportErrorCode(placeCode, platform::LastSystemError());
}

void ReportErrorCode(int placeCode, int systemCode)
{
    ShowErrorBox(ErrorCodeText(systemCode, placeCode));
}

void ReportFileError(int placeCode, const QString &fileName)
{
    ReportFileErrorCode(placeCode, fileName, platform::LastSystemError());
}

void ReportFileErrorCode(int placeCode, const QString &fileName, int systemCode)
{
    ShowErrorBox(QLatin1Char('"') + fileName + QStringLiteral("\", ") +
                 ErrorCodeText(systemCode, placeCode));
}

void ShowDataVersionError()
{
    show(QStringLiteral("Invalid data, maybe software version problem."),
         QStringLiteral("Data Error"), platform::MessageIcon::Information);
}

void ShowInformation(const QString &text, const QString &caption)
{
    show(text, caption, platform::MessageIcon::Information);
}

void ShowError(const QString &text, const QString &caption)
{
    show(text, caption, platform::MessageIcon::Error);
}

} // namespace pw
