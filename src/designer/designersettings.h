#pragma once

#include "model/types.h"

#include <QString>
#include <QStringList>

#include <array>

namespace pw {

// One entry of a recent list. Icon is the image index of the project kind
// (ProjectKindIcon); 6 when unknown.
struct TRecentProject
{
    QString ProjectName;
    QString ProjectFileName;
    int Icon = 6;
};

constexpr int RecentProjectCount = 10;
using TRecentList = std::array<TRecentProject, RecentProjectCount>;

// The grid and background settings of the designer.
struct DesignerSettings
{
    bool DisplayGrid = true;
    bool SnapToGrid = true;
    int GridSizeX = 8;
    int GridSizeY = 8;
    TColor BackgroundColor = clInfoBk;

    bool operator==(const DesignerSettings &) const = default;
};

// Smallest and largest grid step the grid dialog accepts.
constexpr int MinGridSize = 2;
constexpr int MaxGridSize = 99;

// The designer's settings file: a classic INI file. A file that cannot be
// read, or that is not text, reads as empty: every value takes its default
// and the next write replaces the whole file. Values that do not parse or
// are out of range read as their defaults.
class SettingsIniFile
{
public:
    explicit SettingsIniFile(const QString &fileName);

    const QString &fileName() const { return m_fileName; }
    // True when the file existed but could not be used; the next save rewrites it.
    bool damaged() const { return m_damaged; }

    DesignerSettings settings() const;
    void setSettings(const DesignerSettings &settings);

    // The RECENT section (or the DEMOPROJECTS section of the demo list).
    TRecentList recentList(const QString &section) const;
    void setRecentList(const QString &section, const TRecentList &list);

    QString value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);

    // Writes the file (in one step); false when it cannot be written.
    bool save();

private:
    void load();
    qsizetype findSection(const QString &section) const;
    qsizetype findKey(qsizetype header, const QString &key) const;
    int intValue(const QString &section, const QString &key, int fallback, int low, int high) const;

    QString m_fileName;
    QStringList m_lines;
    bool m_damaged = false;
};

// The image index of a project kind: desktop 0, desktop with scripts 1, web 2,
// web with scripts 3, CD menu 4, CD menu with scripts 5 (web wins over CD menu).
int ProjectKindIcon(TApplicationType type, TAppScriptType scriptType, int detail);

// Puts a project at the top of the recent list: an entry for the same file
// (letter case ignored) leaves its place, the entries above that place move
// down one, and the last one drops off when the file was not listed.
void AddRecentProject(TRecentList &list, const TRecentProject &entry);

// The items of the "Reopen" sub-menu: one per entry whose file exists (the
// index in the caption stays that of the list), or none.
struct ReopenItem
{
    int index = 0;
    QString caption;
};
QList<ReopenItem> ReopenItems(const TRecentList &list);

} // namespace pw
