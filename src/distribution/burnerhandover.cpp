/*
 * Builds the single argument for the external burner program, and maps the shell's numeric
 * start-failure codes to the texts shown to the user.
 */
#include "burnerhandover.h"

#include <QDir>

namespace pw::dist {

QString BurnerArgument(const QString &folder, const QString &projectFileName,
                       const QString &discLabel, quint64 windowHandle)
{
    // For example folder C:/cd, project menu.pwp, label DISC and handle 1234 give
    // "C:\cd|menu.pwp|DISC|1234" inside quotes; the folder gets native separators, while the other
    // fields are copied unchanged.
    return QLatin1Char('"') + QDir::toNativeSeparators(folder) + QLatin1Char('|') +
           projectFileName + QLatin1Char('|') + discLabel + QLatin1Char('|') +
           QString::number(windowHandle) + QLatin1Char('"');
}

QString ShellStartErrorText(int code)
{
    // Only the listed codes have their own text; every other value, negative ones included, gets
    // "Operation Error".
    switch (code) {
    case 0:
        return QStringLiteral("The operating system is out of memory or resources.");
    case 2:
        return QStringLiteral("The specified file was not found.");
    case 3:
        return QStringLiteral("The specified path was not found.");
    case 5:
        return QStringLiteral("The operating system denied access to the specified file.");
    case 8:
        return QStringLiteral("There was not enough memory to complete the operation.");
    case 11:
        return QStringLiteral("The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
    case 26:
        return QStringLiteral("A sharing violation occurred.");
    case 27:
        return QStringLiteral("The filename association is incomplete or invalid.");
    case 28:
        return QStringLiteral(
            "The DDE transaction could not be completed because the request timed out.");
    case 29:
        return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral("The DDE transaction could not be completed because other DDE "
                              "transactions were being processed.");
    case 31:
        return QStringLiteral(
            "There is no application associated with the given filename extension.");
    case 32:
        return QStringLiteral("The specified dynamic-link library was not found.");
    default:
        return QStringLiteral("Operation Error");
    }
}

} // namespace pw::dist
