#pragma once

// The options of an autorun CD menu project: the dialog of a new project
// (folder, program name, icon, disc label, pages) and the one shown before
// burning an existing project (icon and disc label).
#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pw {

struct AppState;

struct CDMenuProjectSettings
{
    QString folder;         // without a trailing separator
    QString executableName; // as typed, trimmed
    bool mainPage = true;
    bool splashScreen = true;
    bool fullScreenBackground = true;
};

class TCDMenuProjectForm : public QDialog
{
    Q_OBJECT
public:
    enum class Mode
    {
        NewProject,
        ExistingProject
    };

    // programFolder: where a default "autorun.ico" may lie; documentsFolder:
    // where the folder chooser starts when no folder is typed.
    TCDMenuProjectForm(Mode mode, const QString &programFolder, const QString &documentsFolder,
                       QWidget *parent = nullptr);

    // Existing projects: the folder and the program's name are fixed.
    void setExisting(const QString &folder, const QString &executableName,
                     const QString &builtFileName);
    // The icon chosen (the "..." button sets it; tests set it directly).
    void setIconFile(const QString &file);

    CDMenuProjectSettings settings() const;
    QString discLabel() const;
    QString previewText() const;

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshPreview();
    void showIcon(const QString &file);
    void selectFolder();
    void selectIcon();
    bool acceptNew();
    bool acceptExisting();
    bool copyIcon(const QString &folder);
    bool fail(QWidget *field, const QString &text, const QString &caption);

    Mode m_mode;
    QString m_programFolder;
    QString m_documentsFolder;
    QString m_iconFile;
    QString m_builtFileName;
    QString m_infText;
    QLineEdit *m_folder = nullptr;
    QPushButton *m_selectFolder = nullptr;
    QLineEdit *m_fileName = nullptr;
    QLabel *m_fileNameLabel = nullptr;
    QLabel *m_icon = nullptr;
    QPushButton *m_selectIcon = nullptr;
    QLineEdit *m_label = nullptr;
    QCheckBox *m_main = nullptr;
    QCheckBox *m_splash = nullptr;
    QCheckBox *m_background = nullptr;
    QPlainTextEdit *m_preview = nullptr;
};

// Runs a dialog until it closes (exec() in the designer; tests script it).
using RunModal = std::function<void(QDialog *)>;

// The dialog of a new CD menu project; the folder's autorun files are written
// when it closes with OK. Empty when cancelled.
std::optional<CDMenuProjectSettings>
GetCDMenuProjectSettings(QWidget *parent, const AppState &state, const RunModal &run);

// The dialog before burning the saved project of `state`: the disc label, or
// empty when cancelled or refused.
std::optional<QString> SetCDInfo(QWidget *parent, const AppState &state, const RunModal &run);

} // namespace pw
