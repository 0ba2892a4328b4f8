/*
 * Checks how StringToMethodVariables turns argument text into a MethodArguments vector, and how a
 * MethodContext reads and writes the entries of that vector. Each test builds a Scopes from a
 * declaration string and fills a MethodArguments from a few lines. It then wraps the vector in a
 * MethodContext, which reports problems to the host. Names resolve to variables and anything else
 * stays a raw slot. Readers convert or refuse by the variable's type. Writers fill a nil variable,
 * overwrite one of the same type or put an integer into a float, and refuse any other type.
 */
#include "engine/testhost.h"
#include "methods/arguments.h"

#include <gtest/gtest.h>

#include <functional>

namespace pw::test {
namespace {

TEST(ArgumentVector, ResolvesLocalsPageAndProjectVariablesElseRawSlots)
{
    // In apstNone syntax, P marks a page variable and G a project variable. The local x and the
    // page x share a name so that the lookup order is visible.
    Scopes s(apstNone, "x:i=1; P y:s=a; G z:f=2; P x:s=page");
    MethodArguments args;
    // The text mixes CR LF, a bare LF and a lone CR, and each of them ends a line. That gives six
    // entries: ~x, ~y, ~~z, 12, ~ and ~~x.
    const int n = StringToMethodVariables(args, s.host, "~x\r\n~y\n~~z\r12\r\n~\r\n~~x", &s.locals,
                                          nullptr, false);
    ASSERT_EQ(n, 6);
    EXPECT_EQ(args.entry(0), &s["x"]); // the local hides the page variable
    EXPECT_EQ(args.entry(1), &s["y"]);
    EXPECT_EQ(args.entry(2), &s["z"]);
    // The literal 12, a bare ~ and a ~~x with no project x behind it all stay raw slots that hold
    // their own text.
    for (const int k : {3, 4, 5})
        EXPECT_TRUE(args.isRaw(k));
    EXPECT_EQ(args.entry(3)->VarType, vtRaw);
    EXPECT_EQ(args.entry(3)->StringValue, "12");
    EXPECT_EQ(args.entry(4)->StringValue, "~");
    EXPECT_EQ(args.entry(5)->StringValue, "~~x"); // no project variable x
    EXPECT_FALSE(args.isRaw(0));
    // Asking past the last entry gives null, not a failure.
    EXPECT_EQ(args.entry(6), nullptr);
}

TEST(ArgumentVector, InstanceTakesEntryZeroAndLineCountsAreBounded)
{
    Scopes s(apstScript, "x:i=1");
    int target = 0;
    MethodArguments args;
    // With an instance, entry 0 is a raw slot that carries the pointer in place of the first line.
    // So "x\r\nx" still counts 2, and entry 1 is the variable x.
    EXPECT_EQ(StringToMethodVariables(args, s.host, "x\r\nx", &s.locals, &target, true), 2);
    EXPECT_TRUE(args.isRaw(0));
    EXPECT_EQ(args.entry(0)->PointerValue, &target);
    EXPECT_EQ(args.entry(1), &s["x"]);

    QStringList many;
    for (int k = 0; k < 101; ++k)
        many.append(QStringLiteral("x"));
    const QString text = many.join(u'\n');
    // With 101 lines the text is over the bound. Without an instance nothing is kept (0); with
    // one, only the instance is kept (1).
    EXPECT_EQ(StringToMethodVariables(args, s.host, text, &s.locals, nullptr, false), 0);
    EXPECT_EQ(StringToMethodVariables(args, s.host, text, &s.locals, &target, true), 1);
    EXPECT_EQ(args.entry(0)->PointerValue, &target);
    many.removeLast();
    // Exactly 100 lines are accepted, so 100 is the largest line count.
    EXPECT_EQ(StringToMethodVariables(args, s.host, many.join(u'\n'), &s.locals, nullptr, false),
              100);
    // Empty text gives no entries, or just the instance. A trailing CR LF adds no empty entry, so
    // "a\r\n" counts 1.
    EXPECT_EQ(StringToMethodVariables(args, s.host, "", &s.locals, nullptr, false), 0);
    EXPECT_EQ(StringToMethodVariables(args, s.host, "", &s.locals, &target, true), 1);
    EXPECT_EQ(StringToMethodVariables(args, s.host, "a\r\n", &s.locals, nullptr, false), 1);
}

using Reader = std::function<QString(MethodContext &, bool &)>;

// Wraps any MethodContext read method so that one table can drive every type. It always reads
// position 0 and gives back text: a QString as it is, a pointer as "object" or "nil", and numbers
// through arg().
template <class T> Reader reader(bool (MethodContext::*read)(int, T &))
{
    return [read](MethodContext &c, bool &ok) {
        T value{};
        // ok takes the reader's own success flag. When the read fails, value keeps its zero
        // default, and the table ignores it.
        ok = (c.*read)(0, value);
        if constexpr (std::is_same_v<T, QString>)
            return value;
        else if constexpr (std::is_same_v<T, void *>)
            return value ? QStringLiteral("object") : QStringLiteral("nil");
        else
            return QStringLiteral("%1").arg(value);
    };
}

TEST(ArgumentReaders, AcceptedTypesLiteralsAndMessages)
{
    const Reader str = reader(&MethodContext::readString);
    const Reader integer = reader(&MethodContext::readInteger);
    const Reader flt = reader(&MethodContext::readFloat);
    const Reader color = reader(&MethodContext::readColor);
    const Reader date = reader(&MethodContext::readDateTime);
    const Reader boolean = reader(&MethodContext::readBoolean);
    const Reader object = reader(&MethodContext::readObject);
    struct Row
    {
        TAppScriptType syntax;
        const char *line;
        const Reader *read;
        bool ok;
        const char *value; // when ok
        const char *error;
    };
    // Each declaration gives a variable of one type letter. e has type n and no value, and no
    // reader accepts it.
    const char *decl = "s:s=text; n:i=7; f:f=2.5; c:c=255; d:d=1.5; b:b=1; o:o=s; e:n";
    // In apstNone a literal keeps its quotes, while apstScript strips single or double quotes.
    // Float reads accept an integer variable, but integer, color and datetime reads refuse other
    // types. A bare ~ (an omitted argument) fails without any message.
    const Row rows[] = {
        {apstNone, "12", &str, true, "12", ""},
        {apstNone, "'abc'", &str, true, "'abc'", ""},
        {apstScript, "'abc'", &str, true, "abc", ""},
        {apstScript, "\"abc\"", &str, true, "abc", ""},
        {apstScript, "s", &str, true, "text", ""},
        {apstScript, "n", &str, false, "", "Invalid variable type: \"n\"."},
        {apstScript, "12", &integer, true, "12", ""},
        {apstScript, "n", &integer, true, "7", ""},
        {apstScript, "1x", &integer, false, "", "Invalid integer value: \"1x\"."},
        {apstScript, "f", &integer, false, "", "Invalid variable type: \"f\"."},
        {apstScript, "n", &flt, true, "7", ""},
        {apstScript, "f", &flt, true, "2.5", ""},
        {apstScript, "0.25", &flt, true, "0.25", ""},
        {apstScript, "abc", &flt, false, "", "Invalid float value: \"abc\"."},
        {apstScript, "d", &flt, false, "", "Invalid variable type: \"d\"."},
        {apstScript, "12", &color, true, "12", ""},
        {apstScript, "c", &color, true, "255", ""},
        {apstScript, "red", &color, false, "", "Invalid color value: \"red\"."},
        {apstScript, "n", &color, false, "", "Invalid variable type: \"n\"."},
        {apstScript, "d", &date, true, "1.5", ""},
        {apstScript, "2.75", &date, true, "2.75", ""},
        {apstScript, "today", &date, false, "", "Invalid datetime value: \"today\"."},
        {apstScript, "f", &date, false, "", "Invalid variable type: \"f\"."},
        {apstScript, "TRUE", &boolean, true, "1", ""},
        {apstScript, "false", &boolean, true, "0", ""},
        {apstScript, "b", &boolean, true, "1", ""},
        {apstScript, "yes", &boolean, false, "", "Invalid boolean value: \"yes\"."},
        {apstScript, "n", &boolean, false, "", "Invalid variable type: \"n\"."},
        {apstScript, "o", &object, true, "object", ""},
        {apstScript, "abc", &object, false, "", "Invalid variable type: \"abc\"."},
        {apstScript, "s", &object, false, "", "Invalid variable type: \"s\"."},
        {apstScript, "e", &str, false, "", "Invalid variable type: \"e\"."},
        {apstScript, "~", &str, false, "", ""},
        {apstScript, "~", &integer, false, "", ""},
        {apstScript, "~", &object, false, "", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.line);
        // Each row runs in both modes to show that the same read result comes with a different
        // error report.
        for (const RunMode mode : {RunMode::Desktop, RunMode::Web}) {
            Scopes s(r.syntax, QString::fromUtf8(decl), mode);
            MethodArguments args;
            StringToMethodVariables(args, s.host, QString::fromUtf8(r.line), &s.locals, nullptr,
                                    false);
            MethodContext c(s.host, args, "M", mode == RunMode::Web, false);
            bool ok = false;
            const QString value = (*r.read)(c, ok);
            EXPECT_EQ(ok, r.ok);
            if (r.ok) {
                EXPECT_EQ(value, QString::fromUtf8(r.value));
            }
            const QString error = QString::fromUtf8(r.error);
            // Only Desktop records the message and abandons the run. Web fails in the same way but
            // stays silent.
            const bool shown = mode == RunMode::Desktop && !error.isEmpty();
            EXPECT_EQ(s.host.errors, shown ? QStringList{error} : QStringList());
            EXPECT_EQ(s.host.runAbandoned(), shown);
        }
    }
}

TEST(ArgumentReaders, MissingPositionsFailSilently)
{
    Scopes s(apstScript, "");
    MethodArguments args;
    // One entry exists, so position 1 is simply absent.
    StringToMethodVariables(args, s.host, "1", &s.locals, nullptr, false);
    MethodContext c(s.host, args, "M", false, false);
    qint32 v = 0;
    EXPECT_TRUE(c.readInteger(0, v));
    EXPECT_FALSE(c.readInteger(1, v));
    EXPECT_FALSE(c.present(1));
    // A missing position is not an error: the read returns false, present() is false, and nothing
    // is reported.
    EXPECT_TRUE(s.host.errors.isEmpty());
}

TEST(ResultWriters, NilSameTypeIntegerIntoFloatRawSlotsAndWrongTypes)
{
    struct Row
    {
        const char *decl;
        std::function<bool(MethodContext &)> write;
        bool ok;
        const char *after; // description of v after the write
        const char *error;
    };
    // A nil v takes the type of the write, and boolean true is stored as -1. The same type is
    // overwritten, and an integer fits into a float. Float into integer, integer into color and
    // float into datetime are refused, and v keeps its old value.
    const Row rows[] = {
        {"v:n", [](MethodContext &c) { return c.writeInteger(0, 5); }, true, "v/i:5", ""},
        {"v:n", [](MethodContext &c) { return c.writeString(0, "t"); }, true, "v/s:t", ""},
        {"v:n", [](MethodContext &c) { return c.writeBoolean(0, true); }, true, "v/b:-1", ""},
        {"v:n", [](MethodContext &c) { return c.writeColor(0, 9); }, true, "v/c:9", ""},
        {"v:n", [](MethodContext &c) { return c.writeDateTime(0, 1.25); }, true, "v/d:1.25", ""},
        {"v:i=1", [](MethodContext &c) { return c.writeInteger(0, 5); }, true, "v/i:5", ""},
        {"v:f=1", [](MethodContext &c) { return c.writeInteger(0, 5); }, true, "v/f:5", ""},
        {"v:b=-1", [](MethodContext &c) { return c.writeBoolean(0, false); }, true, "v/b:0", ""},
        {"v:f=1", [](MethodContext &c) { return c.writeFloat(0, 0.5); }, true, "v/f:0.5", ""},
        {"v:s=a", [](MethodContext &c) { return c.writeInteger(0, 5); }, false, "v/s:a",
         "Invalid variable type: \"v\"."},
        {"v:i=1", [](MethodContext &c) { return c.writeFloat(0, 0.5); }, false, "v/i:1",
         "Invalid variable type: \"v\"."},
        {"v:c=1", [](MethodContext &c) { return c.writeInteger(0, 5); }, false, "v/c:1",
         "Invalid variable type: \"v\"."},
        {"v:d=1", [](MethodContext &c) { return c.writeFloat(0, 2); }, false, "v/d:1",
         "Invalid variable type: \"v\"."},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.decl);
        Scopes s(apstScript, QString::fromUtf8(r.decl));
        MethodArguments args;
        // The single line "v" resolves to the declared variable, so each write lands in it.
        StringToMethodVariables(args, s.host, "v", &s.locals, nullptr, false);
        MethodContext c(s.host, args, "M", false, false);
        EXPECT_EQ(r.write(c), r.ok);
        EXPECT_EQ(s.describe(s["v"]), QString::fromUtf8(r.after));
        const QString error = QString::fromUtf8(r.error);
        EXPECT_EQ(s.host.errors, error.isEmpty() ? QStringList() : QStringList{error});
    }

    // A literal cannot receive a result, and says nothing.
    Scopes s(apstScript, "");
    MethodArguments args;
    // 12 is a literal, so entry 0 is a raw slot whose text must stay as it is.
    StringToMethodVariables(args, s.host, "12", &s.locals, nullptr, false);
    MethodContext c(s.host, args, "M", false, false);
    EXPECT_FALSE(c.writeInteger(0, 5));
    EXPECT_EQ(args.entry(0)->StringValue, "12");
    EXPECT_TRUE(s.host.errors.isEmpty());
}

} // namespace
} // namespace pw::test
