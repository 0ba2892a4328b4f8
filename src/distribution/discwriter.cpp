/*
 * Runs the xorriso disc writer as a child process for one operation at a time: listing drives,
 * querying media, saving an ISO image, writing, erasing, ejecting or loading the tray. start
 * launches the process with shared options. readOutput cuts its merged output into lines, and
 * handleLine turns each packet line into log lines, progress values and the drive list, media
 * details or first failure for the current operation. When the process ends, processEnded uses the
 * operation kind to decide the outcome and emits finished exactly once; it also resets the
 * operation, so a new request can start.
 */
#include "discwriter.h"

#include "platform/system.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace pw::dist {

namespace {

// The writer's own severities that end an operation.
bool isProblem(const QString &payload)
{
    // Matches severity words in the writer's " : SEVERITY : " form; lower severities such as
    // WARNING or NOTE do not count.
    static const QRegularExpression re(QStringLiteral(": (SORRY|FAILURE|FATAL|ABORT) : "));
    return re.match(payload).hasMatch();
}

QString problemText(const QString &payload)
{
    // For example "xorriso : FAILURE : Cannot open x" yields "Cannot open x"; when the pattern
    // does not match, the whole trimmed payload is used.
    static const QRegularExpression re(QStringLiteral(": (?:SORRY|FAILURE|FATAL|ABORT) : (.*)$"));
    const QRegularExpressionMatch m = re.match(payload);
    return m.hasMatch() ? m.captured(1).trimmed() : payload.trimmed();
}

// Options every run shares: classified output, progress reports, names taken
// literally (no pattern expansion of file names such as "a*"), links never
// followed.
QStringList commonArguments()
{
    // "-pkt_output on" produces the R:/I:/M: prefixed lines that handleLine parses.
    return {QStringLiteral("-abort_on"),
            QStringLiteral("FAILURE"),
            QStringLiteral("-pkt_output"),
            QStringLiteral("on"),
            QStringLiteral("-report_about"),
            QStringLiteral("UPDATE"),
            QStringLiteral("-return_with"),
            QStringLiteral("SORRY"),
            QStringLiteral("32"),
            QStringLiteral("-iso_rr_pattern"),
            QStringLiteral("off"),
            QStringLiteral("-disk_pattern"),
            QStringLiteral("off"),
            QStringLiteral("-follow"),
            QStringLiteral("off")};
}

// The image being written and the private folder it is written in.
void removeTemporaryImage(const QString &image)
{
    // rmdir removes only an empty folder, so the private folder survives if anything else is left
    // in it.
    QFile::remove(image);
    QDir().rmdir(QFileInfo(image).path());
}

QString canonicalPathOf(const QString &file)
{
    const QFileInfo info(file);
    // Only the parent is resolved, so this works for a file that does not exist yet; if the parent
    // does not exist either, the plain absolute path is returned.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? info.absoluteFilePath() : parent + QLatin1Char('/') + info.fileName();
}

} // namespace

QString WriterProgram()
{
    // A set variable takes precedence: if it names something that is not executable, the result is
    // empty and PATH is not searched.
    const QString configured = qEnvironmentVariable("PAGEWRIGHT_XORRISO");
    if (!configured.isEmpty())
        return QFileInfo(configured).isExecutable() ? configured : QString();
    return QStandardPaths::findExecutable(QStringLiteral("xorriso"));
}

QString MissingWriterMessage()
{
    return QStringLiteral("The disc writing program \"xorriso\" can not be found. "
                          "Please install the package \"xorriso\".");
}

std::vector<DriveInfo> ConfiguredDrives()
{
    std::vector<DriveInfo> drives;
    // A semicolon-separated list of addresses; each one serves as both the id and the display
    // name.
    const QStringList parts =
        qEnvironmentVariable("PAGEWRIGHT_BURN_DRIVES").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            drives.push_back({address, address});
    }
    return drives;
}

QString CheckDiscLabel(const QString &label)
{
    // The checks run in order: blank, then line breaks or control characters, then length; the 32
    // limit counts UTF-16 code units.
    if (label.trimmed().isEmpty())
        return QStringLiteral("Please enter the disc label!");
    for (const QChar c : label)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return QStringLiteral("The disc label can not hold line breaks or control characters!");
    if (label.size() > 32)
        return QStringLiteral("The disc label can hold at most 32 characters!");
    return {};
}

QString WriteRefusal(const MediaInfo &media, qint64 imageBytes)
{
    // Free space is compared only when a writable disc is present; an image exactly equal to the
    // free space is accepted.
    if (!media.present || !media.writable)
        return QStringLiteral("Please insert writable media before continuing!");
    if (imageBytes > media.freeBytes)
        return QStringLiteral("Free space on the loaded disc is ") +
               MegabytesText(media.freeBytes) + QStringLiteral("\r\nThis data image requires ") +
               MegabytesText(imageBytes) + QStringLiteral(" of free space!");
    return {};
}

QString EraseRefusal(const MediaInfo &media)
{
    if (!media.present)
        return QStringLiteral("No media loaded!");
    if (!media.rewritable)
        return QStringLiteral("The current media is not re-writable!");
    if (!media.canErase)
        return QStringLiteral("Selected drive does not support re-writable discs of this format.");
    return {};
}

DiscWriter::DiscWriter(QObject *parent) : QObject(parent) {}

DiscWriter::~DiscWriter()
{
    // Disconnecting first keeps the killed process from reaching processEnded and emitting
    // finished while the object is being destroyed.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(30000);
    }
    // A save still running at destruction would otherwise leave its partial image and private
    // folder behind.
    if (!m_tempFile.isEmpty())
        removeTemporaryImage(m_tempFile);
}

void DiscWriter::log(LogKind kind, const QString &text)
{
    emit logLine(kind, text);
}

bool DiscWriter::start(Operation op, const QStringList &args)
{
    // m_error is cleared even when the call then fails as busy, so it always describes this call.
    m_error.clear();
    if (isBusy()) {
        m_error = QStringLiteral("Another disc operation is running.");
        return false;
    }
    const QString program = WriterProgram();
    if (program.isEmpty()) {
        m_error = MissingWriterMessage();
        return false;
    }
    m_op = op;
    m_pending.clear();
    // Per-run flags are reset here, because the process object and this writer are reused across
    // operations.
    m_aborting = m_verifying = m_verified = false;
    m_failure.clear();
    // The process is created and connected once; later runs reuse it, so the connections are never
    // duplicated.
    if (!m_process) {
        m_process = new QProcess(this);
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        connect(m_process, &QProcess::readyReadStandardOutput, this, &DiscWriter::readOutput);
        connect(m_process, &QProcess::finished, this, &DiscWriter::processEnded);
        // On a failed start QProcess emits no finished signal, so the end is reported here with
        // -1; the m_op guard in processEnded ignores any second report.
        connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                processEnded(-1, QProcess::CrashExit);
        });
    }
    // The child gets no input, and stderr is merged into stdout by the channel mode set above.
    m_process->start(program, commonArguments() + args, QIODevice::ReadOnly);
    return true;
}

void DiscWriter::readOutput()
{
    // Output can arrive mid-line; the unfinished tail stays in m_pending until its newline
    // arrives.
    m_pending += m_process->readAllStandardOutput();
    qsizetype nl;
    while ((nl = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(nl));
        m_pending.remove(0, nl + 1);
        handleLine(line);
    }
}

void DiscWriter::handleLine(const QString &line)
{
    // "R:1: text" result, "I:1: text" message, "M:0: text" mark.
    static const QRegularExpression packet(QStringLiteral("^([RIM]):\\d: ?(.*)$"));
    // Lines without a packet prefix are ignored.
    const QRegularExpressionMatch m = packet.match(line);
    if (!m.hasMatch())
        return; // the banner
    const QChar channel = m.captured(1).at(0);
    const QString payload = m.captured(2);

    if (channel == QLatin1Char('M'))
        return;
    // Only write runs verify; from here on, "% done" lines are read as verification progress
    // instead of being ignored.
    if (m_op == Operation::Write && payload.startsWith(QLatin1String("Checking loaded session"))) {
        // The image just written is read back against its recorded checksum.
        m_verifying = true;
        log(LogKind::Progress, QStringLiteral("Verifying disc..."));
        emit progress(0);
        return;
    }
    if (m_op == Operation::Drives && channel == QLatin1Char('R')) {
        // For example "0 -dev '/dev/sr0' rwrw-- : 'VENDOR' 'MODEL'" gives id /dev/sr0 and name
        // "VENDOR MODEL (/dev/sr0)".
        static const QRegularExpression dev(
            QStringLiteral("-dev '([^']*)'[^:]*:\\s*'([^']*)'\\s*'([^']*)'"));
        const QRegularExpressionMatch d = dev.match(payload);
        if (d.hasMatch())
            m_drives.push_back({d.captured(1), (d.captured(2).trimmed() + QLatin1Char(' ') +
                                                d.captured(3).trimmed() + QStringLiteral(" (") +
                                                d.captured(1) + QLatin1Char(')'))
                                                   .trimmed()});
        return;
    }
    if (m_op == Operation::Media) {
        if (payload.startsWith(QLatin1String("Media current:"))) {
            // 14 is the length of "Media current:".
            m_media.kind = payload.mid(14).trimmed();
            m_media.present = !m_media.kind.contains(QLatin1String("is not present"));
            if (m_media.kind.contains(QLatin1String("overwriteable")))
                m_media.writable = true;
            static const QRegularExpression rw(
                QStringLiteral("\\b(CD-RW|DVD-RW|DVD\\+RW|BD-RE)\\b"));
            // An image-file target whose text starts with "stdio" never counts as rewritable, so
            // it cannot be erased.
            m_media.rewritable = !m_media.kind.startsWith(QLatin1String("stdio")) &&
                                 rw.match(m_media.kind).hasMatch();
            m_media.canErase = m_media.rewritable;
        } else if (payload.startsWith(QLatin1String("Media status :"))) {
            if (payload.contains(QLatin1String("is blank")) ||
                payload.contains(QLatin1String("is appendable")))
                m_media.writable = true;
            if (payload.contains(QLatin1String("is not present")))
                m_media.present = false;
        } else if (payload.startsWith(QLatin1String("Media space  :"))) {
            // The space is given in 2048-byte sectors: "359844s" becomes 736,960,512 bytes.
            static const QRegularExpression s(QStringLiteral("(\\d+)s"));
            const QRegularExpressionMatch sm = s.match(payload);
            if (sm.hasMatch())
                m_media.freeBytes = sm.captured(1).toLongLong() * 2048;
        } else if (payload.startsWith(QLatin1String("Write speed"))) {
            // Each speed line adds one entry, rounded to two decimals, e.g. "24.0x" becomes
            // "24.00x"; write turns this back into a speed argument.
            static const QRegularExpression x(QStringLiteral("([\\d.]+)x"));
            const QRegularExpressionMatch xm = x.match(payload);
            if (xm.hasMatch())
                m_media.speeds << QString::number(xm.captured(1).toDouble(), 'f', 2) +
                                      QLatin1Char('x');
        }
        return;
    }

    static const QRegularExpression writing(QStringLiteral("Writing:\\s+\\d+s\\s+([\\d.]+)%"));
    const QRegularExpressionMatch w = writing.match(payload);
    if (w.hasMatch()) {
        // The percentage is truncated to a whole number and clamped, so 45.9% reports 45.
        emit progress(qBound(0, int(w.captured(1).toDouble()), 100));
        return;
    }
    static const QRegularExpression reading(QStringLiteral("([\\d.]+)% done"));
    if (m_verifying) {
        const QRegularExpressionMatch r = reading.match(payload);
        if (r.hasMatch())
            emit progress(qBound(0, int(r.captured(1).toDouble()), 100));
        // Only this line sets m_verified, which changes the final message to "Write and verify
        // complete!".
        if (payload.startsWith(QLatin1String("Ok, session data match")))
            m_verified = true;
    }
    // Writer messages are mapped to a few fixed progress texts; the erase text appears only during
    // an erase.
    if (payload.contains(QLatin1String("Closing track")) ||
        payload.contains(QLatin1String("Closing session")))
        log(LogKind::Progress, QStringLiteral("Closing track..."));
    else if (payload.contains(QLatin1String("lead-in")))
        log(LogKind::Progress, QStringLiteral("Writing lead-in..."));
    else if (payload.contains(QLatin1String("lead-out")) ||
             payload.contains(QLatin1String("Fixating")))
        log(LogKind::Progress, QStringLiteral("Writing lead-out..."));
    else if (payload.contains(QLatin1String("Re-assessing")))
        log(LogKind::Progress, QStringLiteral("Updating volume..."));
    else if (payload.contains(QLatin1String("Blanking")) && m_op == Operation::Erase)
        log(LogKind::Progress, QStringLiteral("Erasing disc, please wait..."));

    // Files the writer could not take into its tree (links in the Windows
    // names, unreadable files) are warnings, not failures.
    static const QRegularExpression fileWarn(
        QStringLiteral("^libisofs: (?:WARNING|SORRY|NOTE) : Cannot add (\\S+) to (.*)$"));
    const QRegularExpressionMatch fw = fileWarn.match(payload);
    // These warnings return before the failure check, so a skipped file never fails the run.
    if (fw.hasMatch()) {
        log(LogKind::Warning, QStringLiteral("File Warning: ") + fw.captured(1) +
                                  QStringLiteral(" -- Cannot add to ") + fw.captured(2));
        return;
    }
    // Only the first problem is kept; lines containing "aborting" only report the stop, so the
    // earlier message stays the reason shown.
    if (isProblem(payload) && m_failure.isEmpty() && !payload.contains(QLatin1String("aborting")))
        m_failure = problemText(payload);
}

void DiscWriter::processEnded(int exitCode, QProcess::ExitStatus status)
{
    // Operation None means this run was already reported, e.g. by the FailedToStart path.
    if (m_op == Operation::None)
        return;
    // Output still buffered in the pipe is parsed before the result is decided.
    readOutput();
    const Operation op = m_op;
    m_op = Operation::None;
    // A cancelled run never counts as success, even when the writer exits with 0.
    const bool ok = !m_aborting && status == QProcess::NormalExit && exitCode == 0;
    // When the writer named no problem itself, a fallback reason is supplied.
    if (m_failure.isEmpty() && !ok && !m_aborting)
        m_failure = m_process->error() == QProcess::FailedToStart
                        ? MissingWriterMessage()
                        : QStringLiteral("the writer ended with status %1").arg(exitCode);

    switch (op) {
    case Operation::None:
        return;
    case Operation::Drives:
        emit finished(true, {}); // "no drive" is a normal answer
        return;
    case Operation::Media:
        if (!ok)
            m_media.present = false;
        if (m_media.speeds.isEmpty())
            m_media.speeds << QStringLiteral("MAX");
        // A failed query has just set present to false, so this is always true: a failed query
        // reports "no media" rather than an error.
        emit finished(ok || !m_media.present, {});
        return;
    case Operation::SaveIso: {
        const QString temp = m_tempFile;
        m_tempFile.clear();
        // The new image replaces the old one only after a clean exit; the emptied private folder
        // is then removed.
        if (ok && platform::ReplaceFile(temp, m_isoFile)) {
            QDir().rmdir(QFileInfo(temp).path());
            log(LogKind::Success, QStringLiteral("Save ISO image file completed!"));
            emit progress(100);
            emit finished(true, QStringLiteral("Save ISO image completed!"));
            return;
        }
        removeTemporaryImage(temp); // the previous image, if any, stays as it was
        if (m_aborting) {
            log(LogKind::Error, QStringLiteral("Write cancelled!"));
            emit finished(false, {});
            return;
        }
        // On a clean exit the failure can only come from the replace step, so the system's last
        // error text explains it.
        const QString detail =
            ok ? platform::SystemErrorText(platform::LastSystemError()) : m_failure;
        log(LogKind::Error, QStringLiteral("Write error!"));
        emit finished(false, QStringLiteral("Output File Error: ") + detail);
        return;
    }
    case Operation::Write:
        if (m_aborting) {
            log(LogKind::Error, QStringLiteral("Write cancelled!"));
            emit finished(false, {});
        } else if (!ok) {
            log(LogKind::Error, QStringLiteral("Write error!"));
            // Messages about reading or opening point at the source files, so they get a different
            // prefix from drive write errors.
            const QString prefix = m_failure.contains(QLatin1String("reading")) ||
                                           m_failure.contains(QLatin1String("Cannot open"))
                                       ? QStringLiteral("Source File Error: ")
                                       : QStringLiteral("Write Error: ");
            emit finished(false, prefix + m_failure);
        } else {
            log(LogKind::Success, QStringLiteral("Write completed!"));
            emit progress(100);
            emit finished(true, m_verified ? QStringLiteral("Write and verify complete!")
                                           : QStringLiteral("Write complete!"));
        }
        return;
    case Operation::Erase:
        if (ok) {
            log(LogKind::Success, QStringLiteral("Erase operation complete!"));
            emit finished(true, QStringLiteral("Erase operation complete."));
        } else {
            log(LogKind::Error, QStringLiteral("Error erasing disc!"));
            emit finished(false,
                          m_aborting ? QString() : QStringLiteral("Device Error: ") + m_failure);
        }
        return;
    case Operation::Eject:
    case Operation::CloseTray:
        emit finished(ok, ok ? QString() : QStringLiteral("Device Error: ") + m_failure);
        return;
    }
}

bool DiscWriter::listDrives()
{
    m_drives.clear();
    return start(Operation::Drives, {QStringLiteral("-devices")});
}

bool DiscWriter::queryMedia(const QString &drive)
{
    // Results from an earlier query are cleared before the new one fills them in.
    m_media = MediaInfo{};
    m_drive = drive;
    return start(Operation::Media,
                 {QStringLiteral("-outdev"), drive, QStringLiteral("-tell_media_space"),
                  QStringLiteral("-list_speeds")});
}

QStringList DiscWriter::layoutArguments(const DiscLayout &layout, const QString &label,
                                        const QStringList &moreExcluded) const
{
    // -md5 records checksums in the image, which the -check_md5 verification in write relies on.
    QStringList args{QStringLiteral("-joliet"),     QStringLiteral("on"),
                     QStringLiteral("-rockridge"),  QStringLiteral("on"),
                     QStringLiteral("-compliance"), QStringLiteral("joliet_long_names"),
                     QStringLiteral("-volid"),      label,
                     QStringLiteral("-md5"),        QStringLiteral("on")};
    QStringList excluded = layout.excluded;
    // Extra paths are added only if they lie inside the layout folder; outside it they could not
    // end up on the disc anyway.
    for (const QString &path : moreExcluded)
        if (path.startsWith(layout.folder + QLatin1Char('/')))
            excluded << path;
    if (!excluded.isEmpty())
        args << QStringLiteral("-not_paths") << excluded << QStringLiteral("--");
    return args;
}

bool DiscWriter::saveIso(const DiscLayout &layout, const QString &label, const QString &isoFile)
{
    if (isBusy()) {
        m_error = QStringLiteral("Another disc operation is running.");
        return false;
    }
    // The image grows beside its final name and replaces it only when
    // complete: a cancelled or failed write leaves the previous image.
    // It is made in a private folder of its own beside the target, where no one
    // else can plant a file or link; the writer creates the image there (a
    // writer given an existing empty file first inspects it as a medium).
    const QString target = canonicalPathOf(isoFile);
    // The temporary folder must outlive this function, since the writer fills it after saveIso
    // returns; processEnded or the destructor removes it.
    QTemporaryDir tempDir(target + QStringLiteral(".part-XXXXXX"));
    tempDir.setAutoRemove(false);
    if (!tempDir.isValid()) {
        m_error = QStringLiteral("Error creating ISO File. ") + tempDir.errorString();
        return false;
    }
    const QString tempFolder = canonicalPathOf(tempDir.path());
    const QString tempName = tempFolder + QStringLiteral("/image.iso");
    // The target and the private folder are excluded so that an image saved inside the project
    // folder does not include itself.
    QStringList args = layoutArguments(layout, label, {target, tempFolder});
    // One flush at the end: the image is on the disk before it replaces the old one.
    // "-end" writes and stops; "-commit" would load the new image's tree back
    // from the file for further work, which a saved image never gets.
    args << QStringLiteral("-stdio_sync") << QStringLiteral("end") << QStringLiteral("-outdev")
         << QStringLiteral("stdio:") + tempName << QStringLiteral("-map") << layout.folder
         << QStringLiteral("/") << QStringLiteral("-end");
    m_isoFile = target;
    m_tempFile = tempName;
    // If the start fails, the just-created folder is removed here, because processEnded will not
    // run.
    if (!start(Operation::SaveIso, args)) {
        removeTemporaryImage(tempName);
        m_tempFile.clear();
        return false;
    }
    log(LogKind::Header, QStringLiteral("========== SAVE IMAGE AS ISO FILE ... "));
    log(LogKind::File, QStringLiteral("File name: ") + QDir::toNativeSeparators(isoFile));
    log(LogKind::Progress, QStringLiteral("Preparing image..."));
    return true;
}

bool DiscWriter::write(const DiscLayout &layout, const QString &label, const QString &drive,
                       const QString &speed, bool verify)
{
    // An empty speed or "MAX" means the fastest speed; "24.00x" becomes "24.00c".
    QString speedArg = QStringLiteral("max");
    if (!speed.isEmpty() && speed.compare(QLatin1String("MAX"), Qt::CaseInsensitive) != 0) {
        QString s = speed;
        s.remove(QLatin1Char('x'));
        speedArg = QString::number(s.toDouble(), 'f', 2) + QLatin1Char('c');
    }
    QStringList args = layoutArguments(layout, label, {});
    args << QStringLiteral("-outdev") << drive << QStringLiteral("-speed") << speedArg
         << QStringLiteral("-map") << layout.folder << QStringLiteral("/")
         << QStringLiteral("-commit");
    // Verification reads the written session back against the MD5 recorded by -md5; a mismatch
    // counts as a failure.
    if (verify)
        args << QStringLiteral("-check_md5") << QStringLiteral("FAILURE") << QStringLiteral("--");
    // The disc is ejected after the write, and after verification when that was requested.
    args << QStringLiteral("-eject") << QStringLiteral("all");
    if (!start(Operation::Write, args))
        return false;
    log(LogKind::Header, QStringLiteral("========== WRITE DATA TO CD/DVD ... "));
    log(LogKind::Progress, QStringLiteral("Preparing image..."));
    return true;
}

bool DiscWriter::erase(const QString &drive)
{
    if (!start(Operation::Erase, {QStringLiteral("-outdev"), drive, QStringLiteral("-blank"),
                                  QStringLiteral("fast")}))
        return false;
    log(LogKind::Header, QStringLiteral("========== ERASE DISC ... "));
    log(LogKind::Progress, QStringLiteral("Erasing disc, please wait..."));
    return true;
}

bool DiscWriter::eject(const QString &drive)
{
    return start(Operation::Eject, {QStringLiteral("-outdev"), drive, QStringLiteral("-eject"),
                                    QStringLiteral("all")});
}

bool DiscWriter::closeTray(const QString &drive)
{
    // Taking hold of a drive loads its tray.
    return start(Operation::CloseTray, {QStringLiteral("-outdev"), drive, QStringLiteral("-toc")});
}

void DiscWriter::abort()
{
    // Repeated calls are ignored once an abort is under way.
    if (!isBusy() || !m_process || m_aborting)
        return;
    m_aborting = true;
    log(LogKind::Progress, QStringLiteral("Aborting write..."));
    // m_aborting makes processEnded report a cancellation, whatever exit status follows.
    m_process->terminate();
    // The writer cleans up on the signal; one that does not answer is ended.
    QTimer::singleShot(10000, m_process, [p = m_process] {
        if (p->state() != QProcess::NotRunning)
            p->kill();
    });
}

bool DiscWriter::waitForIdle(int timeoutMs)
{
    // The nested event loop keeps signals flowing. A negative timeout waits until finished is
    // emitted, and the result tells whether the writer really became idle.
    if (!isBusy())
        return true;
    QEventLoop loop;
    connect(this, &DiscWriter::finished, &loop, &QEventLoop::quit);
    if (timeoutMs >= 0)
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return !isBusy();
}

} // namespace pw::dist
