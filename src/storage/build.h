#pragma once

#include "model/appstate.h"
#include "storage/projectimage.h"
#include "storage/propertyblock.h"

#include <QString>

namespace pw {

// The folder a build writes into: AppOutputDir, or the project file's folder
// when it is empty. A relative AppOutputDir is taken from the project's folder;
// one that begins with "/" is this system's own path, taken as it is; any
// other has its stored "\" separators converted.
QString GetOutputFolder(const AppState &state);

// The viewer modules a project's objects need (media, PDF, web pages and
// Flash) and the Flash player's files, copied from beside the runtime program
// to the built program's folder, so that the built program shows them without
// the designer. Files already there and alike stay. False with the reason when
// one could not be copied; the rest are still copied.
bool CopyViewerFiles(const AppState &state, const QString &runtimeExecutable,
                     const QString &outputFolder, QString *error);

// The built file: the output folder, AppFileName (or the project file's
// name), and this system's executable suffix.
QString GetOutputFileName(const AppState &state);

// A name without any folder part: no separator of either kind, not "." or "..".
bool IsPlainFileName(const QString &name);
// AppFileName must be empty or a plain file name, else "Invalid file name!"
// ("File Name") is shown and the build must not go on.
bool CheckOutputFileName(const AppState &state);

// Whether a path is the folder or lies inside it, links followed.
bool IsInsideFolder(const QString &path, const QString &folder);

// An executable written by a build (its version block is not the designer's).
bool IsBuiltProgram(const QString &fileName);

// Whether the desktop starts the programs of this folder at login.
bool IsAutostartFolder(const QString &folder);

// A version text as handed to the updater: padded with spaces to at least 99
// characters; a longer text is passed unchanged.
QString PadVersionText(const QString &text);

// Appends the project image to the output file, copying unchanged pages from
// the source file (the project file). Retries opening the output for about
// 20 seconds.
bool AppendProject(const QString &outputFileName, const QString &sourceFileName,
                   const AppState &state, const StorageContext &ctx);

// The build proper: writes a new file beside the output (the run-time
// executable copied, its icon and version information replaced, the project
// appended, made runnable) and moves it over the output in one step, so an
// earlier build stays whole until the new one is complete. An existing output
// is replaced only when it is a built program. The desktop entry is written
// beside it, never into an autostart folder. The project is left as it was.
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
