/*
 * Turns a file name from a script into a shell target and then acts on it. ResolveShellFile sorts
 * the name into an address, a path, a program on PATH or a file in the working folder, and uses
 * inFolder to make relative names absolute and to tell programs from documents. ShellOpen then
 * sends addresses and documents to the desktop's default handler and starts programs through
 * QProcess, either detached or waited for. Failures come back as the small codes of shell.h.
 */
#include "platform/shell.h"

#include "platform/system.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace pw::platform {

namespace {

ShellTargetFile inFolder(const QString &path, const QString &folder)
{
    // An empty folder means the process's current folder at the time of the call.
    const QDir base(folder.isEmpty() ? QDir::currentPath() : folder);
    const QFileInfo info(base.absoluteFilePath(path));
    ShellTargetFile t;
    t.target = info.absoluteFilePath();
    if (!info.exists()) {
        // Only the parent folder is checked. If "a/b/c.txt" is asked for and "a/b" does not exist,
        // ShellOpen reports path-not-found rather than file-not-found.
        t.folderMissing = !info.absoluteDir().exists();
        return t;
    }
    // A folder with its execute bit set is still a Document, because isFile rejects it.
    t.kind =
        info.isFile() && info.isExecutable() ? ShellTargetFile::Program : ShellTargetFile::Document;
    return t;
}

} // namespace

ShellTargetFile ResolveShellFile(const QString &file, const QString &folder)
{
    ShellTargetFile t;
    if (file.isEmpty())
        return t;
    // "C:\x" has a one-letter scheme: a drive, not an address.
    const QUrl url(file);
    if (url.scheme().size() > 1) {
        if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
            return inFolder(url.toLocalFile(), folder);
        t.kind = ShellTargetFile::Address;
        t.target = file;
        return t;
    }
    const QString path = FromStoredPath(file);
    if (path.contains(QDir::separator()) || path.contains(u'/'))
        return inFolder(path, folder);
    const QString program = QStandardPaths::findExecutable(path);
    if (!program.isEmpty()) {
        t.kind = ShellTargetFile::Program;
        t.target = program;
        return t;
    }
    t = inFolder(path, folder);
    if (t.kind == ShellTargetFile::Program)
        t.kind = ShellTargetFile::Document; // a bare name never runs from the folder
    if (t.kind == ShellTargetFile::Missing &&
        path.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        t.kind = ShellTargetFile::Address;
        t.target = QStringLiteral("http://") + path;
    }
    return t;
}

int ShellOpen(const QString &file, const QStringList &arguments, const QString &folder, bool wait)
{
    const ShellTargetFile t = ResolveShellFile(file, folder);
    switch (t.kind) {
    case ShellTargetFile::Missing:
        return t.folderMissing ? kShellPathNotFound : kShellFileNotFound;
    case ShellTargetFile::Address:
        return QDesktopServices::openUrl(QUrl(t.target)) ? kShellOk : kShellNoAssociation;
    case ShellTargetFile::Document:
        return QDesktopServices::openUrl(QUrl::fromLocalFile(t.target)) ? kShellOk
                                                                        : kShellNoAssociation;
    case ShellTargetFile::Program:
        break;
    }
    if (!wait)
        return QProcess::startDetached(t.target, arguments, folder) ? kShellOk : kShellCannotStart;
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(t.target, arguments);
    // The wait has no time limit (-1). The program's exit code is not looked at, so any program
    // that starts gives kShellOk.
    if (!process.waitForStarted(-1))
        return kShellCannotStart;
    process.waitForFinished(-1);
    return kShellOk;
}

} // namespace pw::platform
