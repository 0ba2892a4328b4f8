/*
 * Implements the FileAndDir family of methods. addFileMethods gives the catalog one body per
 * method name, and each body reads its arguments through a MethodContext and writes any result
 * back into an argument slot. Paths pass through readPath, which converts the stored form and
 * treats an empty path as a failed read, so the body does nothing. Copy walks folders with
 * copyFolderContent and writes each file through copyFileOver. The INI methods load an IniFile
 * first, then read from or write to it using the value slots 3 to 8.
 */
#include "common/fileutil.h"
#include "common/paths.h"
#include "common/specialfolders.h"
#include "engine/values.h"
#include "methods/catalog.h"
#include "methods/datetimeformat.h"
#include "methods/families_p.h"
#include "methods/inifile.h"
#include "model/runsession.h"
#include "platform/fileaccess.h"
#include "platform/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pw::families {

namespace {

// Argument paths may come from projects made on Windows.
bool readPath(MethodContext &c, int i, QString &path)
{
    // A failed read means the argument is missing or unreadable, and every caller then returns
    // without acting.
    if (!c.readString(i, path))
        return false;
    path = platform::FromStoredPath(path);
    // An empty path counts as a failure, so for example CreateDir with "" makes no folder.
    return !path.isEmpty();
}

QString withoutTrailingSeparator(QString path)
{
    // The loop stops at one character so a root "/" survives. For example "/x/data//" becomes
    // "/x/data". On Windows QDir::separator() is a backslash, so both kinds are stripped there.
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(QDir::separator())))
        path.chop(1);
    return path;
}

// In the designer this is the folder of the project's data file. Otherwise it is the stored
// program folder, falling back to the executable's folder when that is empty.
QString applicationDir()
{
    const AppState &app = CurrentApp();
    if (app.IsDesigner)
        return FolderOf(app.DataFileName);
    if (!app.ProgramFolder.isEmpty())
        return app.ProgramFolder;
    return FolderOf(platform::ExecutablePath());
}

// Replaces the target with a copy of the source in one step. Only a plain
// file is copied: a pipe would wait for a writer, a device never end.
bool copyFileOver(const QString &source, const QString &target)
{
    // When the source cannot be opened, the function returns before the target is touched.
    QFile in;
    if (!platform::OpenFileForReading(in, source))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a copy that
    // fails part way leaves the old target as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        // Reading in 1 MiB chunks (1 << 20 = 1048576 bytes) keeps a large file from being held in
        // memory whole.
        const QByteArray chunk = in.read(1 << 20);
        // An empty chunk before atEnd is a read error and a short write is a write error. Either
        // one discards the temporary file.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

// Copies a folder's content; links to folders are not followed, so a link
// cycle cannot make the copy run forever.
bool copyFolderContent(const QString &source, const QString &target, int depth)
{
    // Nesting is capped at 256 levels. mkpath also succeeds when the target already exists and
    // creates any missing parents.
    if (depth > 256 || !QDir().mkpath(target))
        return false;
    // A failure is recorded but the remaining entries are still copied. Placing "&& ok" after the
    // call makes sure the call always runs.
    bool ok = true;
    const QFileInfoList entries = QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString destination = QDir(target).filePath(entry.fileName());
        if (entry.isDir()) {
            // A link to a folder is skipped entirely. A link to a file is not a folder, so it
            // reaches copyFileOver and the linked content is copied.
            if (!entry.isSymLink())
                ok = copyFolderContent(entry.filePath(), destination, depth + 1) && ok;
            continue;
        }
        ok = copyFileOver(entry.filePath(), destination) && ok;
    }
    return ok;
}

// Tells whether path is the folder itself or lies beneath it, comparing canonical forms so that
// links resolve. For example, with folder /a and path /a/b/a, the parent /a/b gives candidate
// "/a/b/a", which starts with "/a/".
bool isInside(const QString &path, const QString &folder)
{
    const QString p = QFileInfo(path).absoluteFilePath();
    const QString f = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist, and such a folder is treated as
    // containing nothing.
    if (f.isEmpty())
        return false;
    // The folder that will be made does not exist yet: compare its parent.
    const QString parent = QFileInfo(QFileInfo(p).absolutePath()).canonicalFilePath();
    const QString candidate = parent + u'/' + QFileInfo(p).fileName();
    // Appending '/' before the prefix test keeps "/ab" from counting as inside "/a".
    return candidate == f || candidate.startsWith(f + u'/') || parent == f ||
           parent.startsWith(f + u'/');
}

void copy(MethodContext &c)
{
    QString source;
    QString targetDir;
    if (!readPath(c, 0, source) || !readPath(c, 1, targetDir))
        return;
    // The target must be an existing folder. Copying "/x/report.txt" into "/y/" gives the
    // destination "/y/report.txt".
    targetDir = withoutTrailingSeparator(targetDir);
    const QFileInfo target(targetDir);
    if (!target.isDir())
        return;
    // Stripping the separator matters here because "/x/docs/" would give an empty fileName(),
    // while "/x/docs" gives "docs".
    const QFileInfo from(withoutTrailingSeparator(source));
    const QString destination = QDir(targetDir).filePath(from.fileName());
    if (from.isDir()) {
        // A folder copied into itself would never end.
        if (isInside(destination, from.filePath()))
            return;
        // The folder lands as targetDir/name with all of its content. Failures are not reported
        // back to the caller.
        copyFolderContent(from.filePath(), destination, 0);
    } else if (from.isFile()) {
        // This check skips copying a file onto itself, for example when the target folder is the
        // file's own folder.
        if (QFileInfo(destination).canonicalFilePath() == from.canonicalFilePath())
            return;
        copyFileOver(from.filePath(), destination);
    }
}

// The names are written to argument 1, each one followed by CRLF, such as "a.txt\r\nb.txt\r\n". An
// empty folder gives an empty string.
void listNames(MethodContext &c, bool folders)
{
    QString dir;
    if (!readPath(c, 0, dir) || !QFileInfo(dir).isDir())
        return;
    QString text;
    for (const QString &name : ListFolder(dir, folders, true))
        text += name + QStringLiteral("\r\n");
    c.writeString(1, text);
}

void exists(MethodContext &c, bool folder)
{
    QString path;
    if (!c.readString(0, path))
        return;
    const QFileInfo info(platform::FromStoredPath(path));
    // An empty path gives false instead of describing the current folder. When the read fails,
    // argument 1 is left unwritten.
    c.writeBoolean(1, !path.isEmpty() && (folder ? info.isDir() : info.isFile()));
}

// Slots 3 to 8 are alternatives of type string, integer, float, boolean, color and date-time. Only
// the first slot that is present and readable is stored.
void iniWrite(MethodContext &c)
{
    QString fileName;
    QString section;
    QString key;
    if (!readPath(c, 0, fileName) || !c.readString(1, section) || !c.readString(2, key))
        return;
    std::optional<QString> text;
    // The loop ends as soon as text is set. For example, with slot 3 absent and slot 4 holding 7,
    // the stored value is "7" and the later slots are ignored.
    for (int k = 3; k <= 8 && !text; ++k) {
        if (!c.present(k))
            continue;
        QString s;
        qint32 i = 0;
        double f = 0;
        bool b = false;
        switch (k) {
        case 3:
            if (c.readString(k, s))
                text = s;
            break;
        case 4:
            if (c.readInteger(k, i))
                text = QString::number(i);
            break;
        case 5:
            if (c.readFloat(k, f))
                text = FloatText(f);
            break;
        case 6:
            if (c.readBoolean(k, b))
                text = b ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case 7:
            if (c.readColor(k, i))
                text = QString::number(i);
            break;
        case 8:
            if (c.readDateTime(k, f))
                text = DateTimeText(f).value_or(FloatText(f));
            break;
        }
    }
    // When no value argument is given, the file is not touched at all.
    if (!text)
        return;
    IniFile ini(fileName);
    // When the file cannot be loaded (unreadable, too large or not a plain file), writing is
    // skipped. Saving an unloaded IniFile would replace the file with one holding only this key.
    if (ini.load()) {
        ini.setValue(section, key, *text);
        ini.save();
    }
}

// Each variable given in slots 3 to 8 receives the stored value converted to its type. A missing
// or unparsable value writes the variable's current value back, or zero or empty when it had none.
void iniRead(MethodContext &c)
{
    QString fileName;
    QString section;
    QString key;
    if (!readPath(c, 0, fileName) || !c.readString(1, section) || !c.readString(2, key))
        return;
    IniFile ini(fileName);
    if (!ini.load())
        return;
    const std::optional<QString> stored = ini.value(section, key);
    for (int k = 3; k <= 8; ++k) {
        const TVariable *target = c.variable(k);
        // A null result means the slot holds no variable, so nothing is written to it.
        if (!target)
            continue;
        // The variable's current value is the default; one without a value yet defaults to zero.
        const bool typed = target->VarType != vtNil;
        QString s;
        qint32 i = 0;
        double f = 0;
        bool b = false;
        switch (k) {
        case 3:
            // A typed variable that cannot be read as this slot's type is left alone.
            if (typed && !c.readString(k, s))
                break;
            c.writeString(k, stored.value_or(s));
            break;
        case 4:
        case 7:
            if (typed && !(k == 4 ? c.readInteger(k, i) : c.readColor(k, i)))
                break;
            if (stored)
                i = ParseIntegerLiteral(*stored).value_or(i);
            k == 4 ? c.writeInteger(k, i) : c.writeColor(k, i);
            break;
        case 5:
            if (typed && !c.readFloat(k, f))
                break;
            if (stored)
                f = ParseFloatLiteral(*stored).value_or(f);
            c.writeFloat(k, f);
            break;
        case 6:
            if (typed && !c.readBoolean(k, b))
                break;
            // Any nonzero integer reads as true. A text that does not parse as an integer keeps
            // the default.
            if (stored)
                if (const auto n = ParseIntegerLiteral(*stored))
                    b = *n != 0;
            c.writeBoolean(k, b);
            break;
        case 8:
            if (typed && !c.readDateTime(k, f))
                break;
            if (stored)
                f = ParseDateTime(*stored).value_or(ParseFloatLiteral(*stored).value_or(f));
            c.writeDateTime(k, f);
            break;
        }
    }
}

} // namespace

void addFileMethods(MethodCatalog &catalog)
{
    // Every body added here is filed under the mfFileAndDir family.
    const auto add = [&](const char *name, MethodCatalog::Body body) {
        catalog.setBody(mfFileAndDir, QString::fromLatin1(name), std::move(body));
    };
    add("ApplicationDir", [](MethodContext &c) { c.writeString(0, applicationDir()); });
    add("GetSpecialFolder", [](MethodContext &c) {
        QString id;
        if (!c.readString(0, id))
            return;
        // The identifier is matched against the table names without letter case, and entries with
        // an empty name are skipped. An unknown identifier leaves argument 1 unwritten.
        for (int k = 0; k < SpecialFolderCount; ++k) {
            const auto folder = static_cast<TSpecialFolder>(k);
            const QString name = QString::fromLatin1(specialFolderInfo(folder).FolderName);
            if (!name.isEmpty() && name.compare(id, Qt::CaseInsensitive) == 0) {
                c.writeString(1, SpecialFolderPath(folder));
                return;
            }
        }
    });
    add("CreateDir", [](MethodContext &c) {
        QString dir;
        // mkpath also creates any missing parent folders.
        if (readPath(c, 0, dir))
            QDir().mkpath(dir);
    });
    add("DirExists", [](MethodContext &c) { exists(c, true); });
    add("FileExists", [](MethodContext &c) { exists(c, false); });
    add("GetFileNames", [](MethodContext &c) { listNames(c, false); });
    add("GetFolderNames", [](MethodContext &c) { listNames(c, true); });
    add("Copy", copy);
    add("RemoveDir", [](MethodContext &c) {
        QString dir;
        // A link to a folder is not removed. rmdir fails on a folder that still has content.
        if (readPath(c, 0, dir) && QFileInfo(dir).isDir() && !QFileInfo(dir).isSymLink())
            QDir().rmdir(dir); // only an empty folder goes
    });
    add("DeleteFile", [](MethodContext &c) {
        QString file;
        // Folders are refused, so only files and links are removed.
        if (readPath(c, 0, file) && !QFileInfo(file).isDir())
            QFile::remove(file);
    });
    add("IniFileWrite", iniWrite);
    add("IniFileRead", iniRead);
}

QString ApplicationDirectory()
{
    return applicationDir();
}

} // namespace pw::families
