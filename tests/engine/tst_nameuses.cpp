/*
 * Tests the search for uses of a variable or custom method name. Each test builds a project
 * through a fixture and saves and rereads it, so pages come from stored blocks. It then calls
 * FindNameUses with a NameTarget and compares the hits, flattened to "path position command"
 * lines. Further tests cover a page held by the designer taking the place of its stored block, the
 * reporting of pages that cannot be read, the shortened list text, and the pwtool "uses" command's
 * output and exit codes.
 */
#include "engine/usesfixture.h"

#include "engine/nameuses.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Lets gtest print QString values in failure messages as quoted text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace pw;
using namespace pw::testing;

namespace {

// Joins each use's path, position and command name with single spaces and keeps the search's
// order, so every expectation checks the order as well as the hits.
QStringList lines(const QList<NameUse> &uses)
{
    QStringList out;
    for (const NameUse &u : uses)
        out << u.path + ' ' + u.position + ' ' + UseCommandName(u.command);
    return out;
}

// A negative page leaves scope and page at NameTarget's defaults; page 0 or above asks for that
// page's own name, e.g. target(V, "Title", 0) means Main's "Title".
NameTarget target(NameTarget::Kind kind, const QString &name, int page = -1)
{
    NameTarget t;
    t.kind = kind;
    t.name = name;
    if (page >= 0) {
        t.scope = VariableScope::Page;
        t.page = page;
    }
    return t;
}

// Saves the project and reads it back, so that every page is read from the file.
QString saveAndReopen(AppState &state, const QTemporaryDir &dir)
{
    const QString file = dir.filePath("uses.pwp");
    EXPECT_TRUE(SaveProjectFile(state, file, {}, DefaultStorageContext()));
    EXPECT_TRUE(ReadProjectFile(file, state, DefaultStorageContext()));
    state.DataFileName = QFileInfo(file).absoluteFilePath();
    // Reading the file back must leave every form without an in-memory block, so every search
    // below has to read each page from storage.
    for (const TFormData &form : state.Project.Forms)
        EXPECT_FALSE(form.FormInfoData) << "the page is read from the file";
    return file;
}

// One search to run; label is printed with any failure to name the row.
struct UsesCase
{
    const char *label;
    NameTarget target;
    QStringList expected;
};

// Every case shares one storage context and must read all pages (no unread ones) and return
// exactly the expected lines, in order.
void runCases(AppState &state, const std::vector<UsesCase> &cases)
{
    const StorageContext ctx = DefaultStorageContext();
    UsesSource source;
    source.storage = &ctx;
    for (const UsesCase &c : cases) {
        const UsesResult r = FindNameUses(state, c.target, source);
        EXPECT_TRUE(r.unreadPages.isEmpty()) << c.label;
        EXPECT_EQ(lines(r.uses), c.expected) << c.label;
    }
}

} // namespace

TEST(NameUses, ScriptNamesIgnoreCaseAndFollowScopes)
{
    QTemporaryDir dir;
    AppState state;
    fillScriptUses(state);
    saveAndReopen(state, dir);
    const auto V = NameTarget::Variable;
    const auto M = NameTarget::CustomMethod;
    // In script syntax, "count" also finds "Count", and "SHARED" with page 0 finds Main's
    // "Shared".
    runCases(state, {
                        {"project variable: a local and a quoted text are no uses",
                         target(V, "count"),
                         {"Project/OnStart 1 Assign", "Project/Methods/AppMethod1 1 Assign",
                          "Main/OnShow 2 Add", "Other/OnShow 1 Loop"}},
                        {"project variable hidden by the page's own",
                         target(V, "Title"),
                         {"Other/OnShow 1.1:1 CallMethod"}},
                        {"page variable, nested and as a method argument",
                         target(V, "Title", 0),
                         {"Main/OnShow 1 Assign", "Main/Button1/OnClick 2.2:1 Assign",
                          "Main/Button1/OnClick 4 CallObjectMethod"}},
                        {"project method, called by name and through the page's CallMethod",
                         target(M, "AppMethod1"),
                         {"Project/OnStart 3 CallCustomMethod",
                          "Main/Button1/OnClick 2.1:2 CallCustomMethod",
                          "Main/Button1/OnClick 3 CallObjectMethod"}},
                        {"project method hidden by the page's method of that name",
                         target(M, "Shared"),
                         {"Other/OnShow 2 CallCustomMethod"}},
                        {"page method",
                         target(M, "SHARED", 0),
                         {"Main/Button1/OnClick 2.1:1 CallCustomMethod"}},
                        {"nothing of that name", target(NameTarget::Either, "Nothing"), {}},
                    });
}

TEST(NameUses, PrefixesTellTheScopesApart)
{
    QTemporaryDir dir;
    AppState state;
    fillPrefixedUses(state);
    saveAndReopen(state, dir);
    const auto V = NameTarget::Variable;
    // Here the prefix decides the scope: "~~x" is the project's, and "~x" is the page's unless a
    // local of that name hides it.
    runCases(
        state,
        {
            {"project variable: only ~~x, exactly, never quoted",
             target(V, "x"),
             {"Project/OnStart 1 Assign", "P/OnShow 1 Assign", "P/Box/OnClick 1 Add",
              "Q/OnShow 1 WhileDo"}},
            {"page variable: ~x where no local hides it", target(V, "x", 0), {"P/OnShow 1 Assign"}},
            {"method: exact names, CallMethod's bare text",
             target(NameTarget::CustomMethod, "M"),
             {"P/Box/OnClick 2 CallObjectMethod", "Q/OnShow 2 CallCustomMethod"}},
        });

    TPageData page;
    ASSERT_TRUE(LoadPage(state.Project.Forms[0], page, state, DefaultStorageContext()));
    TAuActions &click = page.PanelObject->Objects[0].OnClickActions;
    // The bare list has no path, so the line starts with a space; "X" finds nothing because
    // prefixed names match exactly.
    EXPECT_EQ(lines(FindLocalVariableUses(click, "x", apstNone)), QStringList{" 1 Add"});
    EXPECT_TRUE(FindLocalVariableUses(click, "X", apstNone).isEmpty());
}

TEST(NameUses, TheHeldPageWinsOverItsBlockAndUnreadPagesAreNamed)
{
    AppState state;
    fillScriptUses(state);
    const StorageContext ctx = DefaultStorageContext();
    // The designer holds "Other" with its uses removed and not stored yet.
    TPageData held;
    ASSERT_TRUE(LoadPage(state.Project.Forms[1], held, state, ctx));
    held.OnShowActions.clear();
    UsesSource source;
    source.storage = &ctx;
    // Page 1 ("Other") is taken from `held`, not from its block, so its cleared show list no
    // longer yields the "Other/OnShow 1 Loop" hit.
    source.loadedIndex = 1;
    source.loadedPage = &held;
    UsesResult r = FindNameUses(state, target(NameTarget::Variable, "Count"), source);
    // With Other's use gone, Main's Add is the last hit.
    EXPECT_EQ(lines(r.uses).last(), "Main/OnShow 2 Add");

    // A page that does not exist has no uses, not the project methods' ones.
    EXPECT_TRUE(
        FindNameUses(state, target(NameTarget::Variable, "count", 2), source).uses.isEmpty());

    // A page whose block cannot be read is reported, never guessed at.
    state.Project.Forms[0].FormInfoData = std::make_unique<QByteArray>("broken");
    // Main's block now cannot be parsed, so Main is named in unreadPages and its hits drop out,
    // leaving only the project's two.
    r = FindNameUses(state, target(NameTarget::Variable, "Count"), source);
    EXPECT_EQ(r.unreadPages, QStringList{"Main"});
    EXPECT_EQ(lines(r.uses),
              (QStringList{"Project/OnStart 1 Assign", "Project/Methods/AppMethod1 1 Assign"}));
}

TEST(NameUses, UsesListShowsTenAndCountsTheRest)
{
    QList<NameUse> uses;
    for (int i = 1; i <= 12; ++i)
        uses.append({"Main/OnShow", QString::number(i), ctAssign});
    // Only the first ten uses get a line each; the eleventh line counts the rest, here 12 - 10 =
    // 2.
    const QStringList text = UsesListText(uses).split('\n');
    ASSERT_EQ(text.size(), 11);
    EXPECT_EQ(text.first(), "Main/OnShow, action 1: Assign");
    EXPECT_EQ(text.last(), "... and 2 more.");
}

TEST(NameUses, PwtoolUses)
{
    QTemporaryDir dir;
    AppState state;
    fillScriptUses(state);
    const QString file = saveAndReopen(state, dir);
    struct Run
    {
        QStringList args;
        int exitCode;
        QByteArray out;
    } runs[] = {
        {{"Count"},
         0,
         "Project/OnStart\t1\tAssign\nProject/Methods/AppMethod1\t1\tAssign\n"
         "Main/OnShow\t2\tAdd\nOther/OnShow\t1\tLoop\n"},
        // The page's own method: only the calls that reach it.
        {{"Shared", "--page", "Main"}, 0, "Main/Button1/OnClick\t2.1:1\tCallCustomMethod\n"},
        {{"Title", "--page", "Main"},
         0,
         "Main/OnShow\t1\tAssign\nMain/Button1/OnClick\t2.2:1\tAssign\n"
         "Main/Button1/OnClick\t4\tCallObjectMethod\n"},
        {{"Unused"}, 1, ""},
        {{"Count", "--page", "NoSuchPage"}, 2, ""},
    };
    for (const Run &run : runs) {
        QProcess p;
        p.start(PW_TOOL, QStringList{"uses", file} + run.args);
        // Waits at most 60 seconds for the tool to end.
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), run.exitCode) << run.args.join(' ').toStdString();
        EXPECT_EQ(p.readAllStandardOutput(), run.out) << run.args.join(' ').toStdString();
    }
}
