/*
 * Loads a project stored at the tail of an executable. It resets the current project, opens the
 * file with retries and follows the trailing start offset to the magic. It then skips the reserved
 * word and build time and passes the stream to ReadProjectBody. Each failure shows a message or
 * error code and returns false.
 */
#include "storage/projectimage.h"

#include "common/errorbox.h"
#include "model/projectops.h"
#include "platform/fileaccess.h"
#include "platform/system.h"
#include "storage/build.h"
#include "storage/projectfile.h"
#include "storage/records.h"

#include <QFile>
#include <QThread>
#include <QtEndian>

#include <new>

namespace pw {

namespace {

// Reads straight from the QFile, before any InStream exists. A short read returns false and leaves
// value unchanged.
bool readInt32(QFile &file, qint32 &value)
{
    char bytes[4];
    if (file.read(bytes, 4) != 4)
        return false;
    value = qFromLittleEndian<qint32>(bytes);
    return true;
}

} // namespace

bool ReadProjectImage(const QString &executableFileName, AppState &state, const StorageContext &ctx)
{
    ResetProject(state, false, atNormal, apstNone, 0);

    // The file may be locked for a while (an antivirus scan, a copy still
    // finishing); keep trying for about half a minute.
    QFile file;
    int attempts = 0;
    while (!platform::OpenFileForReading(file, executableFileName)) {
        // Gives up on the 28th failed open, after 27 waits.
        if (++attempts > 27) {
            ShowErrorBox(platform::SystemErrorText(platform::LastSystemError()) +
                         QStringLiteral(" \"") + executableFileName + QLatin1Char('"'));
            return false;
        }
        QThread::msleep(static_cast<unsigned long>(OpenRetryDelay()));
    }

    qint32 start = 0;
    qint32 magic = 0;
    const qint64 size = file.size();
    // The last four bytes hold the block's start, which must lie in 0..size-4 and point at the
    // magic. For example, a 1000-byte file ending in 900 has its magic at 900..903.
    const bool found = size >= 4 && file.seek(size - 4) && readInt32(file, start) && start >= 0 &&
                       start <= size - 4 && file.seek(start) && readInt32(file, magic) &&
                       magic == ProjectImageMagic;
    if (!found) {
        ShowInformation(QStringLiteral("Invalid file format."), QStringLiteral("File Format"));
        return false;
    }
    InStream in(&file);
    qint32 reserved = 0;
    double buildTime = 0;
    // InStream positions are absolute file offsets. The build time is read only to step past it.
    if (!in.seek(static_cast<qint64>(start) + 4) || !in.readInt32(reserved) ||
        !in.readDouble(buildTime)) {
        ReportFileErrorCode(place::ReadProjectImage, executableFileName, in.errorCode());
        return false;
    }
    try {
        return ReadProjectBody(in, state, ctx, false);
    } catch (const std::bad_alloc &) {
        ReportFileErrorCode(place::ReadProjectImage, executableFileName,
                            platform::ErrorOutOfMemory());
        return false;
    }
}

} // namespace pw
