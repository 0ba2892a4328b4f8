/*
 * Holds an INI file as a list of lines. load splits the text, value and setValue locate lines
 * through findSection, sectionEnd and findKey, and save joins the lines with the line ending seen
 * at load. Lines that are not set come back out unchanged. load must come first: an IniFile that
 * was never loaded has no lines, and save would write only what setValue added.
 */
#include "methods/inifile.h"

#include "methods/arguments.h"
#include "platform/fileaccess.h"

#include <QFile>
#include <QSaveFile>

namespace pw {

bool IsIniSectionHeader(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    // A lone "[" is rejected. "[]" is accepted as a header with an empty name.
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool IniFile::load()
{
    m_lines.clear();
    // A missing file leaves no lines and keeps the CRLF line end.
    if (!QFile::exists(m_fileName))
        return true;
    QByteArray bytes;
    if (!platform::ReadWholeFile(m_fileName, MaxFileSize, bytes))
        return false;
    const QString text = QString::fromUtf8(bytes);
    // LF is kept only when the text has LF and no CRLF at all. A mixed or empty file is saved with
    // CRLF.
    if (!text.contains(QLatin1String("\r\n")) && text.contains(u'\n'))
        m_lineEnd = QStringLiteral("\n");
    m_lines = ArgumentLines(text);
    return true;
}

qsizetype IniFile::findSection(const QString &section) const
{
    QString name;
    // The first matching header wins, so later copies of a section are never read or changed.
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (IsIniSectionHeader(m_lines.at(i), &name) &&
            name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype IniFile::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    // A section runs up to the next header or the end of the file.
    while (i < m_lines.size() && !IsIniSectionHeader(m_lines.at(i)))
        ++i;
    return i;
}

qsizetype IniFile::findKey(qsizetype header, const QString &key) const
{
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const QString &line = m_lines.at(i);
        const qsizetype eq = line.indexOf(u'=');
        // eq > 0 skips lines that begin with '='. Keys are compared trimmed and without letter
        // case, and the first match wins.
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype at = findKey(header, key);
    if (at < 0)
        return std::nullopt;
    const QString &line = m_lines.at(at);
    // The value is everything after the first '='. For example "a = b=c" gives "b=c".
    QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
    // Quotes are removed only when the same kind stands at both ends, so "'x" stays as it is.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // The line is written without spaces or quotes around the value.
    const QString line = key + u'=' + value;
    qsizetype header = findSection(section);
    if (header < 0) {
        // A blank line is added to separate the new section from any content before it.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + section + u']');
        m_lines.append(line);
        return;
    }
    const qsizetype at = findKey(header, key);
    if (at >= 0) {
        m_lines[at] = line;
        return;
    }
    // After the section's last non-blank line.
    qsizetype insertAt = sectionEnd(header);
    // For example, with lines [S], a=1, "", [T], sectionEnd is 3, which backs up to 2. Inserting
    // there keeps the blank line before [T].
    while (insertAt > header + 1 && m_lines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, line);
}

bool IniFile::save() const
{
    QString text;
    for (const QString &line : m_lines)
        text += line + m_lineEnd;
    const QByteArray bytes = text.toUtf8();
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace pw
