#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

namespace pw::platform {

// What start-up needs to know of the operating system.
struct OsVersion
{
    bool queried = false;   // false: the query itself failed
    bool supported = false; // false: a system family the program cannot run on
    int major = 0;
    int minor = 0;
    bool windows8OrLater = false;
};

OsVersion QueryOsVersion();

// The message shown when the system is not supported; empty when it is.
QString UnsupportedSystemMessage(const OsVersion &version);

// Full path of the running executable (works before the application object exists).
QString ExecutablePath();

// The window handle a built program is given as its second command-line
// argument (arguments as QCoreApplication::arguments() lists them, the
// program first), when that argument is a decimal number.
std::optional<quint64> WindowHandleArgument(const QStringList &arguments);
// Brings another program's window to the front where the windowing system
// lets a program do that (X11); false where it cannot (Wayland, offscreen).
bool BringWindowToFront(quint64 handle);

// True when the file name is the designer's: "Pagewright.exe" everywhere, and
// also "Pagewright" where executables carry no suffix. Letter case is ignored.
bool IsDesignerFileName(const QString &fileName);

// Suffix of executables on this system ("" on Linux, ".exe" on Windows).
QString ExecutableSuffix();

// Whether two paths that differ only in letter case name different files.
bool FileNamesCaseSensitive();

// The process runs as the superuser (root), where the web view's sandbox
// cannot start.
bool RunningAsSuperuser();

// Stored paths may use "\" (projects made on Windows); turns either separator
// into this system's.
QString FromStoredPath(const QString &path);
// Turns this system's separators into "\", the stored form.
QString ToStoredPath(const QString &path);

// The system's text for an error number, and the calling thread's last one.
int LastSystemError();
void SetLastSystemError(int code);
QString SystemErrorText(int code);

// Error numbers the storage layer reports for data that ends too early or
// that is not what it should be.
int ErrorEndOfData();
int ErrorInvalidData();
int ErrorNotFound();

// Copies count bytes between two open files at the given offsets inside the
// kernel where the system can; returns the bytes copied, or -1 when this way
// of copying is not available (the caller then copies through memory).
qint64 CopyFileRange(int fromFd, qint64 fromOffset, int toFd, qint64 toOffset, qint64 count);

// Forces a written file's data to the disk.
bool SyncFile(int fileDescriptor);
// Moves a file over another in one step, so that the target is always either
// the old or the new file; the folder entry is made durable too.
bool ReplaceFile(const QString &from, const QString &to);

// Creates a new file whose name is `prefix` followed by random characters,
// for reading and writing. Nothing already there is opened, followed or
// truncated (a link planted at a name that can be guessed, another writer's
// file). The new file takes the permission bits and group of `likeFile` when
// that names an existing file, else those of any new file. Returns the open
// descriptor and sets `name`; -1 on failure, with the system's error.
int CreateUniqueFile(const QString &prefix, const QString &likeFile, QString *name);

// The file a name finally refers to once links are followed; the name itself
// (absolute) when nothing exists there yet or a link leads nowhere.
QString ResolvedFileName(const QString &fileName);

// Identity of an open file or a named one (device, node, size and time of the
// last change): equal only while it is the same unchanged file; empty when the
// file cannot be examined.
QByteArray FileIdentity(int fileDescriptor);
QByteArray FileIdentity(const QString &fileName);

// An advisory lock on a lock file, for cooperating programs (two designers,
// a designer and a script). The lock file is made when missing and removed
// by the holder when it is done.
class FileLock
{
public:
    FileLock() = default;
    ~FileLock() { unlock(); }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Waits up to waitMilliseconds for the lock. False when another holder
    // keeps it that long or the lock file cannot be made; the system's error
    // then says which.
    bool lock(const QString &lockFileName, int waitMilliseconds);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

    // The system's error of a lock that stayed taken.
    static int ErrorLockTaken();

private:
    int m_fd = -1;
    QString m_name;
    bool m_made = false;
};

// Current value of a system colour by its index (the low byte of a system
// colour value).
QColor SystemColor(int index);

// The folders whose programs the desktop starts at login.
QStringList AutostartFolders();

// Path of a shell folder id (CSIDL value) on this system; empty when the
// system has no such folder.
QString ShellFolderPath(int csidl);

// Whether a window system can be reached: a display is named, or a platform
// plugin was chosen explicitly. Called before the application object exists.
bool DisplayAvailable();

} // namespace pw::platform
