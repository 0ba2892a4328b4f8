/*
 * Builds a runnable program from a project. BuildApplication copies the runtime executable into a
 * fresh file beside the output, rewrites its version block and icon, appends the project image
 * through AppendProject, makes it executable, syncs it and moves it over the output name in one
 * step. Only an earlier build may be replaced, as judged by IsBuiltProgram. After the move,
 * CopyViewerFiles and WriteDesktopEntry put viewer modules, a PNG icon and a .desktop file beside
 * it; their failures are shown but do not fail the build. TemporaryFile deletes a half-written
 * file on every early return.
 */
#include "storage/build.h"

#include "common/errorbox.h"
#include "common/paths.h"
#include "model/projectops.h"
#include "platform/system.h"
#include "platform/versionblock.h"
#include "storage/projectfile.h"
#include "storage/records.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QThread>

#include <atomic>
#include <limits>

namespace pw {

namespace {

// Milliseconds AppendProject sleeps between open attempts; atomic so a test can change it without
// a data race with readers on other threads.
std::atomic<int> g_retryDelay{1000};

} // namespace

void SetOpenRetryDelayForTesting(int milliseconds)
{
    g_retryDelay = milliseconds;
}

int OpenRetryDelay()
{
    return g_retryDelay;
}

QString GetOutputFolder(const AppState &state)
{
    const TAutoRunProject &p = state.Project;
    const QString projectFolder = QFileInfo(state.DataFileName).absolutePath();
    if (p.AppOutputDir.isEmpty())
        return projectFolder;
    // A folder of this system's own is taken as it is (a backslash is an
    // ordinary character in its names); stored paths from Windows have their
    // separators converted. A relative folder is the project folder's.
    QString folder = p.AppOutputDir.startsWith(QLatin1Char('/'))
                         ? p.AppOutputDir
                         : platform::FromStoredPath(p.AppOutputDir);
    // One trailing separator is dropped, but "/" alone is never cut to an empty string: "out/"
    // becomes "out".
    if (folder.size() > 1 &&
        (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator())))
        folder.chop(1);
    // absoluteFilePath keeps an absolute folder and joins a relative one to the project folder;
    // cleanPath then folds "..": project folder /p and folder "out/../bin" give /p/bin.
    return QDir::cleanPath(QDir(projectFolder).absoluteFilePath(folder));
}

QString GetOutputFileName(const AppState &state)
{
    const TAutoRunProject &p = state.Project;
    // completeBaseName drops only the last suffix: a project file named show.v2.pwp gives show.v2.
    const QString name =
        p.AppFileName.isEmpty() ? QFileInfo(state.DataFileName).completeBaseName() : p.AppFileName;
    // The path is built with "/" and converted to the native separator only at the end.
    return QDir::toNativeSeparators(GetOutputFolder(state) + QLatin1Char('/') + name +
                                    platform::ExecutableSuffix());
}

bool IsPlainFileName(const QString &name)
{
    // Rejects anything that could reach another folder: a separator of either system, the dot
    // names, or an embedded NUL character.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

bool CheckOutputFileName(const AppState &state)
{
    const QString &name = state.Project.AppFileName;
    // An empty name passes because GetOutputFileName then falls back to the project file's name.
    if (name.isEmpty() || IsPlainFileName(name))
        return true;
    ShowError(QStringLiteral("Invalid file name!"), QStringLiteral("File Name"));
    return false;
}

bool IsInsideFolder(const QString &path, const QString &folder)
{
    const QString inner = platform::ResolvedFileName(path);
    QString outer = platform::ResolvedFileName(folder);
    // Equal resolved paths count as inside.
    if (inner == outer)
        return true;
    // The trailing "/" keeps /data/app from matching /data/application as if it lay inside.
    if (!outer.endsWith(QLatin1Char('/')))
        outer += QLatin1Char('/');
    // Case is ignored only on systems whose file names ignore it.
    return inner.startsWith(outer, platform::FileNamesCaseSensitive() ? Qt::CaseSensitive
                                                                      : Qt::CaseInsensitive);
}

bool IsBuiltProgram(const QString &fileName)
{
    // A folder or a missing file is never a built program, so it is never replaced.
    if (!QFileInfo(fileName).isFile())
        return false;
    // A file whose version block cannot be read is not taken as a build.
    const std::optional<platform::VersionInfo> info = platform::ReadVersionInfo(fileName);
    // The designer carries its own file name there; a built program does not.
    return info && !platform::IsDesignerFileName(info->OriginalFilename.trimmed());
}

QString PadVersionText(const QString &text)
{
    // Pads to exactly 99 characters: a 10-character text gets 89 spaces.
    return text.size() >= 99 ? text : text + QString(99 - text.size(), QLatin1Char(' '));
}

bool AppendProject(const QString &outputFileName, const QString &sourceFileName,
                   const AppState &state, const StorageContext &ctx)
{
    QFile output(outputFileName);
    int attempts = 0;
    // The open is tried 21 times with a sleep of OpenRetryDelay after each of the first 20
    // failures, then once more without waiting; at the default 1000 ms that is about 20 seconds
    // before the error is reported.
    while (!output.open(QIODevice::ReadWrite)) {
        if (++attempts > 20) {
            if (output.open(QIODevice::ReadWrite))
                break;
            ReportFileError(place::AppendProject, outputFileName);
            return false;
        }
        QThread::msleep(static_cast<unsigned long>(OpenRetryDelay()));
    }
    QFile sourceFile(sourceFileName);
    std::unique_ptr<InStream> source;
    // A missing or unreadable source leaves `source` null, and WriteProjectBody then gets a null
    // source.
    if (!sourceFileName.isEmpty() && sourceFile.open(QIODevice::ReadOnly))
        source = std::make_unique<InStream>(&sourceFile);

    const qint64 start = output.size();
    // The image begins at the current end of the file, and that offset is stored as a 32-bit
    // value, so an output already past 2 GiB is refused before anything is written.
    if (start > std::numeric_limits<qint32>::max() || !output.seek(start)) {
        ReportFileErrorCode(place::AppendProject, outputFileName, platform::ErrorInvalidData());
        return false;
    }
    OutStream out(&output);
    // The image header: the magic number, a zero int32 and the build time, in that order.
    if (!out.writeInt32(ProjectImageMagic) || !out.writeInt32(0) ||
        !out.writeDouble(NowAsDateTime())) {
        ReportFileErrorCode(place::AppendProject, outputFileName, out.errorCode());
        return false;
    }
    // The page table of the image records positions in the output file; the
    // project's own pages keep pointing into the project file.
    if (!WriteProjectBody(out, source.get(), QStringLiteral("Build"), state, ctx, nullptr))
        return false;
    // The image's start offset is the last thing written, so it is the file's last four bytes.
    if (!out.writeInt32(static_cast<qint32>(start)) || !out.flush()) {
        ReportFileErrorCode(place::AppendProject, outputFileName, out.errorCode());
        return false;
    }
    return true;
}

namespace {

// Removes a file written on the way unless it was put in place.
struct TemporaryFile
{
    // Path of the file being written; cleared once the file has been moved into place, so the
    // destructor leaves it alone.
    QString name;
    ~TemporaryFile()
    {
        if (!name.isEmpty())
            QFile::remove(name);
    }
};

// Writes a new file beside `target` and moves it over the target in one step,
// so that the target is the old or the complete new file and a link at its
// name is replaced, never followed.
bool CreateBeside(const QString &target, const QString &likeFile, TemporaryFile &temp, QFile &file)
{
    // The new file is made in the same folder as `target`, named from target + "._", so
    // ReplaceFile later moves it within that folder.
    const int fd = platform::CreateUniqueFile(target + QStringLiteral("._"), likeFile, &temp.name);
    // AutoCloseHandle makes the QFile own the descriptor and close it.
    return fd >= 0 && file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle);
}

bool CopyInto(QFile &to, const QString &fromName, QString *error)
{
    QFile from(fromName);
    if (!from.open(QIODevice::ReadOnly)) {
        *error = from.errorString();
        return false;
    }
    // Copies in 1 MiB chunks; a short write counts as a failure.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        // read gives 0 at the end of the file and a negative count on an error.
        const qint64 n = from.read(buffer.data(), buffer.size());
        if (n < 0) {
            *error = from.errorString();
            return false;
        }
        if (n == 0)
            break;
        if (to.write(buffer.constData(), n) != n) {
            *error = to.errorString();
            return false;
        }
    }
    // Flushed here so a write error shows up before the copy is reported done.
    if (!to.flush()) {
        *error = to.errorString();
        return false;
    }
    return true;
}

} // namespace

bool BuildApplication(const AppState &state, const QString &outputFileName,
                      const QString &runtimeExecutable, const StorageContext &ctx)
{
    // Calls finish on the sink on every return path, success or failure.
    struct Progress
    {
        ProgressSink *sink;
        ~Progress()
        {
            if (sink)
                sink->finish();
        }
    } progress{ctx.progress};
    if (progress.sink)
        progress.sink->start(QStringLiteral("Build"), 5);

    // Shows the failure with the output name and the system text and returns false, so each
    // failure is a single return statement.
    auto failed = [&](const QString &text, const QString &systemText) {
        ShowInformation(text + QStringLiteral(" \r\nFile name: \"") + outputFileName +
                            QStringLiteral("\".\r\nMessage: ") + systemText,
                        QStringLiteral("Build Application"));
        return false;
    };
    const QFileInfo output(outputFileName);
    if (!output.absoluteDir().exists())
        return failed(QStringLiteral("The output folder can not be found."),
                      platform::SystemErrorText(platform::ErrorNotFound()));
    // Only an earlier build is replaced; any other file at the name stays.
    const bool replacing = output.exists() || output.isSymLink();
    // A dangling link fails IsBuiltProgram, since isFile follows the link, and so is refused.
    if (replacing && !IsBuiltProgram(outputFileName))
        return failed(QStringLiteral("The file is not a program built by Pagewright; it is not "
                                     "replaced."),
                      QStringLiteral("Choose another output file."));

    // The new program is written beside the old one, which stays whole and in
    // place until the new one is complete (a full disk, a running copy).
    TemporaryFile temp;
    {
        QFile file;
        QString error;
        // The existing output is passed to CreateUniqueFile only when it is being replaced.
        if (!CreateBeside(outputFileName, replacing ? outputFileName : QString(), temp, file))
            return failed(QStringLiteral("The application can not be written."),
                          platform::SystemErrorText(platform::LastSystemError()));
        // When this block ends `file` is closed, so everything after works on temp.name alone.
        if (!CopyInto(file, runtimeExecutable, &error))
            return failed(QStringLiteral("The application can not be written."), error);
    }

    if (progress.sink)
        progress.sink->step(2);
    const TAutoRunProject &p = state.Project;
    // A runtime without a readable version block is kept as copied; the build goes on without
    // version data or icon.
    std::optional<platform::VersionInfo> info = platform::ReadVersionInfo(temp.name);
    if (info) {
        // All three texts are padded to 99 characters by PadVersionText.
        info->CompanyName = PadVersionText(p.AppCompanyName);
        info->FileDescription = PadVersionText(p.AppFileDescription);
        info->LegalCopyright = PadVersionText(p.AppLegalCopyright);
        // Blanked with 14 spaces, so the copy no longer carries the designer's file name, which
        // IsBuiltProgram checks.
        info->OriginalFilename = QString(14, QLatin1Char(' '));
        // Each part keeps only its low 16 bits: 65537 becomes 1.
        info->FileVersion = {static_cast<quint16>(p.AppFileVersionMajor & 0xFFFF),
                             static_cast<quint16>(p.AppFileVersionMinor & 0xFFFF),
                             static_cast<quint16>(p.AppFileVersionRelease & 0xFFFF),
                             static_cast<quint16>(p.AppFileVersionBuild & 0xFFFF)};
        // Without a project icon, the runtime's own icon stays.
        if (!p.AppIconFileStream.isEmpty())
            info->Icon = p.AppIconFileStream;
        // Checked after the choice, so an oversized runtime icon stops the build as well.
        if (info->Icon.size() > platform::VersionInfo::IconCapacity) {
            ShowError(QStringLiteral("The application icon is larger than %1 KB and cannot be "
                                     "built into the application.")
                          .arg(platform::VersionInfo::IconCapacity / 1024),
                      QStringLiteral("Build Application"));
            return false;
        }
        QString error;
        if (!platform::WriteVersionInfo(temp.name, *info, &error)) {
            ReportFileError(place::AppendProject, outputFileName);
            return false;
        }
    }
    if (progress.sink)
        progress.sink->step(4);

    // The project goes into the temporary file, not the output, so an earlier build is untouched
    // if this fails.
    if (!AppendProject(temp.name, state.DataFileName, state, ctx))
        return false;
    // Runnable by whoever may read it, before it takes the program's name.
    QFile::Permissions permissions =
        QFile::permissions(temp.name) | QFile::ExeOwner | QFile::ExeUser;
    if (permissions & QFile::ReadGroup)
        permissions |= QFile::ExeGroup;
    if (permissions & QFile::ReadOther)
        permissions |= QFile::ExeOther;
    {
        QFile written(temp.name);
        // Synced before the rename, so the file's data is on disk before it takes the program's
        // name.
        if (!QFile::setPermissions(temp.name, permissions) || !written.open(QIODevice::ReadOnly) ||
            !platform::SyncFile(written.handle()))
            return failed(QStringLiteral("The application can not be written."),
                          platform::SystemErrorText(platform::LastSystemError()));
    }
    // One-step replace: the output name shows either the old build or the complete new one.
    if (!platform::ReplaceFile(temp.name, outputFileName))
        return failed(QStringLiteral("The application can not be replaced."),
                      platform::SystemErrorText(platform::LastSystemError()));
    // The temporary name is now the output, so TemporaryFile must not delete it.
    temp.name.clear();

    // The program is built; missing viewer files or a missing menu entry are
    // worth a word, not a failure.
    QString viewerError;
    // Viewer files go to the built program's folder, not the designer's.
    if (!CopyViewerFiles(state, runtimeExecutable, output.absolutePath(), &viewerError))
        ShowInformation(
            QStringLiteral("The application was built, but the files it needs to show "
                           "media, PDF documents or web pages could not be copied.\r\n") +
                viewerError,
            QStringLiteral("Build Application"));
    QString entryError;
    // A desktop entry in an autostart folder would start the program at login, so none is written
    // there.
    if (IsAutostartFolder(output.absolutePath()))
        ShowInformation(QStringLiteral("The application was built; no desktop entry is written "
                                       "into the autostart folder \"") +
                            output.absolutePath() + QStringLiteral("\"."),
                        QStringLiteral("Build Application"));
    else if (!WriteDesktopEntry(state, outputFileName, &entryError))
        ShowInformation(QStringLiteral("The application was built, but its desktop entry could "
                                       "not be written.\r\n") +
                            entryError,
                        QStringLiteral("Build Application"));
    // True even when viewer files or the desktop entry failed; those were only shown.
    return true;
}

namespace {

void collectTypes(const TObjectInfo &info, QSet<int> &types)
{
    // Records the object's type, then recurses depth first into every child.
    types.insert(info.ObjectType);
    for (const TObjectInfo &child : info.Objects)
        collectTypes(child, types);
}

bool sameFile(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    // Files of different sizes are told apart before either is opened.
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    // Compared in 1 MiB chunks; both files have the same size, so they reach the end together.
    while (!fa.atEnd())
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    return true;
}

// Copies through a temporary name, so that a half-copied file never stands
// under the real one.
bool copyFile(const QString &from, const QString &to, QString *error)
{
    // An identical file already at `to` is left untouched and no temporary file is made.
    if (QFileInfo::exists(to) && sameFile(from, to))
        return true;
    const QString temp = to + QStringLiteral(".part");
    // A leftover .part is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(temp);
    if (!QFile::copy(from, temp) || !platform::ReplaceFile(temp, to)) {
        QFile::remove(temp);
        if (error)
            *error = QStringLiteral("\"") + to + QStringLiteral("\": ") +
                     platform::SystemErrorText(platform::LastSystemError());
        return false;
    }
    return true;
}

bool copyFolder(const QString &from, const QString &to, QString *error)
{
    // A failed mkpath is noted but copying still goes on; `error` ends up holding the last
    // failure's text.
    bool ok = QDir().mkpath(to);
    if (!ok && error)
        *error = QStringLiteral("\"") + to + QStringLiteral("\" can not be made.");
    const QDir source(from);
    // Links are skipped, neither followed nor copied; each entry is copied before `ok` is tested,
    // so one failure does not stop the rest.
    for (const QFileInfo &entry :
         source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        ok = (entry.isDir()
                  ? copyFolder(entry.filePath(), QDir(to).filePath(entry.fileName()), error)
                  : copyFile(entry.filePath(), QDir(to).filePath(entry.fileName()), error)) &&
             ok;
    return ok;
}

} // namespace

bool CopyViewerFiles(const AppState &state, const QString &runtimeExecutable,
                     const QString &outputFolder, QString *error)
{
    const QDir runtime = QFileInfo(runtimeExecutable).absoluteDir();
    const QDir output(outputFolder);
    // When the build goes beside the runtime the files are already there and copying them onto
    // themselves is skipped.
    if (platform::ResolvedFileName(runtime.absolutePath()) ==
        platform::ResolvedFileName(output.absolutePath()))
        return true; // built beside the runtime: the files are there
    QSet<int> types;
    // Forms without object info add no types.
    for (const TFormData &form : state.Project.Forms)
        if (form.ObjectInfo)
            collectTypes(*form.ObjectInfo, types);
    QStringList modules;
    // Each module is added once, however many objects need it.
    if (types.contains(otMediaPlayer))
        modules << QStringLiteral("pwviewer_media");
    if (types.contains(otPDFReader))
        modules << QStringLiteral("pwviewer_pdf");
    const bool flash = types.contains(otFlashPlayer);
    // Flash needs the web module as well as the player folder below.
    if (flash || types.contains(otWebBrowser))
        modules << QStringLiteral("pwviewer_web");
    bool ok = true;
    // Both module.* and libmodule.* are matched, so pwviewer_pdf finds pwviewer_pdf.so and
    // libpwviewer_pdf.so.1; the copy comes before `&& ok`, so every file is tried.
    for (const QString &module : modules)
        for (const QFileInfo &file :
             runtime.entryInfoList({module + QStringLiteral(".*"),
                                    QStringLiteral("lib") + module + QStringLiteral(".*")},
                                   QDir::Files))
            ok = copyFile(file.filePath(), output.filePath(file.fileName()), error) && ok;
    const QString player = runtime.filePath(QStringLiteral("ruffle"));
    // The player folder is copied only when it exists beside the runtime; its absence is not an
    // error.
    if (flash && QFileInfo(player).isDir())
        ok = copyFolder(player, output.filePath(QStringLiteral("ruffle")), error) && ok;
    return ok;
}

bool IsAutostartFolder(const QString &folder)
{
    // Both sides are resolved before comparison, so a link to an autostart folder counts as one.
    const QString resolved = platform::ResolvedFileName(folder);
    const Qt::CaseSensitivity cs =
        platform::FileNamesCaseSensitive() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const QString &autostart : platform::AutostartFolders())
        if (resolved.compare(platform::ResolvedFileName(autostart), cs) == 0)
            return true;
    return false;
}

QString DesktopEntryValue(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Only backslash, newline, tab and carriage return change: a tab becomes the two characters \t
    // and a backslash becomes \\.
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString DesktopExecArgument(const QString &argument)
{
    // Quoted for the Exec key, then escaped once more as any string value.
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
    }
    quoted += QLatin1Char('"');
    return DesktopEntryValue(quoted);
}

namespace {

// The largest image of an icon file (or any picture format Qt reads).
QImage LargestIcon(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // Empty or unreadable bytes give a null image, for which no icon file is written.
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage best;
    // A count below 1 still allows one read, for formats that report no count.
    const int count = std::max(reader.imageCount(), 1);
    // At most 64 images are looked at.
    for (int i = 0; i < count && i < 64; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        QImage image = reader.read();
        // Compared by pixel count in 64 bits: 256x256 (65536) beats 48x48 (2304); a tie keeps the
        // first, and any image beats the null start.
        if (!image.isNull() &&
            qint64(image.width()) * image.height() > qint64(best.width()) * best.height())
            best = std::move(image);
    }
    return best;
}

bool WriteAll(const QString &fileName, const QByteArray &bytes, QString *error)
{
    TemporaryFile temp;
    QFile file;
    // Written beside fileName and moved over it, so the name holds the old or the whole new file;
    // any failure leaves the temporary file to TemporaryFile's destructor.
    if (CreateBeside(fileName, QString(), temp, file) && file.write(bytes) == bytes.size() &&
        file.flush()) {
        // Closed before the replace, so the moved file is complete.
        file.close();
        if (platform::ReplaceFile(temp.name, fileName)) {
            temp.name.clear();
            return true;
        }
    }
    // The reason is the last system error.
    if (error)
        *error = fileName + QStringLiteral(": ") +
                 platform::SystemErrorText(platform::LastSystemError());
    return false;
}

} // namespace

bool WriteDesktopEntry(const AppState &state, const QString &outputFileName, QString *error)
{
    const TAutoRunProject &p = state.Project;
    const QFileInfo output(outputFileName);
    const QString base = output.absoluteFilePath(); // no suffix to drop on this system
    QByteArray iconBytes = p.AppIconFileStream;
    // Without a project icon, the icon in the built program's own version block is used.
    if (iconBytes.isEmpty())
        if (std::optional<platform::VersionInfo> info = platform::ReadVersionInfo(outputFileName))
            iconBytes = info->Icon;
    const QImage icon = LargestIcon(iconBytes);
    const QString iconFile = base + QStringLiteral(".png");
    // With no readable image no .png is written, and the entry gets no Icon key.
    if (!icon.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A failed icon write returns before the .desktop file is written.
        if (!icon.save(&buffer, "PNG") || !WriteAll(iconFile, png, error))
            return false;
    }
    // A blank title falls back to the program's file name.
    const QString name = p.AppTitle.trimmed().isEmpty() ? output.fileName() : p.AppTitle;
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    entry += QStringLiteral("Name=") + DesktopEntryValue(name) + QLatin1Char('\n');
    if (!p.AppFileDescription.trimmed().isEmpty())
        entry += QStringLiteral("Comment=") + DesktopEntryValue(p.AppFileDescription.trimmed()) +
                 QLatin1Char('\n');
    // Exec, Path and Icon use absolute paths from the built program's location.
    entry += QStringLiteral("Exec=") + DesktopExecArgument(output.absoluteFilePath()) +
             QLatin1Char('\n');
    entry += QStringLiteral("Path=") + DesktopEntryValue(output.absolutePath()) + QLatin1Char('\n');
    if (!icon.isNull())
        entry += QStringLiteral("Icon=") + DesktopEntryValue(iconFile) + QLatin1Char('\n');
    entry += QStringLiteral("Terminal=false\nCategories=Utility;\n");
    // Written as UTF-8 through the same replace-in-one-step path as the icon.
    return WriteAll(base + QStringLiteral(".desktop"), entry.toUtf8(), error);
}

} // namespace pw
