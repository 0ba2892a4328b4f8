#include "storage/build.h"

#include "common/errorbox.h"
#include "common/paths.h"
#include "model/projectops.h"
#include "platform/system.h"
#include "platform/versionblock.h"
#include "storage/projectfile.h"
#include "storage/records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <limits>

namespace pw {

namespace {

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

QString GetOutputFileName(const AppState &state)
{
    const TAutoRunProject &p = state.Project;
    QString folder = p.AppOutputDir.isEmpty() ? FolderOf(state.DataFileName)
                                              : platform::FromStoredPath(p.AppOutputDir);
    if (folder.size() > 1 &&
        (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    const QString name =
        p.AppFileName.isEmpty() ? QFileInfo(state.DataFileName).completeBaseName() : p.AppFileName;
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name +
                                    platform::ExecutableSuffix());
}

QString PadVersionText(const QString &text)
{
    return text.size() >= 99 ? text : text + QString(99 - text.size(), QLatin1Char(' '));
}

bool AppendProject(const QString &outputFileName, const QString &sourceFileName,
                   const AppState &state, const StorageContext &ctx)
{
    QFile output(outputFileName);
    int attempts = 0;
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
    if (!sourceFileName.isEmpty() && sourceFile.open(QIODevice::ReadOnly))
        source = std::make_unique<InStream>(&sourceFile);

    const qint64 start = output.size();
    if (start > std::numeric_limits<qint32>::max() || !output.seek(start)) {
        ReportFileErrorCode(place::AppendProject, outputFileName, platform::ErrorInvalidData());
        return false;
    }
    OutStream out(&output);
    if (!out.writeInt32(ProjectImageMagic) || !out.writeInt32(0) ||
        !out.writeDouble(NowAsDateTime())) {
        ReportFileErrorCode(place::AppendProject, outputFileName, out.errorCode());
        return false;
    }
    // The page table of the image records positions in the output file; the
    // project's own pages keep pointing into the project file.
    if (!WriteProjectBody(out, source.get(), QStringLiteral("Build"), state, ctx, nullptr))
        return false;
    if (!out.writeInt32(static_cast<qint32>(start)) || !out.flush()) {
        ReportFileErrorCode(place::AppendProject, outputFileName, out.errorCode());
        return false;
    }
    return true;
}

bool BuildApplication(const AppState &state, const QString &outputFileName,
                      const QString &runtimeExecutable, const StorageContext &ctx)
{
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

    // A running copy of an earlier build keeps its own file open: removing the
    // name first lets the build go on where the system allows it.
    auto copyFailed = [&](const QString &systemText) {
        ShowInformation(QStringLiteral("The application is running. You need close it first. \r\n"
                                       "File name: \"") +
                            outputFileName + QStringLiteral("\".\r\nMessage: ") + systemText,
                        QStringLiteral("Build Application"));
        return false;
    };
    if (QFileInfo::exists(outputFileName) && !QFile::remove(outputFileName))
        return copyFailed(platform::SystemErrorText(platform::LastSystemError()));
    QFile runtime(runtimeExecutable);
    if (!runtime.copy(outputFileName))
        return copyFailed(runtime.errorString());

    if (progress.sink)
        progress.sink->step(2);
    const TAutoRunProject &p = state.Project;
    std::optional<platform::VersionInfo> info = platform::ReadVersionInfo(outputFileName);
    if (info) {
        info->CompanyName = PadVersionText(p.AppCompanyName);
        info->FileDescription = PadVersionText(p.AppFileDescription);
        info->LegalCopyright = PadVersionText(p.AppLegalCopyright);
        info->OriginalFilename = QString(14, QLatin1Char(' '));
        info->FileVersion = {static_cast<quint16>(p.AppFileVersionMajor & 0xFFFF),
                             static_cast<quint16>(p.AppFileVersionMinor & 0xFFFF),
                             static_cast<quint16>(p.AppFileVersionRelease & 0xFFFF),
                             static_cast<quint16>(p.AppFileVersionBuild & 0xFFFF)};
        if (!p.AppIconFileStream.isEmpty())
            info->Icon = p.AppIconFileStream;
        if (info->Icon.size() > platform::VersionInfo::IconCapacity) {
            ShowError(QStringLiteral("The application icon is larger than %1 KB and cannot be "
                                     "built into the application.")
                          .arg(platform::VersionInfo::IconCapacity / 1024),
                      QStringLiteral("Build Application"));
            return false;
        }
        QString error;
        if (!platform::WriteVersionInfo(outputFileName, *info, &error)) {
            ReportFileError(place::AppendProject, outputFileName);
            return false;
        }
    }
    if (progress.sink)
        progress.sink->step(4);

    if (!AppendProject(outputFileName, state.DataFileName, state, ctx))
        return false;
    QFile::setPermissions(outputFileName, QFile::permissions(outputFileName) | QFile::ExeOwner |
                                              QFile::ExeGroup | QFile::ExeOther | QFile::ExeUser);
    return true;
}

} // namespace pw
