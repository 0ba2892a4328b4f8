/*
 * Collects the options of an autorun disc menu project and writes the folder's autorun files when
 * the user confirms. One dialog class serves two modes: for a new project the folder, program
 * name, icon, label and pages are all editable, while for an existing project `setExisting` fills
 * in a fixed folder and program name and only the icon and label can change. Every edit of the
 * name or label rebuilds the autorun.inf text in `m_infText` through `refreshPreview`. `accept`
 * runs `acceptNew` or `acceptExisting`, which check the input, ask before replacing files, copy
 * the icon and write autorun.inf and the shell starter. The dialog closes only when those steps
 * succeed. `GetCDMenuProjectSettings` and `SetCDInfo` build the form, hand it to the caller's
 * `RunModal`, and return a value only when the result is Accepted.
 */
#include "designer/cdmenudialogs.h"

#include "distribution/autorunfile.h"
#include "distribution/discwriter.h"
#include "model/appstate.h"
#include "platform/messagebox.h"
#include "platform/system.h"
#include "storage/build.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace pw {

namespace {

const QString kIconName = QStringLiteral("autorun.ico");
const QString kInfName = QStringLiteral("autorun.inf");
const QString kShName = QStringLiteral("autorun.sh");

// A Yes/No question; callers treat every answer other than Yes as a refusal.
platform::MessageResult ask(const QString &text, const QString &caption, platform::MessageIcon icon)
{
    return platform::ShowMessage({text, caption, icon, platform::MessageButtons::YesNo});
}

// The name of the program in "autorun.inf" keeps Windows' form.
QString windowsProgramName(const QString &name)
{
    // The suffix check ignores case. For example "Menu" becomes "Menu.exe", while "MENU.EXE" is
    // left as it is.
    return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)
               ? name
               : name + QStringLiteral(".exe");
}

// Returns true without writing anything on platforms whose programs have a suffix. On other
// platforms it writes autorun.sh next to the project, and a write failure puts its message into
// `*error` and returns false.
bool writeShellStarter(const QString &folder, const QString &program, QString *error)
{
    // Only where built programs carry no suffix: there the desktops look for
    // this file on inserted media.
    if (!platform::ExecutableSuffix().isEmpty())
        return true;
    const QString file = QDir(folder).filePath(kShName);
    if (!dist::WriteTextFile(file, dist::AutorunShText(program).toUtf8(), error))
        return false;
    // Execute bits are added to the current permissions, so the file's read and write bits are
    // kept.
    QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeGroup |
                                    QFile::ExeOther);
    return true;
}

} // namespace

// Rows are laid out top to bottom; each row's last widget takes the current `row` and the
// post-increment moves on to the next one.
TCDMenuProjectForm::TCDMenuProjectForm(Mode mode, const QString &programFolder,
                                       const QString &documentsFolder, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_programFolder(programFolder),
      m_documentsFolder(documentsFolder)
{
    setObjectName(QStringLiteral("CDMenuProjectForm"));
    setWindowTitle(QStringLiteral("AutoRun CD Menu Project Options"));
    auto *grid = new QGridLayout;
    int row = 0;

    auto *folderLabel = new QLabel(QStringLiteral("Project &Folder:"), this);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("FolderEdit"));
    folderLabel->setBuddy(m_folder);
    m_selectFolder = new QPushButton(QStringLiteral("&Select..."), this);
    m_selectFolder->setObjectName(QStringLiteral("SelectFolderButton"));
    // Enter in a field presses OK, not the choosers.
    m_selectFolder->setAutoDefault(false);
    connect(m_selectFolder, &QPushButton::clicked, this, &TCDMenuProjectForm::selectFolder);
    grid->addWidget(folderLabel, row, 0);
    grid->addWidget(m_folder, row, 1);
    grid->addWidget(m_selectFolder, row++, 2);

    m_fileNameLabel = new QLabel(QStringLiteral("&Executable File Name:"), this);
    m_fileName = new QLineEdit(QStringLiteral("autorun"), this);
    m_fileName->setObjectName(QStringLiteral("FileNameEdit"));
    m_fileNameLabel->setBuddy(m_fileName);
    grid->addWidget(m_fileNameLabel, row, 0);
    // The name field spans columns 1 and 2 because this row has no chooser button.
    grid->addWidget(m_fileName, row++, 1, 1, 2);

    auto *iconLabel = new QLabel(QStringLiteral("CD &Icon:"), this);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("IconImage"));
    // The fixed 40x40 frame leaves room around the 32x32 pixmap that `showIcon` draws.
    m_icon->setFixedSize(40, 40);
    m_icon->setFrameShape(QFrame::StyledPanel);
    m_icon->setAlignment(Qt::AlignCenter);
    m_selectIcon = new QPushButton(QStringLiteral("&Change..."), this);
    m_selectIcon->setObjectName(QStringLiteral("SelectIconButton"));
    iconLabel->setBuddy(m_selectIcon);
    m_selectIcon->setAutoDefault(false);
    connect(m_selectIcon, &QPushButton::clicked, this, &TCDMenuProjectForm::selectIcon);
    auto *iconRow = new QHBoxLayout;
    iconRow->addWidget(m_icon);
    iconRow->addWidget(m_selectIcon);
    iconRow->addStretch();
    grid->addWidget(iconLabel, row, 0);
    grid->addLayout(iconRow, row++, 1, 1, 2);

    auto *labelLabel = new QLabel(QStringLiteral("CD &Label:"), this);
    m_label = new QLineEdit(QStringLiteral("CDRom"), this);
    m_label->setObjectName(QStringLiteral("LabelEdit"));
    m_label->setMaxLength(32); // the longest volume label
    labelLabel->setBuddy(m_label);
    grid->addWidget(labelLabel, row, 0);
    grid->addWidget(m_label, row++, 1, 1, 2);

    m_main = new QCheckBox(QStringLiteral("&Main"), this);
    m_main->setObjectName(QStringLiteral("MainCheck"));
    m_main->setChecked(true);
    // Main stays checked and cannot be changed; `settings()` sets `mainPage` to true whatever the
    // box shows.
    m_main->setEnabled(false);
    m_splash = new QCheckBox(QStringLiteral("S&plash Screen"), this);
    m_splash->setObjectName(QStringLiteral("SplashCheck"));
    m_splash->setChecked(true);
    m_background = new QCheckBox(QStringLiteral("Full Screen &Background"), this);
    m_background->setObjectName(QStringLiteral("BackgroundCheck"));
    m_background->setChecked(true);
    auto *pages = new QHBoxLayout;
    pages->addWidget(m_main);
    pages->addWidget(m_splash);
    pages->addWidget(m_background);
    pages->addStretch();
    auto *pagesLabel = new QLabel(QStringLiteral("Pages:"), this);
    grid->addWidget(pagesLabel, row, 0);
    grid->addLayout(pages, row++, 1, 1, 2);

    auto *help = new QLabel(
        QStringLiteral("<b>Project Folder</b>: every file of the project lives here and the whole "
                       "folder is written to the disc.<br><b>Executable File Name</b>: the name "
                       "of the built program that starts when the disc is inserted.<br><b>CD "
                       "Icon</b>: the picture of the disc (autorun.ico).<br><b>CD Label</b>: the "
                       "name of the disc, at most 32 characters.<br><b>Pages</b>: the main menu "
                       "page, a splash screen shown at start and a full-screen background."),
        this);
    help->setWordWrap(true);
    help->setObjectName(QStringLiteral("HelpText"));

    // The preview is never shown, but it holds the same text that `previewText()` returns and that
    // `acceptNew` writes.
    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("PreviewMemo"));
    m_preview->setReadOnly(true);
    m_preview->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addLayout(grid, 3);
    top->addWidget(help, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_preview);
    layout->addWidget(buttons);

    // These connections are made before the mode branch, so the existing-mode `setText("CDROM")`
    // below already rebuilds the preview.
    connect(m_fileName, &QLineEdit::textChanged, this, &TCDMenuProjectForm::refreshPreview);
    connect(m_label, &QLineEdit::textChanged, this, &TCDMenuProjectForm::refreshPreview);
    if (m_mode == Mode::ExistingProject) {
        // The "CDRom" default becomes "CDROM" here, and `setExisting` later replaces it with the
        // label read from the folder.
        m_label->setText(QStringLiteral("CDROM"));
        m_folder->setReadOnly(true);
        m_selectFolder->hide();
        m_fileName->setReadOnly(true);
        // The casts give the initializer list a single element type so that the loop can iterate
        // over it.
        for (QWidget *w :
             {static_cast<QWidget *>(m_main), static_cast<QWidget *>(m_splash),
              static_cast<QWidget *>(m_background), static_cast<QWidget *>(pagesLabel)})
            w->hide();
        m_label->setFocus();
    } else {
        m_folder->setFocus();
    }
    // In new mode no text has changed since the connections were made, so the preview is built
    // here for the first time.
    refreshPreview();
}

void TCDMenuProjectForm::setExisting(const QString &folder, const QString &executableName,
                                     const QString &builtFileName)
{
    // The folder is shown with native separators; `acceptExisting` converts it back before use.
    m_folder->setText(QDir::toNativeSeparators(folder));
    m_fileName->setText(executableName);
    m_builtFileName = builtFileName;
    // The label is cut to 32 characters to match the field's maximum length.
    m_label->setText(dist::ReadAutorunLabel(folder, QStringLiteral("CDROM")).left(32));
    // An icon already in the folder is only displayed and is not stored in `m_iconFile`, so
    // `copyIcon` never copies it onto itself.
    const QString icon = QDir(folder).filePath(kIconName);
    if (QFileInfo::exists(icon))
        showIcon(icon);
}

void TCDMenuProjectForm::setIconFile(const QString &file)
{
    m_iconFile = file;
    showIcon(file);
}

// Stores the file in the label's "iconFile" property so that `showEvent` can draw it again once
// the dialog is on screen.
void TCDMenuProjectForm::showIcon(const QString &file)
{
    // Drawn for the screen's pixel ratio, so it stays sharp on HiDPI screens.
    const qreal ratio = window()->windowHandle() ? window()->windowHandle()->devicePixelRatio()
                                                 : devicePixelRatioF();
    QPixmap pixmap = QIcon(file).pixmap(QSize(32, 32), ratio);
    m_icon->setPixmap(pixmap);
    m_icon->setProperty("iconFile", file);
}

// Icons set before showing were drawn for a guessed ratio; this redraws them for the ratio of the
// screen the dialog actually opened on.
void TCDMenuProjectForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Now on its screen: the icon is drawn again for that screen's pixel ratio.
    const QString file = m_icon->property("iconFile").toString();
    if (!file.isEmpty())
        showIcon(file);
}

// Trailing separators are chopped but one character is always kept. For example "C:\Work\\"
// becomes "C:/Work", and "/" stays "/".
CDMenuProjectSettings TCDMenuProjectForm::settings() const
{
    CDMenuProjectSettings s;
    s.folder = m_folder->text().trimmed();
    while (s.folder.size() > 1 &&
           (s.folder.endsWith(QLatin1Char('/')) || s.folder.endsWith(QLatin1Char('\\'))))
        s.folder.chop(1);
    s.folder = QDir::fromNativeSeparators(s.folder);
    s.executableName = m_fileName->text().trimmed();
    // Always true, matching the disabled Main box.
    s.mainPage = true;
    s.splashScreen = m_splash->isChecked();
    s.fullScreenBackground = m_background->isChecked();
    return s;
}

QString TCDMenuProjectForm::discLabel() const
{
    return m_label->text();
}

QString TCDMenuProjectForm::previewText() const
{
    return m_infText;
}

// New mode lowercases the name and always appends ".exe", so "Menu" becomes "menu.exe". Existing
// mode keeps the name's case through `windowsProgramName`.
void TCDMenuProjectForm::refreshPreview()
{
    const QString name = m_mode == Mode::NewProject
                             ? m_fileName->text().trimmed().toLower() + QStringLiteral(".exe")
                             : windowsProgramName(m_fileName->text().trimmed());
    // Kept as written (CR LF); the hidden view shows it with plain line ends.
    m_infText = dist::AutorunInfText(name, m_label->text());
    m_preview->setPlainText(m_infText);
}

void TCDMenuProjectForm::selectFolder()
{
    // The chooser starts at the typed folder or, when the field is empty, at a fixed subfolder of
    // the documents folder.
    QString start = m_folder->text().trimmed();
    if (start.isEmpty())
        start = QDir(m_documentsFolder).filePath(QStringLiteral("Veltrane Pagewright Projects"));
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("AutoRun CD Menu Project Folder"), start);
    if (!folder.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(folder));
}

void TCDMenuProjectForm::selectIcon()
{
    // The icon chooser opens in the typed project folder and offers only .ico files.
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("CD Icon"), m_folder->text().trimmed(),
                                     QStringLiteral("Icons (*.ico)"));
    if (!file.isEmpty())
        setIconFile(file);
}

// Shows the error, moves focus to the field at fault and returns false, so callers can simply
// `return fail(...)`.
bool TCDMenuProjectForm::fail(QWidget *field, const QString &text, const QString &caption)
{
    platform::ShowMessage(text, caption, platform::MessageIcon::Error);
    field->setFocus();
    return false;
}

// The source is the chosen icon or, for a new project only, a default autorun.ico in the program
// folder. With neither there is nothing to copy and the call succeeds. A copy failure is shown to
// the user and returns false.
bool TCDMenuProjectForm::copyIcon(const QString &folder)
{
    QString icon = m_iconFile;
    if (icon.isEmpty() && m_mode == Mode::NewProject &&
        QFileInfo::exists(QDir(m_programFolder).filePath(kIconName)))
        icon = QDir(m_programFolder).filePath(kIconName);
    if (icon.isEmpty())
        return true;
    QString error;
    if (!dist::CopyFileSafely(icon, QDir(folder).filePath(kIconName), &error)) {
        platform::ShowMessage(error, QStringLiteral("Error"), platform::MessageIcon::Error);
        return false;
    }
    return true;
}

bool TCDMenuProjectForm::acceptNew()
{
    const CDMenuProjectSettings s = settings();
    if (s.folder.isEmpty())
        return fail(m_folder, QStringLiteral("Invalid folder name!"),
                    QStringLiteral("Project Folder"));
    if (!QFileInfo(s.folder).isDir())
        return fail(m_folder, QStringLiteral("The folder can not be found!"),
                    QStringLiteral("Project Folder"));
    if (!dist::CheckExecutableName(s.executableName).isEmpty())
        return fail(m_fileName, QStringLiteral("Invalid file name!"), QStringLiteral("File Name"));
    const QString labelError = dist::CheckDiscLabel(m_label->text());
    if (!labelError.isEmpty())
        return fail(m_label, labelError, QStringLiteral("CD Label"));

    // Files of an earlier project in the folder are replaced only when the
    // user says so.
    const QDir dir(s.folder);
    QStringList present;
    // This mirrors `copyIcon`'s choice of source, so an existing autorun.ico counts as a conflict
    // only when it would really be replaced.
    const bool iconWillBeWritten =
        !m_iconFile.isEmpty() || QFileInfo::exists(QDir(m_programFolder).filePath(kIconName));
    // Three names are checked. For the name "menu" they are "menu.pwp", "autorun.inf" and
    // "autorun.ico".
    for (const QString &name : {s.executableName + QStringLiteral(".pwp"), kInfName, kIconName}) {
        if (name == kIconName && !iconWillBeWritten)
            continue;
        // If the chosen icon already is the folder's own autorun.ico, nothing would change, so it
        // is not listed.
        if (name == kIconName && !m_iconFile.isEmpty() &&
            QFileInfo(m_iconFile).canonicalFilePath() ==
                QFileInfo(dir.filePath(kIconName)).canonicalFilePath())
            continue;
        if (QFileInfo::exists(dir.filePath(name)))
            present << QLatin1Char('"') + name + QLatin1Char('"');
    }
    if (!present.isEmpty() &&
        ask(QStringLiteral("The folder already holds ") + present.join(QStringLiteral(", ")) +
                QStringLiteral(". Overwrite?"),
            QStringLiteral("Confirm"),
            platform::MessageIcon::Warning) != platform::MessageResult::Yes)
        return false;

    if (!copyIcon(s.folder))
        return false;
    QString error;
    // The bytes come from the preview text, so the written file matches what `previewText()`
    // reports.
    const QByteArray inf = dist::AutorunInfBytes(m_infText);
    // The `||` stops at the first failure, so the shell starter is not written when autorun.inf
    // fails; either step leaves its message in `error`.
    if (!dist::WriteTextFile(dir.filePath(kInfName), inf, &error) ||
        !writeShellStarter(s.folder, s.executableName + platform::ExecutableSuffix(), &error)) {
        platform::ShowMessage(error, QStringLiteral("Error"), platform::MessageIcon::Error);
        return false;
    }
    return true;
}

// The folder and program name are fixed here, so only the label is checked. A missing program or a
// missing icon can be accepted after a warning, and then autorun.inf is updated and the shell
// starter written.
bool TCDMenuProjectForm::acceptExisting()
{
    const QString labelError = dist::CheckDiscLabel(m_label->text());
    if (!labelError.isEmpty())
        return fail(m_label, labelError, QStringLiteral("CD Label"));
    const QString folder = QDir::fromNativeSeparators(m_folder->text());
    if (!copyIcon(folder))
        return false;
    // Without a built file name, the typed program name inside the project folder is checked
    // instead.
    const QString built =
        m_builtFileName.isEmpty() ? QDir(folder).filePath(m_fileName->text()) : m_builtFileName;
    if (!QFileInfo(built).isFile() &&
        ask(QStringLiteral("The application file \"") + QFileInfo(built).fileName() +
                QStringLiteral("\" can not be found. Continue?"),
            QStringLiteral("Warning"),
            platform::MessageIcon::Warning) != platform::MessageResult::Yes)
        return false;
    // This runs after `copyIcon`, so an icon copied a moment ago counts as present.
    if (!QFileInfo::exists(QDir(folder).filePath(kIconName)) &&
        ask(QStringLiteral("The \"autorun.ico\" file can not be found. Continue?"),
            QStringLiteral("Warning"),
            platform::MessageIcon::Warning) != platform::MessageResult::Yes)
        return false;
    QString error;
    // autorun.inf gets the Windows form of the typed name, while the shell starter gets the built
    // file's actual name.
    if (!dist::UpdateAutorunInf(folder, windowsProgramName(m_fileName->text()), m_label->text(),
                                &error) ||
        !writeShellStarter(folder, QFileInfo(built).fileName(), &error)) {
        platform::ShowMessage(error, QStringLiteral("Error"), platform::MessageIcon::Error);
        return false;
    }
    return true;
}

// If the mode's check-and-write step fails, the dialog stays open so the user can correct the
// input.
void TCDMenuProjectForm::accept()
{
    if (m_mode == Mode::NewProject ? acceptNew() : acceptExisting())
        QDialog::accept();
}

std::optional<CDMenuProjectSettings>
GetCDMenuProjectSettings(QWidget *parent, const AppState &state, const RunModal &run)
{
    TCDMenuProjectForm form(TCDMenuProjectForm::Mode::NewProject, state.ProgramFolder,
                            state.DocumentsFolder, parent);
    // `run` returns only after the dialog has closed; the result and settings are read from the
    // stack object afterwards.
    run(&form);
    if (form.result() != QDialog::Accepted)
        return std::nullopt;
    return form.settings();
}

std::optional<QString> SetCDInfo(QWidget *parent, const AppState &state, const RunModal &run)
{
    // A project that has no data file yet gets no dialog at all.
    if (state.DataFileName.isEmpty())
        return std::nullopt;
    const QFileInfo project(state.DataFileName);
    // The file the build makes, named as the build names it on this system.
    const QString built = GetOutputFileName(state);
    // The shown name is the application file name or the data file's base name, plus ".exe". For
    // example "Demo.pwp" with no application name gives "Demo.exe".
    const QString shown = state.Project.AppFileName.isEmpty()
                              ? project.completeBaseName() + QStringLiteral(".exe")
                              : state.Project.AppFileName + QStringLiteral(".exe");
    TCDMenuProjectForm form(TCDMenuProjectForm::Mode::ExistingProject, state.ProgramFolder,
                            state.DocumentsFolder, parent);
    // On platforms without a program suffix the field shows the built file's own name instead of
    // the Windows form.
    form.setExisting(project.absolutePath(),
                     platform::ExecutableSuffix().isEmpty() ? QFileInfo(built).fileName() : shown,
                     built);
    run(&form);
    if (form.result() != QDialog::Accepted)
        return std::nullopt;
    // The label is returned as typed; it was already checked by `acceptExisting`.
    return form.discLabel();
}

} // namespace pw
