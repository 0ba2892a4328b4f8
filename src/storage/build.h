#pragma once

#include "model/appstate.h"
#include "storage/projectimage.h"
#include "storage/propertyblock.h"

#include <QString>

namespace pw {

// The built file: AppOutputDir (or the project file's folder), AppFileName
// (or the project file's name), and this system's executable suffix.
QString GetOutputFileName(const AppState &state);

// A version text as handed to the updater: padded with spaces to at least 99
// characters; a longer text is passed unchanged.
QString PadVersionText(const QString &text);

// Appends the project image to the output file, copying unchanged pages from
// the source file (the project file). Retries opening the output for about
// 20 seconds.
bool AppendProject(const QString &outputFileName, const QString &sourceFileName,
                   const AppState &state, const StorageContext &ctx);

// The build proper: copies the run-time executable to the output, replaces the
// copy's icon and version information, appends the project and makes the file
// executable. The project itself is left as it was.
bool BuildApplication(const AppState &state, const QString &outputFileName,
                      const QString &runtimeExecutable, const StorageContext &ctx);

// Beside the built file, for desktop menus: NAME.desktop (a freedesktop entry
// naming the program with absolute paths) and NAME.png (the program's icon,
// the largest image of the project icon or else of the copy's own icon).
// False, with `error` set, when either cannot be written.
bool WriteDesktopEntry(const AppState &state, const QString &outputFileName, QString *error);

// A value of a desktop entry: the characters the format reserves escaped.
QString DesktopEntryValue(const QString &text);
// One argument of a desktop entry's Exec key: quoted and escaped.
QString DesktopExecArgument(const QString &argument);

// How long the readers of a built image wait between attempts to open a file
// that is held by someone else; tests shorten it.
void SetOpenRetryDelayForTesting(int milliseconds);
int OpenRetryDelay();

} // namespace pw
