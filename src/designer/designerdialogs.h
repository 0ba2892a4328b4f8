#pragma once

#include "designer/designersettings.h"
#include "model/types.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

namespace pw {

// The kind of a new project as the "New Project" dialog offers it.
struct NewProjectKind
{
    TApplicationType type = atNormal;
    TAppScriptType scriptType = apstScript;
    qint32 detail = 0;
    bool operator==(const NewProjectKind &) const = default;
};

// One row of the "New Project" dialog.
struct NewProjectRow
{
    QString group;
    QString name;
    QString description;
    NewProjectKind kind;
    bool available = true;
};
const QList<NewProjectRow> &NewProjectRows();

// "New Project": the kinds grouped by application type. OK or a double-click
// accepts the selected row; a kind that is not available yet cannot be chosen.
class TNewProjectForm : public QDialog
{
    Q_OBJECT

public:
    explicit TNewProjectForm(QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    QPushButton *okButton() const { return m_ok; }
    std::optional<NewProjectKind> chosenKind() const;

private:
    void updateOk();

    QTreeWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
};

// The grid dialog: two spin boxes from 2 to 99.
class TGridSizeForm : public QDialog
{
    Q_OBJECT

public:
    TGridSizeForm(int x, int y, QWidget *parent = nullptr);
    int gridX() const;
    int gridY() const;

private:
    QSpinBox *m_x = nullptr;
    QSpinBox *m_y = nullptr;
};

// The projects offered at start: recently saved ones and the demo projects.
class TRecentProjectsForm : public QDialog
{
    Q_OBJECT

public:
    // Entries whose files exist; demo files are relative to projectsFolder.
    TRecentProjectsForm(const TRecentList &recent, const TRecentList &demos,
                        const QString &projectsFolder, QWidget *parent = nullptr);
    bool isEmpty() const { return m_rows == 0; }
    QString chosenFile() const;
    QTreeWidget *list() const { return m_list; }

private:
    QTreeWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
    int m_rows = 0;
};

// "What's New?": the tips document beside the program.
class TWhatsNewForm : public QDialog
{
    Q_OBJECT

public:
    // False when the document is missing or cannot be read.
    TWhatsNewForm(const QString &tipsFile, bool showStartupCheck, QWidget *parent = nullptr);
    bool loaded() const { return m_loaded; }
    // The "Show this on startup" mark.
    bool showOnStartup() const;

private:
    QCheckBox *m_check = nullptr;
    bool m_loaded = false;
};

// The image of a project kind (0 to 6) for lists and the tree root.
QIcon ProjectKindImage(int icon, bool changed = false);

} // namespace pw
