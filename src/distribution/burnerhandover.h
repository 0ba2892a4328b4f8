#pragma once

// Handing burning over to the separate burner program, used where the system
// offers no writer this program can drive itself (newer Windows versions):
// the program's one argument and the texts of a failed start.
#include <QString>

namespace pw::dist {

// One argument: the folder, the project file's name, the disc label and the
// designer window's handle, separated by "|" and enclosed in double quotes.
QString BurnerArgument(const QString &folder, const QString &projectFileName,
                       const QString &discLabel, quint64 windowHandle);

// The text shown when the shell could not start a program, by its code.
QString ShellStartErrorText(int code);

// The burner program beside the designer.
inline QString BurnerProgramName()
{
    return QStringLiteral("CDBurner.exe");
}

} // namespace pw::dist
