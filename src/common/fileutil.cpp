/*
 * Folder helpers over QDir and QFile: a recursive folder copy that keeps going after a failed
 * entry and reports overall success, a filtered folder listing, and a lookup of a file's version
 * text through the platform's version-block reader.
 */
#include "common/fileutil.h"

#include "platform/versionblock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pw {

bool CopyFolder(const QString &source, const QString &target, bool overwrite)
{
    QDir src(source);
    if (!src.exists())
        return false;
    // The target is created even when the source is empty, so an empty folder still gets copied.
    if (!QDir().mkpath(target))
        return false;
    bool ok = true;
    const QFileInfoList entries =
        src.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString destination = QDir(target).filePath(entry.fileName());
        if (entry.isDir()) {
            // The copy is placed before && so a failure earlier in the loop never skips copying
            // the remaining entries.
            ok = CopyFolder(entry.filePath(), destination, overwrite) && ok;
            continue;
        }
        // A pipe, a device or a socket is not copied: reading one would wait
        // for a writer or never end.
        if (!entry.isFile()) {
            ok = false;
            continue;
        }
        if (QFileInfo::exists(destination)) {
            // A kept existing file does not count as a failure.
            if (!overwrite)
                continue;
            // Owner read and write are added first so a read-only file can be removed; a failed
            // permission change only shows up when the remove fails.
            QFile::setPermissions(destination, QFile::permissions(destination) | QFile::WriteOwner |
                                                   QFile::ReadOwner);
            if (!QFile::remove(destination)) {
                ok = false;
                continue;
            }
        }
        ok = QFile::copy(entry.filePath(), destination) && ok;
    }
    return ok;
}

QStringList ListFolder(const QString &folder, bool foldersOnly, bool includeAutorun)
{
    const QDir::Filters filters = (foldersOnly ? QDir::Dirs : QDir::Files) | QDir::Hidden |
                                  QDir::System | QDir::NoDotAndDotDot;
    QStringList names = QDir(folder).entryList(filters, QDir::Unsorted);
    if (!foldersOnly && !includeAutorun)
        names.removeAll(QStringLiteral("autorun.exe"));
    return names;
}

QString GetFileVersionText(const QString &fileName)
{
    const std::optional<platform::VersionInfo> info = platform::ReadVersionInfo(fileName);
    return info ? info->fileVersionText() : QString();
}

} // namespace pw
