/*
 * Creates, reads and rewrites the autorun files of a CD menu project folder. New text comes from
 * AutorunInfText and AutorunShText. UpdateAutorunInf merges the keys open, icon and label into an
 * existing "autorun.inf". All writes go through WriteTextFile, so a failed write leaves the old
 * file unchanged. decode and AutorunInfBytes are paired: whatever encoding the writer picks, the
 * reader accepts.
 */
#include "autorunfile.h"

#include "platform/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace pw::dist {

namespace {

const QLatin1String kEol("\r\n");

// Only a blank triggers the quotes, e.g. "My Menu.exe" becomes "\"My Menu.exe\"", while "menu.exe"
// stays bare; both autorun.inf writers use this one function.
QString openValue(const QString &executableName)
{
    return executableName.contains(QLatin1Char(' '))
               ? QLatin1Char('"') + executableName + QLatin1Char('"')
               : executableName;
}

QString autorunPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("autorun.inf"));
}

// Reads the file in any of the forms AutorunInfBytes writes (and UTF-8).
QString decode(const QByteArray &bytes)
{
    // Little-endian UTF-16: each pair of bytes after the mark forms one code unit, low byte first;
    // an odd trailing byte is dropped.
    if (bytes.startsWith("\xFF\xFE")) {
        QString text;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text += QChar(char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8)));
        return text;
    }
    QString text = QString::fromUtf8(bytes);
    // A UTF-8 byte order mark decodes to U+FEFF, which would otherwise stick to the first section
    // header and stop it from matching "[autorun]".
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

QByteArray AutorunInfBytes(const QString &text)
{
    // Plain ASCII is written as single bytes; any character at or above 0x80 switches the whole
    // text to UTF-16.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return text.toLatin1();
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text) {
        // Low byte before high byte, matching the mark written just above and what decode expects.
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

QString AutorunInfText(const QString &executableName, const QString &label)
{
    return QStringLiteral("[autorun]") + kEol + QStringLiteral("open=") +
           openValue(executableName) + kEol + QStringLiteral("icon=autorun.ico") + kEol +
           QStringLiteral("label=") + label + kEol;
}

QString AutorunShText(const QString &programFileName)
{
    // Single quotes take every character literally; a quote itself is
    // closed, escaped and reopened.
    QString quoted = programFileName;
    // For example it's.bin becomes it'\''s.bin, which the script then wraps as './it'\''s.bin'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    // The script changes to its own folder, so a relative program name works wherever the disc is
    // mounted; exec replaces the shell and passes on every argument.
    return QStringLiteral("#!/bin/sh\n"
                          "# Started by the desktop when the disc is inserted.\n"
                          "cd \"$(dirname \"$0\")\" || exit 1\n"
                          "exec ./'") +
           quoted + QStringLiteral("' \"$@\"\n");
}

bool CopyFileSafely(const QString &from, const QString &to, QString *error)
{
    // canonicalFilePath is empty for a path that does not exist, so the same-file shortcut applies
    // only when both files already exist.
    const QString a = QFileInfo(from).canonicalFilePath();
    const QString b = QFileInfo(to).canonicalFilePath();
    if (!a.isEmpty() && a == b)
        return true;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = source.errorString();
        return false;
    }
    // The whole source is read into memory and written in one go.
    return WriteTextFile(to, source.readAll(), error);
}

QString ReadAutorunLabel(const QString &folder, const QString &fallback)
{
    QFile file(autorunPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return fallback;
    // Only the first 64 KiB are examined; splitting on '\n' and trimming also handles CR LF line
    // ends.
    const QString text = decode(file.read(64 * 1024));
    bool inSection = false;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Entering any other section ends the search area; more than one [autorun] section is
            // allowed, and the first label found in any of them wins.
            inSection = line.compare(QLatin1String("[autorun]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inSection && eq > 0 &&
            line.left(eq).trimmed().compare(QLatin1String("label"), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return fallback;
}

bool WriteTextFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and renames it only in commit; a short write also
    // counts as failure, and the target is then left untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool UpdateAutorunInf(const QString &folder, const QString &executableName, const QString &label,
                      QString *error)
{
    QStringList lines;
    QFile file(autorunPath(folder));
    // A missing or unreadable file is not an error: the lines start empty and a fresh section is
    // built.
    if (file.open(QIODevice::ReadOnly)) {
        QString text = decode(file.read(1024 * 1024));
        text.replace(kEol, QStringLiteral("\n"));
        lines = text.split(QLatin1Char('\n'));
        // Trailing blank lines are removed so that keys appended at the end of the file do not sit
        // after blank lines.
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        file.close();
    }
    const QList<QPair<QString, QString>> keys{
        {QStringLiteral("open"), openValue(executableName)},
        {QStringLiteral("icon"), QStringLiteral("autorun.ico")},
        {QStringLiteral("label"), label}};
    qsizetype section = -1;
    // The loop does not break, so with several [autorun] headers the last one is updated.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).trimmed().compare(QLatin1String("[autorun]"), Qt::CaseInsensitive) == 0)
            section = i;
    if (section < 0) {
        lines << QStringLiteral("[autorun]");
        section = lines.size() - 1;
    }
    for (const auto &[key, value] : keys) {
        qsizetype end = section + 1;
        bool done = false;
        // The section ends at the next line starting with '['. A key is replaced in place the
        // first time it appears; otherwise it is inserted at the section's end. Since inserts land
        // after `section`, that index stays valid for the next key.
        for (; end < lines.size() && !lines.at(end).trimmed().startsWith(QLatin1Char('[')); ++end) {
            const QString line = lines.at(end);
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
                lines[end] = key + QLatin1Char('=') + value;
                done = true;
                break;
            }
        }
        if (!done)
            lines.insert(end, key + QLatin1Char('=') + value);
    }
    // The lines are always written back with CR LF ends and a final line end, whatever line ends
    // the file had before.
    return WriteTextFile(autorunPath(folder), AutorunInfBytes(lines.join(kEol) + kEol), error);
}

QString CheckExecutableName(const QString &name)
{
    const QString trimmed = name.trimmed();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    // The ".." test also rejects names such as "a..b", and a trailing dot is refused on its own.
    bool bad = trimmed.isEmpty() || trimmed == QLatin1String(".") ||
               trimmed.contains(QLatin1String("..")) || trimmed.endsWith(QLatin1Char('.'));
    for (const QChar c : trimmed)
        if (forbidden.contains(c) || c.unicode() < 32 || c.category() == QChar::Other_Control)
            bad = true;
    return bad ? QStringLiteral("Invalid file name!") : QString();
}

} // namespace pw::dist
