/*
 * Converts between full paths and the stored project-relative form, and finds folder parts of file
 * names. Separators are first normalised to "/" for comparison, then platform::ToStoredPath and
 * platform::FromStoredPath produce the stored and native forms. The base folder comes from
 * AppState: the folder of DataFileName in the designer, ProgramFolder otherwise.
 */
#include "common/paths.h"

#include "platform/messagebox.h"
#include "platform/system.h"

#include <QDir>
#include <QFileInfo>

namespace pw {

namespace {

QString slashed(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// The size check keeps a lone "/" root intact instead of chopping it to an empty string.
QString withoutTrailingSeparator(QString path)
{
    if (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

} // namespace

QString FolderOf(const QString &fileName)
{
    // The search runs on the slashed copy, but the result is cut from the original, which has the
    // same length since each separator is swapped one for one. Examples: "C:\p\a.txt" gives
    // "C:\p", "/a.txt" gives "/", "a.txt" gives empty.
    const QString s = slashed(fileName);
    const int cut = s.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return QString();
    if (cut == 0)
        return fileName.left(1);
    return fileName.left(cut);
}

QString MakeRelativePathTo(const QString &path, const QString &projectFolder,
                           Qt::CaseSensitivity cs)
{
    if (projectFolder.isEmpty())
        return QString();
    const QString folder = withoutTrailingSeparator(slashed(projectFolder));
    const QString p = slashed(path);
    // Prefix test only; the boundary check below rejects a folder that is merely a prefix of a
    // longer name.
    if (!p.startsWith(folder, cs))
        return QString();
    QString rest = p.mid(folder.size());
    // "C:\p" is not the folder of "C:\pq\x".
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('/')))
        return QString();
    // The path equal to the folder leaves rest empty and yields "/".
    if (!rest.startsWith(QLatin1Char('/')))
        rest.prepend(QLatin1Char('/'));
    return platform::ToStoredPath(rest);
}

QString MakeRelativePath(const QString &path, const AppState &state)
{
    if (state.DataFileName.isEmpty())
        return QString();
    // Case sensitivity follows the platform's file system, so on a case-insensitive one "C:\P\a"
    // lies in "c:\p".
    return MakeRelativePathTo(path, FolderOf(state.DataFileName),
                              platform::FileNamesCaseSensitive() ? Qt::CaseSensitive
                                                                 : Qt::CaseInsensitive);
}

QString ResolvePathFrom(const QString &path, const QString &baseFolder)
{
    const QString base = withoutTrailingSeparator(baseFolder);
    // A stored path already starting with '\' is appended directly; others, such as ".\a", get a
    // '\' between, giving base + "\.\a".
    if (path.startsWith(QLatin1Char('\\')))
        return platform::FromStoredPath(base + path);
    return platform::FromStoredPath(base + QLatin1Char('\\') + path);
}

QString ResolvePath(const QString &path, const QString &context, bool showMessage,
                    const AppState &state)
{
    if (path.isEmpty())
        return QString();
    // Only '\' and '.' mark a relative path; anything else, absolute or a bare name, is passed
    // through unchanged.
    if (!path.startsWith(QLatin1Char('\\')) && !path.startsWith(QLatin1Char('.')))
        return path;
    QString base;
    if (state.IsDesigner) {
        if (state.DataFileName.isEmpty()) {
            if (showMessage)
                platform::ShowMessage(context +
                                          QStringLiteral(": The project has never be saved. "
                                                         "Relative path \"") +
                                          path + QStringLiteral("\" can not work."),
                                      QStringLiteral("Relative Path"),
                                      platform::MessageIcon::Information);
            return QString();
        }
        base = FolderOf(state.DataFileName);
    } else {
        base = state.ProgramFolder;
    }
    return ResolvePathFrom(path, base);
}

} // namespace pw
