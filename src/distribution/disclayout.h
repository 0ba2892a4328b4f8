#pragma once

// The files of a CD menu project's folder as they go onto a disc: every
// sub-folder with its contents, then the files of the folder itself, without
// the project file. Links that stay inside the folder are kept as links; the
// writer never follows them, so nothing outside the folder reaches the disc.
#include <QString>
#include <QStringList>

#include <vector>

namespace pw::dist {

enum class LogKind
{
    Header,
    Folder,
    File,
    Warning,
    Progress,
    Error,
    Success
};

struct LogLine
{
    LogKind kind = LogKind::File;
    QString text;
};

struct DiscLayout
{
    QString folder;           // absolute, without a trailing separator
    QStringList excluded;     // absolute paths left out (the project file, skipped entries)
    std::vector<LogLine> log; // one line per top-level entry and per warning
    qint64 dataBytes = 0;     // bytes of the regular files on the disc
    int fileCount = 0;
};

// Lists `folder`; `projectFile` (compared without letter case, only directly
// in the folder) and every path of `alsoExclude` stay off the disc.
// Returns false with `error` set when the folder cannot be read.
bool BuildLayout(const QString &folder, const QString &projectFile, const QStringList &alsoExclude,
                 DiscLayout &layout, QString *error);

// Size of the image the layout makes, with room for the file system's own
// records: a free-space check, not an exact figure.
qint64 EstimatedImageBytes(const DiscLayout &layout);

// Bytes as the burn window shows them: megabytes with two decimals.
QString MegabytesText(qint64 bytes);

} // namespace pw::dist
