#pragma once

#include "model/appstate.h"

#include <QString>

namespace pw {

// The project-relative form of a path: when the path lies in the project
// folder (the folder of DataFileName), the rest of it after that folder in the
// stored form ("\img\a.png"), or "\" for the folder itself; otherwise empty.
QString MakeRelativePath(const QString &path, const AppState &state = App());

// The same against an explicit project folder. Separators "\" and "/" are
// both accepted; the folder must match on a whole folder boundary.
QString MakeRelativePathTo(const QString &path, const QString &projectFolder,
                           Qt::CaseSensitivity cs);

// The full path of a stored path: paths that begin with "\" or "." are taken
// relative to the project folder (designer) or the executable's folder (built
// application); others are returned unchanged. In a designer whose project
// was never saved the result is empty and, with showMessage, the user is told.
QString ResolvePath(const QString &path, const QString &context, bool showMessage,
                    const AppState &state = App());

// The same against an explicit base folder; the result uses this system's separators.
QString ResolvePathFrom(const QString &path, const QString &baseFolder);

// Folder part of a file name, without a trailing separator.
QString FolderOf(const QString &fileName);

} // namespace pw
