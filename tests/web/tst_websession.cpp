/*
 * Tests web::WebApplication and its UserSession objects end to end. They build a two-page project
 * in memory, start sessions for client addresses and send form requests as a browser would. Each
 * event carries the session token, the current sequence number, the object's tag (its index on the
 * page) and an event kind. The tests then check the returned HTML, the session's own variables and
 * its page history. The options send the log into a list and take time from a field, so login
 * delays advance without waiting; LoginTest adds a user name and password to the project.
 */
#include "webfixture.h"

#include "objects/props/basicprops.h"
#include "objects/props/inputprops.h"
#include "web/websession_p.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <atomic>
#include <thread>

namespace pw::test {

namespace {

using web::WebRequest;
using web::WebResponse;

// Bodies are turned into std::string so tests can use find and compare against npos.
std::string text(const QByteArray &body)
{
    return body.toStdString();
}

// A project of two pages:
//   Main:   Set, Go, GoTo, Close, Exit, Msg, Loop, Hidden, Off, Label1, Edit1, Secret, Twice,
//           Check1, List1
//   Second: Back, Label2
struct WebSessionTest : ::testing::Test
{
    WebProjectBuilder project;
    web::WebOptions options;
    QStringList log;
    // Created lazily by application(), so a test may change options or the project before the
    // first session starts.
    std::unique_ptr<web::WebApplication> app;
    // The time the application reads through options.clock, in milliseconds; tests step it by
    // hand, for example 60000 after each failed login.
    qint64 clock = 0;

    void SetUp() override
    {
        // Counter is project variable 0, the one counter() reads back from each session.
        TVariable &counter = project.state.Project.Variables.append();
        counter.VarName = QStringLiteral("Counter");
        counter.VarType = vtInteger;

        TPageData main;
        // Appends a standard button captioned with its name and returns its click actions for
        // chaining. Objects are appended in order and tags are indexes, so Set is 0, Go 1, and so
        // on up to Label1 at 9.
        auto button = [&](const QString &name) -> TAuActions & {
            webObject<TAuStandardButtonProps>(main, otStandardButton, name).Caption = name;
            return lastObject(main).OnClickActions;
        };
        TAuActions &set = button(QStringLiteral("Set"));
        webAct(set, ctAssign, QStringLiteral("Counter"), QStringLiteral("10"));
        webAct(set, ctSetObjectText, QStringLiteral("set"), QStringLiteral("Label1"));
        webAct(button(QStringLiteral("Go")), ctShowPage, QStringLiteral("Second"));
        webAct(button(QStringLiteral("GoTo")), ctGoToPage, QStringLiteral("Second"));
        webAct(button(QStringLiteral("Close")), ctClosePage);
        webAct(button(QStringLiteral("Exit")), ctExit);
        TAuActions &msg = button(QStringLiteral("Msg"));
        webAct(msg, ctMessage, QStringLiteral("Hello <you>"), QStringLiteral("Caption"));
        webAct(msg, ctMessage, QStringLiteral("second"));
        TAuActions &loop = button(QStringLiteral("Loop"));
        // The loop tests page variable Forever, which is set to 1 and never changed, so only the
        // time budget stops it; the assignment of -1 after it is expected not to run.
        TAuAction &whileDo = webAct(loop, ctWhileDo, QStringLiteral("Forever"));
        webAct(whileDo.Actions1, ctAdd, QStringLiteral("Counter"), QStringLiteral("Counter"),
               QStringLiteral("1"));
        webAct(loop, ctAssign, QStringLiteral("Counter"), QStringLiteral("-1"));
        webAct(button(QStringLiteral("Hidden")), ctAssign, QStringLiteral("Counter"),
               QStringLiteral("5"));
        // Hidden is invisible and Off is disabled below; clicks on either must run nothing.
        lastObject(main).Visible = false;
        webAct(button(QStringLiteral("Off")), ctAssign, QStringLiteral("Counter"),
               QStringLiteral("6"));
        lastObject(main).Enable = false;
        webObject<TAuSimpleTextProps>(main, otSimpleText, QStringLiteral("Label1")).Caption =
            QStringLiteral("<b>x</b>");
        webObject<TAuEditProps>(main, otEdit, QStringLiteral("Edit1")).MaxLength = 5;
        auto &secret = webObject<TAuEditProps>(main, otEdit, QStringLiteral("Secret"));
        // Secret has a password character and preset text, and neither that text nor anything
        // typed into it may appear in a page.
        secret.PasswordChar = u'*';
        secret.Text = QStringLiteral("hunter2");
        webAct(button(QStringLiteral("Twice")), ctCallCustomMethod, QStringLiteral("Bump"));
        // Two page methods share the name Bump and each adds 1, so a call by that name that runs
        // both yields 2.
        for (int i = 0; i < 2; ++i) {
            TAuActions &bump = main.CustomMethods.ActionsGroup.append();
            bump.StringParam = QStringLiteral("Bump");
            webAct(bump, ctAdd, QStringLiteral("Counter"), QStringLiteral("Counter"),
                   QStringLiteral("1"));
        }
        webObject(main, otCheckBox, QStringLiteral("Check1"));
        auto &list = webObject<TAuListBoxProps>(main, otListBox, QStringLiteral("List1"));
        list.Items = {QStringLiteral("a"), QStringLiteral("b")};
        TVariable &endless = main.Variables.append();
        endless.VarName = QStringLiteral("Forever");
        endless.VarType = vtBoolean;
        endless.IntValue = 1;
        ASSERT_TRUE(project.addPage(QStringLiteral("Main"), main));

        TPageData second;
        webObject<TAuStandardButtonProps>(second, otStandardButton, QStringLiteral("Back"));
        webAct(lastObject(second).OnClickActions, ctClosePage);
        webObject(second, otSimpleText, QStringLiteral("Label2"));
        ASSERT_TRUE(project.addPage(QStringLiteral("Second"), second));

        options.log = [this](const QString &line) { log << line; };
        // Lets tests move time by changing clock instead of sleeping.
        options.clock = [this] { return clock; };
    }

    // Builds the application from the project on first use and reuses it afterwards; tests that
    // change the project call app.reset() first.
    web::WebApplication &application()
    {
        if (!app)
            app = web::CreateWebApplication(project.state, options);
        EXPECT_TRUE(app);
        return *app;
    }

    std::unique_ptr<web::UserSession> start(const QString &address = QStringLiteral("10.0.0.1"))
    {
        std::unique_ptr<web::WebSession> s = application().startSession(address);
        return std::unique_ptr<web::UserSession>(static_cast<web::UserSession *>(s.release()));
    }

    // Finds the tag of a named object on the session's current page by its index, or -1 if no such
    // object is there.
    static int tagOf(web::UserSession &s, const QString &name)
    {
        const OwnedList<TAuObject> &objects = s.pageRoot()->Objects;
        for (int i = 0; i < objects.count(); ++i)
            if (objects[std::size_t(i)].ObjectName == name)
                return i;
        return -1;
    }

    // The form order is relied on elsewhere: index 0 is token, 1 seq, 2 tag, 3 event, and extra
    // field values follow.
    static WebRequest post(web::UserSession &s, const QString &name, const QString &kind = "click",
                           QList<std::pair<QString, QString>> values = {})
    {
        WebRequest r;
        r.method = "POST";
        r.path = "/event";
        r.form = {{QStringLiteral("token"), QString::fromLatin1(s.token())},
                  {QStringLiteral("seq"), QString::number(s.seq())},
                  {QStringLiteral("tag"), QString::number(tagOf(s, name))},
                  {QStringLiteral("event"), kind}};
        r.form += values;
        return r;
    }

    static WebResponse click(web::UserSession &s, const QString &name)
    {
        return s.event(post(s, name));
    }

    // Reads Counter from the session's own run state, not from the shared project.
    static qint32 counter(web::UserSession &s) { return s.run().Variables[0].IntValue; }
};

// A normal application and a web one without pages are refused with an error; a web project with a
// page starts. An empty expected error matches any text, since contains("") is true.
TEST_F(WebSessionTest, OnlyWebProjectsWithPagesStart)
{
    struct Case
    {
        TApplicationType type;
        bool pages;
        const char *error;
    } cases[] = {{atNormal, true, "not a web application"},
                 {atWebStandAlone, false, "no page"},
                 {atWebStandAlone, true, ""}};
    for (const Case &c : cases) {
        WebProjectBuilder b;
        b.state.Project.ApplicationType = c.type;
        if (c.pages) {
            TPageData empty;
            ASSERT_TRUE(b.addPage(QStringLiteral("P"), empty));
        }
        QString error;
        const auto made = web::CreateWebApplication(b.state, options, &error);
        EXPECT_EQ(made != nullptr, *c.error == '\0') << c.error;
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
}

TEST_F(WebSessionTest, PageCarriesNamesTagsTokenAndEscapedTexts)
{
    auto s = start();
    const std::string html = text(s->page(WebRequest()).body);
    EXPECT_NE(html.find("<meta name=\"pw-token\" content=\"" + s->token().toStdString() + "\">"),
              std::string::npos);
    // The token is 32 characters long.
    EXPECT_EQ(s->token().size(), 32); // 128 bits
    // Label1 is the tenth object appended in SetUp, so its tag is 9.
    EXPECT_NE(html.find("id=\"Label1\" data-tag=\"9\""), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;x&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(html.find("<b>x"), std::string::npos);
    // Hidden objects are not sent; passwords never are.
    EXPECT_EQ(html.find("id=\"Hidden\""), std::string::npos);
    EXPECT_EQ(html.find("hunter2"), std::string::npos);
    EXPECT_NE(html.find("id=\"Off\""), std::string::npos);
    // Off is still sent, with the disabled attribute directly before its caption.
    EXPECT_NE(html.find(" disabled>Off<"), std::string::npos);
    EXPECT_NE(start()->token(), s->token());
}

TEST_F(WebSessionTest, SessionsKeepTheirOwnVariablesAndPages)
{
    auto a = start();
    auto b = start();
    click(*a, QStringLiteral("Set"));
    EXPECT_EQ(counter(*a), 10);
    EXPECT_EQ(counter(*b), 0);
    // The project's own variable stays 0, so a session changes only its own state.
    EXPECT_EQ(project.state.Project.Variables[0].IntValue, 0);
    EXPECT_NE(text(a->page(WebRequest()).body).find(">set</div>"), std::string::npos);
    EXPECT_EQ(text(b->page(WebRequest()).body).find(">set</div>"), std::string::npos);
    // Exit ends that session only.
    click(*a, QStringLiteral("Exit"));
    EXPECT_TRUE(a->ended());
    click(*b, QStringLiteral("Set"));
    EXPECT_FALSE(b->ended());
    EXPECT_EQ(counter(*b), 10);
}

// Each case starts a fresh session, alters one field of a valid click on Set, and expects Counter
// to stay 0. A bad or missing token gets 403; the other cases answer 200 but run nothing. The
// stale seq case sets 0 in place of the current number, and the change case sends an event kind a
// button does not handle.
TEST_F(WebSessionTest, EventsThatMayNotRunRunNothing)
{
    struct Case
    {
        const char *what;
        std::function<void(WebRequest &)> change;
        int status;
    } cases[] = {
        {"wrong token", [](WebRequest &r) { r.form[0].second = QStringLiteral("0"); }, 403},
        {"no token", [](WebRequest &r) { r.form.removeFirst(); }, 403},
        {"stale seq", [](WebRequest &r) { r.form[1].second = QStringLiteral("0"); }, 200},
        {"change on a button", [](WebRequest &r) { r.form[3].second = "change"; }, 200},
        {"tag out of range", [](WebRequest &r) { r.form[2].second = QStringLiteral("99"); }, 200},
        {"tag not a number", [](WebRequest &r) { r.form[2].second = QStringLiteral("x"); }, 200},
    };
    for (const Case &c : cases) {
        auto s = start();
        WebRequest r = post(*s, QStringLiteral("Set"));
        c.change(r);
        EXPECT_EQ(s->event(r).status, c.status) << c.what;
        EXPECT_EQ(counter(*s), 0) << c.what;
    }
    // A click on the invisible or the disabled button runs nothing either.
    for (const char *name : {"Hidden", "Off"}) {
        auto s = start();
        click(*s, QString::fromLatin1(name));
        EXPECT_EQ(counter(*s), 0) << name;
    }
}

// Each case clicks buttons in order, then checks whether the session ended and which page index it
// is on. Go then Back returns to Main. GoTo then Back ends the session with the index still at 1,
// so GoTo leaves no earlier page to return to.
TEST_F(WebSessionTest, NavigationHistoryAndEnd)
{
    struct Case
    {
        QStringList clicks;
        bool ended;
        int page;
    } cases[] = {
        {{"Close"}, true, 0},
        {{"Exit"}, true, 0},
        {{"Go", "Back"}, false, 0},
        {{"GoTo", "Back"}, true, 1},
        {{"Go", "Back", "Go"}, false, 1},
    };
    for (const Case &c : cases) {
        auto s = start();
        for (const QString &name : c.clicks) {
            // Every click that leaves the session running must change the sequence number; a click
            // that ends it must return the good-bye page.
            const quint64 before = s->seq();
            const WebResponse r = click(*s, name);
            if (!s->ended()) {
                EXPECT_NE(s->seq(), before) << name.toStdString();
            } else {
                EXPECT_NE(text(r.body).find("Good bye."), std::string::npos);
            }
        }
        EXPECT_EQ(s->ended(), c.ended) << c.clicks.join(u',').toStdString();
        EXPECT_EQ(s->pageIndex(), c.page) << c.clicks.join(u',').toStdString();
    }
}

TEST_F(WebSessionTest, MessagesShowInThePageOnce)
{
    auto s = start();
    // Both messages appear in action order, escaped, in the response to the click.
    const std::string html = text(click(*s, QStringLiteral("Msg")).body);
    EXPECT_NE(html.find("<p class=\"pw-message\">Hello &lt;you&gt;</p><p class=\"pw-message\">"
                        "second</p>"),
              std::string::npos);
    // A later page fetch carries no message, so each message is shown once.
    EXPECT_EQ(text(s->page(WebRequest()).body).find("pw-message"), std::string::npos);
}

TEST_F(WebSessionTest, ValuesKeepTheirLimits)
{
    auto s = start();
    // Field values are sent under the key "v." plus the object's tag.
    const auto field = [&](const char *name) {
        return QStringLiteral("v.%1").arg(tagOf(*s, QString::fromLatin1(name)));
    };
    // Edit1 has MaxLength 5, so "abcdefgh" is kept as "abcde". List1 has two items, so index 7
    // leaves ItemIndex at -1. Check1 becomes checked, and the typed password text must not show in
    // the next page.
    s->event(post(*s, QStringLiteral("Set"), QStringLiteral("click"),
                  {{field("Edit1"), QStringLiteral("abcdefgh")},
                   {field("Secret"), QStringLiteral("typed")},
                   {field("Check1"), QStringLiteral("1")},
                   {field("List1"), QStringLiteral("7")},
                   {field("Off"), QStringLiteral("x")}}));
    TAuObject &edit = s->pageRoot()->Objects[std::size_t(tagOf(*s, "Edit1"))];
    EXPECT_EQ(dynamic_cast<TAuEditProps &>(*edit.Properties).Text, QStringLiteral("abcde"));
    TAuObject &check = s->pageRoot()->Objects[std::size_t(tagOf(*s, "Check1"))];
    EXPECT_TRUE(dynamic_cast<TAuCheckBoxProps &>(*check.Properties).Checked);
    TAuObject &list = s->pageRoot()->Objects[std::size_t(tagOf(*s, "List1"))];
    EXPECT_EQ(dynamic_cast<TAuListBoxProps &>(*list.Properties).ItemIndex, -1);
    const std::string html = text(s->page(WebRequest()).body);
    EXPECT_NE(html.find("value=\"abcde\""), std::string::npos);
    EXPECT_EQ(html.find("typed"), std::string::npos);
}

TEST_F(WebSessionTest, EveryPageMethodOfTheNameRuns)
{
    auto s = start();
    click(*s, QStringLiteral("Twice"));
    // Both Bump methods ran once each.
    EXPECT_EQ(counter(*s), 2);
}

TEST_F(WebSessionTest, EndlessLoopStopsAtTheBudget)
{
    // Set before start() so the lazily built application gets the 20 ms budget.
    options.timeBudgetMs = 20;
    auto s = start();
    click(*s, QStringLiteral("Loop"));
    // The rest of the list does not run either, and the session goes on.
    EXPECT_GT(counter(*s), 0);
    EXPECT_FALSE(s->ended());
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().contains(QLatin1String("were stopped")));
    // The session still handles later events after a stopped list.
    click(*s, QStringLiteral("Set"));
    EXPECT_EQ(counter(*s), 10);
}

TEST_F(WebSessionTest, PageThatCannotBeBuiltKeepsThePageShown)
{
    // Web pages are flat and hold only the web types.
    const std::function<void(TPageData &)> breakages[] = {
        [](TPageData &page) {
            TAuObject &inner = lastObject(page).Objects.append();
            inner.ObjectName = QStringLiteral("Inner");
            inner.ObjectType = otStandardButton;
            inner.Properties = FindTypeInfo(otStandardButton)->create();
        },
        [](TPageData &page) { webObject(page, otTreeView, QStringLiteral("Tree")); },
    };
    for (const auto &breakPage : breakages) {
        TPageData broken;
        webObject(broken, otStandardButton, QStringLiteral("Outer"));
        breakPage(broken);
        // Removes the existing Second form at index 1 so the broken page is added under the same
        // name.
        project.state.Project.Forms.take(1);
        ASSERT_TRUE(project.addPage(QStringLiteral("Second"), broken));
        // Drops the application so the next start() builds it from the changed project.
        app.reset();
        auto s = start();
        const std::string html = text(click(*s, QStringLiteral("Go")).body);
        EXPECT_NE(html.find("Create web page error!"), std::string::npos);
        EXPECT_EQ(s->pageIndex(), 0);
        EXPECT_NE(html.find("id=\"Set\""), std::string::npos);
        // The failed show leaves Main on screen, the error in the response, and one page in the
        // history.
        EXPECT_EQ(s->history().size(), 1);
    }
}

// Sessions live on their own threads and share only the read-only project.
TEST_F(WebSessionTest, SessionsRunSideBySideOnTheirThreads)
{
    // Creates the application before the threads start, so its lazy creation in application() is
    // not raced.
    application();
    std::atomic<int> good{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            auto s = start();
            for (int i = 0; i < 20; ++i) {
                click(*s, QStringLiteral("Go"));
                click(*s, QStringLiteral("Back"));
            }
            click(*s, QStringLiteral("Set"));
            // A thread counts as good only if its own session ends back on Main, with Counter 10
            // and one page in history after 20 round trips.
            if (counter(*s) == 10 && s->pageIndex() == 0 && s->history().size() == 1)
                ++good;
        });
    }
    for (std::thread &w : workers)
        w.join();
    EXPECT_EQ(good, 4);
}

struct LoginTest : WebSessionTest
{
    void SetUp() override
    {
        WebSessionTest::SetUp();
        project.state.Project.UserName = QStringLiteral("ann");
        project.state.Project.Password = QStringLiteral("s3cret");
    }

    // Sends the login form: the tag holds a login button name such as "ok" or "cancel", or a page
    // tag, and the form has no seq field.
    static WebResponse login(web::UserSession &s, const QString &user, const QString &password,
                             const QString &button = QStringLiteral("ok"))
    {
        WebRequest r;
        r.form = {{QStringLiteral("token"), QString::fromLatin1(s.token())},
                  {QStringLiteral("tag"), button},
                  {QStringLiteral("event"), QStringLiteral("click")},
                  {QStringLiteral("v.user"), user},
                  {QStringLiteral("v.password"), password}};
        return s.event(r);
    }
};

TEST_F(LoginTest, NothingBeforeLoginAndTheRightOneShowsTheFirstPage)
{
    auto s = start();
    const std::string html = text(s->page(WebRequest()).body);
    EXPECT_NE(html.find("User name:"), std::string::npos);
    EXPECT_EQ(html.find("id=\"Set\""), std::string::npos);
    // A page event before the login runs nothing.
    login(*s, {}, {}, QStringLiteral("0"));
    EXPECT_EQ(counter(*s), 0);
    const WebResponse ok = login(*s, QStringLiteral("ann"), QStringLiteral("s3cret"));
    // A good login asks for a new session id and returns the first page, with the password neither
    // in the body nor in the log.
    EXPECT_TRUE(ok.renewSessionId);
    EXPECT_NE(text(ok.body).find("id=\"Set\""), std::string::npos);
    EXPECT_EQ(text(ok.body).find("s3cret"), std::string::npos);
    EXPECT_TRUE(log.filter(QStringLiteral("s3cret")).isEmpty());
}

TEST_F(LoginTest, ThreeWrongTriesEndTheSessionAndTheAddressWaits)
{
    auto s = start();
    for (int i = 0; i < 3; ++i) {
        const WebResponse r = login(*s, QStringLiteral("ann"), QStringLiteral("wrong"));
        EXPECT_FALSE(r.renewSessionId);
        if (i < 2) {
            // The first two failures show the error again; the third ends the session.
            EXPECT_NE(text(r.body).find("Invalid user name or password."), std::string::npos);
        }
        clock += 60000; // each failure makes the address wait
    }
    EXPECT_TRUE(s->ended());
    // A wrong password never appears in the log.
    EXPECT_TRUE(log.filter(QStringLiteral("wrong")).isEmpty());

    // A new session from the same address still waits; another address does not.
    auto again = start();
    login(*again, QStringLiteral("ann"), QStringLiteral("wrong"));
    const WebResponse waiting = login(*again, QStringLiteral("ann"), QStringLiteral("s3cret"));
    EXPECT_EQ(waiting.status, 429);
    EXPECT_TRUE(again->loginShown());
    auto other = start(QStringLiteral("10.0.0.2"));
    EXPECT_TRUE(login(*other, QStringLiteral("ann"), QStringLiteral("s3cret")).renewSessionId);
    clock += 60000;
    // After another minute on the clock, the same address may log in again.
    EXPECT_TRUE(login(*again, QStringLiteral("ann"), QStringLiteral("s3cret")).renewSessionId);
}

TEST_F(LoginTest, CancelEnds)
{
    auto s = start();
    // The cancel button ends the session and returns the good-bye page.
    const WebResponse r = login(*s, {}, {}, QStringLiteral("cancel"));
    EXPECT_TRUE(s->ended());
    EXPECT_NE(text(r.body).find("Good bye."), std::string::npos);
}

} // namespace

} // namespace pw::test
