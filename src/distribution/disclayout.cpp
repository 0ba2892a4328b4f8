#include "disclayout.h"

#include <QDir>
#include <QFileInfo>

namespace pw::dist {

namespace {

bool isInside(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

void warn(DiscLayout &layout, const QString &path, const QString &text)
{
    layout.excluded << path;
    layout.log.push_back({LogKind::Warning, QStringLiteral("File Warning: ") +
                                                QDir::toNativeSeparators(path) +
                                                QStringLiteral(" -- ") + text});
}

// Where a link finally leads, hop by hop, so that a loop ends; empty when it
// leads nowhere or round in circles.
QString linkTarget(const QFileInfo &link)
{
    QString path = link.absoluteFilePath();
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return info.exists() ? info.canonicalFilePath() : QString();
        path = info.symLinkTarget();
        if (path.isEmpty())
            return {};
    }
    return {};
}

// Judges one entry that is not a real folder: true when it goes onto the disc.
bool takeEntry(const QFileInfo &info, const QString &root, DiscLayout &layout)
{
    const QString path = info.absoluteFilePath();
    if (info.isSymLink()) {
        // Kept as a link (never followed) only while it points inside.
        const QString target = linkTarget(info);
        if (target.isEmpty())
            warn(layout, path, QStringLiteral("the link leads nowhere or into a loop; skipped"));
        else if (!isInside(target, root))
            warn(layout, path, QStringLiteral("the link leads out of the folder; skipped"));
        else
            return true;
        return false;
    }
    if (!info.isFile()) {
        warn(layout, path, QStringLiteral("not a regular file (device, pipe or socket); skipped"));
        return false;
    }
    if (!info.isReadable()) {
        warn(layout, path, QStringLiteral("the file cannot be read; skipped"));
        return false;
    }
    layout.dataBytes += info.size();
    ++layout.fileCount;
    return true;
}

QFileInfoList entriesOf(const QString &dir)
{
    return QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                       QDir::NoDotAndDotDot,
                                   QDir::Name | QDir::DirsFirst);
}

bool isRealDir(const QFileInfo &info)
{
    return info.isDir() && !info.isSymLink();
}

// Sub-folders are entered only as real folders, never through a link, so
// loops cannot occur.
void walk(const QString &dir, const QString &root, const QStringList &skip, DiscLayout &layout)
{
    for (const QFileInfo &info : entriesOf(dir)) {
        if (skip.contains(info.absoluteFilePath()))
            layout.excluded << info.absoluteFilePath();
        else if (isRealDir(info))
            walk(info.absoluteFilePath(), root, skip, layout);
        else
            takeEntry(info, root, layout);
    }
}

} // namespace

bool BuildLayout(const QString &folder, const QString &projectFile, const QStringList &alsoExclude,
                 DiscLayout &layout, QString *error)
{
    layout = DiscLayout{};
    const QFileInfo root(folder);
    if (!root.isDir() || !root.isReadable()) {
        if (error)
            *error = QStringLiteral("The folder \"%1\" can not be read.")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Links are judged against the real place of the folder.
    layout.folder = root.canonicalFilePath();
    QStringList skip;
    for (const QString &path : alsoExclude) {
        const QFileInfo info(path);
        const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (!parent.isEmpty())
            skip << parent + QLatin1Char('/') + info.fileName();
    }
    const QString projectName = QFileInfo(projectFile).fileName();

    layout.log.push_back(
        {LogKind::Header, QStringLiteral("========== ADD FILES TO CD/DVD LAYOUT ... ")});
    const QFileInfoList top = entriesOf(layout.folder);
    for (const QFileInfo &info : top) {
        if (!isRealDir(info))
            continue;
        if (skip.contains(info.absoluteFilePath())) {
            layout.excluded << info.absoluteFilePath();
            continue;
        }
        layout.log.push_back({LogKind::Folder, QDir::separator() + info.fileName()});
        walk(info.absoluteFilePath(), layout.folder, skip, layout);
    }
    for (const QFileInfo &info : top) {
        if (isRealDir(info))
            continue;
        const bool isProject = !projectName.isEmpty() &&
                               info.fileName().compare(projectName, Qt::CaseInsensitive) == 0;
        if (isProject || skip.contains(info.absoluteFilePath()))
            layout.excluded << info.absoluteFilePath();
        else if (takeEntry(info, layout.folder, layout))
            layout.log.push_back({LogKind::File, info.fileName()});
    }
    return true;
}

qint64 EstimatedImageBytes(const DiscLayout &layout)
{
    // Every file rounds up to a 2 KiB block and takes a few directory
    // records; the system area and descriptors take about 1 MiB at most.
    return layout.dataBytes + qint64(layout.fileCount) * 4096 + 1024 * 1024;
}

QString MegabytesText(qint64 bytes)
{
    return QString::number(double(bytes) / 1048576.0, 'f', 2) + QStringLiteral(" MB");
}

} // namespace pw::dist
