#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace pw {

// True for a "[Section]" header line (spaces around it and around the name
// allowed); the name without the brackets goes to `name`.
bool IsIniSectionHeader(const QString &line, QString *name = nullptr);

// A classic INI file edited in place: "[Section]" headers and "Key=Value"
// lines, names compared without letter case; comments, blank lines and every
// other line are kept as they were. Saving replaces the file in one step.
class IniFile
{
public:
    explicit IniFile(const QString &fileName) : m_fileName(fileName) {}

    // The format has no limit of its own; a larger file is refused.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    // A missing file reads as empty; false when the file exists but cannot be
    // read, is not a plain file (a pipe, a device) or is larger than MaxFileSize.
    bool load();
    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    bool save() const;

private:
    // Index of the section's header line, -1 when absent.
    qsizetype findSection(const QString &section) const;
    // Index of the key's line within the section, -1 when absent.
    qsizetype findKey(qsizetype header, const QString &key) const;
    qsizetype sectionEnd(qsizetype header) const;

    QString m_fileName;
    QStringList m_lines;
    QString m_lineEnd = QStringLiteral("\r\n");
};

} // namespace pw
