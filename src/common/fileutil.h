#pragma once

#include <QString>
#include <QStringList>

namespace pw {

// Copies every file and sub-folder of source into target, creating missing
// folders. An existing target file is kept unless overwrite is set, in which
// case it is made writable and replaced. False when anything failed.
bool CopyFolder(const QString &source, const QString &target, bool overwrite);

// Names of the sub-folders (foldersOnly) or of the plain files in a folder, in
// the order the system returns them. Unless includeAutorun is set, a file named
// exactly "autorun.exe" is left out of a file listing.
QStringList ListFolder(const QString &folder, bool foldersOnly, bool includeAutorun);

// The FileVersion of a file's version block ("1.0.0.0"), empty when missing.
QString GetFileVersionText(const QString &fileName);

} // namespace pw
