// The main window driven through its menus under the offscreen platform:
// projects of each kind, pages, saving and reopening (checked with pwtool),
// templates, preview, build and run.

#include "designer/mainform.h"
#include "designer/pagetemplate.h"
#include "fixture.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "model/projectops.h"
#include "model/runsession.h"
#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"
#include "platform/messagebox.h"
#include "storage/projectfile.h"

#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtEndian>

#include <gtest/gtest.h>

#include <deque>

using namespace pw;
using platform::MessageResult;

namespace {

// Dialog answers given in advance; a question nobody scripted fails the test.
class ScriptedDialogs : public DesignerDialogs
{
public:
    // One queued answer for each New Project dialog, used in order; a nullopt entry acts as a
    // cancelled dialog.
    std::deque<std::optional<NewProjectKind>> kinds;
    std::deque<QString> openNames;
    std::deque<QString> saveNames;
    // grid and background are returned on every call and never used up; nullopt acts as a
    // cancelled dialog.
    std::optional<QSize> grid;
    std::optional<QColor> background;
    // Runs while the modal window is shown and before it closes, so a test can inspect state that
    // exists only during the modal run.
    std::function<void(QWidget *)> whileModal;
    // Counts the modal runs, so a test can check whether a preview actually started.
    int modalRuns = 0;

    // An empty queue records a failure but still returns nullopt, so the designer takes its cancel
    // path and the test goes on.
    std::optional<NewProjectKind> chooseProjectKind(QWidget *) override
    {
        EXPECT_FALSE(kinds.empty()) << "unexpected New Project dialog";
        if (kinds.empty())
            return std::nullopt;
        auto k = kinds.front();
        kinds.pop_front();
        return k;
    }
    QString openFileName(QWidget *, const QString &) override { return take(openNames); }
    QString saveFileName(QWidget *, const QString &, const QString &) override
    {
        return take(saveNames);
    }
    std::optional<QSize> gridSize(QWidget *, QSize) override { return grid; }
    std::optional<QColor> color(QWidget *, const QColor &) override { return background; }
    // Does not block: the window is shown, the hook runs, and the window is closed, so whatever
    // the designer does after runModal runs at once.
    void runModal(QWidget *window) override
    {
        ++modalRuns;
        window->show();
        if (whileModal)
            whileModal(window);
        window->close();
    }

private:
    // Shared by the open and save dialogs: it takes the next queued name, or records a failure and
    // returns an empty name, which the designer receives as a cancelled dialog.
    static QString take(std::deque<QString> &names)
    {
        EXPECT_FALSE(names.empty()) << "unexpected file dialog";
        if (names.empty())
            return {};
        QString n = names.front();
        names.pop_front();
        return n;
    }
};

// exitCode stays -1 unless the process ran, so a result that was never filled cannot pass a check
// for 0.
struct ToolRun
{
    int exitCode = -1;
    QJsonObject json;
};

// Runs the tool's dump command on the file, waiting up to 60 seconds, and parses standard output
// as one JSON object; output that is not valid JSON gives an empty object, so later key lookups
// fail their checks instead of crashing.
ToolRun dump(const QString &file)
{
    QProcess p;
    p.start(PW_TOOL, {QStringLiteral("dump"), file});
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QJsonDocument::fromJson(p.readAllStandardOutput()).object()};
}

// Page names in file order, read from each page's FormName.
QStringList pageNames(const QJsonObject &json)
{
    QStringList names;
    for (const QJsonValue &page : json["pages"].toArray())
        names << page.toObject()["FormName"].toString();
    return names;
}

class MainFormTest : public ::testing::Test
{
protected:
    // Every file the designer writes in these tests (settings, templates, projects) is placed in
    // this folder, which is deleted with the fixture.
    QTemporaryDir dir;
    // Each message box is recorded as caption, tab, text, so whole conversations can be compared
    // as lists.
    QStringList messages;
    // Answers are used in order; once none is left, an Ok-only box gets Ok and any other box gets
    // Yes.
    std::deque<MessageResult> answers;
    // Not owned: the form owns the dialogs after setDialogs, so this pointer is valid only until
    // closeWindow or the next openWindow.
    ScriptedDialogs *dialogs = nullptr;
    // The form keeps a reference to the host, so the host is created first and destroyed last.
    std::unique_ptr<TAutoRunForm> host;
    std::unique_ptr<TMainForm> form;

    // Points the shared App() state at the temporary folder before a window exists, so start-up
    // reads and writes no settings outside it; the bin and settings folders are created, the
    // documents folder is not.
    void SetUp() override
    {
        AppState &s = App();
        s.IsDesigner = true;
        s.DataFileName.clear();
        s.ProjectChanged = false;
        s.ProgramFolder = dir.filePath(QStringLiteral("bin"));
        s.SettingsFile = dir.filePath(QStringLiteral("settings/Pagewright.ini"));
        s.LocalSettingsFile = dir.filePath(QStringLiteral("bin/Pagewright.ini"));
        s.DocumentsFolder = dir.filePath(QStringLiteral("docs"));
        QDir().mkpath(s.ProgramFolder);
        QDir().mkpath(dir.filePath(QStringLiteral("settings")));
        // Installed before the window opens, so messages shown at start-up are recorded and
        // answered too.
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            messages << r.caption + u'\t' + r.text;
            if (!answers.empty()) {
                const MessageResult a = answers.front();
                answers.pop_front();
                return a;
            }
            return r.buttons == platform::MessageButtons::Ok ? MessageResult::Ok
                                                             : MessageResult::Yes;
        });
        openWindow();
    }

    // The window closes while the handler is still installed, so a question asked on close is
    // answered; then the global state is reset so the next test starts from a new desktop project.
    void TearDown() override
    {
        closeWindow();
        platform::SetMessageHandler({});
        ResetProject(App(), false, atNormal, apstNone, 0);
        App().IsDesigner = false;
    }

    // A fresh designer window, as at start-up with no project named.
    void openWindow(const QString &file = QString())
    {
        // Each call makes a new host, form and set of dialogs; a queue from an earlier window does
        // not carry over.
        host = std::make_unique<TAutoRunForm>(App(), PageExecutor());
        form = std::make_unique<TMainForm>(App(), *host);
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        // The form takes ownership of the dialogs, and the fixture keeps only a raw pointer to
        // fill the queues.
        form->setDialogs(std::move(d));
        form->setTemplateFolder(dir.filePath(QStringLiteral("templates")));
        form->setRuntimeExecutable(PW_BINARY);
        // An empty file name starts up as if no project were named on the command line.
        form->startUp(file);
    }

    void closeWindow()
    {
        // The form goes first because it refers to the host.
        form.reset();
        host.reset();
    }

    // A fatal assertion here ends only this helper, not the test, so a missing or disabled item is
    // recorded and the test carries on.
    void trigger(const QString &menu, const QString &item)
    {
        QAction *a = form->menuAction(menu, item);
        ASSERT_NE(a, nullptr) << item.toStdString();
        ASSERT_TRUE(a->isEnabled()) << item.toStdString();
        a->trigger();
    }

    // Only the root and its direct children are read, that is, the project node and one node per
    // page.
    QStringList treeTexts()
    {
        QStringList texts;
        QTreeWidgetItem *root = form->projectTree()->topLevelItem(0);
        texts << root->text(0);
        for (int i = 0; i < root->childCount(); ++i)
            texts << root->child(i)->text(0);
        return texts;
    }

    // The index is the page's child index under the project node; selecting it loads that page.
    void selectPage(int index)
    {
        form->projectTree()->setCurrentItem(form->projectTree()->topLevelItem(0)->child(index));
    }

    // Places a button on the loaded page as the design surface would.
    TAuObject &addButton(const QString &name)
    {
        // The button is added straight into the loaded page's panel, and the page is then marked
        // changed, so save and close handle it as an unsaved edit.
        TAuObject &button = host->page().PanelObject->Objects.append();
        button.ObjectType = otStandardButton;
        button.ObjectName = name;
        button.Left = 20;
        button.Top = 30;
        button.Properties = ObjectCodec().create(otStandardButton);
        form->SetEditChanged(true);
        return button;
    }
};

} // namespace

// Three groups are listed, and the first row is chosen at once: a scripted desktop project with
// detail 0, with OK enabled.
TEST(NewProjectForm, Rows)
{
    TNewProjectForm dialog;
    QTreeWidget *list = dialog.list();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Desktop Application");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Web Application");
    EXPECT_EQ(list->topLevelItem(2)->text(0), "AutoRun CD Menu");
    EXPECT_EQ(list->headerItem()->text(0), "Application Type Name");
    EXPECT_EQ(dialog.chosenKind(), (NewProjectKind{atNormal, apstScript, 0}));
    EXPECT_TRUE(dialog.okButton()->isEnabled());

    // The second child of the web group is a web project without scripts.
    QTreeWidgetItem *web = list->topLevelItem(1)->child(1);
    EXPECT_EQ(web->text(0), "Web Application");
    list->setCurrentItem(web);
    EXPECT_EQ(dialog.chosenKind(), (NewProjectKind{atWebStandAlone, apstNone, 0}));

    // The first CD menu row gives a scripted desktop project with detail 2.
    QTreeWidgetItem *cd = list->topLevelItem(2)->child(0);
    EXPECT_EQ(cd->text(0), "AutoRun CD Menu with Script");
    EXPECT_EQ(cd->text(1), "Application for autorun CD menu with actions and scripts");
    list->setCurrentItem(cd);
    EXPECT_EQ(dialog.chosenKind(), (NewProjectKind{atNormal, apstScript, 2}));
}

// Only entries whose files exist are listed: "Gone" is dropped, so the recent group keeps one
// child. A demo path is taken as relative to the given folder.
TEST(StartDialogs, RecentProjectsListOnlyFilesThatExist)
{
    QTemporaryDir dir;
    ASSERT_TRUE(pw::testing::writeFile(dir.filePath("a.pwp"), "x"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("demo")));
    ASSERT_TRUE(pw::testing::writeFile(dir.filePath("demo/d.pwp"), "x"));
    TRecentList recent;
    recent[0] = {"A", dir.filePath("a.pwp"), 1};
    recent[1] = {"Gone", dir.filePath("gone.pwp"), 0};
    TRecentList demos;
    demos[0] = {"Demo", "demo\\d.pwp", 2}; // stored paths may use backslashes
    TRecentProjectsForm dialog(recent, demos, dir.path());
    ASSERT_FALSE(dialog.isEmpty());
    QTreeWidget *list = dialog.list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Recently Saved Projects");
    EXPECT_EQ(list->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Demo Projects");
    EXPECT_EQ(dialog.chosenFile(), dir.filePath("a.pwp")) << "the first row is chosen";
    list->setCurrentItem(list->topLevelItem(1)->child(0));
    EXPECT_EQ(dialog.chosenFile(), QDir(dir.path()).filePath("demo/d.pwp"));

    // With no entries at all the dialog is empty, and the tips window reports nothing loaded when
    // its file is missing.
    EXPECT_TRUE(TRecentProjectsForm(TRecentList(), TRecentList(), dir.path()).isEmpty());
    EXPECT_FALSE(TWhatsNewForm(dir.filePath("Tips.rtf"), true).loaded());
}

// Each kind replaces the project in turn. None of them asks a question, because the project before
// it was new and untouched.
TEST_F(MainFormTest, NewProjectOfEachKind)
{
    struct Case
    {
        NewProjectKind kind;
        const char *title;
    };
    const Case cases[] = {
        {{atNormal, apstScript, 0}, "Desktop Application"},
        {{atNormal, apstNone, 0}, "Desktop Application"},
        {{atWebStandAlone, apstScript, 0}, "Web Application"},
        {{atWebStandAlone, apstNone, 0}, "Web Application"},
    };
    for (const Case &c : cases) {
        dialogs->kinds.push_back(c.kind);
        trigger("File", "New Project");
        const TAutoRunProject &p = App().Project;
        EXPECT_EQ(p.ApplicationType, c.kind.type);
        EXPECT_EQ(p.AppScriptType, c.kind.scriptType);
        EXPECT_EQ(p.ApplicationTypeDetail, c.kind.detail);
        EXPECT_EQ(treeTexts(),
                  (QStringList{QString::fromLatin1(c.title) + " [Project]", "Form1 [Main]"}));
        EXPECT_TRUE(form->IsNewProject());
        EXPECT_EQ(form->loadedPage(), 0);
        EXPECT_TRUE(App().DataFileName.isEmpty());
        const auto *panel =
            dynamic_cast<const TAuPanelProps *>(host->page().PanelObject->Properties.get());
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->Back.Caption.isEmpty());
        EXPECT_EQ(panel->Back.Border, pbbNone);
        // A new web page gets a white background, and a desktop page gets clBtnFace.
        EXPECT_EQ(panel->Color, c.kind.type == atWebStandAlone ? clWhite : clBtnFace);
    }
    // A fresh project is replaced without a question.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // A touched one asks; Cancel keeps it.
    trigger("Form", "Add Form");
    // Adding a form marks the project changed, so the next New Project asks to save; Cancel stops
    // it and keeps both forms.
    answers.push_back(MessageResult::Cancel);
    trigger("File", "New Project");
    EXPECT_EQ(messages, QStringList{"Confirm\tSave changes to project?"});
    EXPECT_EQ(App().Project.Forms.count(), 2);
}

TEST_F(MainFormTest, PagesSaveCloseAndReopenFromTheRecentList)
{
    trigger("Form", "Add Form");
    trigger("Form", "Add Form");
    EXPECT_EQ(treeTexts(),
              (QStringList{"Desktop Application [Project]", "Form1 [Main]", "Form2", "Form3"}));
    // Add Form loads the page it creates; the index counts from 0, so 2 is Form3.
    EXPECT_EQ(form->loadedPage(), 2);

    // Duplicating copies the page on screen, whichever node is selected.
    selectPage(1);
    // The button goes onto Form2, the page loaded at this point.
    addButton("Button1");
    form->projectTree()->setCurrentItem(form->projectTree()->topLevelItem(0));
    // With the project node selected, Add Form still works and loads the new Form4.
    trigger("Form", "Add Form"); // Form4, now loaded
    selectPage(0);
    EXPECT_EQ(form->loadedPage(), 0);
    selectPage(1);
    selectPage(3);
    EXPECT_EQ(form->loadedPage(), 3);
    // Switching pages back and forth unloads and reloads Form2, so its button must survive the
    // round trip; Form2 is the page on screen when it is duplicated, and the copy carries its one
    // object.
    form->projectTree()->setCurrentItem(form->projectTree()->topLevelItem(0)->child(1));
    trigger("Form", "Duplicate Form");
    EXPECT_EQ(App().Project.Forms.count(), 5);
    EXPECT_EQ(App().Project.Forms[4].FormName, "Form5");
    ASSERT_EQ(App().Project.Forms[4].ObjectInfo->Objects.count(), 1);

    // Reorder: the new page to the front, then delete Form3.
    for (int i = 0; i < 4; ++i)
        trigger("Form", "Move Up");
    // Four moves bring Form5 from index 4 to index 0, so each Move Up acts on the page that was
    // moved.
    EXPECT_EQ(App().Project.Forms[0].FormName, "Form5") << "the first page cannot move up";
    // After the moves the order is Form5, Form1, Form2, Form3, Form4, so index 3 is Form3.
    selectPage(3);
    EXPECT_EQ(App().Project.Forms[3].FormName, "Form3");
    // The deletion is confirmed by the default Yes answer.
    trigger("Form", "Delete Form");
    EXPECT_EQ(messages, QStringList{"Delete form\tDelete current form, continue?"});
    EXPECT_EQ(treeTexts(), (QStringList{"Desktop Application [Project]", "Form5 [Main]", "Form1",
                                        "Form2", "Form4"}));
    // The gap is filled first.
    trigger("Form", "Add Form");
    // The new page takes the lowest free number, Form3, not Form6.
    EXPECT_EQ(App().Project.Forms.last().FormName, "Form3");

    // The first save of a new project asks for a file.
    const QString file = dir.filePath("work/pages.pwp");
    QDir().mkpath(dir.filePath("work"));
    // A new project has no file yet, so Save opens the save dialog, which takes this queued name.
    dialogs->saveNames.push_back(file);
    trigger("File", "Save");
    EXPECT_EQ(App().DataFileName, file);
    EXPECT_FALSE(form->ProjectEditChanged());
    EXPECT_FALSE(form->isWindowModified());

    // The saved file is checked with the separate tool, not with the designer's own loader.
    const ToolRun saved = dump(file);
    ASSERT_EQ(saved.exitCode, 0);
    EXPECT_EQ(pageNames(saved.json), (QStringList{"Form5", "Form1", "Form2", "Form4", "Form3"}));
    const QJsonArray pages = saved.json["pages"].toArray();
    EXPECT_EQ(pages[0]
                  .toObject()["Page"]
                  .toObject()["PanelObject"]
                  .toObject()["Objects"]
                  .toArray()[0]
                  .toObject()["ObjectName"]
                  .toString(),
              "Button1");
    // The third page in the file is Form2, and its summary lists the one button.
    EXPECT_EQ(pages[2].toObject()["Summary"].toObject()["Objects"].toArray().size(), 1);

    // Closing a saved project asks nothing; the recent list survives.
    messages.clear();
    // A saved project closes without a question.
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    closeWindow();
    // Resetting the project means the reopen below depends only on the settings written at close.
    ResetProject(App(), false, atNormal, apstNone, 0);

    openWindow();
    QMenu *reopen = form->reopenMenu();
    ASSERT_EQ(reopen->actions().size(), 1);
    // Each reopen entry shows its number, the kind in brackets and the full path.
    EXPECT_EQ(reopen->actions()[0]->text(), "0 [Desktop Application] " + file);
    reopen->actions()[0]->trigger();
    EXPECT_EQ(App().DataFileName, file);
    EXPECT_EQ(treeTexts(), (QStringList{"Desktop Application [Project]", "Form5 [Main]", "Form1",
                                        "Form2", "Form4", "Form3"}));
    EXPECT_FALSE(form->IsNewProject());
    EXPECT_FALSE(form->ProjectEditChanged());
}

TEST_F(MainFormTest, SaveAsToAnotherFolderCopiesTheUnloadedPages)
{
    AppState source;
    pw::testing::fillProject(source, 3, 2);
    source.Project.ApplicationType = atNormal;
    const QString first = dir.filePath("a/first.pwp");
    QDir().mkpath(dir.filePath("a"));
    // The source project is written directly, without the designer, so only pages that are never
    // loaded depend on the copy made by Save As.
    ASSERT_TRUE(SaveProjectFile(source, first, {}, DefaultStorageContext()));

    dialogs->openNames.push_back(first);
    trigger("File", "Open...");
    EXPECT_EQ(App().DataFileName, first);
    // Opening a file loads only page 0.
    EXPECT_EQ(form->loadedPage(), 0);
    addButton("Extra");

    const QString second = dir.filePath("b/second.pwp");
    QDir().mkpath(dir.filePath("b"));
    dialogs->saveNames.push_back(second);
    trigger("File", "Save As...");
    EXPECT_EQ(App().DataFileName, second);
    // Deleting the old file proves that pages 1 and 2, never loaded, were copied into the new one.
    ASSERT_TRUE(QFile::remove(first)) << "the new file must not need the old one";

    const ToolRun saved = dump(second);
    ASSERT_EQ(saved.exitCode, 0);
    const QJsonArray pages = saved.json["pages"].toArray();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[2].toObject()["Page"].toObject()["Caption"].toString(), "Page 2");
    // The added button is the last object in page 0's summary.
    EXPECT_EQ(pages[0]
                  .toObject()["Summary"]
                  .toObject()["Objects"]
                  .toArray()
                  .last()
                  .toObject()["ObjectName"]
                  .toString(),
              "Extra");
    // Unloaded pages are read from the new file from now on.
    selectPage(2);
    // Page 2 is read from the new file, because the old file has just been deleted.
    EXPECT_EQ(form->loadedPage(), 2);
    EXPECT_EQ(host->page().Caption, "Page 2");
    EXPECT_EQ(form->recentList()[0].ProjectFileName, second);
}

// Both failures are reported in a message box and leave the new project from start-up in place.
TEST_F(MainFormTest, OpenFailuresLeaveANewProject)
{
    dialogs->openNames.push_back(dir.filePath("missing.pwp"));
    trigger("File", "Open...");
    EXPECT_EQ(messages, QStringList{"Open\tFile can not be found."});
    messages.clear();

    ASSERT_TRUE(pw::testing::writeFile(dir.filePath("bad.pwp"), "not a project at all"));
    dialogs->openNames.push_back(dir.filePath("bad.pwp"));
    trigger("File", "Open...");
    EXPECT_EQ(messages, QStringList{"File Format\tInvalid file format."});
    EXPECT_TRUE(form->IsNewProject());
    EXPECT_TRUE(App().DataFileName.isEmpty());
    // The project left after a failed open is a scripted desktop project.
    EXPECT_EQ(App().Project.AppScriptType, apstScript);
    EXPECT_EQ(treeTexts(), (QStringList{"Desktop Application [Project]", "Form1 [Main]"}));
}

TEST_F(MainFormTest, ClosingWithUnsavedChangesAsks)
{
    trigger("Form", "Add Form");
    dialogs->saveNames.push_back(dir.filePath("close.pwp"));
    trigger("File", "Save");
    addButton("Edited");
    EXPECT_TRUE(form->isWindowModified());

    // Cancel makes close return false and keeps the window open; Yes then saves to the known file,
    // with no dialog, because the only queued name was used by the first Save.
    answers.push_back(MessageResult::Cancel);
    EXPECT_FALSE(form->close());
    answers.push_back(MessageResult::Yes);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(messages, (QStringList{"Confirm\tSave changes to project?",
                                     "Confirm\tSave changes to project?"}));
    // The button was added to page 1, the form loaded after Add Form, and the saved file must
    // contain it.
    const ToolRun saved = dump(dir.filePath("close.pwp"));
    EXPECT_EQ(saved.json["pages"]
                  .toArray()[1]
                  .toObject()["Summary"]
                  .toObject()["Objects"]
                  .toArray()[0]
                  .toObject()["ObjectName"]
                  .toString(),
              "Edited");
}

TEST_F(MainFormTest, DamagedSettingsGiveDefaultsAndAreRewritten)
{
    closeWindow();
    // The length is given as 12 because the bytes contain zero bytes, which a plain C string would
    // cut off.
    ASSERT_TRUE(pw::testing::writeFile(App().SettingsFile, QByteArray("\0\1\2garbage\xff", 12)));
    openWindow();
    EXPECT_EQ(form->settings(), DesignerSettings());
    // Toggling Display Grid turns it off, so it starts on; the write replaces the damaged file
    // with a readable one that keeps the default grid width of 8.
    trigger("Tools", "Display Grid");
    EXPECT_FALSE(form->settings().DisplayGrid);
    SettingsIniFile reread(App().SettingsFile);
    EXPECT_FALSE(reread.damaged());
    EXPECT_FALSE(reread.settings().DisplayGrid);
    EXPECT_EQ(reread.settings().GridSizeX, 8);
}

TEST_F(MainFormTest, TemplatesAddLoadReplaceAndDelete)
{
    // The template items belong to the right side bar.
    EXPECT_FALSE(form->menuAction("Tools", "Add Template...")->isVisible());
    // The template items stay hidden until the right side bar is shown, and stay disabled until
    // the template tab is the current tab.
    form->menuAction("View", "Right Sidebar")->trigger();
    EXPECT_TRUE(form->menuAction("Tools", "Add Template...")->isVisible());
    EXPECT_FALSE(form->menuAction("Tools", "Add Template...")->isEnabled()) << "CD Folder tab";
    // The template list's grandparent widget is taken as the side bar's tab widget.
    qobject_cast<QTabWidget *>(form->templateList()->parentWidget()->parentWidget())
        ->setCurrentWidget(form->templateList());

    TAuObject &button = addButton("FromTemplate");
    button.Width = 140;
    host->page().Caption = "Original";
    trigger("Tools", "Add Template...");
    EXPECT_EQ(messages, QStringList{"Confirm\tAdd current form as a template, continue?"});
    // The first template is stored as "001" in the template folder.
    const QString file = QDir(form->templateFolder()).filePath("001");
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_EQ(form->templateList()->count(), 1);
    const QByteArray bytes = pw::testing::readFile(file);
    // A 32-bit little-endian offset is read at byte 10, and the bitmap signature "BM" must be
    // found at that offset.
    const qint32 offset = qFromLittleEndian<qint32>(bytes.constData() + 10);
    EXPECT_EQ(bytes.mid(offset, 2), "BM");
    EXPECT_EQ(bytes[4], 0) << "desktop";
    EXPECT_EQ(bytes[5], 1) << "scripts";
    PageTemplate t;
    ASSERT_EQ(ReadPageTemplate(file, t, DefaultStorageContext()), TemplateReadResult::Ok);
    // The thumbnail is 128 × 96, and the page is stored with the button's width of 140.
    EXPECT_EQ(t.thumbnail.size(), QSize(128, 96));
    EXPECT_EQ(t.page.PanelObject->Objects[0].Width, 140);

    // Load into a new empty page: the objects come, the caption stays.
    trigger("Form", "Add Form");
    host->page().Caption = "Second page";
    form->templateList()->setCurrentRow(0);
    messages.clear();
    trigger("Tools", "Load Template...");
    EXPECT_EQ(messages, QStringList{"Confirm\tLoad from template, continue?"});
    EXPECT_EQ(form->loadedPage(), 1);
    ASSERT_EQ(host->page().PanelObject->Objects.count(), 1);
    EXPECT_EQ(host->page().PanelObject->Objects[0].ObjectName, "FromTemplate");
    // Loading brings the template's objects but keeps the page's own caption.
    EXPECT_EQ(host->page().Caption, "Second page");
    // The loaded page's entry in the project's form list is updated as well.
    EXPECT_EQ(App().Project.Forms[1].ObjectInfo->Objects.count(), 1);

    // Replace with the changed page, then delete.
    host->page().PanelObject->Objects[0].Width = 77;
    messages.clear();
    // Replace writes the current page, with its changed width and its caption, over the selected
    // template file.
    trigger("Tools", "Replace Template...");
    EXPECT_EQ(messages,
              QStringList{"Warning\tReplace selected template with current form, continue?"});
    PageTemplate replaced;
    ASSERT_EQ(ReadPageTemplate(file, replaced, DefaultStorageContext()), TemplateReadResult::Ok);
    EXPECT_EQ(replaced.page.PanelObject->Objects[0].Width, 77);
    EXPECT_EQ(replaced.page.Caption, "Second page");

    // A web template does not go into a desktop project.
    ASSERT_TRUE(WritePageTemplate(QDir(form->templateFolder()).filePath("002"),
                                  {true, apstScript, 0}, replaced.page, replaced.thumbnail,
                                  DefaultStorageContext()));
    // Hiding and showing the side bar again, then choosing row 1, expects the list to hold the
    // template file written directly to the folder.
    form->menuAction("View", "Right Sidebar")->trigger();
    form->menuAction("View", "Right Sidebar")->trigger();
    qobject_cast<QTabWidget *>(form->templateList()->parentWidget()->parentWidget())
        ->setCurrentWidget(form->templateList());
    form->templateList()->setCurrentRow(1);
    messages.clear();
    trigger("Tools", "Load Template...");
    ASSERT_FALSE(messages.isEmpty());
    // Only the last message is compared, because a confirmation may come before the refusal.
    EXPECT_EQ(messages.last(),
              "Load Template\tCan not load the Web template for desktop application project.");

    form->templateList()->setCurrentRow(0);
    messages.clear();
    // Deletion removes file "001" and leaves only the web template in the list.
    trigger("Tools", "Delete Template...");
    EXPECT_EQ(messages, QStringList{"Warning\tDelete selected template, continue?"});
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(form->templateList()->count(), 1);
}

// The project variable starts at 1 and the page's show list assigns 5 to it.
TEST_F(MainFormTest, PreviewRunsThePageAndKeepsTheProjectVariables)
{
    TVariable &v = App().Project.Variables.append();
    v.VarName = "Counter";
    v.VarType = vtInteger;
    v.IntValue = 1;
    TAuAction &assign = host->page().OnShowActions.Actions.append();
    assign.Command = ctAssign;
    assign.Param1 = "Counter";
    assign.Param2 = "5";
    form->SetEditChanged(true);

    int seen = -1;
    bool previewRunning = false;
    // The hook reads the preview session while the window is up; afterwards the session is gone
    // and the project variable is still 1, so the preview ran on its own copy of the variables.
    dialogs->whileModal = [&](QWidget *window) {
        seen = form->previewSession()->Variables[0].IntValue;
        previewRunning = form->previewSession()->Preview;
        EXPECT_NE(window, host.get());
    };
    trigger("Form", "Preview Form...");
    EXPECT_EQ(dialogs->modalRuns, 1);
    // The preview window must be a separate window, not the designer's host.
    EXPECT_EQ(seen, 5) << "the page's show list ran in the preview";
    EXPECT_TRUE(previewRunning);
    EXPECT_FALSE(form->previewSession());
    ASSERT_EQ(App().Project.Variables.count(), 1);
    EXPECT_EQ(App().Project.Variables[0].IntValue, 1);
    EXPECT_EQ(App().Project.Variables[0].VarName, "Counter");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// Build on an unsaved new project first asks to save; No stops the build before anything is
// written.
TEST_F(MainFormTest, BuildAskingForAFileFirst)
{
    answers.push_back(MessageResult::No);
    trigger("File", "Build");
    EXPECT_EQ(messages, QStringList{"Save Project\tSave project?"});
    EXPECT_EQ(form->messageList()->count(), 0) << "nothing built";
}

// The project is written directly, then opened, built and run through the menus.
TEST_F(MainFormTest, BuildAndRunStartTheBuiltApplication)
{
    // A button on the first page opens the second, whose show list makes a
    // folder and ends the program.
    const QString marker = dir.filePath("shown");
    AppState state;
    state.Project.AppTitle = "Two Pages";
    state.Project.AppScriptType = apstScript;
    // Gives the page panel properties and stores it into a new form entry; a fatal assertion here
    // ends only the lambda.
    auto storePage = [&](TPageData &page, const QString &name) {
        page.PanelObject->Properties = ObjectCodec().create(otPanel);
        TFormData &f = state.Project.Forms.append();
        f.FormName = name;
        ASSERT_TRUE(StorePage(f, page, 0, DefaultStorageContext()));
    };
    TPageData firstPage;
    firstPage.Caption = "First";
    TAuObject &button = firstPage.PanelObject->Objects.append();
    button.ObjectType = otStandardButton;
    button.ObjectName = "Button1";
    button.Properties = ObjectCodec().create(otStandardButton);
    TAuAction &open = button.OnClickActions.Actions.append();
    open.Command = ctShowPage;
    open.Param1 = "Second";
    storePage(firstPage, "First");
    TPageData secondPage;
    secondPage.Caption = "Second";
    TAuAction &make = secondPage.OnShowActions.Actions.append();
    make.Command = ctCallMethod;
    make.OptionInt = -9; // FileAndDir
    make.Param2 = "CreateDir";
    // The path is quoted as a string argument.
    make.Param3 = '"' + marker + '"';
    secondPage.OnShowActions.Actions.append().Command = ctExit;
    storePage(secondPage, "Second");
    const QString file = dir.filePath("app/twopages.pwp");
    QDir().mkpath(dir.filePath("app"));
    ASSERT_TRUE(SaveProjectFile(state, file, {}, DefaultStorageContext()));

    dialogs->openNames.push_back(file);
    trigger("File", "Open...");
    trigger("File", "Build");
    // The built program is written next to the project file and named after it, without the .pwp
    // extension.
    const QString program = dir.filePath("app/twopages");
    ASSERT_TRUE(QFile::exists(program));
    QStringList log;
    for (int i = 0; i < form->messageList()->count(); ++i)
        log << form->messageList()->item(i)->text();
    // The build log holds exactly two lines, with the path in native separators.
    EXPECT_EQ(log,
              (QStringList{"Building...", "Built: \"" + QDir::toNativeSeparators(program) + '"'}));

    // PAGEWRIGHT_TEST_CLICK names the button to click, and the marker folder can only appear once
    // the second page's show list has run.
    qputenv("PAGEWRIGHT_TEST_CLICK", "Button1");
    qputenv("PAGEWRIGHT_MESSAGE_LOG", dir.filePath("messages.txt").toUtf8());
    // The spy is made before Run so the finish signal cannot be missed.
    QSignalSpy ended(form.get(), &TMainForm::runFinished);
    trigger("File", "Run...");
    // The variables are cleared before the fatal check, so a timeout does not leave them set for
    // later tests.
    const bool finished = ended.wait(60000);
    qunsetenv("PAGEWRIGHT_TEST_CLICK");
    qunsetenv("PAGEWRIGHT_MESSAGE_LOG");
    ASSERT_TRUE(finished);
    // The first argument of runFinished is the exit code, which must be 0.
    EXPECT_EQ(ended.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(QDir(marker).exists());
    // No message log file may exist after the run.
    EXPECT_FALSE(QFile::exists(dir.filePath("messages.txt")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(MainFormTest, SavingUnchangedWritesNothingButMovesTheProjectUp)
{
    const QString first = dir.filePath("first.pwp");
    const QString second = dir.filePath("second.pwp");
    dialogs->saveNames.push_back(first);
    trigger("File", "Save");
    dialogs->kinds.push_back(NewProjectKind{atWebStandAlone, apstNone, 0});
    trigger("File", "New Project");
    dialogs->saveNames.push_back(second);
    trigger("File", "Save");
    EXPECT_EQ(form->recentList()[0].ProjectFileName, second);
    // The web project's recent entry stores icon 2.
    EXPECT_EQ(form->recentList()[0].Icon, 2);

    dialogs->openNames.push_back(first);
    trigger("File", "Open...");
    const QByteArray bytes = pw::testing::readFile(first);
    // Replace the file's content behind the designer's back: an unchanged
    // project must not be written again.
    ASSERT_TRUE(pw::testing::writeFile(first, bytes + "tail"));
    trigger("File", "Save");
    EXPECT_EQ(pw::testing::readFile(first), bytes + "tail");
    // An unchanged save writes nothing but still moves the project to the top of the recent list
    // and makes it the default file.
    EXPECT_EQ(form->recentList()[0].ProjectFileName, first);
    EXPECT_EQ(form->recentList()[1].ProjectFileName, second);
    SettingsIniFile ini(App().SettingsFile);
    // Both the default file and the recent list are read back from the settings file itself, not
    // from the form.
    EXPECT_EQ(ini.value("START", "DEFAULTFILE"), first);
    EXPECT_EQ(ini.recentList("RECENT")[0].ProjectFileName, first);
}

// Old pages are marked by setting WebFormObjectsPosition to 0; opening a project with any marked
// page shows one Convert message, however many pages are marked.
TEST_F(MainFormTest, OldPagesAreConvertedOnOpen)
{
    struct Case
    {
        QList<int> oldPages;
        QStringList messages;
    };
    const Case cases[] = {
        {{0}, {"Convert\tConvert old version project."}},
        {{0, 1}, {"Convert\tConvert old version project."}},
        {{1}, {}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        AppState state;
        pw::testing::fillProject(state, 2, 1);
        state.Project.ApplicationType = atNormal;
        for (int i : c.oldPages)
            state.Project.Forms[std::size_t(i)].WebFormObjectsPosition = 0;
        // Each file is named by the number of old pages.
        const QString file = dir.filePath(QStringLiteral("old%1.pwp").arg(c.oldPages.size()));
        ASSERT_TRUE(SaveProjectFile(state, file, {}, DefaultStorageContext()));
        // A converted project is left changed, so opening the next file asks to save it; No
        // discards the change, and that question is then removed from the messages.
        if (form->ProjectEditChanged())
            answers.push_back(MessageResult::No); // the previous case's conversion
        messages.clear();
        dialogs->openNames.push_back(file);
        trigger("File", "Open...");
        messages.removeAll("Confirm\tSave changes to project?");
        EXPECT_EQ(messages, c.messages);
        // Conversion marks the project changed; a project with no old pages, or with only page 1
        // old, opens unchanged.
        EXPECT_EQ(form->ProjectEditChanged(), !c.oldPages.isEmpty());
        if (!c.oldPages.isEmpty()) {
            // The last converted page is the one left loaded.
            EXPECT_EQ(form->loadedPage(), c.oldPages.last());
        }
    }
}

// The notebook holds two sheets, each with one button, in a project written directly.
TEST_F(MainFormTest, SelectingAnObjectOnATabSheetShowsThatSheet)
{
    AppState state;
    state.Project.AppTitle = "Tabs";
    TPageData page;
    page.PanelObject->Properties = ObjectCodec().create(otPanel);
    auto add = [](TAuObject &parent, TObjectType type, const QString &name) -> TAuObject & {
        TAuObject &o = parent.Objects.append();
        o.ObjectType = type;
        o.ObjectName = name;
        o.Properties = ObjectCodec().create(type);
        return o;
    };
    TAuObject &notebook = add(*page.PanelObject, otTabNotebook, "Notebook1");
    add(add(notebook, otTabSheet, "Sheet1"), otStandardButton, "OnFirst");
    add(add(notebook, otTabSheet, "Sheet2"), otStandardButton, "OnSecond");
    TFormData &f = state.Project.Forms.append();
    f.FormName = "Form1";
    ASSERT_TRUE(StorePage(f, page, 0, DefaultStorageContext()));
    const QString file = dir.filePath("tabs.pwp");
    ASSERT_TRUE(SaveProjectFile(state, file, {}, DefaultStorageContext()));
    dialogs->openNames.push_back(file);
    trigger("File", "Open...");

    // The notebook's control is a widget with a QTabWidget child, which shows the current sheet.
    auto *tabs = qobject_cast<QWidget *>(host->page().PanelObject->Objects[0].ObjectControl.data())
                     ->findChild<QTabWidget *>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    // The tree path is project node, Form1, Notebook1; each sheet node holds its button.
    QTreeWidgetItem *notebookNode = form->projectTree()->topLevelItem(0)->child(0)->child(0);
    ASSERT_EQ(notebookNode->text(0), "Notebook1");
    // The order 1, 0, 1 changes the tab at every step, so a tab that only stays put cannot pass.
    for (int sheet : {1, 0, 1}) {
        QTreeWidgetItem *button = notebookNode->child(sheet)->child(0);
        form->projectTree()->setCurrentItem(button);
        EXPECT_EQ(tabs->currentIndex(), sheet) << button->text(0).toStdString();
    }
    // Selecting a node marks only that object selected; the button chosen before it is no longer
    // selected.
    EXPECT_TRUE(host->page().PanelObject->Objects[0].Objects[1].Objects[0].Selected);
    EXPECT_FALSE(host->page().PanelObject->Objects[0].Objects[0].Objects[0].Selected);
}

TEST_F(MainFormTest, GridAndBackgroundSettingsAreSavedTogether)
{
    dialogs->grid = QSize(12, 5);
    trigger("Tools", "Grid Size...");
    dialogs->background = QColor(0x10, 0x20, 0x30);
    trigger("Tools", "Background Color...");
    trigger("Tools", "Snap to Grid");
    // The background QColor(0x10, 0x20, 0x30) is stored as 0x302010, with red in the low byte; the
    // expected settings must match both in the form and in the settings file.
    const DesignerSettings expected{true, false, 12, 5, 0x302010};
    EXPECT_EQ(form->settings(), expected);
    EXPECT_EQ(SettingsIniFile(App().SettingsFile).settings(), expected);

    // A new window reads them back.
    closeWindow();
    openWindow();
    EXPECT_EQ(form->settings(), expected);
    EXPECT_FALSE(form->menuAction("Tools", "Snap to Grid")->isChecked());

    // Cancelled or unchanged: nothing is written.
    ASSERT_TRUE(QFile::remove(App().SettingsFile));
    // With the file deleted, a cancelled grid, an unchanged 12 × 5 grid and a cancelled colour
    // must each leave it uncreated.
    dialogs->grid = std::nullopt;
    trigger("Tools", "Grid Size...");
    dialogs->grid = QSize(12, 5);
    trigger("Tools", "Grid Size...");
    dialogs->background = std::nullopt;
    trigger("Tools", "Background Color...");
    EXPECT_FALSE(QFile::exists(App().SettingsFile));
}

// A web project cannot be previewed as a web page, so each preview asks first.
TEST_F(MainFormTest, WebPagesArePreviewedAsDesktopPagesOnlyWhenAsked)
{
    dialogs->kinds.push_back(NewProjectKind{atWebStandAlone, apstScript, 0});
    trigger("File", "New Project");
    const QString question = "Preview Form\tThe project is for Web Application. Can not preview "
                             "form as a web page. Preview form as a Windows form?";
    // No skips the preview; the second time the default Yes answer lets it run.
    answers.push_back(MessageResult::No);
    trigger("Form", "Preview Form...");
    EXPECT_EQ(dialogs->modalRuns, 0);
    trigger("Form", "Preview Form...");
    EXPECT_EQ(dialogs->modalRuns, 1);
    EXPECT_EQ(messages, (QStringList{question, question}));
}

// With UpDateValueEditOk false, every command and page switch below must do nothing: no forms
// added, duplicated or moved, the loaded page unchanged and the tree selection kept.
TEST_F(MainFormTest, AFailedGridCommitCancelsCommandsAndKeepsTheSelection)
{
    trigger("Form", "Add Form");
    selectPage(0);
    ASSERT_EQ(form->loadedPage(), 0);
    form->UpDateValueEditOk = false;
    trigger("Form", "Add Form");
    trigger("Form", "Duplicate Form");
    trigger("Form", "Move Down");
    selectPage(1);
    EXPECT_EQ(App().Project.Forms.count(), 2);
    EXPECT_EQ(App().Project.Forms[0].FormName, "Form1");
    EXPECT_EQ(form->loadedPage(), 0);
    EXPECT_EQ(form->projectTree()->currentItem()->text(0), "Form1 [Main]");
    // While ReportConstructing is nonzero, a page selection is ignored even with the commit
    // passing.
    form->ReportConstructing = 1;
    form->UpDateValueEditOk = true;
    selectPage(1);
    EXPECT_EQ(form->loadedPage(), 0) << "no selection change while a report is being made";
    form->ReportConstructing = 0;
    selectPage(1);
    EXPECT_EQ(form->loadedPage(), 1);
    EXPECT_TRUE(messages.isEmpty());
}
