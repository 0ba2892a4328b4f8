/*
 * Runs the desktop Dialogs and Shell methods and the page's form methods through the page
 * executor. DialogPage registers the desktop methods in its catalog and adds CallMethod actions
 * whose parameters are joined with CRLF; run executes them and var reads a local back. While
 * PAGEWRIGHT_MESSAGE_LOG names a file, no dialog is shown: each one appends a tab-separated
 * caption and value line, a message answers its first button, and the other dialogs act as
 * cancelled. The remaining tests show the real message box and press keys on it, look windows up
 * by title, and hide and show a page, resetting the shared App() state they change.
 */
#include "engine/executorfixture.h"
#include "host/autorunform.h"
#include "host/desktopapplication.h"
#include "host/systemmethods.h"
#include "methods/catalog.h"
#include "methods/methodcatalog.h"
#include "objects/props/objectcodec.h"
#include "platform/messagebox.h"
#include "support/waitfor.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace pw::test {
namespace {

// A page whose actions call the desktop's Dialogs methods.
struct DialogPage : PageFixture
{
    DialogPage() : PageFixture(apstScript)
    {
        // The catalog is filled before it is handed to the executor as the method invoker.
        AddDesktopSystemMethods(catalog);
        executor.setMethodInvoker(&catalog);
        // A message without its own caption uses this title.
        state.Project.AppTitle = QStringLiteral("My App");
    }
    void dialog(const char *method, const QStringList &lines)
    {
        // Each string is one parameter, written as an expression (quoted text, a number, a
        // variable name or "~" for an omitted parameter); mfDialogs selects the Dialogs family.
        act(event, ctCallMethod, {}, QString::fromLatin1(method),
            lines.join(QStringLiteral("\r\n")), mfDialogs);
    }
    TVariable &var(const char *name)
    {
        // Locals are searched by name; a missing one records a failure and returns the array
        // variable itself, so the caller still gets a reference.
        for (TVariable &v : event.Variables.ArrayValue)
            if (v.VarName == QLatin1String(name))
                return v;
        ADD_FAILURE() << name;
        return event.Variables;
    }
    MethodCatalog catalog;
};

// Unattended runs: the log file instead of the dialogs.
class LoggedDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        log = dir.filePath(QStringLiteral("messages.txt"));
        // The variable is set for each test in this fixture only and removed afterwards, so other
        // tests show real dialogs.
        qputenv("PAGEWRIGHT_MESSAGE_LOG", log.toUtf8());
    }
    void TearDown() override { qunsetenv("PAGEWRIGHT_MESSAGE_LOG"); }
    QStringList logged() const
    {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        // A missing file gives an empty list, and SkipEmptyParts drops the empty piece after the
        // final newline.
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QString log;
};

TEST_F(LoggedDialogs, MessageTakesItsFirstButton)
{
    const struct
    {
        const char *flags;
        qint32 code;
    } cases[] = {
        {"0", 1},
        {"1", 1},
        {"2", 3},
        {"3", 6},
        {"4", 6},
        {"5", 4},
        {"308", 6}, // yes/no (4) with a warning icon (0x30) and the second as
                    // default (0x100)
        {"~", 1},   // omitted: OK only
    };
    // A fresh page for each case; all of them append to the same log file.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        DialogPage page;
        page.local(QStringLiteral("r"), vtInteger);
        // In the log the default-button bits do not matter: 308 is 0x134, yet it gives the same
        // code as 4, the first button.
        page.dialog("MessageDialog", {"'Go on?'", "'Ask'", QString::fromLatin1(c.flags), "r"});
        page.run();
        EXPECT_EQ(page.var("r").IntValue, c.code);
    }
    DialogPage page;
    page.dialog("MessageDialog", {"'Without a caption'"});
    page.run();
    // Eight logged cases plus the message without a caption make nine lines.
    EXPECT_EQ(logged().size(), 9);
    EXPECT_EQ(logged().first(), QStringLiteral("Ask\tGo on?"));
    EXPECT_EQ(logged().last(), QStringLiteral("My App\tWithout a caption"));
}

TEST_F(LoggedDialogs, OtherDialogsCountAsCancelled)
{
    DialogPage page;
    page.local(QStringLiteral("file"), vtString).StringValue = QStringLiteral("start.txt");
    page.local(QStringLiteral("saved"), vtString).StringValue = QStringLiteral("out.txt");
    // The third argument is the starting value, so c starts at 255.
    page.local(QStringLiteral("c"), vtColor, 255);
    page.local(QStringLiteral("folder"), vtString).StringValue = QStringLiteral("/tmp");
    page.local(QStringLiteral("name"), vtString).StringValue = QStringLiteral("Serif");
    page.local(QStringLiteral("size"), vtInteger, 12);
    page.dialog("OpenDialog", {"file", "'Text|*.txt'"});
    page.dialog("SaveDialog", {"saved"});
    page.dialog("ColorDialog", {"c"});
    page.dialog("SelectDir", {"folder"});
    page.dialog("FontDialog", {"name", "~", "size"});
    page.run();
    // Each line holds the dialog's title and the value it would start with; the font dialog joins
    // name and size as "Serif, 12", and the omitted middle parameter adds nothing.
    EXPECT_EQ(logged(), (QStringList{"Open\tstart.txt", "Save\tout.txt", "Colour\t255",
                                     "Select folder\t/tmp", "Font\tSerif, 12"}));
    // Cancelling Open and Save empties their variables, while Color, SelectDir and Font leave
    // theirs as they were.
    EXPECT_EQ(page.var("file").StringValue, QString());
    EXPECT_EQ(page.var("saved").StringValue, QString());
    EXPECT_EQ(page.var("c").IntValue, 255);
    EXPECT_EQ(page.var("folder").StringValue, QStringLiteral("/tmp"));
    EXPECT_EQ(page.var("name").StringValue, QStringLiteral("Serif"));
    EXPECT_TRUE(page.host.errors.isEmpty());
}

TEST(DialogFilters, BecomeQtNameFilters)
{
    const struct
    {
        const char *filter;
        const char *expected;
    } cases[] = {
        {"Text|*.txt|All|*.*", "Text (*.txt);;All (*)"},
        {"Pictures (*.png;*.jpg)|*.png;*.jpg", "Pictures (*.png *.jpg)"},
        {"", ""},
        {"Odd|", ""},
        {"No patterns", ""},
    };
    // Description and pattern come in "|"-separated pairs that are joined with ";;"; ";" between
    // patterns becomes a space and "*.*" becomes "*". A description without patterns, or a pattern
    // left empty, gives an empty filter.
    for (const auto &c : cases)
        EXPECT_EQ(DialogNameFilter(QString::fromUtf8(c.filter)), QString::fromUtf8(c.expected))
            << c.filter;
}

// The message box answers the keyboard: Return presses the default button
// the style chose, Escape the cancel button.
TEST(MessageDialogShown, AnswersTheKeyboard)
{
    // Without the log variable the real message box is shown and waits for the key.
    qunsetenv("PAGEWRIGHT_MESSAGE_LOG");
    const struct
    {
        const char *flags;
        Qt::Key key;
        qint32 code;
    } cases[] = {
        {"4", Qt::Key_Return, 6},
        {"260", Qt::Key_Return, 7}, // 4 + 0x100: the second button is the default
        {"515", Qt::Key_Return, 2}, // 3 + 0x200: the third
        {"3", Qt::Key_Escape, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        DialogPage page;
        page.local(QStringLiteral("r"), vtInteger);
        page.dialog("MessageDialog", {"'Sure?'", "'Ask'", QString::fromLatin1(c.flags), "r"});
        bool pressed = false;
        // run blocks inside the modal box's event loop; this timer fires within that loop, and
        // once the box is the active modal widget it presses the key once, with the flag stopping
        // any later press.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || pressed)
                return;
            pressed = true;
            QTest::keyClick(box, c.key);
        });
        poll.start(10);
        page.run();
        EXPECT_TRUE(pressed);
        EXPECT_EQ(page.var("r").IntValue, c.code);
    }
}

// FindWindow hands out numbers for this program's own windows; a number is
// looked up again when used, so a closed window's number reaches nothing.
TEST(DesktopShell, FindsWindowsByTitleAndLooksTheirNumbersUpAgain)
{
    // App() and the DesktopApplication instance are shared by the whole process; the instance is
    // the host the events run against.
    App().Project.AppScriptType = apstScript;
    DesktopApplication &app = DesktopApplication::instance();
    // The window must be shown for FindWindow to find it by its title.
    auto *window = new QWidget;
    window->setWindowTitle(QStringLiteral("Target window"));
    window->show();

    TAuActions event;
    event.Variables.VarType = vtArray;
    TVariable &handle = declare(event.Variables.ArrayValue, QStringLiteral("h"), vtInteger);
    // m starts at 9, so reading 0 afterwards shows that FindWindow wrote 0 for a title that does
    // not exist.
    TVariable &missing = declare(event.Variables.ArrayValue, QStringLiteral("m"), vtInteger, 9);
    act(event, ctCallMethod, {}, QStringLiteral("FindWindow"),
        QStringLiteral("'Target window'\r\nh"), mfShell);
    act(event, ctCallMethod, {}, QStringLiteral("FindWindow"), QStringLiteral("'Nothing'\r\nm"),
        mfShell);
    act(event, ctCallMethod, {}, QStringLiteral("SetForegroundWindow"), QStringLiteral("h"),
        mfShell);
    PageExecutor().RunEvent(event, app);
    EXPECT_GT(handle.IntValue, 0);
    EXPECT_EQ(missing.IntValue, 0);

    delete window;
    TAuActions again;
    // The number is passed as a literal; since it is looked up again, the deleted window is not
    // reached, and the test only needs the run to finish.
    act(again, ctCallMethod, {}, QStringLiteral("SetForegroundWindow"),
        QString::number(handle.IntValue), mfShell);
    PageExecutor().RunEvent(again, app); // nothing to raise, nothing read
}

// Form.SetVisible hides and shows the window again without its show list;
// SetCaption is the window's title.
TEST(DesktopPage, ShownAgainWithoutItsShowList)
{
    // The shared state is reset, set to run mode and given a fresh executor session, and it is
    // reset again at the end.
    AppState &state = App();
    state.Project = TAutoRunProject();
    state.Project.AppScriptType = apstScript;
    state.IsDesigner = false;
    PageExecutor().session().restart();
    QStringList messages;
    // Messages go to this handler instead of a dialog, which records their text and answers Ok;
    // the handler is removed at the end.
    platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        messages << r.text;
        return platform::MessageResult::Ok;
    });
    TPageData data;
    data.FormFade = false;
    data.PanelObject->Properties = ObjectCodec().create(otPanel);
    act(data.OnShowActions, ctMessage, QStringLiteral("shown")).OptionInt = 1;
    TAutoRunForm page(state, PageExecutor());
    page.LoadPageData(std::move(data), false);
    page.show();
    // Showing the page runs its show list once, which gives exactly one message.
    PW_WAIT_UNTIL(messages.size() == 1);

    TAuActions event;
    // "self" names the page the event runs on; the second parameter is the visibility.
    act(event, ctCallObjectMethod, QStringLiteral("form"), QStringLiteral("SetVisible"),
        QStringLiteral("self\r\nfalse"));
    PageExecutor().RunEvent(event, page);
    EXPECT_FALSE(page.isVisible());
    TAuActions again;
    act(again, ctCallObjectMethod, QStringLiteral("form"), QStringLiteral("SetVisible"),
        QStringLiteral("self\r\ntrue"));
    act(again, ctCallObjectMethod, QStringLiteral("form"), QStringLiteral("SetCaption"),
        QStringLiteral("self\r\n'New title'"));
    PageExecutor().RunEvent(again, page);
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.windowTitle(), QStringLiteral("New title"));
    bool later = false;
    // Waiting 50 ms gives a show list queued by SetVisible the time to run before the messages are
    // counted.
    QTimer::singleShot(50, [&] { later = true; });
    PW_WAIT_UNTIL(later);
    // Still one message: showing the page again through SetVisible did not run its show list.
    EXPECT_EQ(messages, QStringList{"shown"});
    platform::SetMessageHandler({});
    state.Project = TAutoRunProject();
}

} // namespace
} // namespace pw::test
