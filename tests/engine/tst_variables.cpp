/*
 * Tests the variable engine through the Scopes fixture, built from a declaration string where a
 * bare entry is local, "P" marks a page variable and "G" a project variable. Lookups are checked
 * for both syntaxes: prefixed, where "~" searches locals then page and "~~" the project, and
 * script, with bare case-insensitive names. ExecuteVariableOperation is checked for failure
 * reporting, for cached operands that must follow edits and scope changes, and for references that
 * read as nil once their target is freed. The rest checks deep copy and dispose and the literal
 * parsers and formatters.
 */
#include "engine/testhost.h"
#include "engine/values.h"
#include "engine/variableops.h"
#include "engine/variables.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

using namespace pw;
using namespace pw::test;

namespace {

// Builds a free-standing action; parameters not passed stay empty, so two-operand commands such as
// ctAssign need only p1 and p2.
TAuAction action(TCommandType command, const QString &p1, const QString &p2 = QString(),
                 const QString &p3 = QString())
{
    TAuAction a;
    a.Command = command;
    a.Param1 = p1;
    a.Param2 = p2;
    a.Param3 = p3;
    return a;
}

// Renders a hit as name@IntValue so that a row can tell which of several same-named variables was
// found; null renders as "none", the text rows use for no match.
QString nameOf(const TVariable *v)
{
    return v ? v->VarName + u'@' + QString::number(v->IntValue) : QStringLiteral("none");
}

} // namespace

// Example: "~x" with locals gives the local x@1, without locals the page x@2, and "~~x" goes
// straight to the project x@3. A bare or differently cased name finds nothing in prefixed syntax.
// In script syntax "X" matches x case-insensitively, "z" falls through to the project, and tilde
// forms find nothing.
TEST(Scopes, LocalsHidePageVariablesWhichHideProjectVariables)
{
    // Same name in all three scopes; the value tells which one was found.
    const QString decl = QStringLiteral("x:i=1;P x:i=2;G x:i=3;P y:i=4;G y:i=5;G z:i=6");
    // One lookup case: the syntax, the text looked up, whether locals are passed, and the expected
    // nameOf text.
    struct Row
    {
        TAppScriptType syntax;
        const char *reference;
        bool withLocals;
        const char *found;
    };
    const Row rows[] = {
        {apstNone, "~x", true, "x@1"},    {apstNone, "~x", false, "x@2"},
        {apstNone, "~~x", true, "x@3"},   {apstNone, "~y", true, "y@4"},
        {apstNone, "~~y", true, "y@5"},   {apstNone, "~z", true, "none"},
        {apstNone, "x", true, "none"},    {apstNone, "~X", true, "none"},
        {apstScript, "X", true, "x@1"},   {apstScript, "x", false, "x@2"},
        {apstScript, "Y", true, "y@4"},   {apstScript, "z", true, "z@6"},
        {apstScript, "~x", true, "none"}, {apstScript, "~~x", true, "none"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.reference);
        // A fresh fixture per row keeps rows independent of one another.
        Scopes s(row.syntax, decl);
        // The true argument demands a variable, yet rows expecting no match still get a plain null
        // back.
        TVariable *found = FindVariable(QString::fromUtf8(row.reference), true, s.host,
                                        row.withLocals ? &s.locals : nullptr);
        EXPECT_EQ(nameOf(found), QString::fromUtf8(row.found));
    }

    // Without a page the project variable is next after the locals.
    Scopes s(apstNone, decl);
    // With no page, "~y" no longer reaches page y@4 and does not fall through to project y@5; only
    // "~~y" still finds it.
    s.host.setHasPage(false);
    EXPECT_EQ(nameOf(FindVariable(QStringLiteral("~y"), true, s.host, &s.locals)), "none");
    EXPECT_EQ(nameOf(FindVariable(QStringLiteral("~~y"), true, s.host, &s.locals)), "y@5");
}

// The bare placeholder names no variable, not even one declared with an empty name. When not
// required it gives null with no error; when required it gives null, records exactly one error and
// abandons the run, in both syntaxes.
TEST(Scopes, PlaceholderIsRequiredOrNothing)
{
    for (TAppScriptType syntax : {apstNone, apstScript}) {
        // A variable with an empty name must not be found by the placeholder.
        Scopes s(syntax, QStringLiteral(":i=1"));
        EXPECT_EQ(FindVariable(QStringLiteral("~"), false, s.host, &s.locals), nullptr);
        EXPECT_TRUE(s.host.errors.isEmpty());
        EXPECT_EQ(FindVariable(QStringLiteral("~"), true, s.host, &s.locals), nullptr);
        EXPECT_EQ(s.host.errors, QStringList{QStringLiteral("Argument can not be ignored.")});
        EXPECT_TRUE(s.host.runAbandoned());
    }
}

// In Web mode a bad literal ("12a" for an integer) and an omitted target both make the operation
// return false. No error is recorded, the run goes on, and m keeps both its value 4 and its
// integer type.
TEST(Scopes, WebApplicationsFailSilentlyAndGoOn)
{
    Scopes s(apstScript, QStringLiteral("m:i=4"), RunMode::Web);
    TAuAction bad = action(ctAssign, QStringLiteral("m"), QStringLiteral("12a"));
    EXPECT_FALSE(ExecuteVariableOperation(bad, s.host, &s.locals, false));
    TAuAction omitted = action(ctAssign, QStringLiteral("~"), QStringLiteral("1"));
    EXPECT_FALSE(ExecuteVariableOperation(omitted, s.host, &s.locals, false));
    EXPECT_TRUE(s.host.errors.isEmpty());
    EXPECT_FALSE(s.host.runAbandoned());
    EXPECT_EQ(s["m"].IntValue, 4);
    EXPECT_EQ(s["m"].VarType, vtInteger);
}

// "u:n" declares an untyped local. Reading it into k fails because it holds no value, which proves
// "u" resolved to the local and not to the project u.
TEST(Scopes, AssigningToAnUntypedVariableRenamesIt)
{
    Scopes s(apstScript, QStringLiteral("k:i=0;u:n;m:i=5;G u:i=9"));
    TAuAction read = action(ctAssign, QStringLiteral("k"), QStringLiteral("u"));
    // Before: "u" finds the untyped local, which is not assigned.
    EXPECT_FALSE(ExecuteVariableOperation(read, s.host, &s.locals, false));
    TAuAction take = action(ctAssign, QStringLiteral("u"), QStringLiteral("m"));
    // Assigning to the untyped local copies m whole, name included.
    EXPECT_TRUE(ExecuteVariableOperation(take, s.host, &s.locals, false));
    // The local is now named m, with m's type letter and value.
    EXPECT_EQ(s.describe(s["u"]), "m/i:5");
    // After: the old name falls through to the project variable, also for an
    // action that resolved it before.
    EXPECT_TRUE(ExecuteVariableOperation(read, s.host, &s.locals, false));
    EXPECT_EQ(s["k"].IntValue, 9);
}

TEST(OperandCache, FollowsEditsRedeclarationsAndScopeChanges)
{
    Scopes s(apstScript, QStringLiteral("r:i=0;a:i=2;b:i=3;P c:i=10"));
    TAuAction add = action(ctAdd, QStringLiteral("r"), QStringLiteral("a"), QStringLiteral("1"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ExecuteVariableOperation(add, s.host, &s.locals, false));
    // Each run sets r to a + 1 = 3 rather than adding to r, so three runs still give 3.
    EXPECT_EQ(s["r"].IntValue, 3);

    // Editing the action in place must drop its cached operand: r becomes b + 1 = 4.
    add.Param2 = QStringLiteral("b"); // edited in the designer
    ASSERT_TRUE(ExecuteVariableOperation(add, s.host, &s.locals, false));
    EXPECT_EQ(s["r"].IntValue, 4);

    // The locals are freed and declared again while the action lives on.
    DisposeElements(s.locals.ArrayValue);
    TVariable &r = s.locals.ArrayValue.append();
    r.VarName = QStringLiteral("r");
    r.VarType = vtInteger;
    TVariable &b = s.locals.ArrayValue.append();
    b.VarName = QStringLiteral("b");
    b.VarType = vtInteger;
    b.IntValue = 40;
    ASSERT_TRUE(ExecuteVariableOperation(add, s.host, &s.locals, false));
    EXPECT_EQ(r.IntValue, 41);

    // A literal that once found nothing finds a variable after the scopes change.
    add.Param2 = QStringLiteral("c");
    add.Param3 = QStringLiteral("b");
    // c is the page variable 10 and b the new local 40: 10 + 40 = 50.
    ASSERT_TRUE(ExecuteVariableOperation(add, s.host, &s.locals, false));
    EXPECT_EQ(r.IntValue, 50);
    // Replacing the page frees the old c. scopesChanged() is the signal after which the next run
    // reads the new c: 100 + 40 = 140.
    s.host.page.clear();
    TVariable &c = s.host.page.append();
    c.VarName = QStringLiteral("c");
    c.VarType = vtInteger;
    c.IntValue = 100;
    s.host.scopesChanged();
    ASSERT_TRUE(ExecuteVariableOperation(add, s.host, &s.locals, false));
    EXPECT_EQ(r.IntValue, 140);
}

// p refers to project x, and q copies p's reference, so both resolve to x until the project is
// cleared and scopesChanged() is called.
TEST(References, ReadAsNilOnceTheirVariableIsGone)
{
    Scopes s(apstScript, QStringLiteral("p:o=nil;q:o=nil;r:b=0;c:i=0;a:a=3;G x:i=5"));
    TAuAction refer = action(ctReferenceTo, QStringLiteral("p"), QStringLiteral("x"));
    ASSERT_TRUE(ExecuteVariableOperation(refer, s.host, &s.locals, false));
    TAuAction copy = action(ctReferenceAssign, QStringLiteral("q"), QStringLiteral("p"));
    ASSERT_TRUE(ExecuteVariableOperation(copy, s.host, &s.locals, false));
    EXPECT_EQ(ReferencedVariable(s["q"]), s.byName.value("x"));

    s.host.project.clear(); // the project is reset
    s.host.scopesChanged();
    EXPECT_EQ(ReferencedVariable(s["p"]), nullptr);
    EXPECT_EQ(ReferencedVariable(s["q"]), nullptr);
    TAuAction isNil =
        action(ctEqu, QStringLiteral("r"), QStringLiteral("p"), QStringLiteral("nil"));
    ASSERT_TRUE(ExecuteVariableOperation(isNil, s.host, &s.locals, false));
    // A true comparison is stored as -1. p equals nil, and p equals q because both now read as
    // nil.
    EXPECT_EQ(s["r"].IntValue, -1);
    TAuAction same = action(ctEqu, QStringLiteral("r"), QStringLiteral("p"), QStringLiteral("q"));
    ASSERT_TRUE(ExecuteVariableOperation(same, s.host, &s.locals, false));
    EXPECT_EQ(s["r"].IntValue, -1);
    TAuAction count = action(ctArrayGetCount, QStringLiteral("p"), QStringLiteral("a"));
    // An array operation through a dead reference fails and names the reference variable in its
    // message.
    EXPECT_FALSE(ExecuteVariableOperation(count, s.host, &s.locals, false));
    EXPECT_EQ(s.host.errors.last(), "The object variable is nil or not assigned: \"p\".");

    // An element reference dies with the element when the array shrinks.
    TAuAction element =
        action(ctArrayGetElement, QStringLiteral("p"), QStringLiteral("a"), QStringLiteral("2"));
    ASSERT_TRUE(ExecuteVariableOperation(element, s.host, &s.locals, false));
    TAuAction shrink = action(ctArraySetCount, QStringLiteral("a"), QStringLiteral("1"));
    ASSERT_TRUE(ExecuteVariableOperation(shrink, s.host, &s.locals, false));
    // Element 2 is freed when a shrinks to one element, so p reads as nil and growing through it
    // fails.
    EXPECT_EQ(ReferencedVariable(s["p"]), nullptr);
    TAuAction grow = action(ctArraySetCount, QStringLiteral("p"), QStringLiteral("2"));
    EXPECT_FALSE(ExecuteVariableOperation(grow, s.host, &s.locals, false));

    // A whole array disposed under a reference to one of its elements.
    ASSERT_TRUE(ExecuteVariableOperation(element = action(ctArrayGetElement, QStringLiteral("p"),
                                                          QStringLiteral("a"), QStringLiteral("0")),
                                         s.host, &s.locals, false));
    // take() removes a from the locals and hands it to DisposeVariable while p still points at its
    // element 0.
    DisposeVariable(s.locals.ArrayValue.take(
        static_cast<std::size_t>(s.locals.ArrayValue.indexOf(s.byName.value("a")))));
    EXPECT_EQ(ReferencedVariable(s["p"]), nullptr);
}

// SetObjectReference stores a pointer that is no variable. ReferencedVariable refuses it, while
// ReferenceIdentity still returns it, and array operations through p fail without writing to it.
TEST(References, SomethingThatIsNotAVariableIsNeverReadAsOne)
{
    Scopes s(apstScript, QStringLiteral("p:o=nil;r:b=0;c:i=0;q:o=nil"));
    int control = 0; // stands for a window or control a method handed out
    SetObjectReference(s["p"], &control);
    EXPECT_EQ(ReferencedVariable(s["p"]), nullptr);
    EXPECT_EQ(ReferenceIdentity(s["p"]), &control);
    TAuAction grow = action(ctArraySetCount, QStringLiteral("p"), QStringLiteral("1"));
    EXPECT_FALSE(ExecuteVariableOperation(grow, s.host, &s.locals, false));
    EXPECT_EQ(control, 0);
    // A method that overwrote PointerValue behind a variable reference.
    SetVariableReference(s["q"], s.byName.value("c"));
    // Overwriting PointerValue after SetVariableReference breaks the link, so q no longer resolves
    // to c.
    s["q"].PointerValue = &control;
    EXPECT_EQ(ReferencedVariable(s["q"]), nullptr);
    TAuAction notNil =
        action(ctEqu, QStringLiteral("r"), QStringLiteral("p"), QStringLiteral("nil"));
    ASSERT_TRUE(ExecuteVariableOperation(notNil, s.host, &s.locals, false));
    // p holds a live object, so p equals nil is false, stored as 0.
    EXPECT_EQ(s["r"].IntValue, 0);
}

// CopyVariable copies name, type and nested arrays deep: changing the copy's inner 8 leaves the
// source's 7, and the elements have different addresses.
TEST(Variables, CopyIsDeepAndSafeWhenTheSourceIsInsideTheTarget)
{
    TVariable source;
    source.VarName = QStringLiteral("src");
    source.VarType = vtArray;
    TVariable &inner = source.ArrayValue.append();
    inner.VarType = vtArray;
    inner.ArrayValue.append().IntValue = 7;

    TVariable target;
    target.StringValue = QStringLiteral("kept");
    CopyVariable(target, source);
    EXPECT_EQ(target.VarName, "src");
    EXPECT_EQ(target.VarType, vtArray);
    EXPECT_EQ(target.StringValue, "kept"); // only a string source copies its text
    ASSERT_EQ(target.ArrayValue.count(), 1);
    ASSERT_EQ(target.ArrayValue[0].ArrayValue.count(), 1);
    target.ArrayValue[0].ArrayValue[0].IntValue = 8;
    EXPECT_EQ(source.ArrayValue[0].ArrayValue[0].IntValue, 7);
    EXPECT_NE(&target.ArrayValue[0], &source.ArrayValue[0]);

    // The source is an element of the target: its old elements go after the copy.
    CopyVariable(target, target.ArrayValue[0]);
    ASSERT_EQ(target.ArrayValue.count(), 1);
    EXPECT_EQ(target.ArrayValue[0].IntValue, 8);
    CopyVariable(target, target); // no-op
    EXPECT_EQ(target.ArrayValue.count(), 1);
}

// A chain of 200000 nested arrays, deep enough that one call frame per level could exhaust the
// stack, is copied and then disposed.
TEST(Variables, DisposeAndCopyHandleDeepNesting)
{
    auto root = std::make_unique<TVariable>();
    TVariable *level = root.get();
    for (int i = 0; i < 200000; ++i) {
        level->VarType = vtArray;
        level = &level->ArrayValue.append();
    }
    TVariable copy;
    CopyVariable(copy, *root);
    DisposeVariable(std::move(root));
    DisposeElements(copy.ArrayValue);
    EXPECT_TRUE(copy.ArrayValue.isEmpty());
}

// The declaration holds one variable per type letter. A Local row lists "~"-prefixed names and a
// Project row "~~"-prefixed ones, while script syntax lists bare names in declaration order, not
// filter order ("bfs" gives s1 f1 b1). With ob false, the "o" letter alone lists nothing.
TEST(Variables, NameListsFilterByTypeLetter)
{
    Scopes s(apstNone, QStringLiteral("s1:s;i1:i;f1:f;d1:d;c1:c;b1:b;o1:o=nil;a1:a;n1:n;r1:r"));
    const struct
    {
        TAppScriptType syntax;
        VariableScope scope;
        const char *filter;
        bool ob;
        const char *names;
    } rows[] = {
        {apstNone, VariableScope::Local, "sifdcboa", true, "~s1 ~i1 ~f1 ~d1 ~c1 ~b1 ~o1 ~a1"},
        {apstNone, VariableScope::Page, "o", false, ""},
        {apstNone, VariableScope::Project, "io", true, "~~i1 ~~o1"},
        {apstScript, VariableScope::Project, "bfs", false, "s1 f1 b1"},
    };
    for (const auto &row : rows) {
        QStringList names;
        GetVariableNames(names, s.locals.ArrayValue, QString::fromUtf8(row.filter), row.ob,
                         row.scope, row.syntax);
        EXPECT_EQ(names.join(u' '), QString::fromUtf8(row.names)) << row.filter;
    }
}

TEST(Values, TypeNamesAndLetters)
{
    // Indexed by enum value, so vtNil must be 0 and vtNil through vtRaw must be the ten
    // consecutive values these arrays hold.
    const char *names[] = {"Unknow", "String", "Int",    "Float", "DateTime",
                           "Color",  "Bool",   "Object", "Array", ""};
    const char letters[] = {0, 's', 'i', 'f', 'd', 'c', 'b', 'o', 'a', 0};
    for (int t = vtNil; t <= vtRaw; ++t) {
        EXPECT_EQ(VariableTypeName(TVariableType(t)), QString::fromUtf8(names[t]));
        EXPECT_EQ(VariableTypeLetter(TVariableType(t)), letters[t]);
    }
}

// Integer literals: leading zeros, signs and "$" hex are allowed, and outer spaces are trimmed.
// "$FFFFFFFF" fits 32 bits and reads as -1, "$100000000" does not fit, and decimal text is bounded
// by the qint32 range. Inner spaces, a decimal point, or a lone sign or "$" give no value.
TEST(Values, LiteralForms)
{
    const struct
    {
        const char *text;
        std::optional<qint32> integer;
    } integers[] = {
        {"007", 7},
        {"-5", -5},
        {"+5", 5},
        {"$ff", 255},
        {"$FFFFFFFF", -1},
        {"$100000000", {}},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"-2147483648", -2147483647 - 1},
        {"", {}},
        {"1 2", {}},
        {"1.0", {}},
        {"$", {}},
        {"-", {}},
        {" 42 ", 42},
    };
    for (const auto &row : integers)
        EXPECT_EQ(ParseIntegerLiteral(QString::fromUtf8(row.text)), row.integer) << row.text;

    EXPECT_EQ(ParseFloatLiteral("2.5"), 2.5);
    EXPECT_EQ(ParseFloatLiteral("-1e-3"), -0.001);
    // Group separators and "inf" are rejected.
    EXPECT_FALSE(ParseFloatLiteral("1,000.5"));
    EXPECT_FALSE(ParseFloatLiteral("inf"));
    EXPECT_FALSE(ParseFloatLiteral("abc"));
    // Float parsing and FloatText follow the default QLocale, so German accepts and prints a
    // decimal comma. The US English default is restored for the checks after it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ParseFloatLiteral("2,5"), 2.5);
    EXPECT_EQ(FloatText(2.5), "2,5");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // FloatText rounds binary noise away, 0.1 + 0.2 printing as "0.3", and prints whole values
    // with no decimals.
    EXPECT_EQ(FloatText(0.1 + 0.2), "0.3");
    EXPECT_EQ(FloatText(1234567.0), "1234567");
    // Booleans and nil are matched case-insensitively; "1" is not a boolean.
    EXPECT_EQ(ParseBooleanLiteral("tRuE"), true);
    EXPECT_FALSE(ParseBooleanLiteral("1"));
    EXPECT_TRUE(IsNilLiteral("NiL"));

    // A literal is quoted only when its first and last characters are the same quote mark, and
    // inner quotes are kept ("'a'b'" gives a'b). Only script syntax strips the quotes; prefixed
    // syntax returns the text unchanged.
    const struct
    {
        const char *text;
        bool quoted;
        const char *script;
    } quotes[] = {
        {"'abc'", true, "abc"}, {"\"abc\"", true, "abc"}, {"'abc\"", false, "'abc\""},
        {"''", true, ""},       {"'", false, "'"},        {"'a'b'", true, "a'b"},
        {"abc", false, "abc"},
    };
    for (const auto &row : quotes) {
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(IsQuotedLiteral(text), row.quoted) << row.text;
        EXPECT_EQ(UnquoteLiteral(text, apstScript), QString::fromUtf8(row.script)) << row.text;
        EXPECT_EQ(UnquoteLiteral(text, apstNone), text);
    }
}

TEST(Values, DateTextsReadBack)
{
    // Day numbers count from 0 = 12/30/1899, and a whole day prints without a time. For -1.25 the
    // day part -1 gives 12/29/1899, and the fraction .25 is added forward as 6:00 AM.
    EXPECT_EQ(DateTimeText(0.0), "12/30/1899");
    EXPECT_EQ(DateTimeText(-1.25), "12/29/1899 6:00:00 AM");
    EXPECT_EQ(ParseDateTime("12/29/1899 6:00:00 AM"), -1.25);
    // A time alone reads as a fraction of day 0: 6 PM is 0.75.
    EXPECT_EQ(ParseDateTime("6:00:00 PM"), 0.75);
    // Each value, including the far ends of the range, must read back exactly from its own text.
    for (double v : {43831.0, 43831.5, 2958465.5, -657434.0}) {
        const auto text = DateTimeText(v);
        ASSERT_TRUE(text) << v;
        EXPECT_EQ(ParseDateTime(*text), v) << text->toStdString();
    }
    // Out-of-range and NaN values have no text, and an impossible date fails to parse.
    EXPECT_FALSE(DateTimeText(1e300));
    EXPECT_FALSE(DateText(std::nan("")));
    EXPECT_FALSE(ParseDateTime("13/45/2020"));
}
