/*
 * Gathers the platform services the rest of the program calls: system queries, path and
 * error-number conversion, durable file writing, unique file creation, file identity, an advisory
 * lock file, system colours, shell folders and display detection. Most functions choose their
 * answer at compile time, with a POSIX branch and a Windows branch. The file functions combine
 * into a save: CreateUniqueFile makes a file, SyncFile flushes it and ReplaceFile moves it over
 * the target. FileLock and FileIdentity let cooperating programs take turns and notice a file that
 * changed in the meantime.
 */
#include "platform/system.h"

#include "platform/fileaccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QSysInfo>
#include <QWindow>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <type_traits>

#if defined(Q_OS_WIN)
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace pw::platform {

OsVersion QueryOsVersion()
{
    OsVersion v;
    v.queried = true;
    v.supported = true;
    // "6.2.9200" gives major 6 and minor 2; a part that is missing or not a number reads as 0.
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    v.major = parts.value(0).toInt();
    v.minor = parts.value(1).toInt();
#if defined(Q_OS_WIN)
    // 6.2 and above count as Windows 8 or later; 6.1 does not.
    v.windows8OrLater = v.major > 6 || (v.major == 6 && v.minor > 1);
#endif
    return v;
}

QString UnsupportedSystemMessage(const OsVersion &version)
{
    if (version.supported)
        return QString();
    return QStringLiteral("Can not run on Windows 9X or earlier.");
}

QString ExecutablePath()
{
    // Once the application object exists, Qt's answer is used; before that, the system is asked
    // directly.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
#if defined(Q_OS_WIN)
    wchar_t buffer[32768];
    // n is the number of characters written, without the terminating null, so the text is cut
    // exactly there.
    const DWORD n = GetModuleFileNameW(nullptr, buffer, 32768);
    return QDir::cleanPath(QString::fromWCharArray(buffer, static_cast<int>(n)));
#else
    // /proc/self/exe is a link to the running binary. canonicalFilePath follows it, and gives an
    // empty text where the link cannot be resolved.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#endif
}

bool IsDesignerFileName(const QString &fileName)
{
    if (fileName.compare(QStringLiteral("Pagewright.exe"), Qt::CaseInsensitive) == 0)
        return true;
#if !defined(Q_OS_WIN)
    if (fileName.compare(QStringLiteral("Pagewright"), Qt::CaseInsensitive) == 0)
        return true;
#endif
    return false;
}

QString ExecutableSuffix()
{
#if defined(Q_OS_WIN)
    return QStringLiteral(".exe");
#else
    return QString();
#endif
}

bool RunningAsSuperuser()
{
#if defined(Q_OS_WIN)
    return false;
#else
    return geteuid() == 0;
#endif
}

bool FileNamesCaseSensitive()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return false;
#else
    return true;
#endif
}

QString FromStoredPath(const QString &path)
{
    QString p = path;
    // "docs\a.txt" becomes "docs/a.txt" on Linux and "docs\a.txt" on Windows.
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(p);
}

QString ToStoredPath(const QString &path)
{
    QString p = QDir::fromNativeSeparators(path);
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p;
}

int LastSystemError()
{
#if defined(Q_OS_WIN)
    return static_cast<int>(GetLastError());
#else
    return errno;
#endif
}

void SetLastSystemError(int code)
{
#if defined(Q_OS_WIN)
    SetLastError(static_cast<DWORD>(code));
#else
    errno = code;
#endif
}

QString SystemErrorText(int code)
{
    // This code is matched first, so its text is this one whatever the system would say for the
    // same number.
    if (code == ErrorNotRegularFile())
        return QStringLiteral("Not a regular file");
#if defined(Q_OS_WIN)
    wchar_t *buffer = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the buffer, which must then be
    // freed with LocalFree. If the call fails, n is 0 and the text is empty.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    // trimmed drops the line break that the system's texts end with.
    QString text = QString::fromWCharArray(buffer, static_cast<int>(n)).trimmed();
    LocalFree(buffer);
    return text;
#else
    char buffer[256] = {};
    // The GNU variant may return a static string instead of filling the buffer.
    const auto result = strerror_r(code, buffer, sizeof buffer);
    // The variant that the C library declares is detected from the return type at compile time,
    // and only the matching branch is used.
    if constexpr (std::is_same_v<std::remove_cv_t<decltype(result)>, char *>)
        return QString::fromLocal8Bit(result);
    else
        return QString::fromLocal8Bit(buffer);
#endif
}

int ErrorEndOfData()
{
#if defined(Q_OS_WIN)
    return 38; // ERROR_HANDLE_EOF
#else
    return ENODATA;
#endif
}

int ErrorInvalidData()
{
#if defined(Q_OS_WIN)
    return 13; // ERROR_INVALID_DATA
#else
    return EINVAL;
#endif
}

int ErrorNotFound()
{
#if defined(Q_OS_WIN)
    return 3; // ERROR_PATH_NOT_FOUND
#else
    return ENOENT;
#endif
}

qint64 CopyFileRange(int fromFd, qint64 fromOffset, int toFd, qint64 toOffset, qint64 count)
{
#if defined(Q_OS_LINUX)
    qint64 done = 0;
    while (done < count) {
        // The offsets are recomputed from done on every pass, so a short copy resumes at the right
        // place. With count 100 and a first pass of 60 bytes, the second pass starts 60 bytes
        // further in and asks for 40.
        loff_t in = fromOffset + done;
        loff_t out = toOffset + done;
        const ssize_t n =
            ::copy_file_range(fromFd, &in, toFd, &out, static_cast<size_t>(count - done), 0);
        // 0 means the source ended early. An error after some bytes returns the partial count, so
        // the caller can copy the rest another way; only an error on the first call gives -1.
        if (n <= 0)
            return done == 0 && n < 0 ? -1 : done;
        done += n;
    }
    return done;
#else
    Q_UNUSED(fromFd);
    Q_UNUSED(fromOffset);
    Q_UNUSED(toFd);
    Q_UNUSED(toOffset);
    Q_UNUSED(count);
    return -1;
#endif
}

bool SyncFile(int fileDescriptor)
{
#if defined(Q_OS_WIN)
    return _commit(fileDescriptor) == 0;
#else
    return ::fsync(fileDescriptor) == 0;
#endif
}

bool ReplaceFile(const QString &from, const QString &to)
{
#if defined(Q_OS_WIN)
    // MOVEFILE_WRITE_THROUGH makes the call return only after the move has reached the disk.
    return MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    // After the rename, the folder itself is synced so that the new entry survives a crash. If the
    // folder cannot be opened, this step is skipped and the rename still counts as done.
    const QByteArray folder = QFile::encodeName(QFileInfo(to).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
#endif
}

namespace {

QString randomName(const QString &prefix)
{
    // Eight characters from 62 give 62^8, about 2.2e14, possible names, so the callers' retry on
    // an existing name rarely runs.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = prefix;
    for (int i = 0; i < 8; ++i)
        name += QLatin1Char(letters[QRandomGenerator::system()->bounded(62)]);
    return name;
}

} // namespace

#if defined(Q_OS_WIN)

// The Windows port answers these through the Win32 API; until then plain
// exclusive creation, no identity and no lock between programs.
int CreateUniqueFile(const QString &prefix, const QString &likeFile, QString *name)
{
    Q_UNUSED(likeFile);
    // At most 100 names are tried; any error other than an existing name stops the search at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = randomName(prefix);
        int fd = -1;
        if (_wsopen_s(&fd, reinterpret_cast<const wchar_t *>(candidate.utf16()),
                      _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY, _SH_DENYNO,
                      _S_IREAD | _S_IWRITE) == 0) {
            *name = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

QByteArray FileIdentity(int)
{
    return QByteArray();
}

QByteArray FileIdentity(const QString &)
{
    return QByteArray();
}

bool FileLock::lock(const QString &, int)
{
    m_fd = 0;
    return true;
}

void FileLock::unlock()
{
    m_fd = -1;
}

int FileLock::ErrorLockTaken()
{
    return 33; // ERROR_LOCK_VIOLATION
}

#else

int CreateUniqueFile(const QString &prefix, const QString &likeFile, QString *name)
{
    struct stat like = {};
    // The model counts only when stat reaches it and it is a regular file; otherwise the new file
    // gets 0666 less the umask.
    const bool hasModel = !likeFile.isEmpty() &&
                          ::stat(QFile::encodeName(likeFile).constData(), &like) == 0 &&
                          S_ISREG(like.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = randomName(prefix);
        // Private until the model's bits are applied, so that nothing can be
        // read through a wider mode on the way.
        const int fd =
            ::open(QFile::encodeName(candidate).constData(),
                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, hasModel ? 0600 : 0666);
        if (fd < 0) {
            // EEXIST means the random name is taken, so another name is drawn. A link at that name
            // also counts as taken and is never followed.
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if (hasModel) {
            // Only the permission bits are copied, never setuid, setgid or sticky. A model with
            // 0664 gives 0664, or 0604 when its group cannot be set on the new file.
            mode_t mode = like.st_mode & 0777;
            // Group bits only make sense for the model's own group.
            if (::fchown(fd, static_cast<uid_t>(-1), like.st_gid) != 0)
                mode &= ~static_cast<mode_t>(0070);
            if (::fchmod(fd, mode) != 0) {
                // close and unlink may change errno, so the fchmod error is saved and put back for
                // the caller.
                const int error = errno;
                ::close(fd);
                ::unlink(QFile::encodeName(candidate).constData());
                errno = error;
                return -1;
            }
        }
        *name = candidate;
        return fd;
    }
    // When all 100 names were taken, the failure reads as EEXIST.
    errno = EEXIST;
    return -1;
}

namespace {

QByteArray identityOf(const struct stat &st)
{
    // Device and inode say which file it is; size and the nanosecond modification time say whether
    // it changed. The result looks like "66:12:4096:100.5".
    return QByteArray::number(static_cast<qulonglong>(st.st_dev)) + ':' +
           QByteArray::number(static_cast<qulonglong>(st.st_ino)) + ':' +
           QByteArray::number(static_cast<qlonglong>(st.st_size)) + ':' +
           QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_nsec));
}

// What a lock file holds, so that only a lock file of ours is ever removed
// (never a user's file that happens to have its name).
constexpr char LockMark[] = "Pagewright save lock\n";

} // namespace

QByteArray FileIdentity(int fileDescriptor)
{
    struct stat st = {};
    // fstat examines the open file even after its name has been removed or replaced.
    return ::fstat(fileDescriptor, &st) == 0 ? identityOf(st) : QByteArray();
}

QByteArray FileIdentity(const QString &fileName)
{
    struct stat st = {};
    // stat follows links, so the identity is that of the file a link leads to.
    return ::stat(QFile::encodeName(fileName).constData(), &st) == 0 ? identityOf(st)
                                                                     : QByteArray();
}

bool FileLock::lock(const QString &lockFileName, int waitMilliseconds)
{
    // A lock this object already holds is released first, so calling lock twice never holds two
    // lock files.
    unlock();
    const QByteArray path = QFile::encodeName(lockFileName);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        // O_EXCL shows whether this call made the file; made later lets unlock remove the file
        // without checking its mark.
        int fd = ::open(path.constData(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
        const bool made = fd >= 0;
        if (made && ::write(fd, LockMark, sizeof LockMark - 1) < 0) {
            // Unmarked (a full disk), it still locks; its maker removes it.
        }
        if (fd < 0 && errno == EEXIST) {
            // An existing file is opened read-only, because flock needs no write access and
            // another holder's file is never written.
            fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0 && errno == ENOENT)
                continue; // removed by its holder in between
        }
        if (fd < 0)
            return false;
        struct stat own = {};
        // A folder, device or other non-regular file at the lock name is refused with EINVAL.
        if (::fstat(fd, &own) != 0 || !S_ISREG(own.st_mode)) {
            ::close(fd);
            errno = EINVAL;
            return false;
        }
        bool taken = false;
        for (;;) {
            // flock is tried with LOCK_NB every 10 ms instead of blocking, so the deadline can be
            // kept. A wait of 0 or less tries once. EINTR retries just as EWOULDBLOCK does.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                taken = true;
                break;
            }
            // Any other flock error ends the wait at once and keeps its own errno.
            if (errno != EWOULDBLOCK && errno != EINTR)
                break;
            if (std::chrono::steady_clock::now() >= deadline) {
                errno = EWOULDBLOCK;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!taken) {
            // close may change errno, so it is saved. After a timeout the caller reads
            // EWOULDBLOCK, the same number ErrorLockTaken returns.
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        // The holder before may have removed the file while this one waited:
        // a lock on a file that no longer has the name keeps nobody out.
        struct stat now = {};
        if (::stat(path.constData(), &now) != 0 || now.st_dev != own.st_dev ||
            now.st_ino != own.st_ino) {
            ::close(fd);
            // The retry keeps the first deadline, so every round together waits no longer than
            // waitMilliseconds for flock.
            continue;
        }
        m_fd = fd;
        m_name = lockFileName;
        // m_made lets unlock remove a file this call created, even when its mark could not be
        // written.
        m_made = made;
        return true;
    }
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, and only when it is a lock file of ours
    // (made now, or marked by an earlier holder that did not get to it).
    char buffer[sizeof LockMark] = {};
    // One byte more than the mark is read, so a file that only begins with the mark and goes on
    // after it is not taken for a lock file.
    const ssize_t n = ::pread(m_fd, buffer, sizeof buffer, 0);
    if (m_made || (n == static_cast<ssize_t>(sizeof LockMark - 1) &&
                   std::memcmp(buffer, LockMark, sizeof LockMark - 1) == 0))
        ::unlink(QFile::encodeName(m_name).constData());
    ::close(m_fd);
    m_fd = -1;
    m_name.clear();
}

int FileLock::ErrorLockTaken()
{
    return EWOULDBLOCK;
}

#endif

QString ResolvedFileName(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    // A link that points at a missing file has no canonical path, so the absolute path of the link
    // itself is returned.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QStringList AutostartFolders()
{
    QStringList folders;
    // The XDG autostart folders come first, then the shell's Startup and CommonStartup folders.
    // removeAll drops the empty paths that the Windows branch gives, and removeDuplicates drops a
    // Startup folder that repeats an XDG entry.
    for (const QString &config :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        folders << config + QStringLiteral("/autostart");
    folders << ShellFolderPath(0x07) << ShellFolderPath(0x18);
    folders.removeAll(QString());
    folders.removeDuplicates();
    return folders;
}

std::optional<quint64> WindowHandleArgument(const QStringList &arguments)
{
    // arguments[0] is the program, so the handle is at index 2: ["prog", "x", "12345"] gives
    // 12345. The value "-1" is cast to 18446744073709551615.
    if (arguments.size() < 3)
        return std::nullopt;
    bool ok = false;
    const qlonglong value = arguments[2].trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<quint64>(value);
}

bool BringWindowToFront(quint64 handle)
{
    // Only X11 lets one program raise another's window; elsewhere nothing
    // happens, as on systems that refuse to give away the foreground.
    if (handle == 0 || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // fromWinId wraps the other program's window in a QWindow; the unique_ptr deletes that wrapper
    // on every return.
    std::unique_ptr<QWindow> window(QWindow::fromWinId(static_cast<WId>(handle)));
    if (!window)
        return false;
    window->raise();
    window->requestActivate();
    return true;
}

QColor SystemColor(int index)
{
    // Without a GUI application object, the default palette is used, so the function also works in
    // a console run.
    const QPalette palette = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                 ? QGuiApplication::palette()
                                 : QPalette();
    using R = QPalette::ColorRole;
    auto role = [&](R r) { return palette.color(QPalette::Active, r); };
    // Each index follows the system colour named in its case; 25, negative numbers and anything
    // above 30 give black.
    switch (index) {
    case 0:
        return role(R::Button); // scroll bar
    case 1:
        return role(R::Dark); // desktop background
    case 2:
        return role(R::Highlight); // active caption
    case 3:
        return role(R::Mid); // inactive caption
    case 4:
        return role(R::Window); // menu
    case 5:
        return role(R::Base); // window
    case 6:
        return role(R::Shadow); // window frame
    case 7:
        return role(R::WindowText); // menu text
    case 8:
        return role(R::Text); // window text
    case 9:
        return role(R::HighlightedText); // caption text
    case 10:
        return role(R::Button); // active border
    case 11:
        return role(R::Button); // inactive border
    case 12:
        return role(R::Dark); // application work space
    case 13:
        return role(R::Highlight); // highlight
    case 14:
        return role(R::HighlightedText); // highlighted text
    case 15:
        return role(R::Button); // button face
    case 16:
        return role(R::Dark); // button shadow
    case 17:
        return palette.color(QPalette::Disabled, R::Text); // grey text
    case 18:
        return role(R::ButtonText); // button text
    case 19:
        return palette.color(QPalette::Disabled, R::WindowText); // inactive caption text
    case 20:
        return role(R::Light); // button highlight
    case 21:
        return role(R::Shadow); // 3D dark shadow
    case 22:
        return role(R::Midlight); // 3D light
    case 23:
        return role(R::ToolTipText); // info text
    case 24:
        return role(R::ToolTipBase); // info background
    case 26:
        return role(R::Link); // hot light
    case 27:
        return role(R::Highlight); // gradient active caption
    case 28:
        return role(R::Mid); // gradient inactive caption
    case 29:
        return role(R::Highlight); // menu highlight
    case 30:
        return role(R::Window); // menu bar
    default:
        return QColor(0, 0, 0);
    }
}

namespace {

QString standard(QStandardPaths::StandardLocation location)
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(location));
}

QString underHome(const QString &relative)
{
    // The home path and the relative name are joined with "/" before conversion, so the result
    // carries this system's separators.
    return QDir::toNativeSeparators(QDir::homePath() + QLatin1Char('/') + relative);
}

QString xdgDataHome()
{
    return standard(QStandardPaths::GenericDataLocation);
}

} // namespace

// This system's folders for the shell folder ids. Where a freedesktop (XDG)
// folder fits it is used; where the nearest sensible folder exists it stands
// in; ids with no counterpart give an empty path.
QString ShellFolderPath(int csidl)
{
#if defined(Q_OS_WIN)
    // Windows answers through the shell; left to the Windows port.
    Q_UNUSED(csidl);
    return QString();
#else
    // Ids not listed, 0x01 for one, give an empty path, and AutostartFolders removes such entries.
    switch (csidl) {
    case 0x00: // Desktop
    case 0x10: // DesktopDirectory
        return standard(QStandardPaths::DesktopLocation);
    case 0x02: // Programs
    case 0x0B: // StartMenu
        return standard(QStandardPaths::ApplicationsLocation);
    case 0x05: // Personal
    case 0x0C: // MyDocuments
        return standard(QStandardPaths::DocumentsLocation);
    case 0x07: // Startup
        return standard(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    case 0x0A: // BitBucket
        // Under the XDG data home this is the freedesktop trash, such as ~/.local/share/Trash.
        return xdgDataHome() + QStringLiteral("/Trash");
    case 0x0D: // MyMusic
        return standard(QStandardPaths::MusicLocation);
    case 0x0E: // MyVideo
        return standard(QStandardPaths::MoviesLocation);
    case 0x14: // Fonts
        return xdgDataHome() + QStringLiteral("/fonts");
    case 0x15: // Templates
        return underHome(QStringLiteral("Templates"));
    case 0x16: // CommonStartMenu
    case 0x17: // CommonPrograms
        return QStringLiteral("/usr/share/applications");
    case 0x18: // CommonStartup
        return QStringLiteral("/etc/xdg/autostart");
    case 0x1A: // AppData
        return standard(QStandardPaths::GenericConfigLocation);
    case 0x1C: // LocalAppData
        return xdgDataHome();
    case 0x20: // InternetCache
        return standard(QStandardPaths::GenericCacheLocation);
    case 0x23: // CommonAppData
        return QStringLiteral("/var/lib");
    case 0x24: // Windows
        return QStringLiteral("/");
    case 0x25: // System
        return QStringLiteral("/usr/bin");
    case 0x26: // ProgramFiles
        return QStringLiteral("/opt");
    case 0x27: // MyPictures
        return standard(QStandardPaths::PicturesLocation);
    case 0x28: // Profile
        return QDir::toNativeSeparators(QDir::homePath());
    case 0x2B: // ProgramFilesCommon
        return QStringLiteral("/usr/share");
    case 0x2D: // CommonTemplates
        return QStringLiteral("/usr/share/templates");
    case 0x2E: // CommonDocuments
        return QStringLiteral("/usr/share/doc");
    case 0x38: // Resources
        return QStringLiteral("/usr/share/themes");
    default:
        return QString();
    }
#endif
}

bool DisplayAvailable()
{
    // A variable that is set but empty counts as unset. On Windows and macOS the answer is true
    // even when none is set.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    return false;
#endif
}

} // namespace pw::platform
