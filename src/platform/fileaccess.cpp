#include "platform/fileaccess.h"

#include "platform/system.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>
#include <new>

#if !defined(Q_OS_WIN)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pw::platform {

// An error number of our own: bit 29 marks an application's own on Windows;
// errno values stay far below 1000.
#if defined(Q_OS_WIN)
constexpr int kNotRegularFile = 0x20000001;
#else
constexpr int kNotRegularFile = 1000;
#endif

namespace {

int ioError()
{
#if defined(Q_OS_WIN)
    return 1117; // ERROR_IO_DEVICE
#else
    return EIO;
#endif
}

} // namespace

int ErrorNotRegularFile()
{
    return kNotRegularFile;
}

int ErrorFileTooLarge()
{
#if defined(Q_OS_WIN)
    return 223; // ERROR_FILE_TOO_LARGE
#else
    return EFBIG;
#endif
}

int ErrorOutOfMemory()
{
#if defined(Q_OS_WIN)
    return 8; // ERROR_NOT_ENOUGH_MEMORY
#else
    return ENOMEM;
#endif
}

bool OpenFileForReading(QFile &file, const QString &fileName, qint64 maxSize)
{
    file.close();
#if defined(Q_OS_WIN)
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile()) {
        SetLastSystemError(info.isDir() ? 5 /* ERROR_ACCESS_DENIED */ : kNotRegularFile);
        return false;
    }
    file.setFileName(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (maxSize >= 0 && file.size() > maxSize) {
        file.close();
        SetLastSystemError(ErrorFileTooLarge());
        return false;
    }
    return true;
#else
    // Opening without waiting: a pipe's read end would otherwise block until
    // a writer comes. The type is then taken from the open file itself, so a
    // name swapped between a test and the open cannot slip through.
    const int fd = ::open(QFile::encodeName(fileName).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st = {};
    int reason = 0;
    if (::fstat(fd, &st) != 0)
        reason = errno;
    else if (S_ISDIR(st.st_mode))
        reason = EISDIR;
    else if (!S_ISREG(st.st_mode))
        reason = kNotRegularFile;
    else if (maxSize >= 0 && st.st_size > maxSize)
        reason = EFBIG;
    else if (const int flags = ::fcntl(fd, F_GETFL);
             flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        reason = errno;
    if (reason) {
        ::close(fd);
        errno = reason;
        return false;
    }
    file.setFileName(fileName);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        errno = EIO;
        return false;
    }
    return true;
#endif
}

bool ReadWholeFile(const QString &fileName, qint64 maxSize, QByteArray &bytes)
{
    bytes.clear();
    QFile file;
    if (!OpenFileForReading(file, fileName, maxSize))
        return false;
    // Read in pieces up to the limit: a file that grows after the open is not
    // followed past it.
    const qint64 limit = maxSize >= 0 ? maxSize : std::numeric_limits<qint64>::max();
    char chunk[64 * 1024];
    try {
        for (;;) {
            const qint64 n = file.read(chunk, sizeof chunk);
            if (n < 0) {
                bytes.clear();
                SetLastSystemError(ioError());
                return false;
            }
            if (n == 0)
                return true;
            if (n > limit - bytes.size()) {
                bytes.clear();
                SetLastSystemError(ErrorFileTooLarge());
                return false;
            }
            bytes.append(chunk, n);
        }
    } catch (const std::bad_alloc &) {
        bytes.clear();
        SetLastSystemError(ErrorOutOfMemory());
        return false;
    }
}

} // namespace pw::platform
