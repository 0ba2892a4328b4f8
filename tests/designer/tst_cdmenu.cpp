// Autorun CD menu projects in the designer: the options dialogs with the
// files they write, a new project made through the main window, the burn
// window on pseudo-drives and the "CD Folder" tab.

#include "designer/burnform.h"
#include "designer/cdfoldertab.h"
#include "designer/cdmenudialogs.h"
#include "designer/mainform.h"
#include "designer/waitform.h"
#include "distribution/autorunfile.h"
#include "fixture.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "model/projectops.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "support/waitfor.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <deque>

using namespace pw;
using platform::MessageResult;
using pw::dist::AutorunInfBytes;

namespace {

// A file that cannot be opened reads as "<missing>", so comparisons tell it apart from an empty
// file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Message boxes answered in advance; every box shown is recorded as
// "caption<TAB>text".
struct Messages
{
    // Each entry is the caption, a tab, then the text.
    QStringList shown;
    std::deque<MessageResult> answers;

    // Answers are taken from the front of the queue. When the queue is empty, a box with only Ok
    // gets Ok and any other box gets Yes.
    Messages()
    {
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            shown << r.caption + u'\t' + r.text;
            if (!answers.empty()) {
                const MessageResult a = answers.front();
                answers.pop_front();
                return a;
            }
            return r.buttons == platform::MessageButtons::Ok ? MessageResult::Ok
                                                             : MessageResult::Yes;
        });
    }
    // The handler captures this object, so it is removed when the object goes away.
    ~Messages() { platform::SetMessageHandler({}); }
};

// Writes a file, making its folders.
bool put(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folders first; only the result of the write is returned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return pw::testing::writeFile(path, bytes);
}

// Returns null when the dialog has no line edit with that object name.
QLineEdit *field(QDialog &d, const char *name)
{
    return d.findChild<QLineEdit *>(name);
}

} // namespace

// The new project dialog: each row types into the dialog and presses OK.
TEST(CDMenuProjectForm, NewProjectCases)
{
    struct Case
    {
        const char *what;
        // "@" is replaced by the prepared folder's path with native separators.
        QString folder; // "@" is the prepared folder
        QString name;
        QString label;
        QStringList existing; // files already in the folder
        std::deque<MessageResult> answers;
        bool accepted;
        QString message; // the first box, empty for none
        QByteArray inf;  // autorun.inf afterwards ("" = not written)
    };
    const QByteArray setupInf =
        "[autorun]\r\nopen=setup.exe\r\nicon=autorun.ico\r\nlabel=CDRom\r\n";
    // Invalid input is refused with a single box and no autorun.inf is written. A label holding a
    // line break is refused, so the label cannot add lines to autorun.inf. The open= name is
    // written in lower case and quoted when it has blanks.
    const Case cases[] = {
        {"no folder",
         "  ",
         "Setup",
         "CDRom",
         {},
         {},
         false,
         "Project Folder\tInvalid folder name!",
         ""},
        {"missing folder",
         "@/nope",
         "Setup",
         "CDRom",
         {},
         {},
         false,
         "Project Folder\tThe folder can not be found!",
         ""},
        {"no name", "@", "  ", "CDRom", {}, {}, false, "File Name\tInvalid file name!", ""},
        {"name leaves the folder",
         "@",
         "../evil",
         "CDRom",
         {},
         {},
         false,
         "File Name\tInvalid file name!",
         ""},
        {"name with a separator",
         "@",
         "sub/evil",
         "CDRom",
         {},
         {},
         false,
         "File Name\tInvalid file name!",
         ""},
        {"name with a backslash",
         "@",
         "sub\\evil",
         "CDRom",
         {},
         {},
         false,
         "File Name\tInvalid file name!",
         ""},
        {"name no file can hold",
         "@",
         "a:b?",
         "CDRom",
         {},
         {},
         false,
         "File Name\tInvalid file name!",
         ""},
        {"label with a line break",
         "@",
         "Setup",
         "CD\nopen=evil.exe",
         {},
         {},
         false,
         "CD Label\tThe disc label can not hold line breaks or control characters!",
         ""},
        {"Setup", "@/", "Setup", "CDRom", {}, {}, true, "", setupInf},
        {"blanks are quoted",
         "@",
         "My Menu",
         "Grüße",
         {},
         {},
         true,
         "",
         // Non-ASCII: UTF-16 with a byte order mark, as Windows reads it.
         AutorunInfBytes(
             "[autorun]\r\nopen=\"my menu.exe\"\r\nicon=autorun.ico\r\nlabel=Grüße\r\n")},
        {"earlier project kept on No",
         "@",
         "Setup",
         "CDRom",
         {"Setup.pwp", "autorun.inf"},
         {MessageResult::No},
         false,
         "Confirm\tThe folder already holds \"Setup.pwp\", \"autorun.inf\". Overwrite?",
         "old"},
        {"earlier project replaced on Yes",
         "@",
         "Setup",
         "CDRom",
         {"autorun.inf"},
         {MessageResult::Yes},
         true,
         "Confirm\tThe folder already holds \"autorun.inf\". Overwrite?",
         setupInf},
    };
    // Each case starts in its own temporary directory with an empty "menu" folder; each
    // pre-existing file holds "old".
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString folder = dir.filePath("menu");
        QDir().mkpath(folder);
        for (const QString &name : c.existing)
            ASSERT_TRUE(put(folder + "/" + name, "old"));
        Messages messages;
        messages.answers = c.answers;
        TCDMenuProjectForm form(TCDMenuProjectForm::Mode::NewProject, dir.filePath("bin"),
                                dir.path());
        QString typed = c.folder;
        // The case is const, so the folder text is copied before "@" is replaced.
        field(form, "FolderEdit")->setText(typed.replace("@", QDir::toNativeSeparators(folder)));
        field(form, "FileNameEdit")->setText(c.name);
        field(form, "LabelEdit")->setText(c.label);
        // accept() runs the dialog's checks without showing it, and result() tells whether they
        // passed.
        form.accept();
        EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted);
        // value(0) is empty when no box was shown, which matches cases whose message is empty.
        EXPECT_EQ(messages.shown.value(0), c.message);
        const QString inf = folder + "/autorun.inf";
        // A folder with no autorun.inf compares as empty. In the "No" case, the pre-existing file
        // still holds "old".
        EXPECT_EQ(QFileInfo::exists(inf) ? readAll(inf) : QByteArray(), c.inf);
        if (c.accepted) {
            // The "Setup" case types the folder with a trailing "/", yet the stored folder has
            // none.
            EXPECT_EQ(form.settings().folder, folder);
            EXPECT_TRUE(QFileInfo(folder + "/autorun.sh").isExecutable());
            EXPECT_TRUE(
                readAll(folder + "/autorun.sh").contains("exec ./'" + c.name.toUtf8() + "'"));
        }
    }
}

TEST(CDMenuProjectForm, IconsAreCopiedSafely)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("menu");
    const QString programFolder = dir.filePath("bin");
    QDir().mkpath(folder);
    QDir().mkpath(programFolder);
    Messages messages;

    // The folder's own icon chosen again stays whole and raises no question.
    ASSERT_TRUE(put(folder + "/autorun.ico", "own icon"));
    {
        TCDMenuProjectForm form(TCDMenuProjectForm::Mode::NewProject, programFolder, dir.path());
        field(form, "FolderEdit")->setText(folder);
        // Choosing the folder's own autorun.ico must leave its content whole and raise no
        // overwrite question.
        form.setIconFile(folder + "/autorun.ico");
        form.accept();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(readAll(folder + "/autorun.ico"), "own icon");
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('\n').toStdString();
    }
    // Without a chosen icon the program folder's one is taken.
    QFile::remove(folder + "/autorun.ico");
    ASSERT_TRUE(put(programFolder + "/autorun.ico", "default icon"));
    {
        TCDMenuProjectForm form(TCDMenuProjectForm::Mode::NewProject, programFolder, dir.path());
        field(form, "FolderEdit")->setText(folder);
        field(form, "FileNameEdit")->setText("Other");
        form.accept();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(readAll(folder + "/autorun.ico"), "default icon");
    }
    // The label field holds at most a volume label.
    TCDMenuProjectForm form(TCDMenuProjectForm::Mode::NewProject, programFolder, dir.path());
    field(form, "LabelEdit")->setText(QString(40, 'L'));
    // Forty characters typed; the label keeps 32.
    EXPECT_EQ(form.discLabel().size(), 32);
    // No file name was typed, and the preview opens autorun.exe.
    EXPECT_TRUE(form.previewText().startsWith("[autorun]\r\nopen=autorun.exe\r\n"))
        << form.previewText().toStdString();
}

// The dialog before burning a saved project.
TEST(CDMenuProjectForm, ExistingProjectCases)
{
    // label is what SetCDInfo returns: the disc label, or nothing when the user stops at a
    // warning.
    struct Case
    {
        const char *what;
        bool built;
        bool icon;
        QByteArray inf; // "" = none
        std::deque<MessageResult> answers;
        std::optional<QString> label;
        QStringList shown;
    };
    // The program is looked up with the platform's executable suffix, while the autorun.inf
    // checked below says "Setup.exe".
    const QString built = "Warning\tThe application file \"Setup" + platform::ExecutableSuffix() +
                          "\" can not be found. Continue?";
    const QString icon = "Warning\tThe \"autorun.ico\" file can not be found. Continue?";
    const Case cases[] = {
        {"all there, label read",
         true,
         true,
         "[autorun]\r\nopen=x.exe\r\nlabel=MYDISC\r\n",
         {},
         QString("MYDISC"),
         {}},
        {"no autorun file: CDROM", true, true, "", {}, QString("CDROM"), {}},
        {"program missing, stop", false, true, "", {MessageResult::No}, std::nullopt, {built}},
        {"program missing, go on",
         false,
         true,
         "",
         {MessageResult::Yes},
         QString("CDROM"),
         {built}},
        {"icon missing, stop", true, false, "", {MessageResult::No}, std::nullopt, {icon}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        AppState state;
        // A local AppState, not App(); only the project file's path is set.
        state.DataFileName = dir.filePath("Setup.pwp");
        ASSERT_TRUE(put(state.DataFileName, "p"));
        if (c.built) {
            ASSERT_TRUE(put(dir.filePath("Setup" + platform::ExecutableSuffix()), "b"));
        }
        if (c.icon) {
            ASSERT_TRUE(put(dir.filePath("autorun.ico"), "i"));
        }
        if (!c.inf.isEmpty()) {
            ASSERT_TRUE(put(dir.filePath("autorun.inf"), c.inf));
        }
        Messages messages;
        messages.answers = c.answers;
        // The callback accepts the options dialog at once, so only the warnings depend on the
        // case.
        const std::optional<QString> label =
            SetCDInfo(nullptr, state, [](QDialog *d) { d->accept(); });
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(messages.shown, c.shown);
        if (label) {
            const QByteArray inf = readAll(dir.filePath("autorun.inf"));
            // Whatever the case, a written autorun.inf opens Setup.exe, uses autorun.ico and
            // carries the returned label.
            for (const QByteArray &line :
                 {QByteArray("[autorun]\r\n"), QByteArray("open=Setup.exe\r\n"),
                  QByteArray("icon=autorun.ico\r\n"), "label=" + label->toUtf8() + "\r\n"})
                EXPECT_TRUE(inf.contains(line)) << inf.toStdString();
        }
    }
}

namespace {

// The test needs both xorriso and isoinfo on PATH, and is skipped otherwise.
bool haveWriter()
{
    return !QStandardPaths::findExecutable("xorriso").isEmpty() &&
           !QStandardPaths::findExecutable("isoinfo").isEmpty();
}

// A folder "disc" holding the project file, a program "Setup" and media/a.txt. The Messages member
// records boxes for as long as the fixture lives.
struct BurnFixture
{
    QTemporaryDir dir;
    QString folder;
    QString project;
    Messages messages;

    BurnFixture()
    {
        folder = dir.filePath("disc");
        project = folder + "/Setup.pwp";
        put(project, "p");
        put(folder + "/Setup", "program");
        put(folder + "/media/a.txt", "a");
    }
};

QStringList logTexts(const TBurnForm &form)
{
    QStringList texts;
    for (int i = 0; i < form.logList()->count(); ++i)
        texts << form.logList()->item(i)->text();
    return texts;
}

} // namespace

TEST(BurnForm, PseudoDrivesAndImages)
{
    if (!haveWriter())
        GTEST_SKIP() << "xorriso is needed";
    BurnFixture fx;
    const QString image = fx.dir.filePath("disc.img");
    // Three pseudo-drives separated by ";": "stdio:" with no path, an image file, and /dev/full.
    // The variable is unset right after construction, so the form reads it while it is being
    // built.
    qputenv("PAGEWRIGHT_BURN_DRIVES", ("stdio:;stdio:" + image + ";stdio:/dev/full").toUtf8());
    TBurnForm form(fx.folder, "LABEL", fx.project);
    qunsetenv("PAGEWRIGHT_BURN_DRIVES");
    EXPECT_EQ(form.windowTitle(), "Burn CD/DVD");
    // The project file itself is left out of the layout.
    EXPECT_EQ(logTexts(form).first(), "========== ADD FILES TO CD/DVD LAYOUT ... ");
    EXPECT_FALSE(logTexts(form).contains("Setup.pwp"));
    // Devices are listed asynchronously. The three pseudo-drives are the last three entries, so
    // other drives may come before them.
    PW_WAIT_UNTIL(form.deviceList()->count() >= 3);
    EXPECT_EQ(form.deviceList()->itemData(form.deviceList()->count() - 3).toString(), "stdio:");

    struct Case
    {
        QString drive;
        QString button;
        QString box;
    };
    // An empty "stdio:" has no media. The image cannot be quick-erased but can be written. Writing
    // to /dev/full fails, and only the start of that box's text is fixed.
    const Case cases[] = {
        {"stdio:", "&Write", "Information\tPlease insert writable media before continuing!"},
        {"stdio:", "&Quick Erase", "Information\tNo media loaded!"},
        {"stdio:" + image, "&Quick Erase", "Information\tThe current media is not re-writable!"},
        {"stdio:" + image, "&Write", "Information\tWrite and verify complete!"},
        {"stdio:/dev/full", "&Write", "Error\tWrite Error: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.drive + " " + c.button).toStdString());
        form.deviceList()->setCurrentIndex(form.deviceList()->findData(c.drive));
        // The speed list is refilled for each drive, with "MAX" first.
        PW_WAIT_UNTIL(form.speedList()->count() > 0);
        EXPECT_EQ(form.speedList()->itemText(0), "MAX");
        fx.messages.shown.clear();
        form.button(c.button)->click();
        PW_WAIT_UNTIL(!fx.messages.shown.isEmpty());
        EXPECT_TRUE(fx.messages.shown.first().startsWith(c.box))
            << fx.messages.shown.first().toStdString();
        // Waiting until Write is enabled again means the job ended before the next case starts.
        PW_WAIT_UNTIL(form.button("&Write")->isEnabled());
        EXPECT_FALSE(form.button("&Abort")->isEnabled());
    }
    EXPECT_TRUE(logTexts(form).contains("Write error!"));
    // isoinfo -d exits 0 when the written image holds a readable volume descriptor.
    EXPECT_TRUE(QProcess::execute("isoinfo", {"-d", "-i", image}) == 0);

    // An image saved into the folder itself.
    const QString iso = fx.folder + "/disc.iso";
    // The chooser replaces the file dialog; here the image goes into the folder being written.
    form.setIsoFileChooser([&] { return iso; });
    fx.messages.shown.clear();
    form.button("&Save ISO File...")->click();
    PW_WAIT_UNTIL(!fx.messages.shown.isEmpty());
    EXPECT_EQ(fx.messages.shown.first(), "Information\tSave ISO image completed!");
    EXPECT_TRUE(logTexts(form).contains("File name: " + QDir::toNativeSeparators(iso)));
    QProcess list;
    list.start("isoinfo", {"-J", "-f", "-i", iso});
    ASSERT_TRUE(list.waitForFinished());
    const QString names = QString::fromUtf8(list.readAll());
    EXPECT_TRUE(names.contains("/Setup\n") && names.contains("/media/a.txt"));
    // Neither the image being written nor the project file ends up inside the image.
    EXPECT_FALSE(names.contains("disc.iso") || names.contains("Setup.pwp"));
}

// A writer that reports progress and then hangs: the window refuses to close
// while it runs, and an abort leaves the old image.
TEST(BurnForm, BusyWindowAbortsBeforeClosing)
{
    BurnFixture fx;
    const QString fake = fx.dir.filePath("slow-writer");
    // The script exits with status 32 for device listing and reports overwriteable blank media for
    // -tell_media_space. For anything else it prints a 40% progress line and sleeps 60 seconds, so
    // the job stays busy until it is aborted.
    put(fake,
        "#!/bin/sh\n"
        "case \"$*\" in\n"
        "*-devices*) exit 32 ;;\n"
        "*-tell_media_space*) echo 'I:1: Media current: stdio file, overwriteable'\n"
        "  echo 'I:1: Media status : is blank'; echo 'R:1: Media space  : 99999s'; exit 0 ;;\n"
        "esac\n"
        "echo 'I:1: xorriso : UPDATE : Writing:   10s   40.0%   fifo'\n"
        "exec sleep 60\n");
    // Owner read, write and execute, so the form can run the script.
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PAGEWRIGHT_XORRISO", fake.toUtf8());
    qputenv("PAGEWRIGHT_BURN_DRIVES", ("stdio:" + fx.dir.filePath("disc.img")).toUtf8());
    const QString iso = fx.dir.filePath("old.iso");
    // Known content, so the test can check that an aborted save leaves this file as it was.
    put(iso, "old image");
    {
        TBurnForm form(fx.folder, "LABEL", fx.project);
        qunsetenv("PAGEWRIGHT_BURN_DRIVES");
        form.show();
        form.setIsoFileChooser([&] { return iso; });
        form.button("&Save ISO File...")->click();
        // 40 is the percentage in the script's progress line.
        PW_WAIT_UNTIL(form.progressBar()->value() == 40);
        for (const char *b :
             {"&Write", "&Save ISO File...", "&Quick Erase", "&Eject", "Close &Tray", "&Close"})
            EXPECT_FALSE(form.button(b)->isEnabled()) << b;
        EXPECT_FALSE(form.deviceList()->isEnabled());
        EXPECT_TRUE(form.button("&Abort")->isEnabled());

        // No to the close question keeps the window: close() returns false, and Esc through
        // reject() is refused too.
        fx.messages.answers = {MessageResult::No};
        EXPECT_FALSE(form.close()) << "the title bar's close is refused while writing";
        form.reject(); // Esc: refused as well
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.isBusy());

        form.button("&Abort")->click();
        PW_WAIT_UNTIL(!form.isBusy());
        EXPECT_EQ(logTexts(form).last(), "Write cancelled!");
        EXPECT_EQ(form.statusLine()->text(), "Write cancelled!");
        EXPECT_TRUE(form.button("&Write")->isEnabled());
        EXPECT_FALSE(form.button("&Abort")->isEnabled());

        // A write to a drive: Abort is offered once the write runs.
        form.deviceList()->setCurrentIndex(0);
        PW_WAIT_UNTIL(form.speedList()->count() > 0);
        // Write to device 0 after its speeds are listed; the script again reports 40% and then
        // hangs.
        form.button("&Write")->click();
        PW_WAIT_UNTIL(form.isBusy() && form.progressBar()->value() == 40);
        EXPECT_TRUE(form.button("&Abort")->isEnabled());
        form.button("&Abort")->click();
        PW_WAIT_UNTIL(!form.isBusy());
        EXPECT_EQ(logTexts(form).last(), "Write cancelled!");

        // Yes to the question aborts, and the window closes once the writer ended.
        form.button("&Save ISO File...")->click();
        PW_WAIT_UNTIL(form.isBusy() && form.progressBar()->value() == 40);
        // Yes aborts the job; the window only hides after the writer has ended.
        fx.messages.answers = {MessageResult::Yes};
        form.close();
        PW_WAIT_UNTIL(!form.isVisible());
    }
    qunsetenv("PAGEWRIGHT_XORRISO");
    // The old image is untouched, and no "*.part*" entry, hidden ones included, remains in the
    // directory.
    EXPECT_EQ(readAll(iso), "old image");
    EXPECT_TRUE(
        QDir(fx.dir.path())
            .entryList({"*.part*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)
            .isEmpty());
}

TEST(CDFolderTree, LazyNodesDragAsFiles)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Menu");
    put(folder + "/b.txt", "b");
    put(folder + "/z/inner/deep.txt", "d");
    put(folder + "/a/one.png", "1");
    TCDFolderTree tree;
    tree.setFolder(folder);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    // The root shows the folder's name followed by "[CDROM]".
    EXPECT_EQ(root->text(0), "Menu [CDROM]");
    ASSERT_EQ(root->childCount(), 3);
    // Folders come before files, and each group is sorted by name.
    EXPECT_EQ(root->child(0)->text(0), "a") << "folders first";
    EXPECT_EQ(root->child(1)->text(0), "z");
    EXPECT_EQ(root->child(2)->text(0), "b.txt");
    QTreeWidgetItem *z = root->child(1);
    EXPECT_FALSE(tree.infoOf(z).Loaded);
    EXPECT_TRUE(tree.infoOf(z).IsFolder);
    // An unopened folder holds a single child so that it can be expanded, and findPath does not
    // reach into it.
    EXPECT_EQ(z->childCount(), 1) << "one stand-in until opened";
    EXPECT_EQ(tree.findPath(folder + "/z/inner"), nullptr);
    z->setExpanded(true);
    EXPECT_TRUE(tree.infoOf(z).Loaded);
    ASSERT_NE(tree.findPath(folder + "/z/inner"), nullptr);

    QTreeWidgetItem *file = root->child(2);
    // The drag carries the file's URL. The file name is put in as text only while
    // withFileNameAction is checked.
    std::unique_ptr<QMimeData> data(tree.dragData({file}));
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(data->urls().first().toLocalFile(), folder + "/b.txt");
    EXPECT_NE(data->text(), "b.txt");
    tree.withFileNameAction()->setChecked(true);
    data.reset(tree.dragData({file}));
    EXPECT_EQ(data->text(), "b.txt");
    EXPECT_EQ(tree.dragIcon(), TCDFolderTree::DragIcon::Large);

    tree.setCurrentItem(tree.findPath(folder + "/z/inner"));
    // The relative path starts at the root with a backslash, and the absolute path uses native
    // separators.
    EXPECT_EQ(tree.relativePathOfCurrent(), "\\z\\inner");
    EXPECT_EQ(tree.absolutePathOfCurrent(), QDir::toNativeSeparators(folder + "/z/inner"));

    // A refresh shows new files and keeps open folders open.
    put(folder + "/z/new.txt", "n");
    // refresh() picks up the file added inside the already opened folder z.
    tree.refresh();
    EXPECT_NE(tree.findPath(folder + "/z/new.txt"), nullptr);
}

namespace {

// Answers the designer's own dialogs: the project kind, and whatever a modal
// window needs while it is open.
class CDDialogs : public DesignerDialogs
{
public:
    // kind is what the project-kind question returns. modal holds one step per window expected, in
    // order.
    std::optional<NewProjectKind> kind;
    std::deque<std::function<void(QWidget *)>> modal;

    std::optional<NewProjectKind> chooseProjectKind(QWidget *) override { return kind; }
    // Shows the window, runs the next step on it and closes it. A window with no step left fails
    // the test.
    void runModal(QWidget *window) override
    {
        window->show();
        EXPECT_FALSE(modal.empty()) << "unexpected window " << window->objectName().toStdString();
        if (!modal.empty()) {
            auto step = modal.front();
            modal.pop_front();
            step(window);
        }
        window->close();
    }
};

// Runs PW_TOOL with "dump" on the file and waits up to 60 seconds. Output that is not a JSON
// object gives an empty object.
QJsonObject dump(const QString &file)
{
    QProcess p;
    p.start(PW_TOOL, {"dump", file});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace

TEST(CDMenuProject, NewProjectAndBurnThroughTheMainWindow)
{
    QTemporaryDir dir;
    AppState &s = App();
    // Designer mode, with every settings and documents path inside the temporary directory.
    s.IsDesigner = true;
    s.DataFileName.clear();
    s.ProgramFolder = dir.filePath("bin");
    s.SettingsFile = dir.filePath("settings/Pagewright.ini");
    s.LocalSettingsFile = dir.filePath("bin/Pagewright.ini");
    s.DocumentsFolder = dir.filePath("docs");
    QDir().mkpath(s.ProgramFolder);
    QDir().mkpath(dir.filePath("settings"));
    const QString folder = dir.filePath("menu");
    QDir().mkpath(folder);
    Messages messages;
    {
        TAutoRunForm host(App(), PageExecutor());
        TMainForm form(App(), host);
        auto owned = std::make_unique<CDDialogs>();
        CDDialogs *dialogs = owned.get();
        form.setDialogs(std::move(owned));
        form.setTemplateFolder(dir.filePath("templates"));
        form.setRuntimeExecutable(PW_BINARY);
        form.startUp(QString());

        dialogs->kind = NewProjectKind{atNormal, apstScript, 2};
        // The options dialog gets a folder with a trailing "/"; the stored file name has no
        // doubled separator.
        dialogs->modal.push_back([&](QWidget *w) {
            auto *options = qobject_cast<TCDMenuProjectForm *>(w);
            ASSERT_NE(options, nullptr);
            field(*options, "FolderEdit")->setText(folder + "/");
            field(*options, "FileNameEdit")->setText("Setup");
            options->accept();
        });
        form.menuAction("File", "New Project")->trigger();
        EXPECT_EQ(App().DataFileName, folder + "/Setup.pwp");
        ASSERT_TRUE(QFileInfo::exists(folder + "/Setup.pwp")) << "saved at once";
        // The project file is saved at once, and autorun.inf names the program in lower case.
        EXPECT_TRUE(readAll(folder + "/autorun.inf").contains("open=setup.exe\r\n"));

        const TAuActions &start = App().Project.OnStartActions;
        ASSERT_EQ(start.Actions.count(), 2);
        EXPECT_EQ(start.Actions[0].Command, ctCallMethod);
        EXPECT_EQ(start.Actions[0].Param2, "ShowSplashScreen");
        EXPECT_EQ(start.Actions[0].Param3, "\"SplashScreen\"\r\n3000");
        EXPECT_EQ(start.Actions[0].OptionInt, -1);
        EXPECT_EQ(start.Actions[1].Param2, "ShowBackground");
        EXPECT_EQ(start.Actions[1].Param3, "\"FullScreenBackground\"");

        const QJsonObject json = dump(folder + "/Setup.pwp");
        QStringList pages;
        for (const QJsonValue &page : json["pages"].toArray())
            pages << page.toObject()["FormName"].toString();
        EXPECT_EQ(pages, (QStringList{"MainForm", "SplashScreen", "FullScreenBackground"}));
        const QJsonObject splash = json["pages"].toArray()[1].toObject();
        const QJsonObject splashPage = splash["Page"].toObject();
        EXPECT_EQ(splashPage["Width"].toInt(), 500);
        EXPECT_EQ(splashPage["Height"].toInt(), 300);
        EXPECT_EQ(splashPage["BorderStyle"].toInt(), 1);
        EXPECT_EQ(splashPage["BorderIcons"].toInt(), 1);
        EXPECT_EQ(json["project"].toObject()["ApplicationTypeDetail"].toInt(2), 2);

        // The side bar: the folder's tree, and the tool button that burns.
        ASSERT_TRUE(form.cdFolderTree()->topLevelItemCount() == 1);
        EXPECT_EQ(form.cdFolderTree()->topLevelItem(0)->text(0), "menu [CDROM]");
        EXPECT_NE(form.cdFolderTree()->findPath(folder + "/autorun.inf"), nullptr);
        QAction *burnTool = form.findChild<QAction *>("BurnToolButton");
        ASSERT_NE(burnTool, nullptr);
        EXPECT_TRUE(burnTool->isVisible());

        // Burning offers the build first (No here), then the options, then
        // the window.
        messages.shown.clear();
        // The build offer is answered No and the missing-program warning Yes. The third answer
        // goes to the third box, which is counted but not checked.
        messages.answers = {MessageResult::No, MessageResult::Yes, MessageResult::Yes};
        dialogs->modal.push_back([](QWidget *w) {
            auto *options = qobject_cast<TCDMenuProjectForm *>(w);
            ASSERT_NE(options, nullptr);
            field(*options, "LabelEdit")->setText("MENUDISC");
            options->accept();
        });
        bool burnWindow = false;
        dialogs->modal.push_back([&](QWidget *w) {
            auto *burn = qobject_cast<TBurnForm *>(w);
            ASSERT_NE(burn, nullptr);
            burnWindow = true;
        });
        burnTool->trigger();
        EXPECT_TRUE(burnWindow);
        ASSERT_EQ(messages.shown.size(), 3) << messages.shown.join('\n').toStdString();
        EXPECT_TRUE(
            messages.shown[0].startsWith("Burn CD/DVD\tThe application has not been built"));
        EXPECT_TRUE(messages.shown[1].startsWith("Warning\tThe application file \"Setup"));
        EXPECT_TRUE(readAll(folder + "/autorun.inf").contains("label=MENUDISC\r\n"));

        // Where burning is the separate program's work, no window opens and
        // the program gets folder, project file, label and window handle.
        App().IsWindows8OrLater = true;
        const QString received = dir.filePath("received.txt");
        ASSERT_TRUE(put(s.ProgramFolder + "/CDBurner.exe",
                        "#!/bin/sh\nprintf '%s' \"$1\" > '" + received.toUtf8() + "'\n"));
        QFile::setPermissions(s.ProgramFolder + "/CDBurner.exe",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        messages.shown.clear();
        messages.answers = {MessageResult::No, MessageResult::Yes, MessageResult::Yes};
        dialogs->modal.push_back([](QWidget *w) {
            auto *options = qobject_cast<TCDMenuProjectForm *>(w);
            ASSERT_NE(options, nullptr);
            options->accept();
        });
        burnTool->trigger();
        // Reset at once, so later steps and tests run with the flag off.
        App().IsWindows8OrLater = false;
        EXPECT_TRUE(dialogs->modal.empty()) << "the options dialog was shown, nothing else";
        // The argument is quoted and joins folder, project file, label and window id with "|". The
        // label is still MENUDISC, since this time the dialog was accepted unchanged.
        EXPECT_EQ(readAll(received), "\"" + folder + "|Setup.pwp|MENUDISC|" +
                                         QString::number(quintptr(form.winId())) + "\"");
    }
    platform::SetMessageHandler({});
    // Returns the global project to an empty normal one for the tests that follow.
    ResetProject(App(), false, atNormal, apstNone, 0);
    App().IsDesigner = false;
}

TEST(CDBurner, WaitWindowReportsAFailedStart)
{
    QTemporaryDir dir;
    Messages messages;
    // A missing program in an existing folder gives "file not found"; a missing folder gives "path
    // not found". Each failure also shows an Error box.
    TWaitForm missing(dir.filePath("CDBurner.exe"), {}, dir.path());
    EXPECT_EQ(missing.run(), platform::kShellFileNotFound);
    TWaitForm noFolder(dir.filePath("gone/CDBurner.exe"), {}, dir.path());
    EXPECT_EQ(noFolder.run(), platform::kShellPathNotFound);
    EXPECT_EQ(messages.shown, (QStringList{"Error\tThe specified file was not found.",
                                           "Error\tThe specified path was not found."}));
}
