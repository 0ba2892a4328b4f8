// The property grid of the main window under the offscreen platform: rows
// rebuilt on selection, each editor kind driven through its real editor,
// validation with its messages, every change undone and redone, the web
// project's disabled rows, the login password, the application icon and
// the name checks of projects without scripts.

#include "designer/editform.h"
#include "designer/mainform.h"
#include "designer/propertygrid.h"
#include "editors/imageeditorform.h"
#include "editors/menueditorform.h"
#include "editors/modaldriver.h"
#include "editors/viewitemsform.h"
#include "host/autorunform.h"
#include "host/objectfactory.h"
#include "model/appstate.h"
#include "model/projectops.h"
#include "objects/props/listprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/typeregistry.h"
#include "platform/messagebox.h"
#include "storage/pageblock.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

using namespace pw;

namespace {

// Scripted answers of the designer's dialogs.
struct FakeDialogs : DesignerDialogs
{
    // Returned by chooseProjectKind; newProject sets it before running the New Project command, so
    // that command builds a project of this type and script kind.
    NewProjectKind kind;
    // Returned as it stands, so leaving it empty answers the colour chooser with no colour at all.
    std::optional<QColor> colorAnswer;
    std::optional<TFont> fontAnswer;
    QString fileAnswer;
    QStringList linesAnswer;
    // While false, editText reports failure and leaves the caller's lines untouched, whatever
    // linesAnswer holds.
    bool linesOk = false;
    // When set, collects each openFile filter and each editActions caption in call order, so a
    // test can tell which dialog ran; init points it at m_calls.
    QStringList *calls = nullptr;

    std::optional<NewProjectKind> chooseProjectKind(QWidget *) override { return kind; }
    std::optional<QColor> color(QWidget *, const QColor &) override { return colorAnswer; }
    std::optional<TFont> font(QWidget *, const TFont &) override { return fontAnswer; }
    QString openFile(QWidget *, const QString &filter) override
    {
        if (calls)
            *calls << filter;
        return fileAnswer;
    }
    // An action editor that appends one action.
    bool editActions(QWidget *, TAuActions &actions, const QString &caption, const QString &,
                     const DesignerEditContext &) override
    {
        if (calls)
            *calls << caption;
        // Appending one action means any confirmed action edit changes the list and therefore the
        // page bytes, which checkUndoRedo requires to differ.
        actions.Actions.append().Command = ctExit;
        return true;
    }
    bool editText(QWidget *, const QString &, QStringList &lines) override
    {
        if (linesOk)
            lines = linesAnswer;
        return linesOk;
    }
    // The picture editor's Load with the scripted file, confirmed at once.
    bool editPicture(QWidget *, TPicture &picture) override
    {
        QString error;
        // With no scripted file this fails without loading; otherwise the result is
        // LoadPictureFile's, and its error text is dropped.
        return !fileAnswer.isEmpty() && LoadPictureFile(fileAnswer, picture, error);
    }
};

} // namespace

// Each test slot gets a fresh host and main form from init and loses them in cleanup, while m_dir,
// m_messages and m_calls live for the whole run and are cleared or refilled per test.
class tst_PropertyGrid : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Each message box shown, as caption, a tab, then text; filled by the handler installed in
    // init.
    QStringList m_messages;
    QStringList m_calls;
    // Not owning: the main form owns the fake after setDialogs, so this pointer is valid only
    // until m_form is reset.
    FakeDialogs *m_dialogs = nullptr;
    std::unique_ptr<TAutoRunForm> m_host;
    std::unique_ptr<TMainForm> m_form;

    TEditForm *surface() const { return m_form->editForm(); }
    TPropertyGrid *grid() const { return m_form->propertyGrid(); }
    // The page's panel object, top of the object tree that addObject walks and pageBytes stores.
    TAuObject &root() const { return *m_host->page().PanelObject; }

    void newProject(TApplicationType type, TAppScriptType script)
    {
        m_dialogs->kind = {type, script, 0};
        m_form->NewProject1Click();
        QCOMPARE(App().Project.ApplicationType, type);
        QCOMPARE(m_form->loadedPage(), 0);
    }
    // The tool places the object at the rectangle's corner only; the object that ends up selected
    // is taken as the new one and given the full rectangle. Returns nullptr if nothing is
    // selected.
    TAuObject *addObject(TObjectType type, QRect rect, TAuObject *into = nullptr)
    {
        surface()->setTool(type);
        surface()->DoAddAuObject(rect.x(), rect.y(), into ? into : &root());
        surface()->setTool(std::nullopt);
        TAuObject *found = nullptr;
        // Depth-first, parent before children; the first selected object met wins and later ones
        // are ignored.
        std::function<void(TAuObject &)> walk = [&](TAuObject &o) {
            for (TAuObject &c : o.Objects) {
                if (c.Selected && !found)
                    found = &c;
                walk(c);
            }
        };
        walk(root());
        if (found)
            surface()->setObjectRect(*found, rect);
        // Clearing here lets later count checks see only the test's own edits, not the add and
        // resize.
        surface()->undoStack()->clear();
        return found;
    }
    void select(TAuObject &object)
    {
        // TreeNode is kept untyped and cast back to the tree item; QVERIFY returns from this
        // helper if it is null.
        auto *node = static_cast<QTreeWidgetItem *>(object.TreeNode);
        QVERIFY(node);
        // Changing the tree's current item is what rebuilds the grid, so its target must now be
        // this object.
        m_form->projectTree()->setCurrentItem(node);
        QCOMPARE(grid()->model().target().object, &object);
    }
    void selectPage()
    {
        // The page item is the first child of the project item at top level 0.
        m_form->projectTree()->setCurrentItem(m_form->projectTree()->topLevelItem(0)->child(0));
    }
    void selectProject()
    {
        m_form->projectTree()->setCurrentItem(m_form->projectTree()->topLevelItem(0));
    }
    QModelIndex valueIndex(const QString &row)
    {
        // rowNamed gives a negative number for an unknown row, which yields an invalid index;
        // column 1 holds the values.
        const int r = grid()->rowNamed(row);
        return r < 0 ? QModelIndex() : grid()->model().index(r, 1);
    }
    // Opens the row's editor as a click or F2 does.
    QWidget *openEditor(const QString &row)
    {
        const QModelIndex index = valueIndex(row);
        if (!index.isValid())
            return nullptr;
        grid()->setCurrentIndex(index);
        grid()->edit(index);
        // Null if the row does not exist or no editor widget was placed on the cell.
        return grid()->indexWidget(index);
    }
    // Stores the object tree into the page's records first, then serialises the page block;
    // comparing these bytes is how tests see whether the page changed.
    QByteArray pageBytes()
    {
        ObjectFactory::storeTree(root());
        QByteArray block;
        OutStream out(&block);
        WritePageBlock(out, m_host->page(), DefaultStorageContext());
        out.flush();
        return block;
    }
    // The one command the edit pushed takes the page back and forth.
    void checkUndoRedo(const QByteArray &before)
    {
        // Expects exactly one command on the surface stack, so callers clear the stack between
        // steps; the page must change, undo must restore the earlier bytes and redo the later
        // ones.
        const QByteArray after = pageBytes();
        QVERIFY(after != before);
        QUndoStack *stack = surface()->undoStack();
        QCOMPARE(stack->count(), 1);
        stack->undo();
        QCOMPARE(pageBytes(), before);
        stack->redo();
        QCOMPARE(pageBytes(), after);
    }

private slots:
    void init()
    {
        // Points the application state at folders inside the temporary directory and creates the
        // program and settings folders before the form starts up.
        AppState &s = App();
        s.IsDesigner = true;
        s.DataFileName.clear();
        s.ProjectChanged = false;
        s.ProgramFolder = m_dir.filePath("bin");
        s.SettingsFile = m_dir.filePath("settings/Pagewright.ini");
        s.LocalSettingsFile = m_dir.filePath("bin/Pagewright.ini");
        s.DocumentsFolder = m_dir.filePath("docs");
        QDir().mkpath(s.ProgramFolder);
        QDir().mkpath(m_dir.filePath("settings"));
        m_messages.clear();
        m_calls.clear();
        // Records every box; Ok-only boxes answer Ok and any other button set answers No, so every
        // question is declined.
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            m_messages << r.caption + u'\t' + r.text;
            return r.buttons == platform::MessageButtons::Ok ? platform::MessageResult::Ok
                                                             : platform::MessageResult::No;
        });
        // Built before the form, which takes it by reference.
        m_host = std::make_unique<TAutoRunForm>(App(), PageExecutor());
        m_form = std::make_unique<TMainForm>(App(), *m_host);
        auto dialogs = std::make_unique<FakeDialogs>();
        m_dialogs = dialogs.get();
        m_dialogs->calls = &m_calls;
        // Ownership passes to the form here; m_dialogs stays usable until m_form is reset.
        m_form->setDialogs(std::move(dialogs));
        m_form->setTemplateFolder(m_dir.filePath("templates"));
        m_form->startUp(QString());
        QCOMPARE(m_form->loadedPage(), 0);
    }
    void cleanup()
    {
        // The form goes first because it refers to the host; then the handler is removed and the
        // project reset, so the next test starts with a normal project without scripts.
        m_form.reset();
        m_host.reset();
        platform::SetMessageHandler({});
        ResetProject(App(), false, atNormal, apstNone, 0);
        App().IsDesigner = false;
    }

    // The header labels are fixed; the rows follow the tree's current item: object rows for a
    // button (Default fifth), page rows starting at FormName, project rows starting at
    // ApplicationTitle.
    void rebuiltOnSelection()
    {
        QCOMPARE(grid()->model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Name"));
        QCOMPARE(grid()->model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Value"));
        TAuObject *button = addObject(otStandardButton, QRect(16, 16, 80, 24));
        QVERIFY(button);
        select(*button);
        QCOMPARE(grid()->rowNamed("Default"), 4);
        QCOMPARE(grid()->cellText("Name"), button->ObjectName);
        QCOMPARE(grid()->cellText("Width"), QStringLiteral("80"));
        selectPage();
        QCOMPARE(grid()->model().rows().first().name, QStringLiteral("FormName"));
        QCOMPARE(grid()->cellText("FormName"), App().Project.Forms[0].FormName);
        selectProject();
        QCOMPARE(grid()->model().rows().first().name, QStringLiteral("ApplicationTitle"));
        QCOMPARE(grid()->cellText("ApplicationTitle"), App().Project.AppTitle);
    }

    // Edits made on the surface (and their undo) show in the grid at once.
    void followsSurfaceEdits()
    {
        TAuObject *button = addObject(otStandardButton, QRect(16, 16, 80, 24));
        QVERIFY(button);
        select(*button);
        // The grid must show the new Left without the button being selected again.
        surface()->MoveSelectedObject(1, 0);
        QCOMPARE(grid()->cellText("Left"), QString::number(button->Left));
        QVERIFY(button->Left != 16);
        surface()->ResizeSelectedObject(1, 0);
        QCOMPARE(grid()->cellText("Width"), QString::number(button->Width));
        QVERIFY(button->Width != 80);
        // Two undos reverse the resize and then the move, in reverse order of the edits.
        surface()->undoStack()->undo();
        surface()->undoStack()->undo();
        QCOMPARE(grid()->cellText("Left"), QStringLiteral("16"));
        QCOMPARE(grid()->cellText("Width"), QStringLiteral("80"));
    }

    // One row of each editor kind through its real editor, undone and redone.
    void editorKinds()
    {
        // The query is the page's only data set, which the DataSet row of the text object must
        // list.
        TAuObject *panel = addObject(otPanel, QRect(8, 8, 200, 120));
        TAuObject *memo = addObject(otMemo, QRect(220, 8, 100, 60));
        TAuObject *text = addObject(otDBText, QRect(220, 100, 100, 20));
        TAuObject *query = addObject(otDBQuery, QRect(340, 8, 24, 24));
        QVERIFY(panel && memo && text && query);

        // Typed text, applied as typed, the keystrokes one command.
        select(*panel);
        QByteArray before = pageBytes();
        // Each keystroke is applied to the panel at once; UpdateValueEdit then commits, and
        // checkUndoRedo demands that all five keystrokes made one command.
        auto *edit = qobject_cast<QLineEdit *>(openEditor("Caption"));
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, "Hello");
        QCOMPARE(PropsRoleValue(*panel->Properties, PropRole::Caption).toString(), "Hello");
        QVERIFY(m_form->UpdateValueEdit());
        checkUndoRedo(before);
        surface()->undoStack()->clear();

        // Typed number, applied when the cell is left.
        before = pageBytes();
        edit = qobject_cast<QLineEdit *>(openEditor("Width"));
        QVERIFY(edit);
        edit->setText("150");
        // Unlike text, the number is not applied while it is typed: Width is still 200 until the
        // commit.
        QCOMPARE(panel->Width, 200);
        QVERIFY(m_form->UpdateValueEdit());
        QCOMPARE(panel->Width, 150);
        checkUndoRedo(before);
        surface()->undoStack()->clear();

        // A fixed list: words map to stored values by name.
        before = pageBytes();
        auto *combo = qobject_cast<QComboBox *>(openEditor("Layout"));
        QVERIFY(combo);
        // The Layout row offers exactly three words.
        QCOMPARE(combo->count(), 3);
        combo->setCurrentText("Bottom");
        QVERIFY(m_form->UpdateValueEdit());
        QCOMPARE(grid()->cellText("Layout"), QStringLiteral("Bottom"));
        checkUndoRedo(before);
        surface()->undoStack()->clear();

        // A colour through the colour chooser.
        before = pageBytes();
        m_dialogs->colorAnswer = QColor(0x12, 0x34, 0x56);
        QWidget *cell = openEditor("BackColor");
        QVERIFY(cell);
        // The editor's ellipsis button opens the colour chooser, which the fake answers; the
        // scripted colour shows as Custom.
        cell->findChild<QToolButton *>("EllipsisButton")->click();
        QCOMPARE(grid()->cellText("BackColor"), QStringLiteral("Custom"));
        checkUndoRedo(before);
        surface()->undoStack()->clear();

        // A font through the font dialog.
        before = pageBytes();
        TFont font;
        font.Name = QStringLiteral("Courier");
        font.Size = 12;
        m_dialogs->fontAnswer = font;
        // openDialog opens the row's dialog directly; the cell then shows the font's name.
        QVERIFY(grid()->openDialog(grid()->rowNamed("Font")));
        QCOMPARE(grid()->cellText("Font"), QStringLiteral("Courier"));
        checkUndoRedo(before);
        surface()->undoStack()->clear();

        // Lines through the text editor.
        select(*memo);
        before = pageBytes();
        m_dialogs->linesAnswer = {"one", "two"};
        m_dialogs->linesOk = true;
        QVERIFY(grid()->openDialog(grid()->rowNamed("Text")));
        // The cell shows the placeholder [Text], not the lines themselves.
        QCOMPARE(grid()->cellText("Text"), QStringLiteral("[Text]"));
        checkUndoRedo(before);
        surface()->undoStack()->clear();

        // A dynamic list: the page's data sets.
        select(*text);
        before = pageBytes();
        combo = qobject_cast<QComboBox *>(openEditor("DataSet"));
        QVERIFY(combo);
        // The query is the only data set, so it is the list's first entry.
        QCOMPARE(combo->findText(query->ObjectName), 0);
        combo->setCurrentText(query->ObjectName);
        QVERIFY(m_form->UpdateValueEdit());
        QCOMPARE(grid()->cellText("DataSet"), query->ObjectName);
        checkUndoRedo(before);
    }

    // A picture loaded from a file keeps its bytes and class; Delete clears it.
    void pictureRow()
    {
        TAuObject *image = addObject(otImage, QRect(8, 8, 64, 64));
        select(*image);
        const QString file = m_dir.filePath("p.png");
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(file, "PNG"));
        m_dialogs->fileAnswer = file;
        const QByteArray before = pageBytes();
        // The fake picture editor loads the PNG written above; the cell names the picture's class
        // and the stored bytes must equal the file's bytes exactly.
        QVERIFY(grid()->openDialog(grid()->rowNamed("Image")));
        QCOMPARE(grid()->cellText("Image"), QStringLiteral("[PngImage]"));
        const TPicture stored =
            PropsRoleValue(*image->Properties, PropRole::Picture).value<TPicture>();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(stored.Data, f.readAll());
        checkUndoRedo(before);
        grid()->setFocus();
        grid()->setCurrentIndex(valueIndex("Image"));
        // Delete on the value cell clears the picture as a surface command, so one undo brings it
        // back.
        QTest::keyClick(grid(), Qt::Key_Delete);
        QCOMPARE(grid()->cellText("Image"), QStringLiteral("[None]"));
        surface()->undoStack()->undo();
        QCOMPARE(grid()->cellText("Image"), QStringLiteral("[PngImage]"));
    }

    void numberValidation_data()
    {
        // Each row gives the cell to edit, the text typed, the cell text expected afterwards and
        // whether UpdateValueEdit should accept it; a refused value leaves the button's original
        // 16, 16, 80, 24.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("ok");
        QTest::newRow("letters") << "Width"
                                 << "12ab"
                                 << "80" << false;
        QTest::newRow("beyond 32 bits") << "Left"
                                        << "4294967312"
                                        << "16" << false;
        // Height 1 is accepted but stored and shown as 2.
        QTest::newRow("height 1 stores 2") << "Height"
                                           << "1"
                                           << "2" << true;
        QTest::newRow("negative left") << "Left"
                                       << "-5"
                                       << "-5" << true;
    }
    void numberValidation()
    {
        QFETCH(QString, row);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, ok);
        TAuObject *button = addObject(otStandardButton, QRect(16, 16, 80, 24));
        select(*button);
        auto *edit = qobject_cast<QLineEdit *>(openEditor(row));
        QVERIFY(edit);
        edit->setText(typed);
        // The Save that commits the cell does nothing when it is refused.
        m_form->UpDateValueEditOk = true;
        QCOMPARE(m_form->UpdateValueEdit(), ok);
        QCOMPARE(grid()->cellText(row), shown);
        if (ok) {
            QVERIFY(m_messages.isEmpty());
        } else {
            // A refusal shows exactly one Information box quoting the typed text and pushes no
            // command.
            QCOMPARE(m_messages,
                     QStringList{"Information\t\"" + typed + "\" is not a valid value."});
            QCOMPARE(surface()->undoStack()->count(), 0);
        }
    }

    void projectLimitsAndHistory()
    {
        // A web project with scripts, so the project offers the web rows used below.
        newProject(atWebStandAlone, apstScript);
        selectProject();
        // Applied in order, each value is clamped, not refused: 70000 shows 65535, port 80 is
        // raised to 1024, a major version of -3 becomes 0 and a timeout of 0 becomes 1.
        const struct
        {
            const char *row;
            const char *typed;
            const char *shown;
        } cases[] = {
            {"WebPort", "70000", "65535"},
            {"WebPort", "80", "1024"},
            {"VersionMajor", "-3", "0"},
            {"SessionTimeout(m)", "0", "1"},
        };
        for (const auto &c : cases) {
            QVERIFY(grid()->applyValue(grid()->rowNamed(c.row), QString::fromLatin1(c.typed)));
            QCOMPARE(grid()->cellText(c.row), QString::fromLatin1(c.shown));
        }
        QCOMPARE(App().Project.WebPort, 1024u);
        // Project rows have a history of their own.
        QUndoStack *history = grid()->projectHistory();
        // Four applications, four commands, kept on a project stack apart from the surface's undo
        // stack.
        QCOMPARE(history->count(), 4);
        // Undoing the timeout and version leaves the port at 1024; the third undo restores 65535
        // and the fourth the 8888 the new web project started with.
        history->undo();
        history->undo();
        QCOMPARE(App().Project.WebPort, 1024u);
        history->undo();
        QCOMPARE(App().Project.WebPort, 65535u);
        history->undo();
        QCOMPARE(App().Project.WebPort, 8888u);
        // Redo reapplies the first edit and the grid follows it without reselection.
        history->redo();
        QCOMPARE(grid()->cellText("WebPort"), QStringLiteral("65535"));
    }

    void names_data()
    {
        // The script kind travels as an int and is cast back to TAppScriptType in names.
        QTest::addColumn<int>("script");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: accepted
        // With scripts, reserved words, a leading digit and a name already used on the page are
        // refused; without scripts, only the empty name and a sibling's name are. "button1"
        // differs from "Button1" only in case and is accepted.
        const int none = apstNone, script = apstScript;
        QTest::newRow("scripts: case only") << script << "button1"
                                            << "";
        QTest::newRow("scripts: reserved") << script << "if"
                                           << "Object Name\tInvalid object name \"if\".";
        QTest::newRow("scripts: digit first") << script << "1abc"
                                              << "Object Name\tInvalid object name \"1abc\".";
        QTest::newRow("scripts: used on the page")
            << script << "Panel1"
            << "Object Name\tAn object named \"Panel1\" already exists.";
        QTest::newRow("none: reserved") << none << "if"
                                        << "";
        QTest::newRow("none: digit first") << none << "1abc"
                                           << "";
        QTest::newRow("none: empty") << none << ""
                                     << "Object Name\tInvalid object name \"\".";
        QTest::newRow("none: sibling") << none << "Panel1"
                                       << "Object Name\tAn object named \"Panel1\" already exists.";
        // Inner lives inside Panel1, so it is not a sibling of the button and the name is free.
        QTest::newRow("none: not a sibling") << none << "Inner"
                                             << "";
    }
    void names()
    {
        QFETCH(int, script);
        QFETCH(QString, name);
        QFETCH(QString, message);
        newProject(atNormal, TAppScriptType(script));
        TAuObject *panel = addObject(otPanel, QRect(200, 8, 120, 100));
        TAuObject *button = addObject(otStandardButton, QRect(16, 16, 80, 24));
        QVERIFY(panel && button);
        panel->ObjectName = "Panel1";
        button->ObjectName = "Button1";
        // Names are set by hand after adding, and ShowTree is run afterwards, before the button is
        // selected.
        addObject(otLabel, QRect(4, 4, 40, 20), panel)->ObjectName = "Inner";
        m_form->ShowTree();
        select(*button);
        const bool ok = grid()->applyValue(grid()->rowNamed("Name"), name);
        QCOMPARE(ok, message.isEmpty());
        // A refused name leaves Button1 in place, and the cell always shows the stored name.
        QCOMPARE(button->ObjectName, ok ? name : QStringLiteral("Button1"));
        QCOMPARE(m_messages.join(u'|'), message);
        QCOMPARE(grid()->cellText("Name"), button->ObjectName);
    }

    // Page names are checked across the project's forms: another form's name and the empty name
    // are refused, each with its own box.
    void pageNames()
    {
        newProject(atNormal, apstNone);
        m_form->AddForm1Click();
        QCOMPARE(App().Project.Forms.size(), std::size_t(2));
        selectPage();
        const QString other = App().Project.Forms[1].FormName;
        QVERIFY(!grid()->applyValue(grid()->rowNamed("FormName"), other));
        QCOMPARE(m_messages.join(u'|'),
                 "Form Name\tThe project already contains a form named \"" + other + "\".");
        m_messages.clear();
        QVERIFY(!grid()->applyValue(grid()->rowNamed("FormName"), QString()));
        QCOMPARE(m_messages.join(u'|'), QStringLiteral("Form Name\tInvalid form name \"\"."));
        // A reserved word is accepted as a form name in a project without scripts.
        QVERIFY(grid()->applyValue(grid()->rowNamed("FormName"), "if"));
        QCOMPARE(App().Project.Forms[0].FormName, QStringLiteral("if"));
    }

    void passwordIsMasked()
    {
        newProject(atNormal, apstNone);
        App().Project.Password = QStringLiteral("s3cret");
        selectProject();
        // Eight asterisks here and again after a five-letter password, so the cell does not follow
        // the password's length.
        QCOMPARE(grid()->cellText("Password"), QStringLiteral("********"));
        auto *edit = qobject_cast<QLineEdit *>(openEditor("Password"));
        QVERIFY(edit);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        edit->selectAll();
        QTest::keyClicks(edit, "other");
        QVERIFY(m_form->UpdateValueEdit());
        QCOMPARE(App().Project.Password, QStringLiteral("other"));
        QCOMPARE(grid()->cellText("Password"), QStringLiteral("********"));
        // Neither the command name nor a message carries it.
        QUndoStack *history = grid()->projectHistory();
        // One command on the project stack; neither its undo text nor any box contains the new
        // password.
        QCOMPARE(history->count(), 1);
        QVERIFY(!history->undoText().contains("other"));
        QVERIFY(m_messages.isEmpty());
        history->undo();
        QCOMPARE(App().Project.Password, QStringLiteral("s3cret"));
    }

    // A file that is not an icon gives one error box and leaves the old stream; the file dialog is
    // filtered to .ico files. A real icon is stored byte for byte, and undo on the project stack
    // restores the old stream.
    void applicationIcon()
    {
        selectProject();
        App().Project.AppIconFileStream = "old";
        const QString bad = m_dir.filePath("bad.ico");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not an icon at all");
        f.close();
        m_dialogs->fileAnswer = bad;
        QVERIFY(!grid()->openDialog(grid()->rowNamed("ApplicationIcon")));
        QCOMPARE(m_messages, QStringList{"Error\tFailed to load Icon file."});
        QCOMPARE(App().Project.AppIconFileStream, QByteArray("old"));
        // Only the failed attempt has asked for a file at this point.
        QCOMPARE(m_calls, QStringList{"Icons (*.ico)"});

        const QString good = m_dir.filePath("good.ico");
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(good, "ICO"));
        m_dialogs->fileAnswer = good;
        QVERIFY(grid()->openDialog(grid()->rowNamed("ApplicationIcon")));
        QFile g(good);
        QVERIFY(g.open(QIODevice::ReadOnly));
        QCOMPARE(App().Project.AppIconFileStream, g.readAll());
        QCOMPARE(grid()->cellText("ApplicationIcon"), QStringLiteral("[Icon]"));
        grid()->projectHistory()->undo();
        QCOMPARE(App().Project.AppIconFileStream, QByteArray("old"));
    }

    void webRowsDisabled()
    {
        // In a web project the button's OnDoubleClick and Default rows show Disabled, cannot be
        // edited and refuse applyValue, while Caption stays editable.
        newProject(atWebStandAlone, apstScript);
        TAuObject *button = addObject(otStandardButton, QRect(16, 16, 80, 24));
        select(*button);
        const QModelIndex dbl = valueIndex("OnDoubleClick");
        QCOMPARE(dbl.data().toString(), QStringLiteral("Disabled"));
        QVERIFY(!(grid()->model().flags(dbl) & Qt::ItemIsEditable));
        QVERIFY(!grid()->applyValue(dbl.row(), "x"));
        QVERIFY(grid()->model().flags(valueIndex("Caption")) & Qt::ItemIsEditable);
        QCOMPARE(valueIndex("Default").data().toString(), QStringLiteral("Disabled"));
    }

    void alignClientAndVisible()
    {
        TAuObject *panel = addObject(otPanel, QRect(8, 8, 60, 40));
        select(*panel);
        // Client alignment makes the control fill the page panel, and the object's own fields must
        // match the control's new geometry.
        QVERIFY(grid()->applyValue(grid()->rowNamed("Align"), "Client"));
        auto *w = qobject_cast<QWidget *>(panel->ObjectControl.data());
        QVERIFY(w);
        QCOMPARE(w->geometry(), m_host->pagePanel()->rect());
        QCOMPARE(QRect(panel->Left, panel->Top, panel->Width, panel->Height), w->geometry());
        surface()->undoStack()->undo();
        // One undo restores both the alignment and the original rectangle.
        QCOMPARE(panel->Align, alNone);
        QCOMPARE(QRect(panel->Left, panel->Top, panel->Width, panel->Height), QRect(8, 8, 60, 40));
        // Visible False leaves the object shown on the design surface.
        QVERIFY(grid()->applyValue(grid()->rowNamed("Visible"), "False"));
        QVERIFY(!panel->Visible);
        QVERIFY(!w->isHidden());
    }

    void addTabSheetIsOneCommand()
    {
        TAuObject *book = addObject(otTabNotebook, QRect(8, 8, 200, 120));
        select(*book);
        const qsizetype sheets = book->Objects.size();
        // The AddTabSheet row adds exactly one sheet as a single command, which one undo removes.
        QVERIFY(grid()->openDialog(grid()->rowNamed("AddTabSheet")));
        QCOMPARE(book->Objects.size(), sheets + 1);
        QCOMPARE(surface()->undoStack()->count(), 1);
        surface()->undoStack()->undo();
        QCOMPARE(book->Objects.size(), sheets);
    }

    // The pop-up menu row opens the menu editor: Cancel changes nothing, OK
    // with items is one command, and a menu left without items is gone.
    void popupMenuRowOpensTheMenuEditor()
    {
        TAuObject *button = addObject(otStandardButton, QRect(16, 16, 80, 24));
        const QString name = button->ObjectName;
        select(*button);
        const QByteArray before = pageBytes();
        // WhenModal arranges for the callback to run on the next TMenuEditorForm shown modally, so
        // it must be set before openDialog, which blocks until the editor closes.
        testing::WhenModal<TMenuEditorForm>([](TMenuEditorForm &f) {
            f.addRootButton()->click();
            f.cancelButton()->click();
        });
        // Cancel after adding an item: openDialog reports false and no command is pushed.
        QVERIFY(!grid()->openDialog(grid()->rowNamed("PopupMenu")));
        QCOMPARE(surface()->undoStack()->count(), 0);
        testing::WhenModal<TMenuEditorForm>([](TMenuEditorForm &f) {
            f.addRootButton()->click();
            f.okButton()->click();
        });
        QVERIFY(grid()->openDialog(grid()->rowNamed("PopupMenu")));
        QCOMPARE(grid()->cellText("PopupMenu"), QStringLiteral("[Items]"));
        checkUndoRedo(before);
        // Undo and redo made the records anew.
        button = root().findDescendant(name, apstScript);
        QVERIFY(button);
        select(*button);
        // Deleting the only root item and pressing OK removes the menu altogether, showing [None]
        // with no message.
        testing::WhenModal<TMenuEditorForm>([](TMenuEditorForm &f) {
            f.tree()->setCurrentItem(f.tree()->topLevelItem(0));
            f.deleteButton()->click();
            f.okButton()->click();
        });
        QVERIFY(grid()->openDialog(grid()->rowNamed("PopupMenu")));
        QVERIFY(button->PopupMenu.isEmpty());
        QCOMPARE(grid()->cellText("PopupMenu"), QStringLiteral("[None]"));
        QVERIFY(m_messages.isEmpty());
    }

    // The item editor's OK is one command: undo gives the page's bytes back.
    void listItemsRowIsOneCommand()
    {
        TAuObject *list = addObject(otListView, QRect(16, 16, 120, 90));
        select(*list);
        const QByteArray before = pageBytes();
        testing::WhenModal<TViewItemsForm>([](TViewItemsForm &f) {
            f.addItemButton()->click();
            f.okButton()->click();
        });
        QVERIFY(grid()->openDialog(grid()->rowNamed("Items")));
        // The list view's properties hold exactly the one item added in the editor.
        QCOMPARE(static_cast<TAuListViewProps &>(*list->Properties).Items.size(), 1u);
        checkUndoRedo(before);
    }

    // An editor's OK is one command; undo gives the object back as it was.
    void dialogResultIsOneCommand()
    {
        TAuObject *button = addObject(otStandardButton, QRect(16, 16, 80, 24));
        select(*button);
        const QByteArray before = pageBytes();
        // The fake action editor gets a caption naming the event and appends one exit action.
        QVERIFY(grid()->openDialog(grid()->rowNamed("OnMouseEnter")));
        QCOMPARE(m_calls, QStringList{"Actions (OnMouseEnter)"});
        QCOMPARE(grid()->cellText("OnMouseEnter"), QStringLiteral("[Actions]"));
        checkUndoRedo(before);
        // checkUndoRedo ends with the edit redone, so one more undo takes the cell back to [None].
        surface()->undoStack()->undo();
        QCOMPARE(grid()->cellText("OnMouseEnter"), QStringLiteral("[None]"));

        // The same for the page's own lists.
        selectPage();
        // The page's event lists use the surface stack as well; it is cleared so checkUndoRedo's
        // count of one holds.
        surface()->undoStack()->clear();
        const QByteArray pageBefore = pageBytes();
        QVERIFY(grid()->openDialog(grid()->rowNamed("OnShow")));
        QCOMPARE(grid()->cellText("OnShow"), QStringLiteral("[Actions]"));
        checkUndoRedo(pageBefore);
        surface()->undoStack()->undo();
        QCOMPARE(grid()->cellText("OnShow"), QStringLiteral("[None]"));
    }

    void keyboard()
    {
        TAuObject *button = addObject(otStandardButton, QRect(16, 16, 80, 24));
        select(*button);
        grid()->setFocus();
        // Typing a name's first letters jumps to the row.
        QTest::keyClicks(grid(), "Wo");
        QCOMPARE(grid()->currentIndex().row(), grid()->rowNamed("WordWrap"));
        QTest::keyClicks(grid(), "x"); // nothing is named so: it stays
        QCOMPARE(grid()->currentIndex().row(), grid()->rowNamed("WordWrap"));
        QTest::keyClicks(grid(), "h");
        QCOMPARE(grid()->currentIndex().row(), grid()->rowNamed("Hint"));
        // F2 edits, Esc cancels.
        grid()->setCurrentIndex(valueIndex("Caption"));
        QTest::keyClick(grid(), Qt::Key_F2);
        auto *edit = qobject_cast<QLineEdit *>(grid()->indexWidget(valueIndex("Caption")));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Escape);
        // QTRY waits because the closed editor may go only after pending events are processed.
        QTRY_VERIFY(!grid()->indexWidget(valueIndex("Caption")));
        // Enter edits a number, Enter commits it.
        grid()->setCurrentIndex(valueIndex("Width"));
        QTest::keyClick(grid(), Qt::Key_Return);
        edit = qobject_cast<QLineEdit *>(grid()->indexWidget(valueIndex("Width")));
        QVERIFY(edit);
        edit->setText("99");
        QTest::keyClick(edit, Qt::Key_Return);
        // Return in the editor commits the width as a single surface command; QTRY waits for the
        // commit to land.
        QTRY_COMPARE(button->Width, 99);
        QCOMPARE(surface()->undoStack()->count(), 1);
        // Ctrl+Enter opens a row's dialog.
        TFont font;
        font.Name = QStringLiteral("Courier");
        m_dialogs->fontAnswer = font;
        grid()->setCurrentIndex(valueIndex("Font"));
        // Ctrl+Return opens the font dialog, which the fake answers with Courier.
        QTest::keyClick(grid(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(grid()->cellText("Font"), QStringLiteral("Courier"));
    }
};

// Qt Test runs init before and cleanup after each private slot, feeding the rows of a slot's _data
// function to that slot one at a time.
QTEST_MAIN(tst_PropertyGrid)
#include "tst_propertygrid.moc"
