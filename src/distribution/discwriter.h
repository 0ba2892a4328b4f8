#pragma once

// Disc images and disc writing. The writing program runs as a separate
// process: a hung or crashed writer never takes the designer down, and its
// libraries never become part of a built application. Progress and messages
// arrive from the program's classified output, so nothing here blocks.
#include "disclayout.h"

#include <QObject>
#include <QProcess>
#include <QStringList>

#include <functional>
#include <vector>

namespace pw::dist {

struct DriveInfo
{
    QString address; // as the writer takes it: "/dev/sr0", "stdio:/tmp/disc.img"
    QString name;    // shown in the device list
};

struct MediaInfo
{
    bool present = false;
    bool writable = false;   // blank, appendable or overwritable
    bool rewritable = false; // a disc that can be erased and written again
    bool canErase = false;   // the drive can erase this kind of disc
    qint64 freeBytes = 0;
    QStringList speeds; // "MAX" when the drive reports none
    QString kind;       // the writer's words for the medium
};

// The writer program: PAGEWRIGHT_XORRISO when set, else "xorriso" on the
// search path; empty when it is not there.
QString WriterProgram();
QString MissingWriterMessage();
// Drives named in PAGEWRIGHT_BURN_DRIVES (";"-separated), such as
// "stdio:/tmp/disc.img"; they are listed like any drive.
std::vector<DriveInfo> ConfiguredDrives();
// Empty when the label can name a disc, else the message.
QString CheckDiscLabel(const QString &label);

// Why a write or a quick erase cannot start on the loaded medium, as the burn
// window says it; empty when it can.
QString WriteRefusal(const MediaInfo &media, qint64 imageBytes);
QString EraseRefusal(const MediaInfo &media);

class DiscWriter : public QObject
{
    Q_OBJECT
public:
    enum class Operation
    {
        None,
        Drives,
        Media,
        SaveIso,
        Write,
        Erase,
        Eject,
        CloseTray
    };

    explicit DiscWriter(QObject *parent = nullptr);
    ~DiscWriter() override; // ends a running writer and waits for it

    // Each starts one run of the writer and returns false (with `error()`)
    // when it cannot start; the end arrives through finished().
    bool listDrives();
    bool queryMedia(const QString &drive);
    bool saveIso(const DiscLayout &layout, const QString &label, const QString &isoFile);
    bool write(const DiscLayout &layout, const QString &label, const QString &drive,
               const QString &speed, bool verify = true);
    bool erase(const QString &drive);
    bool eject(const QString &drive);
    bool closeTray(const QString &drive);
    // Stops a running operation; finished() follows once the process ended.
    void abort();

    bool isBusy() const { return m_op != Operation::None; }
    Operation operation() const { return m_op; }
    QString error() const { return m_error; }
    // Results of the last listDrives() / queryMedia().
    const std::vector<DriveInfo> &drives() const { return m_drives; }
    const MediaInfo &media() const { return m_media; }

    // For tools and tests: runs the event loop until the operation ended.
    bool waitForIdle(int timeoutMs = -1);

signals:
    void logLine(pw::dist::LogKind kind, const QString &text);
    void progress(int percent);
    // ok: the operation succeeded; message: the box to show (empty: none).
    void finished(bool ok, const QString &message);

private:
    bool start(Operation op, const QStringList &args);
    void readOutput();
    void handleLine(const QString &line);
    void processEnded(int exitCode, QProcess::ExitStatus status);
    QStringList layoutArguments(const DiscLayout &layout, const QString &label,
                                const QStringList &moreExcluded) const;
    void log(LogKind kind, const QString &text);

    QProcess *m_process = nullptr;
    Operation m_op = Operation::None;
    QString m_error;
    QByteArray m_pending;
    bool m_aborting = false;
    bool m_verifying = false;
    bool m_verified = false;
    QString m_failure;  // first error the writer reported
    QString m_tempFile; // image being written, renamed on success
    QString m_isoFile;
    QString m_drive;
    std::vector<DriveInfo> m_drives;
    MediaInfo m_media;
};

} // namespace pw::dist
