/*
 * Keeps the settings file as a list of its text lines, so that lookups and edits work on those
 * lines and entries the designer does not know stay where they were. The constructor loads the
 * file once, and save writes the lines back in one step. value and setValue find a section and
 * then a key, both case-insensitively, and the typed readers and writers (settings, recentList and
 * their setters) map records onto keys of fixed names through them. The free functions below
 * maintain the recent project list: its kind icon, moving an entry to the top, and the captions of
 * the Reopen menu.
 */
#include "designer/designersettings.h"

#include "methods/inifile.h"
#include "platform/fileaccess.h"

#include <QRegularExpression>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <limits>

namespace pw {

namespace {

const QString SettingsSection = QStringLiteral("SETTINGS");

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

SettingsIniFile::SettingsIniFile(const QString &fileName) : m_fileName(fileName)
{
    // Loading happens only here, so later changes to the file on disk are not seen by this object.
    load();
}

void SettingsIniFile::load()
{
    // State is reset first, so a missing file gives an empty, undamaged list.
    m_lines.clear();
    m_damaged = false;
    if (!QFile::exists(m_fileName))
        return;
    // Settings are small; anything far larger is not ours.
    QByteArray bytes;
    // A failed read marks the file damaged and leaves no lines, so every value reads as its
    // default and the next save replaces the whole file.
    if (!platform::ReadWholeFile(m_fileName, 1024 * 1024, bytes)) {
        m_damaged = true;
        return;
    }
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    // Invalid UTF-8 or any NUL byte counts as not text, with the same result as a failed read.
    if (decode.hasError() || bytes.contains('\0')) {
        m_damaged = true;
        return;
    }
    // The alternation tries \r\n first, so a CRLF pair is one break and not two.
    m_lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // Trailing empty lines are dropped because save adds one line end. For example, "a\r\n" splits
    // to "a" and "", the empty one goes, and save writes "a\r\n" again instead of growing the
    // file.
    while (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

// Only the first header with a matching name is found; -1 when none matches.
qsizetype SettingsIniFile::findSection(const QString &section) const
{
    QString name;
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (IsIniSectionHeader(m_lines.at(i), &name) &&
            name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype SettingsIniFile::findKey(qsizetype header, const QString &key) const
{
    // The scan stops at the next section header. The key is the text before the first '=',
    // trimmed, and eq > 0 skips lines with no '=' or a leading '='. The first match wins.
    for (qsizetype i = header + 1; i < m_lines.size() && !IsIniSectionHeader(m_lines.at(i)); ++i) {
        const QString &line = m_lines.at(i);
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString SettingsIniFile::value(const QString &section, const QString &key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return {};
    const qsizetype line = findKey(header, key);
    if (line < 0)
        return {};
    const QString &text = m_lines.at(line);
    // Everything after the first '=' is returned as it stands, untrimmed, so "Name = x" gives "
    // x". A missing section or key gives an empty string.
    return text.mid(text.indexOf(u'=') + 1);
}

void SettingsIniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // Line breaks would split the entry into lines of their own.
    QString clean = value;
    // Replacing each CR and LF with a space keeps the entry on one line.
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString entry = key + u'=' + clean;
    qsizetype header = findSection(section);
    // A new section goes at the end, after one blank line unless the file is empty or already ends
    // blank.
    if (header < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << u'[' + section + u']' << entry;
        return;
    }
    const qsizetype line = findKey(header, key);
    // The whole line is replaced, so the key is rewritten with the spelling passed in.
    if (line >= 0) {
        m_lines[line] = entry;
        return;
    }
    // The entry goes after the section's last non-blank line. For example, with the header at 0,
    // "a=1" at 1, a blank at 2 and "[X]" at 3, end runs to 3, backs up to 2, and the entry is
    // inserted at 2, ahead of the blank.
    qsizetype end = header + 1;
    while (end < m_lines.size() && !IsIniSectionHeader(m_lines.at(end)))
        ++end;
    // Keep a blank line that separates this section from the next one.
    while (end > header + 1 && m_lines.at(end - 1).trimmed().isEmpty())
        --end;
    m_lines.insert(end, entry);
}

int SettingsIniFile::intValue(const QString &section, const QString &key, int fallback, int low,
                              int high) const
{
    bool ok = false;
    // Parsing as a long long lets values beyond int range fail the range check instead of
    // wrapping. A missing key, a non-number or an out-of-range value gives the fallback; for
    // example, GRIDSIZEX=150 is above 99 and reads as 8.
    const qlonglong v = value(section, key).trimmed().toLongLong(&ok);
    return ok && v >= low && v <= high ? int(v) : fallback;
}

DesignerSettings SettingsIniFile::settings() const
{
    DesignerSettings s;
    // Only 0 and 1 are accepted; anything else reads as the default, true.
    s.DisplayGrid = intValue(SettingsSection, QStringLiteral("DISPLAYGRID"), 1, 0, 1) != 0;
    s.SnapToGrid = intValue(SettingsSection, QStringLiteral("SNAPTOGRID"), 1, 0, 1) != 0;
    s.GridSizeX =
        intValue(SettingsSection, QStringLiteral("GRIDSIZEX"), 8, MinGridSize, MaxGridSize);
    s.GridSizeY =
        intValue(SettingsSection, QStringLiteral("GRIDSIZEY"), 8, MinGridSize, MaxGridSize);
    bool ok = false;
    // Both the signed and the unsigned 32-bit ranges are accepted, so a colour written negative by
    // setSettings reads back to the same bits. A missing or unparsable value keeps the struct's
    // default colour.
    const qlonglong color =
        value(SettingsSection, QStringLiteral("BACKGROUNDCOLOR")).toLongLong(&ok);
    if (ok && color >= std::numeric_limits<qint32>::min() &&
        color <= std::numeric_limits<quint32>::max())
        s.BackgroundColor = TColor(quint32(color));
    return s;
}

void SettingsIniFile::setSettings(const DesignerSettings &s)
{
    // The five keys are always written together.
    setValue(SettingsSection, QStringLiteral("DISPLAYGRID"), boolText(s.DisplayGrid));
    setValue(SettingsSection, QStringLiteral("SNAPTOGRID"), boolText(s.SnapToGrid));
    setValue(SettingsSection, QStringLiteral("GRIDSIZEX"), QString::number(s.GridSizeX));
    setValue(SettingsSection, QStringLiteral("GRIDSIZEY"), QString::number(s.GridSizeY));
    // Written as signed 32-bit, so a colour with its top bit set is written as a negative number.
    setValue(SettingsSection, QStringLiteral("BACKGROUNDCOLOR"),
             QString::number(qint32(s.BackgroundColor)));
}

TRecentList SettingsIniFile::recentList(const QString &section) const
{
    TRecentList list;
    // Slots use the keys NAMEn, FILENAMEn and ICONn for n from 0 to 9. Missing names read as
    // empty, and an icon outside 0..6 reads as 6.
    for (int i = 0; i < RecentProjectCount; ++i) {
        const QString n = QString::number(i);
        list[i].ProjectName = value(section, QStringLiteral("NAME") + n);
        list[i].ProjectFileName = value(section, QStringLiteral("FILENAME") + n);
        list[i].Icon = intValue(section, QStringLiteral("ICON") + n, 6, 0, 6);
    }
    return list;
}

void SettingsIniFile::setRecentList(const QString &section, const TRecentList &list)
{
    for (int i = 0; i < RecentProjectCount; ++i) {
        const QString n = QString::number(i);
        // All ten slots are written, empty ones included, so a shorter list overwrites stale
        // entries.
        setValue(section, QStringLiteral("NAME") + n, list[i].ProjectName);
        setValue(section, QStringLiteral("FILENAME") + n, list[i].ProjectFileName);
        setValue(section, QStringLiteral("ICON") + n, QString::number(list[i].Icon));
    }
}

bool SettingsIniFile::save()
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file as it was.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Lines are joined with CRLF, with one final CRLF, and written as UTF-8.
    file.write((m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!file.commit())
        return false;
    // The file now holds this object's content, so it is no longer damaged.
    m_damaged = false;
    return true;
}

int ProjectKindIcon(TApplicationType type, TAppScriptType scriptType, int detail)
{
    const int script = scriptType == apstScript ? 1 : 0;
    // Web is tested before the CD menu detail, so a web project with detail 2 still gets 2 or 3. A
    // desktop project with detail 2 and no script gets 4.
    if (type == atWebStandAlone)
        return 2 + script;
    if (detail == 2)
        return 4 + script;
    return script;
}

void AddRecentProject(TRecentList &list, const TRecentProject &entry)
{
    // When the file is not listed, place stays at the last slot, which the shift then overwrites.
    // If it is found at 3, slots 2, 1 and 0 move down one, slot 0 takes the entry, and slots 4 to
    // 9 keep their contents. Empty file names never match.
    int place = RecentProjectCount - 1;
    for (int i = 0; i < RecentProjectCount; ++i)
        if (!list[i].ProjectFileName.isEmpty() &&
            list[i].ProjectFileName.compare(entry.ProjectFileName, Qt::CaseInsensitive) == 0) {
            place = i;
            break;
        }
    for (int i = place; i > 0; --i)
        list[i] = list[i - 1];
    list[0] = entry;
}

QList<ReopenItem> ReopenItems(const TRecentList &list)
{
    QList<ReopenItem> items;
    for (int i = 0; i < RecentProjectCount; ++i) {
        const TRecentProject &p = list[i];
        // Entries with an empty file name, or whose path is not an existing file (a folder, for
        // example), are skipped.
        if (p.ProjectFileName.isEmpty() || !QFileInfo(p.ProjectFileName).isFile())
            continue;
        // The caption is "index [name] path", with the list index kept, so skipped entries leave
        // gaps in the numbering.
        const QString name = p.ProjectName.isEmpty() ? QStringLiteral("[Untitled]") : p.ProjectName;
        items.append({i, QString::number(i) + QStringLiteral(" [") + name + QStringLiteral("] ") +
                             p.ProjectFileName});
    }
    return items;
}

} // namespace pw
