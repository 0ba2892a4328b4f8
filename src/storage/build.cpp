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
#include <QSaveFile>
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
    // The program is built; a missing menu entry is worth a word, not a failure.
    QString entryError;
    if (!WriteDesktopEntry(state, outputFileName, &entryError))
        ShowInformation(QStringLiteral("The application was built, but its desktop entry could "
                                       "not be written.\r\n") +
                            entryError,
                        QStringLiteral("Build Application"));
    return true;
}

QString DesktopEntryValue(const QString &text)
{
    QString out;
    out.reserve(text.size());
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
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage best;
    const int count = std::max(reader.imageCount(), 1);
    for (int i = 0; i < count && i < 64; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        QImage image = reader.read();
        if (!image.isNull() &&
            qint64(image.width()) * image.height() > qint64(best.width()) * best.height())
            best = std::move(image);
    }
    return best;
}

bool WriteAll(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = fileName + QStringLiteral(": ") + file.errorString();
    return false;
}

} // namespace

bool WriteDesktopEntry(const AppState &state, const QString &outputFileName, QString *error)
{
    const TAutoRunProject &p = state.Project;
    const QFileInfo output(outputFileName);
    const QString base = output.absoluteFilePath(); // no suffix to drop on this system
    QByteArray iconBytes = p.AppIconFileStream;
    if (iconBytes.isEmpty())
        if (std::optional<platform::VersionInfo> info = platform::ReadVersionInfo(outputFileName))
            iconBytes = info->Icon;
    const QImage icon = LargestIcon(iconBytes);
    const QString iconFile = base + QStringLiteral(".png");
    if (!icon.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!icon.save(&buffer, "PNG") || !WriteAll(iconFile, png, error))
            return false;
    }
    const QString name = p.AppTitle.trimmed().isEmpty() ? output.fileName() : p.AppTitle;
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    entry += QStringLiteral("Name=") + DesktopEntryValue(name) + QLatin1Char('\n');
    if (!p.AppFileDescription.trimmed().isEmpty())
        entry += QStringLiteral("Comment=") + DesktopEntryValue(p.AppFileDescription.trimmed()) +
                 QLatin1Char('\n');
    entry += QStringLiteral("Exec=") + DesktopExecArgument(output.absoluteFilePath()) +
             QLatin1Char('\n');
    entry += QStringLiteral("Path=") + DesktopEntryValue(output.absolutePath()) + QLatin1Char('\n');
    if (!icon.isNull())
        entry += QStringLiteral("Icon=") + DesktopEntryValue(iconFile) + QLatin1Char('\n');
    entry += QStringLiteral("Terminal=false\nCategories=Utility;\n");
    return WriteAll(base + QStringLiteral(".desktop"), entry.toUtf8(), error);
}

} // namespace pw
