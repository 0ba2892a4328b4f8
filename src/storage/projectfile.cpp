/*
 * Reads and writes whole project files and moves single pages between a page's in-memory block or
 * the data file and a TPageData. A save resolves the target name, takes its ProjectFileLock,
 * writes the header and body into a unique temporary file, syncs it and replaces the target, then
 * points every page into the new file and drops its in-memory block. WriteProjectBody writes the
 * page table twice: first as placeholders, then again with final places once every page block has
 * been written or copied from the source file. Two process-wide sets guard this: g_held lets
 * nested locks on one file pass, and g_known holds each file's identity at its last read or write,
 * checked before unchanged pages are copied from it.
 */
#include "storage/projectfile.h"

#include "common/errorbox.h"
#include "model/projectops.h"
#include "platform/fileaccess.h"
#include "platform/system.h"
#include "storage/build.h"
#include "storage/pageblock.h"
#include "storage/records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <atomic>
#include <limits>
#include <new>

namespace pw {

namespace {

// Shown when an unchanged page must be copied but there is no source stream, or its recorded
// position or length is negative.
void showOrgStreamError()
{
    ShowError(QStringLiteral("System Error, \"OrgStream\" Error!"), QStringLiteral("Error"));
}

// Starts the progress sink on construction and finishes it on destruction, so every early return
// from WriteProjectBody still closes the progress; a null sink makes both steps no-ops.
struct ProgressScope
{
    ProgressSink *sink;
    ProgressScope(ProgressSink *s, const QString &caption, int range) : sink(s)
    {
        if (sink)
            sink->start(caption, range);
    }
    ~ProgressScope()
    {
        if (sink)
            sink->finish();
    }
};

// Writes one entry per form, in the forms' order. With places null the current entries go out as
// placeholders; otherwise places must hold one element per form and supplies each entry's Position
// and Length.
bool writeTable(OutStream &s, const AppState &state, const std::vector<PagePlace> *places)
{
    for (std::size_t i = 0; i < state.Project.Forms.size(); ++i) {
        const TFormData &page = state.Project.Forms[i];
        if (!places) {
            if (!WritePageEntry(s, page))
                return false;
            continue;
        }
        // The same entry with its final place; only integers change, so the
        // entry is exactly as long as its placeholder.
        TFormData entry;
        entry.FormName = page.FormName;
        entry.WebFormCaption = page.WebFormCaption;
        entry.WebFormColor = page.WebFormColor;
        entry.WebFormDataPosition = page.WebFormDataPosition;
        entry.WebFormObjectsPosition = page.WebFormObjectsPosition;
        entry.Position = (*places)[i].position;
        entry.Length = (*places)[i].length;
        if (!WritePageEntry(s, entry))
            return false;
    }
    return true;
}

// An allocation that fails while a page is read ends the read with a message.
bool readPageBlock(InStream &s, TPageData &data, const StorageContext &ctx, const QString &fileName)
{
    // Only std::bad_alloc is turned into a message here; a false result from ReadPageBlock is
    // passed on unchanged.
    try {
        return ReadPageBlock(s, data, ctx);
    } catch (const std::bad_alloc &) {
        ReportFileErrorCode(place::ReadPage, fileName, platform::ErrorOutOfMemory());
        return false;
    }
}

} // namespace

// Fields are written in the order ReadProjectBody reads them at version recver::Body, so a field
// added here needs the matching read and a version check there.
bool WriteProjectBody(OutStream &s, InStream *source, const QString &progressCaption,
                      const AppState &state, const StorageContext &ctx,
                      std::vector<PagePlace> *placesOut)
{
    const TAutoRunProject &p = state.Project;
    if (!s.writeInt32(recver::Body) || !s.writeInt32(p.Variables.count()))
        return WriteFailed(s, place::BodyWrite);
    for (const TVariable &v : p.Variables)
        if (!WriteVariable(s, v))
            return false;
    if (!WriteActionsGroup(s, p.CustomMethods) || !WriteActionsGroup(s, p.CustomEvents))
        return false;
    if (!s.writeUInt8(p.ApplicationType) || !s.writeInt32(p.WebSessionTimeout) ||
        !s.writeInt32(static_cast<qint32>(p.WebPort)))
        return WriteFailed(s, place::BodyWrite);
    for (const QString *text : {&p.UserName, &p.UserLabel, &p.Password, &p.PasswordLabel,
                                &p.LoginErrorMessage, &p.TerminateMessage, &p.LoginTitle,
                                &p.LoginButtonCaption, &p.CancelButtonCaption, &p.AppTitle})
        if (!WriteString(s, *text))
            return false;
    if (!s.writeUInt8(p.AppScriptType) || !s.writeDouble(p.ExpireDate) ||
        !s.writeInt32(p.ApplicationTypeDetail))
        return WriteFailed(s, place::BodyWrite);
    for (const QString *text : {&p.AppFileDescription, &p.AppCompanyName, &p.AppLegalCopyright,
                                &p.AppFileName, &p.AppOutputDir})
        if (!WriteString(s, *text))
            return false;
    if (!s.writeInt32(p.AppFileVersionMajor) || !s.writeInt32(p.AppFileVersionMinor) ||
        !s.writeInt32(p.AppFileVersionRelease) || !s.writeInt32(p.AppFileVersionBuild) ||
        !s.writeInt32(state.DBConnections.count()))
        return WriteFailed(s, place::BodyWrite);
    // A null ctx.connections with at least one connection ends the write through WriteFailed; a
    // failed save returns false without calling WriteFailed.
    for (const TObjectProps &connection : state.DBConnections)
        if (!ctx.connections || !ctx.connections->save(s, connection))
            return ctx.connections ? false : WriteFailed(s, place::BodyWrite);
    if (!s.writeInt32(static_cast<qint32>(p.AppIconFileStream.size())) ||
        !s.writeBytes(p.AppIconFileStream))
        return WriteFailed(s, place::BodyWrite);
    if (!WriteActions(s, p.OnStartActions) || !WriteActions(s, p.OnExitActions) ||
        !WriteActions(s, p.OnExpireActions))
        return false;

    // The range is the page count; step(i) is called before each page block, so the last step
    // reported is count minus one.
    ProgressScope progress(ctx.progress, progressCaption, p.Forms.count());
    if (!s.writeInt32(p.Forms.count()))
        return WriteFailed(s, place::BodyWrite);
    // Remembered so the table can be rewritten in place once the blocks' final places are known.
    const qint64 tablePos = s.pos();
    if (!writeTable(s, state, nullptr))
        return false;
    // Page summaries follow the table; the page blocks come after them, so the rewritten table
    // must keep its length or it would overwrite these.
    for (const TFormData &page : p.Forms)
        if (!WriteObjectInfo(s, *page.ObjectInfo))
            return false;

    std::vector<PagePlace> places(p.Forms.size());
    for (std::size_t i = 0; i < p.Forms.size(); ++i) {
        const TFormData &page = p.Forms[i];
        if (ctx.progress)
            ctx.progress->step(static_cast<int>(i));
        const qint64 start = s.pos();
        // A page edited in memory is written from its block; an unchanged one is copied from the
        // source at its old Position and Length; a page with neither cannot be saved.
        if (page.FormInfoData) {
            if (!s.writeBytes(*page.FormInfoData))
                return WriteFailed(s, place::PageBlockCopy);
        } else if (source) {
            if (page.Position < 0 || page.Length < 0) {
                showOrgStreamError();
                return false;
            }
            if (!s.copyFrom(*source, page.Position, page.Length)) {
                // Reports the source's error code when the read side failed, otherwise the
                // output's.
                if (source->failed())
                    ReportErrorCode(place::PageBlockCopy, source->errorCode());
                else
                    WriteFailed(s, place::PageBlockCopy);
                return false;
            }
        } else {
            showOrgStreamError();
            return false;
        }
        const qint64 length = s.pos() - start;
        // Places are stored as int32, and checking the block's end bounds both its start and its
        // length: a block ending at 2147483648 is refused.
        if (s.pos() > std::numeric_limits<qint32>::max()) {
            ReportErrorCode(place::BodyWrite, platform::ErrorInvalidData());
            return false;
        }
        places[i] = {static_cast<qint32>(start), static_cast<qint32>(length)};
    }

    // After the table is rewritten the stream is sent back to the end, so callers see the position
    // just past the last page block.
    const qint64 endPos = s.pos();
    if (!s.seek(tablePos))
        return WriteFailed(s, place::BodyWrite);
    if (!writeTable(s, state, &places))
        return false;
    if (!s.seek(endPos) || !s.flush())
        return WriteFailed(s, place::BodyWrite);
    // Handed out only after the whole body, table included, was written; the project's own page
    // records stay untouched here.
    if (placesOut)
        *placesOut = std::move(places);
    return true;
}

// Version gating: 2 adds the variables and custom action groups, 1 adds the web and login fields,
// and version 0 gets their defaults. AppTitle is read for every version. Example: a version 1 body
// leaves Variables empty, then reads type, timeout, port, nine strings and AppTitle.
bool ReadProjectBody(InStream &s, AppState &state, const StorageContext &ctx, bool readSummaries)
{
    TAutoRunProject &p = state.Project;
    qint32 version = 0;
    if (!s.readInt32(version))
        return ReadFailed(s, place::BodyRead);
    // A negative version or one newer than this writer produces is refused before anything else is
    // read.
    if (version < 0 || version > recver::Body)
        return VersionRefused(s);
    p.Variables.clear();
    if (version >= 2) {
        // Records the offset of the variable count, before the count is read.
        state.VariablesPosition = s.pos();
        qint32 count = 0;
        if (!s.readRecordCount(count, minsize::Variable))
            return ReadFailed(s, place::BodyRead);
        for (qint32 i = 0; i < count; ++i)
            if (!ReadVariable(s, p.Variables.append()))
                return false;
        if (!ReadActionsGroup(s, p.CustomMethods) || !ReadActionsGroup(s, p.CustomEvents))
            return false;
    }
    if (version >= 1) {
        quint8 type = 0;
        qint32 port = 0;
        if (!s.readUInt8(type) || !s.readInt32(p.WebSessionTimeout) || !s.readInt32(port))
            return ReadFailed(s, place::BodyRead);
        p.ApplicationType = static_cast<TApplicationType>(type);
        // Reverses the writer's cast of WebPort to qint32, so the bit pattern survives the round
        // trip.
        p.WebPort = static_cast<quint32>(port);
        for (QString *text :
             {&p.UserName, &p.UserLabel, &p.Password, &p.PasswordLabel, &p.LoginErrorMessage,
              &p.TerminateMessage, &p.LoginTitle, &p.LoginButtonCaption, &p.CancelButtonCaption})
            if (!ReadString(s, *text))
                return false;
    } else {
        p.setDefaultWebAndLogin();
    }
    if (!ReadString(s, p.AppTitle))
        return false;
    quint8 scriptType = 0;
    if (!s.readUInt8(scriptType) || !s.readDouble(p.ExpireDate) ||
        !s.readInt32(p.ApplicationTypeDetail))
        return ReadFailed(s, place::BodyRead);
    p.AppScriptType = static_cast<TAppScriptType>(scriptType);
    for (QString *text : {&p.AppFileDescription, &p.AppCompanyName, &p.AppLegalCopyright,
                          &p.AppFileName, &p.AppOutputDir})
        if (!ReadString(s, *text))
            return false;
    if (!s.readInt32(p.AppFileVersionMajor) || !s.readInt32(p.AppFileVersionMinor) ||
        !s.readInt32(p.AppFileVersionRelease) || !s.readInt32(p.AppFileVersionBuild))
        return ReadFailed(s, place::BodyRead);
    // Records the offset of the connection count, before the count is read.
    state.ConnectionsPosition = s.pos();
    qint32 connections = 0;
    if (!s.readRecordCount(connections, minsize::Connection))
        return ReadFailed(s, place::BodyRead);
    state.DBConnections.clear();
    for (qint32 i = 0; i < connections; ++i) {
        // A missing factory, or one that returns null, fails the read as invalid data rather than
        // skipping the record, since the record's length is unknown without a loader.
        std::unique_ptr<TObjectProps> connection =
            ctx.connections ? ctx.connections->create() : nullptr;
        if (!connection) {
            s.fail(platform::ErrorInvalidData());
            return ReadFailed(s, place::BodyRead);
        }
        if (!ctx.connections->load(s, *connection))
            return false;
        state.DBConnections.append(std::move(connection));
    }
    qint32 iconSize = 0;
    p.AppIconFileStream.clear();
    // The element size of 1 makes the count a byte count for the icon data that follows.
    if (!s.readCount(iconSize, 1) || !s.readBytes(iconSize, p.AppIconFileStream))
        return ReadFailed(s, place::BodyRead);
    if (!ReadActions(s, p.OnStartActions) || !ReadActions(s, p.OnExitActions) ||
        !ReadActions(s, p.OnExpireActions))
        return false;
    qint32 pages = 0;
    if (!s.readRecordCount(pages, minsize::PageEntry, limit::Pages))
        return ReadFailed(s, place::BodyRead);
    // Each record is made as its entry is read, never ahead from the count.
    p.Forms.clear();
    for (qint32 i = 0; i < pages; ++i)
        if (!ReadPageEntry(s, p.Forms.append()))
            return false;
    // A built application passes false and stops after the page table; its pages are later loaded
    // by position through LoadPage.
    if (readSummaries)
        for (TFormData &page : p.Forms)
            if (!ReadObjectInfo(s, *page.ObjectInfo))
                return false;
    // A freshly read project starts unmodified.
    state.ProjectChanged = false;
    return true;
}

// A short read or wrong magic shows "Invalid file format"; the version must match exactly, so both
// older and newer values are refused with the same message.
bool ReadProjectStream(InStream &s, AppState &state, const StorageContext &ctx)
{
    qint32 magic = 0;
    if (!s.readInt32(magic) || magic != ProjectFileMagic) {
        ShowInformation(QStringLiteral("Invalid file format."), QStringLiteral("File Format"));
        return false;
    }
    qint32 version = 0;
    if (!s.readInt32(version))
        return ReadFailed(s, place::ReadProjectFile);
    if (version != ProjectFileFormatVersion) {
        ShowInformation(QStringLiteral("The file is too new to read, maybe you need install "
                                       "newest version of the software."),
                        QStringLiteral("Information"));
        return false;
    }
    QString reserved;
    // Three header strings, read and discarded; SaveProjectFile writes three in the same place.
    for (int i = 0; i < 3; ++i)
        if (!ReadString(s, reserved))
            return false;
    return ReadProjectBody(s, state, ctx, true);
}

namespace {
// Declared ahead because ReadProjectFile uses it before the anonymous namespace that defines it.
void rememberFile(const QString &fileName, const QByteArray &identity);
} // namespace

bool ReadProjectFile(const QString &fileName, AppState &state, const StorageContext &ctx)
{
    // Reset before opening, so a failed open or read still leaves a reset project.
    ResetProject(state, false, atNormal, apstNone, 0);
    QFile file;
    if (!platform::OpenFileForReading(file, fileName, MaxProjectFileSize)) {
        ReportFileError(place::ReadProjectFile, fileName);
        return false;
    }
    InStream s(&file);
    try {
        if (!ReadProjectStream(s, state, ctx))
            return false;
    } catch (const std::bad_alloc &) {
        ReportFileErrorCode(place::ReadProjectFile, fileName, platform::ErrorOutOfMemory());
        return false;
    }
    // The identity is taken from the still-open handle after a successful read, so a later save
    // can tell whether the file was replaced in the meantime.
    rememberFile(fileName, platform::FileIdentity(file.handle()));
    return true;
}

// The last extension is replaced by "._": "dir/proj.dat" gives "dir/proj._", and "dir/proj" gives
// "dir/proj._".
QString TemporarySaveName(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return fileName + QStringLiteral("._");
    return fileName.left(fileName.size() - suffix.size() - 1) + QStringLiteral("._");
}

// Links are resolved first so every name for one file shares one lock: "/dir/proj.dat" gives
// "/dir/.proj.dat.lock".
QString SaveLockName(const QString &fileName)
{
    const QFileInfo info(platform::ResolvedFileName(fileName));
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

namespace {

// Milliseconds a save waits for another holder's lock; atomic because tests set it while saves may
// run.
std::atomic<int> g_lockWait{10000};

// The project files this process holds the lock of, so that a save inside a
// tool's read, change and save does not wait for its own lock.
QMutex g_heldMutex;
// Keys are resolved file names, the same form ProjectFileLock stores in m_target.
QSet<QString> g_held;

// What each project file was when this process last read or wrote it. Pages
// not held in memory are copied from that file by position: a file another
// program has replaced since would give blocks from a different layout.
QMutex g_knownMutex;
// Keyed by resolved name; an empty identity is never stored, so an entry always holds a real
// identity.
QHash<QString, QByteArray> g_known;

void rememberFile(const QString &fileName, const QByteArray &identity)
{
    if (identity.isEmpty())
        return;
    QMutexLocker locker(&g_knownMutex);
    g_known.insert(platform::ResolvedFileName(fileName), identity);
}

bool changedSinceRead(const QString &fileName, const QByteArray &identity)
{
    QMutexLocker locker(&g_knownMutex);
    const auto known = g_known.constFind(platform::ResolvedFileName(fileName));
    // True only when the file is known, the current identity is non-empty and they differ; a file
    // never read or written here counts as unchanged.
    return known != g_known.constEnd() && !identity.isEmpty() && *known != identity;
}

// True when any page has no in-memory block and so must be copied from the source file.
bool copiesFromSource(const AppState &state)
{
    for (const TFormData &page : state.Project.Forms)
        if (!page.FormInfoData)
            return true;
    return false;
}

// Removes the temporary file of a save on every way out but the one that
// renames it.
struct TemporaryFile
{
    // Set by CreateUniqueFile; cleared once the rename succeeds so the destructor does not delete
    // the new project file.
    QString name;
    ~TemporaryFile()
    {
        if (!name.isEmpty())
            QFile::remove(name);
    }
};

} // namespace

void SetSaveLockWaitForTesting(int milliseconds)
{
    g_lockWait = milliseconds;
}

// Resolved so that different names for one file match the same g_held entry and lock file.
ProjectFileLock::ProjectFileLock(const QString &fileName)
    : m_target(platform::ResolvedFileName(fileName))
{}

// Only the holder of the real file lock removes the g_held entry; a nested lock leaves it for the
// outer one. The file lock itself is released after this body, as m_lock is destroyed.
ProjectFileLock::~ProjectFileLock()
{
    if (!m_lock)
        return;
    QMutexLocker locker(&g_heldMutex);
    g_held.remove(m_target);
}

// Calling again on a lock already held, or nested, returns true without further work. If another
// ProjectFileLock in this process holds the file, this one becomes nested and takes no file lock.
bool ProjectFileLock::acquire()
{
    if (m_lock || m_nested)
        return true;
    {
        QMutexLocker locker(&g_heldMutex);
        if (g_held.contains(m_target)) {
            m_nested = true;
            return true;
        }
    }
    auto lock = std::make_unique<platform::FileLock>();
    if (!lock->lock(SaveLockName(m_target), g_lockWait)) {
        const int error = platform::LastSystemError();
        // A lock held by another program gets its own message; any other failure is reported with
        // its system error code.
        if (error == platform::FileLock::ErrorLockTaken())
            ShowError(QStringLiteral("The project file \"") + m_target +
                          QStringLiteral("\" is being saved by another program. Try again "
                                         "when it is done."),
                      QStringLiteral("Error"));
        else
            ReportFileErrorCode(place::WriteProjectFile, m_target, error);
        return false;
    }
    m_lock = std::move(lock);
    QMutexLocker locker(&g_heldMutex);
    g_held.insert(m_target);
    return true;
}

bool SaveProjectFile(AppState &state, const QString &fileName, const QString &orgName,
                     const StorageContext &ctx)
{
    // Through a link to the file it names, so that the link stays a link.
    const QString target = platform::ResolvedFileName(fileName);
    // Held until return, which covers the rename and the repointing of pages as well as the write.
    ProjectFileLock lock(target);
    if (!lock.acquire())
        return false;

    TemporaryFile temp;
    // The unique name starts with TemporarySaveName(target), so the file sits beside the target
    // and the later replace stays within one folder.
    const int fd = platform::CreateUniqueFile(TemporarySaveName(target), target, &temp.name);
    if (fd < 0) {
        ReportFileError(place::WriteProjectFile, TemporarySaveName(target));
        return false;
    }
    std::vector<PagePlace> places;
    {
        QFile file;
        if (!file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
            platform::SetLastSystemError(platform::ErrorInvalidData());
            ReportFileError(place::WriteProjectFile, temp.name);
            return false;
        }
        // Save As copies unchanged pages from orgName; a plain save copies them from the file
        // being overwritten.
        const QString sourceName = orgName.isEmpty() ? fileName : orgName;
        QFile sourceFile(sourceName);
        std::unique_ptr<InStream> source;
        // A missing or unopenable source leaves source null; the save then fails only if some page
        // has to be copied.
        if (QFileInfo::exists(sourceName) && sourceFile.open(QIODevice::ReadOnly)) {
            // The identity check matters only when pages are copied by position, so a project held
            // fully in memory saves even over a replaced file.
            if (copiesFromSource(state) &&
                changedSinceRead(sourceName, platform::FileIdentity(sourceFile.handle()))) {
                ShowError(QStringLiteral("The project file \"") + sourceName +
                              QStringLiteral("\" was changed by another program after it was "
                                             "opened; its unchanged pages can not be copied."),
                          QStringLiteral("Error"));
                return false;
            }
            source = std::make_unique<InStream>(&sourceFile);
        }

        OutStream out(&file);
        // Mirrors ReadProjectStream: magic, version, then the three header strings it skips.
        bool ok = out.writeInt32(ProjectFileMagic) && out.writeInt32(ProjectFileFormatVersion) &&
                  out.writeString(QStringLiteral("Pagewright")) &&
                  out.writeString(QStringLiteral("project")) && out.writeString(QString());
        if (!ok) {
            ReportFileErrorCode(place::WriteProjectFile, temp.name, out.errorCode());
            return false;
        }
        if (!WriteProjectBody(out, source.get(), QStringLiteral("Save Project"), state, ctx,
                              &places))
            return false;
        // Stream, file and disk are all flushed before the rename, so the replaced project file
        // never points at unwritten data.
        if (!out.flush() || !file.flush() || !platform::SyncFile(file.handle())) {
            ReportFileError(place::WriteProjectFile, temp.name);
            return false;
        }
        file.close();
    }
    // On failure the temporary file is still named in temp and is removed on return.
    if (!platform::ReplaceFile(temp.name, target)) {
        ShowError(QStringLiteral("Unable to rename file \"") + temp.name + QStringLiteral("\"."),
                  QStringLiteral("Error"));
        return false;
    }
    temp.name.clear();
    // Records the new file's identity so the next save can copy from it without being refused.
    rememberFile(target, platform::FileIdentity(target));
    // places holds one entry per form, filled by WriteProjectBody; after this loop every page is
    // read back from the new file.
    for (std::size_t i = 0; i < state.Project.Forms.size(); ++i) {
        TFormData &page = state.Project.Forms[i];
        page.Position = places[i].position;
        page.Length = places[i].length;
        page.FormInfoData.reset();
    }
    state.ProjectChanged = false;
    return true;
}

bool LoadPage(const TFormData &page, TPageData &data, const AppState &state,
              const StorageContext &ctx)
{
    // An edited page is read from its own block, so the data file is not opened at all.
    if (page.FormInfoData) {
        InStream s(*page.FormInfoData);
        return readPageBlock(s, data, ctx, state.DataFileName);
    }
    QFile file;
    if (state.IsDesigner) {
        if (!platform::OpenFileForReading(file, state.DataFileName, MaxProjectFileSize)) {
            ReportFileError(place::ReadPage, state.DataFileName);
            return false;
        }
    } else {
        // A built application's own file may be held by a scanner for a while.
        int attempts = 0;
        // A built application tries up to 28 opens with OpenRetryDelay between them: the 28th
        // failure gives attempts 28, which exceeds 27 and shows the system's error.
        while (!platform::OpenFileForReading(file, state.DataFileName)) {
            if (++attempts > 27) {
                ShowErrorBox(platform::SystemErrorText(platform::LastSystemError()) +
                             QStringLiteral(" \"") + state.DataFileName + QLatin1Char('"'));
                return false;
            }
            QThread::msleep(static_cast<unsigned long>(OpenRetryDelay()));
        }
    }
    // Length is compared with the room left after Position rather than summed with it, so no
    // overflow: size 1000, Position 900, Length 200 is refused since 200 exceeds 100.
    if (page.Position < 0 || page.Length < 0 || page.Position > file.size() ||
        page.Length > file.size() - page.Position) {
        ReportFileErrorCode(place::ReadPage, state.DataFileName, platform::ErrorEndOfData());
        return false;
    }
    InStream s(&file);
    s.seek(page.Position);
    // Stops the block's reader at its own end, so a damaged block cannot run into the next one.
    s.setLimit(static_cast<qint64>(page.Position) + page.Length);
    return readPageBlock(s, data, ctx, state.DataFileName);
}

// The block is written into a new buffer first; only when that succeeds are the summary, block and
// header fields replaced, so a failed write leaves the page as it was.
bool StorePage(TFormData &page, const TPageData &data, TColor rootColor, const StorageContext &ctx)
{
    auto block = std::make_unique<QByteArray>();
    OutStream out(block.get());
    PageBlockPositions positions;
    if (!WritePageBlock(out, data, ctx, &positions))
        return false;
    SummarisePage(*data.PanelObject, *page.ObjectInfo);
    page.FormInfoData = std::move(block);
    page.WebFormCaption = data.Caption;
    page.WebFormColor = rootColor;
    page.WebFormDataPosition = positions.dataPosition;
    page.WebFormObjectsPosition = positions.objectsPosition;
    return true;
}

} // namespace pw
