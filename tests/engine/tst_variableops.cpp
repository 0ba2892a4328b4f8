/*
 * Checks the engine's variable commands against tables of cases, in both the script syntax (S) and
 * the prefixed syntax (N). Each row passed to runCases declares variables as name:type=value pairs
 * joined by ';', gives the three command parameters, then the expected error text and the expected
 * variables after the run. Each variable is written as slot=name/type:value, with booleans as -1
 * or 0 and references as ->target or nil. A further message column uses "=" to repeat the first
 * message. The last column, when not nullptr, lists the three parameters joined by '|' in the
 * normalized form the rows expect: names as declared, hex and padded numbers in decimal, and TRUE
 * or NIL capitalized.
 */
#include "engine/casetable.h"

using namespace pw;
using namespace pw::test;

namespace {
// Short aliases keep the long case tables readable; S selects the script syntax, where bare names
// are variables and text literals need quotes.
constexpr TAppScriptType S = apstScript;
// N selects the prefixed syntax, where a variable is named with a leading "~" and anything else is
// literal text.
constexpr TAppScriptType N = apstNone;
// Shared by every table where an untyped variable u, declared as "u:n", is read before it holds a
// value.
const char *const notAssigned = "The variable is not assigned(maybe dynamic array element): \"u\".";
} // namespace

// In script syntax, names match without regard to case ("M" finds m, "counter" finds Counter), and
// "$1F" reads as hex 31. A declared source of another type is converted only where the rows show
// it, as between integer, color and float.
TEST(Assign, ScriptSyntax)
{
    // Rows also show that assigning to the raw-typed variable leaves "x" as it was with no error.
    // A quoted literal may use either quote style, so "it's" in double quotes keeps its
    // apostrophe.
    runCases(
        S, ctAssign,
        {
            {"n:i=5;m:i=0", "M", "N", "", "", "m=m/i:5", "", "m|n|"},
            {"Counter:i=0", "counter", "007", "", "", "Counter=Counter/i:7", "", "Counter|7|"},
            {"m:i=0", "m", "$1F", "", "", "m=m/i:31", "", "m|31|"},
            {"m:i=0", "m", "12a", "", "The value is not integer: \"12a\".", "m=m/i:0", "=",
             nullptr},
            {"m:i=0;t:s=x", "m", "t", "", "Incompatible type: \"t\".", "m=m/i:0", "=", nullptr},
            {"m:i=0;k:c=255", "m", "k", "", "", "m=m/i:255", "", nullptr},
            {"k:c=0", "k", "red", "", "The value is not color value: \"red\".", "", "=", nullptr},
            {"k:c=0;t:s=x", "k", "t", "", "The variable types are not matched: \"t\".", "",
             "Incompatible type: \"t\".", nullptr},
            {"k:c=0;n:i=9", "k", "n", "", "", "k=k/c:9", "", nullptr},
            {"x:f=0;n:i=5", "x", "n", "", "", "x=x/f:5", "", nullptr},
            {"x:f=0", "x", "2.50", "", "", "x=x/f:2.5", "", "x|2.5|"},
            {"x:f=0", "x", "1e3", "", "", "x=x/f:1000", "", "x|1000|"},
            {"x:f=0", "x", "abc", "", "The value is not float value: \"abc\".", "", "=", nullptr},
            {"x:f=0;t:s=a", "x", "t", "", "The variable types are not matched: \"t\".", "",
             "Incompatible type: \"t\".", nullptr},
            {"w:d=0;x:f=43831.5", "w", "x", "", "", "w=w/d:43831.5", "", nullptr},
            {"w:d=0", "w", "1/1/2020", "", "The value is not datetime value: \"1/1/2020\".", "",
             "=", nullptr},
            {"t:s=", "t", "'hi'", "", "", "t=t/s:hi", "", nullptr},
            {"t:s=", "t", "\"it's\"", "", "", "t=t/s:it's", "", nullptr},
            {"t:s=", "t", "hi", "", "", "t=t/s:hi",
             "Invalid string format('xxxx' or \"xxxx\"): \"hi\"!", nullptr},
            {"t:s=;q:s=abc", "t", "Q", "", "", "t=t/s:abc", "", "t|q|"},
            {"t:s=;n:i=1", "t", "n", "", "Incompatible type: \"n\".", "", "=", nullptr},
            {"f:b=0", "f", "TRUE", "", "", "f=f/b:-1", "", "f|True|"},
            {"f:b=-1", "f", "false", "", "", "f=f/b:0", "", "f|False|"},
            {"f:b=0", "f", "yes", "", "The value is not boolean value: \"yes\".", "", "=", nullptr},
            {"f:b=0;g:b=1", "f", "g", "", "", "f=f/b:-1", "", nullptr},
            {"f:b=0;n:i=1", "f", "n", "", "The variable types are not matched: \"n\".", "",
             "Incompatible type: \"n\".", nullptr},
            {"x:i=1;p:o=x", "p", "NIL", "", "", "p=p/o:nil", "", "p|Nil|"},
            {"x:i=1;p:o=nil;q:o=x", "p", "q", "", "", "p=p/o:->x", "", nullptr},
            {"p:o=nil;n:i=1", "p", "n", "", "The variable types are not matched: \"n\".", "", "=",
             nullptr},
            {"p:o=nil", "p", "zz", "", "Variable can not be found: \"zz\".", "", "=", nullptr},
            {"arr:a=2;n:i=1", "arr", "n", "", "Invalid variable type for assign: \"arr\".", "", "=",
             nullptr},
            // An untyped variable takes over the source, name included.
            {"u:n;n:i=5", "u", "n", "", "", "u=n/i:5", "", nullptr},
            {"u:n", "u", "5", "", "", "u=u/n", "", nullptr},
            {"u:n;arr:a=1", "u", "arr", "", "The variable type can not be array: \"arr\".", "",
             "Incompatible type: \"arr\".", nullptr},
            {"m:i=0;u:n", "m", "u", "", notAssigned, "", "=", nullptr},
            {"m:i=0", "~", "1", "", "Argument can not be ignored.", "", "=", nullptr},
            {"m:i=0", "m", "~", "", "Argument can not be ignored.", "", "=", nullptr},
            {"m:i=0", "zz", "1", "", "Variable can not be found: \"zz\".", "", "=", nullptr},
            {"m:i=0", "~m", "1", "", "Variable can not be found: \"~m\".", "", "=", nullptr},
            {"raw:r=x", "raw", "1", "", "", "raw=raw/r:x", "", nullptr},
        });
}

// In prefixed syntax, "~~n" reaches the variable declared with the leading "G", while "~m" reaches
// the ordinary one. Names match case-sensitively here, so "~M" is not found.
TEST(Assign, PrefixedSyntax)
{
    // A bare "n" is not a variable reference in this syntax, so assigning it to an integer fails
    // as the text "n" instead of copying n's value.
    runCases(
        N, ctAssign,
        {
            {"n:i=5;m:i=0", "~m", "~n", "", "", "m=m/i:5", "", nullptr},
            {"G n:i=5;m:i=0", "~m", "~~n", "", "", "m=m/i:5", "", nullptr},
            {"m:i=0", "m", "1", "", "Variable can not be found: \"m\".", "", "=", nullptr},
            {"m:i=0", "~M", "1", "", "Variable can not be found: \"~M\".", "", "=", nullptr},
            {"m:i=0", "~m", "007", "", "", "m=m/i:7", "", "~m|7|"},
            // Bare text is the string literal here, quotes included.
            {"t:s=", "~t", "hello world", "", "", "t=t/s:hello world", "", nullptr},
            {"t:s=", "~t", "'q'", "", "", "t=t/s:'q'", "", nullptr},
            {"n:i=1;m:i=0", "~m", "n", "", "The value is not integer: \"n\".", "", "=", nullptr},
        });
}

// Integer arithmetic wraps at 32 bits, as the first row shows: 2147483647 + 1 gives -2147483648.
TEST(Arithmetic, AddSubMul)
{
    // Worked rows: $A + -3 is 10 - 3 = 7; $10 + 0.5 into a float gives 16.5; an integer 2 plus 2.5
    // gives 4.5 when the target is a float. Strings concatenate, so ab + 'cd' gives abcd. The
    // unquoted cd still yields abcd, but its row expects the string-format message in the further
    // column.
    runCases(
        S, ctAdd,
        {
            {"a:i=2147483647;b:i=1;r:i=0", "r", "a", "b", "", "r=r/i:-2147483648", "", nullptr},
            {"r:i=0", "r", "$A", "-3", "", "r=r/i:7", "", "r|10|-3"},
            {"r:f=0;a:i=2", "r", "a", "2.5", "", "r=r/f:4.5", "", nullptr},
            {"r:f=0", "r", "$10", "0.5", "", "r=r/f:16.5", "", "r|16|0.5"},
            {"s:s=;t:s=ab", "s", "t", "'cd'", "", "s=s/s:abcd", "", nullptr},
            {"s:s=;t:s=ab", "s", "t", "cd", "", "s=s/s:abcd",
             "Invalid string format('xxxx' or \"xxxx\"): \"cd\"!", nullptr},
            {"flag:b=0", "flag", "1", "2", "Invalid variable type for \"+\": \"flag\".", "",
             "Invalid variable type: \"flag\".", nullptr},
            {"u:n", "u", "1", "2", notAssigned, "", "=", nullptr},
            {"r:i=0;x:f=1", "r", "x", "1", "The variable types are not matched: \"x\".", "",
             "Incompatible type: \"x\".", nullptr},
            {"r:i=0", "r", "1", "1.5", "The value is not a integer value: \"1.5\".", "", "=",
             "r|1|1.5"},
            {"r:f=0", "r", "abc", "1", "The value is not a float or integer value: \"abc\".", "",
             "=", nullptr},
            {"r:i=0;u:n", "r", "1", "u", notAssigned, "", "=", "r|1|u"},
        });
    // The same concatenation in prefixed syntax: the bare cd is taken as literal text, with no
    // quote complaint, and it replaces the old "x" value of s.
    runCases(N, ctAdd,
             {
                 {"s:s=x;t:s=ab", "~s", "~t", "cd", "", "s=s/s:abcd", "", nullptr},
             });
    // -2147483648 - 1 wraps to 2147483647, and 1.5 - $1 gives 0.5. A string target is refused for
    // "-", though "+" accepts it.
    runCases(S, ctSub,
             {
                 {"a:i=-2147483648;r:i=0", "r", "a", "1", "", "r=r/i:2147483647", "", nullptr},
                 {"r:f=0;x:f=1.5", "r", "x", "$1", "", "r=r/f:0.5", "", "r|x|1"},
                 {"s:s=", "s", "'a'", "'b'", "Invalid variable type for \"-\": \"s\".", "",
                  "Incompatible type: \"s\".", nullptr},
             });
    // 65536 * 65536 is 2^32, which wraps to 0 in a 32-bit integer; -7 * 6 gives -42. A datetime
    // target is refused for "*".
    runCases(S, ctMul,
             {
                 {"r:i=0", "r", "65536", "65536", "", "r=r/i:0", "", nullptr},
                 {"r:i=0", "r", "-7", "6", "", "r=r/i:-42", "", nullptr},
                 {"r:f=0;n:i=3", "r", "n", "0.5", "", "r=r/f:1.5", "", nullptr},
                 {"w:d=0", "w", "1", "2", "Invalid variable type for \"*\": \"w\".", "",
                  "Incompatible type: \"w\".", nullptr},
             });
}

// Division always needs a float target, even for integer operands: 7 / 2 gives 3.5, and an integer
// target n is rejected with its own message.
TEST(Arithmetic, Divide)
{
    // A zero divisor fails whether it is a literal or a float variable. In the literal row the
    // target keeps its old value 0, and the variable row's normalized parameters show Z rewritten
    // as z.
    runCases(S, ctDiv,
             {
                 {"r:f=0;a:i=7", "r", "a", "2", "", "r=r/f:3.5", "", nullptr},
                 {"r:f=0", "r", "1", "0", "Floating point division by zero: \"0\".", "r=r/f:0", "",
                  nullptr},
                 {"r:f=0;z:f=0", "r", "1", "Z", "Floating point division by zero: \"Z\".", "", "",
                  "r|1|z"},
                 {"n:i=0", "n", "1", "2",
                  "Invalid variable type for \"/\", the result should be a float value: \"n\".", "",
                  "Incompatible type: \"n\".", nullptr},
                 {"u:n", "u", "1", "2", notAssigned, "", "=", nullptr},
                 {"r:f=0;t:s=1", "r", "t", "2", "The variable types are not matched: \"t\".", "",
                  "Incompatible type: \"t\".", nullptr},
             });
}

// Booleans are stored as -1 for true and 0 for false, and a stored 1 is read as true, as the "T"
// row shows: not 1 gives 0.
TEST(Logic, NotAndOr)
{
    // An untyped target r becomes boolean after Not. The word true is looked up as a variable name
    // and not read as a literal, so it fails as not found.
    runCases(
        S, ctNot,
        {
            {"r:n;t:b=-1", "r", "t", "", "", "r=r/b:0", "", nullptr},
            {"r:b=0;t:b=1", "r", "T", "", "", "r=r/b:0", "", "r|t|"},
            {"n:i=0;t:b=0", "n", "t", "", "The argument is not a boolean variable: \"n\".", "",
             "Incompatible type: \"n\".", nullptr},
            {"r:b=0", "r", "true", "", "Variable can not be found: \"true\".", "", "=", nullptr},
            {"r:b=0;n:i=1", "r", "n", "", "The argument is not a boolean variable: \"n\".", "",
             "Incompatible type: \"n\".", nullptr},
        });
    // And with a stored 1 still counts as true, giving -1. An ignored argument "~" is refused.
    runCases(S, ctAnd,
             {
                 {"r:b=0;a:b=-1;b:b=0", "r", "a", "b", "", "r=r/b:0", "", nullptr},
                 {"r:b=0;a:b=-1;b:b=1", "r", "a", "b", "", "r=r/b:-1", "", nullptr},
                 {"r:b=0;a:b=-1", "r", "a", "~", "Argument can not be ignored.", "", "=", nullptr},
             });
    // Or in prefixed syntax: any true operand gives -1, and all false gives 0.
    runCases(N, ctOr,
             {
                 {"r:b=0;a:b=1;b:b=0", "~r", "~a", "~b", "", "r=r/b:-1", "", nullptr},
                 {"r:b=-1;a:b=0;b:b=0", "~r", "~a", "~b", "", "r=r/b:0", "", nullptr},
             });
}

// Equality compares integer with float by value (2 equals 2.0), compares strings case-sensitively
// (abc differs from ABC) and compares references by target.
TEST(Comparison, EqualAndUnequal)
{
    // Shared prefix of the message for operands that cannot be compared at all; arrays and
    // unassigned untyped variables get it.
    const char *const notComparable =
        "The argument is not string, integer, float, color, boolean or datetime variable:";
    // The full message names the array variable arr.
    const std::string arrMsg = std::string(notComparable) + " \"arr\".";
    // The full message names the untyped variable u.
    const std::string nilMsg = std::string(notComparable) + " \"u\".";
    // A nil reference equals the literal nil, and one pointing to x does not. A color 255 equals
    // $FF, normalized to 255. A declared 'abc' equals the bare abc in script syntax.
    runCases(
        S, ctEqu,
        {
            {"r:b=0;x:f=2", "r", "x", "2", "", "r=r/b:-1", "", nullptr},
            {"r:b=0;x:f=2.5", "r", "x", "2.50", "", "r=r/b:-1", "", "r|x|2.5"},
            {"r:b=0;n:i=2;x:f=2", "r", "n", "x", "", "r=r/b:-1", "", nullptr},
            {"r:b=0;w:d=1", "r", "w", "1/1/2020", "The value is not datetime value: \"1/1/2020\".",
             "", "=", nullptr},
            {"r:b=0;t:s='abc'", "r", "t", "abc", "", "r=r/b:-1", "", nullptr},
            {"r:b=0;t:s=abc;q:s=ABC", "r", "t", "q", "", "r=r/b:0", "", nullptr},
            {"r:b=0;n:i=1;t:s=a", "r", "n", "t",
             "The variable types are not matched: \"n\" and \"t\".", "",
             "Incompatible type: \"t\".", nullptr},
            {"r:b=0;w:d=1;x:f=1", "r", "w", "x",
             "The variable types are not matched: \"w\" and \"x\".", "",
             "Incompatible type: \"x\".", nullptr},
            {"r:b=0;arr:a=0", "r", "arr", "1", arrMsg.c_str(), "", "Incompatible type: \"arr\".",
             nullptr},
            {"r:b=0;u:n", "r", "u", "1", nilMsg.c_str(), "", "Incompatible type: \"u\".", nullptr},
            {"r:b=0;n:i=1;u:n", "r", "n", "u", nilMsg.c_str(), "", "Incompatible type: \"u\".",
             nullptr},
            {"r:b=0", "r", "zz", "1", "Variable can not be found: \"zz\".", "", "=", nullptr},
            {"r:b=0;k:c=255", "r", "k", "$FF", "", "r=r/b:-1", "", "r|k|255"},
            {"r:b=0;k:c=255", "r", "k", "red", "The value is not color value: \"red\".", "", "=",
             nullptr},
            {"r:b=0;f:b=1", "r", "f", "TRUE", "", "r=r/b:-1", "", "r|f|True"},
            {"r:b=0;f:b=0", "r", "f", "no", "The value is not boolean value: \"no\".", "", "=",
             nullptr},
            {"r:b=0;n:i=1", "r", "n", "abc", "The value is not float or integer value: \"abc\".",
             "", "=", nullptr},
            {"r:b=0;p:o=nil", "r", "p", "nil", "", "r=r/b:-1", "", "r|p|Nil"},
            {"r:b=0;x:i=1;p:o=x", "r", "p", "nil", "", "r=r/b:0", "", "r|p|Nil"},
            {"r:b=0;p:o=nil", "r", "p", "zz", "The value is not object value: \"zz\".", "", "=",
             nullptr},
            {"r:b=0;x:i=1;p:o=x;q:o=x", "r", "p", "q", "", "r=r/b:-1", "", nullptr},
            {"n:i=0;x:i=1", "n", "x", "1", "The argument is not a boolean variable: \"n\".", "",
             "Incompatible type: \"n\".", nullptr},
        });
    // In prefixed syntax the quotes stay in the stored text, so 'abc' and abc differ.
    runCases(N, ctEqu,
             {
                 // Without scripts quotes are part of the text.
                 {"r:b=0;t:s='abc'", "~r", "~t", "abc", "", "r=r/b:0", "", nullptr},
                 {"r:b=0;t:s=abc", "~r", "~t", "abc", "", "r=r/b:-1", "", nullptr},
             });
    // Inequality writes its boolean into the untyped r: 2 against 2 gives 0, and 2 against 3 gives
    // -1.
    runCases(S, ctInequ,
             {
                 {"r:n;x:f=2", "r", "x", "2", "", "r=r/b:0", "", nullptr},
                 {"r:n;x:i=2", "r", "x", "3", "", "r=r/b:-1", "", nullptr},
             });
}

// Ordering accepts integer, float and datetime operands; integer and float mix (3 < 3.5 is true),
// but datetime and integer do not.
TEST(Comparison, Ordering)
{
    // The message for a string operand in an ordering command.
    const char *const notNumeric =
        "The argument is not integer, float or datetime variable: \"t\".";
    // Integer 3 against float 2.5 gives false for "<", so a mixed comparison uses the values and
    // not the types.
    runCases(
        S, ctLess,
        {
            {"r:b=0;n:i=3", "r", "n", "5", "", "r=r/b:-1", "", nullptr},
            {"r:b=0;n:i=3;x:f=2.5", "r", "n", "x", "", "r=r/b:0", "", nullptr},
            {"r:b=0;n:i=3", "r", "n", "3.5", "", "r=r/b:-1", "", nullptr},
            {"r:b=0;t:s=a", "r", "t", "1", notNumeric, "", "Incompatible type: \"t\".", nullptr},
            {"r:b=0;n:i=3", "r", "n", "abc", "The value is not integer or float value: \"abc\".",
             "", "=", nullptr},
            {"r:b=0;w:d=3", "r", "w", "x", "The value is not datetime value: \"x\".", "", "=",
             nullptr},
            {"r:b=0;n:i=3;t:s=a", "r", "n", "t",
             "The variable types are not matched: \"n\" and \"t\".", "",
             "Incompatible type: \"t\".", nullptr},
        });
    // Datetime 2 > 1 holds, and 3 > 3 does not; the message names both mismatched variables.
    runCases(S, ctGreater,
             {
                 {"r:b=0;w:d=1;n:i=0", "r", "w", "n",
                  "The variable types are not matched: \"w\" and \"n\".", "",
                  "Incompatible type: \"n\".", nullptr},
                 {"r:b=0;w:d=2;v:d=1", "r", "w", "v", "", "r=r/b:-1", "", nullptr},
                 {"r:b=0;n:i=3", "r", "n", "3", "", "r=r/b:0", "", nullptr},
             });
    // $3 normalizes to 3 and 3 <= 3 holds. A datetime 2 compared with the literal 1.5 gives false,
    // so a datetime accepts a float literal here.
    runCases(S, ctLessOrEqu,
             {
                 {"r:b=0;n:i=3", "r", "n", "$3", "", "r=r/b:-1", "", "r|n|3"},
                 {"r:b=0;w:d=2", "r", "w", "1.5", "", "r=r/b:0", "", nullptr},
             });
    // Prefixed syntax: 3 >= 3 is true, 3 >= 3.5 is false.
    runCases(N, ctGreaterOrEqu,
             {
                 {"r:b=0;x:f=3", "~r", "~x", "3", "", "r=r/b:-1", "", nullptr},
                 {"r:b=0;x:f=3", "~r", "~x", "3.5", "", "r=r/b:0", "", nullptr},
             });
}

// ReferenceTo makes the target point at the named variable and turns an untyped target into an
// object. ReferenceAssign copies another reference's target, nil included.
TEST(References, ReferenceToAndAssign)
{
    // The name X resolves case-insensitively to x, and the normalized parameters show it as x.
    runCases(S, ctReferenceTo,
             {
                 {"p:o=nil;x:i=5", "p", "X", "", "", "p=p/o:->x", "", "p|x|"},
                 {"p:n;u:n", "p", "u", "", "", "p=p/o:->u", "", nullptr},
                 {"n:i=0;x:i=5", "n", "x", "", "The argument is not an object variable: \"n\".", "",
                  "Incompatible type: \"n\".", nullptr},
                 {"p:o=nil", "p", "zz", "", "Variable can not be found: \"zz\".", "", "=", nullptr},
             });
    // When p is nil, q becomes nil, although it pointed to x before.
    runCases(S, ctReferenceAssign,
             {
                 {"q:n;x:i=5;p:o=x", "q", "p", "", "", "q=q/o:->x", "", nullptr},
                 {"q:o=x;x:i=5;p:o=nil", "q", "p", "", "", "q=q/o:nil", "", nullptr},
                 {"q:o=nil;n:i=5", "q", "n", "", "The argument is not an object variable: \"n\".",
                  "", "Incompatible type: \"n\".", nullptr},
             });
}

// Trunc cuts toward zero (-2.7 gives -2) and then wraps at 32 bits: 4294967298 is 2^32 + 2, so it
// gives 2. Infinity fails and leaves r at 0.
TEST(Conversions, TruncAndToText)
{
    // An untyped target becomes an integer, and the source must be a float; an integer source is
    // refused.
    runCases(S, ctTrunc,
             {
                 {"r:n;x:f=-2.7", "r", "x", "", "", "r=r/i:-2", "", nullptr},
                 {"r:i=0;x:f=4294967298.9", "r", "x", "", "", "r=r/i:2", "", nullptr},
                 {"r:i=0;x:f=inf", "r", "x", "", "Invalid floating point operation: \"x\".",
                  "r=r/i:0", "", nullptr},
                 {"t:s=;x:f=1", "t", "x", "", "The argument is not a integer variable: \"t\".", "",
                  "Incompatible type: \"t\".", nullptr},
                 {"r:i=0;n:i=1", "r", "n", "", "The argument is not a float variable: \"n\".", "",
                  "Incompatible type: \"n\".", nullptr},
             });
    // The source must be an integer and the target a string or untyped; -42 becomes the text -42.
    runCases(S, ctIntToStr,
             {
                 {"r:n;n:i=-42", "r", "n", "", "", "r=r/s:-42", "", nullptr},
                 {"n:i=0;m:i=1", "n", "m", "", "The argument is not a string variable: \"n\".", "",
                  "Incompatible type: \"n\".", nullptr},
                 {"r:s=;x:f=1", "r", "x", "", "The argument is not a integer variable: \"x\".", "",
                  "Incompatible type: \"x\".", nullptr},
             });
    // 2.5 is written as 2.5, and an integer source is refused.
    runCases(S, ctFloatToStr,
             {
                 {"r:s=;x:f=2.5", "r", "x", "", "", "r=r/s:2.5", "", nullptr},
                 {"r:s=;n:i=1", "r", "n", "", "The argument is not a float variable: \"n\".", "",
                  "Incompatible type: \"n\".", nullptr},
             });
    // The whole part of a datetime is the day and the fraction is the time: .5 is noon, and a
    // whole value prints the date with no time. 1e12 is out of the datetime range and fails.
    runCases(S, ctDateTimeToStr,
             {
                 {"r:s=;w:d=43831.5", "r", "w", "", "", "r=r/s:1/1/2020 12:00:00 PM", "", nullptr},
                 {"r:s=;w:d=43831", "r", "w", "", "", "r=r/s:1/1/2020", "", nullptr},
                 {"r:s=;w:d=1e12", "r", "w", "", "The value is not datetime value: \"w\".", "", "",
                  nullptr},
                 {"r:s=;x:f=1", "r", "x", "", "The argument is not a datetime variable: \"x\".", "",
                  "Incompatible type: \"x\".", nullptr},
             });
    // The date form drops the .75 time part.
    runCases(S, ctDateToStr,
             {{"r:s=;w:d=43831.75", "r", "w", "", "", "r=r/s:1/1/2020", "", nullptr}});
    // The time form keeps only the .75 fraction, shown as 6:00:00 PM.
    runCases(S, ctTimeToStr,
             {{"r:s=;w:d=43831.75", "r", "w", "", "", "r=r/s:6:00:00 PM", "", nullptr}});
}

// The third parameter names an optional boolean that receives success; "~" leaves it out, and then
// a failed conversion raises an error.
TEST(Conversions, FromText)
{
    // With the flag, a failed "12a" keeps r at 7 and sets ok to 0 with no error. An untyped ok
    // becomes boolean, and OK resolves to ok.
    runCases(
        S, ctStrToInt,
        {
            {"r:i=7;t:s=12;ok:n", "r", "t", "ok", "", "r=r/i:12;ok=ok/b:-1", "", nullptr},
            {"r:i=7;t:s=12a;ok:b=-1", "r", "t", "OK", "", "r=r/i:7;ok=ok/b:0", "", "r|t|ok"},
            {"r:i=7;t:s=12a", "r", "t", "~",
             "Can not convert the string to integer value: \"12a\".", "r=r/i:7", "", nullptr},
            {"r:i=7;t:s=1", "r", "t", "zz", "Variable can not be found: \"zz\".", "", "=", nullptr},
            {"r:i=7;t:s=1;n:i=0", "r", "t", "n", "Variable is not boolean type: \"n\".", "",
             "Incompatible type: \"n\".", nullptr},
            {"t:s=1", "t", "t", "~", "The argument is not a integer variable: \"t\".", "",
             "Incompatible type: \"t\".", nullptr},
            {"r:n;n:i=1", "r", "n", "~", "The argument is not a string variable: \"n\".", "",
             "Incompatible type: \"n\".", nullptr},
        });
    // An untyped target becomes a float, and an integer target is refused, naming r.
    runCases(S, ctStrToFloat,
             {
                 {"r:n;t:s=2.5", "r", "t", "~", "", "r=r/f:2.5", "", nullptr},
                 {"r:f=1;t:s=x", "r", "t", "~", "Can not convert the string to float value: \"x\".",
                  "", "", nullptr},
                 {"r:i=1;t:s=1", "r", "t", "~", "The argument is not a float variable: \"r\".", "",
                  "Incompatible type: \"r\".", nullptr},
             });
    // Converting back from text gives the day serial, plus .5 for the noon time.
    runCases(S, ctStrToDateTime,
             {
                 {"r:n;t:s=1/1/2020", "r", "t", "~", "", "r=r/d:43831", "", nullptr},
                 {"r:n;t:s=1/1/2020 12:00:00 PM", "r", "t", "~", "", "r=r/d:43831.5", "", nullptr},
                 {"r:d=1;t:s=soon", "r", "t", "~",
                  "Can not convert the string to datetime value: \"soon\".", "", "", nullptr},
                 {"r:i=1;t:s=1", "r", "t", "~", "The argument is not a datetime variable: \"r\".",
                  "", "Incompatible type: \"r\".", nullptr},
             });
}

// SetCount takes an array directly or through a reference to it, and takes the count as a literal,
// an integer variable or a reference to one. An untyped target becomes an array.
TEST(Arrays, SetCount)
{
    // Shared prefix of the message for a count that is neither an integer literal nor an integer
    // variable.
    const char *const badCount = "Variable can not be found or the value is not a integer value:";
    // Full message for the string variable t given as a count.
    const std::string badT = std::string(badCount) + " \"t\".";
    // Full message for the literal x given as a count.
    const std::string badX = std::string(badCount) + " \"x\".";
    // A count of -1 or 2000000 is out of bounds and keeps the old count 1. Through p:o=a, a's
    // count becomes 1 while p still points to a.
    runCases(
        S, ctArraySetCount,
        {
            {"a:a=2", "a", "3", "", "", "a=a/a:3", "", nullptr},
            {"a:a=2", "a", "0", "", "", "a=a/a:0", "", nullptr},
            {"u:n", "u", "$2", "", "", "u=u/a:2", "", "u|2|"},
            {"a:a=2;p:o=a", "p", "1", "", "", "a=a/a:1;p=p/o:->a", "", nullptr},
            {"p:o=nil", "p", "1", "", "The object variable is nil or not assigned: \"p\".", "", "",
             nullptr},
            {"n:i=0", "n", "1", "", "The argument is not a array variable: \"n\".", "",
             "Incompatible type: \"n\".", nullptr},
            {"a:a=0;n:i=0;p:o=n", "p", "1", "", "The argument is not a array variable: \"n\".", "",
             "", nullptr},
            {"a:a=0;t:s=1", "a", "t", "", badT.c_str(), "", "=", nullptr},
            {"a:a=0", "a", "x", "", badX.c_str(), "", "=", nullptr},
            {"a:a=0;n:i=4;q:o=n", "a", "q", "", "", "a=a/a:4", "", nullptr},
            {"a:a=0;t:s=1;q:o=t", "a", "q", "", "Variable is not integer type: \"t\".", "", "",
             nullptr},
            {"a:a=0;q:o=nil", "a", "q", "", "The object variable is nil or not assigned: \"q\".",
             "", "", nullptr},
            {"a:a=1", "a", "-1", "", "Out of the array bound: \"-1\".", "a=a/a:1", "=", nullptr},
            {"a:a=1", "a", "2000000", "", "Out of the array bound: \"2000000\".", "a=a/a:1", "=",
             nullptr},
            {"a:a=1;u:n", "a", "u", "", notAssigned, "", "=", nullptr},
        });
}

// GetCount writes an array's length into an integer, and either side may be a reference: q
// pointing to a gives its count 2 to c through p.
TEST(Arrays, GetCountAndElement)
{
    // A nil reference on either side fails with the nil message, naming that side.
    runCases(S, ctArrayGetCount,
             {
                 {"c:n;a:a=3", "c", "a", "", "", "c=c/i:3", "", nullptr},
                 {"c:i=0;a:a=2;p:o=c;q:o=a", "p", "q", "", "", "c=c/i:2", "", nullptr},
                 {"t:s=", "t", "zz", "", "Variable can not be found: \"zz\".", "", "=", nullptr},
                 {"t:s=;a:a=1", "t", "a", "", "The argument is not a integer variable: \"t\".", "",
                  "Incompatible type: \"t\".", nullptr},
                 {"c:i=0;n:i=1", "c", "n", "", "The argument is not an array variable: \"n\".", "",
                  "Incompatible type: \"n\".", nullptr},
                 {"c:i=0;q:o=nil", "c", "q", "",
                  "The object variable is nil or not assigned: \"q\".", "", "", nullptr},
                 {"p:o=nil;a:a=1", "p", "a", "",
                  "The object variable is nil or not assigned: \"p\".", "", "", nullptr},
             });
    // GetElement points the target at element i of the array, with i valid from 0 to count - 1. i
    // is a literal or an integer reached through a reference.
    runCases(
        S, ctArrayGetElement,
        {
            {"p:n;a:a=3", "p", "a", "1", "", "p=p/o:->a[1]", "", nullptr},
            {"p:o=nil;a:a=3;i:i=2;q:o=i", "p", "a", "q", "", "p=p/o:->a[2]", "", nullptr},
            {"p:o=nil;a:a=3;r:o=a", "p", "r", "$0", "", "p=p/o:->a[0]", "", "p|r|0"},
            {"p:o=nil;a:a=3", "p", "a", "3", "Out of the array bound: \"3\".", "p=p/o:nil", "",
             nullptr},
            {"p:o=nil;a:a=3", "p", "a", "-1", "Out of the array bound: \"-1\".", "", "", nullptr},
            {"p:o=nil;a:a=3;t:s=1", "p", "a", "t", "Variable is not integer or object type: \"t\".",
             "", "Incompatible type: \"t\".", nullptr},
            {"p:o=nil;a:a=3;t:s=1;q:o=t", "p", "a", "q", "Variable is not integer type: \"t\".", "",
             "", nullptr},
            {"p:o=nil;a:a=3;q:o=nil", "p", "a", "q",
             "The object variable is nil or not assigned: \"q\".", "", "", nullptr},
            {"n:i=0;a:a=3", "n", "a", "0", "The argument is not an object variable: \"n\".", "",
             "Incompatible type: \"n\".", nullptr},
            {"p:o=nil;n:i=0", "p", "n", "0", "The argument is not an array variable: \"n\".", "",
             "Incompatible type: \"n\".", nullptr},
            {"p:o=nil;r:o=nil", "p", "r", "0", "The object variable is nil or not assigned: \"r\".",
             "", "", nullptr},
            {"n:i=0", "n", "zz", "0", "Variable can not be found: \"zz\".", "", "=", nullptr},
            {"p:o=nil;a:a=3", "p", "a", "x",
             "Variable can not be found or the value is not a integer value: \"x\".", "", "=",
             nullptr},
        });
}

// A command that is not a variable operation is passed by with a true result and no error, even
// with an unknown page name.
TEST(Commands, OutsideTheVariableOperationsDoNothing)
{
    // Declares m only to have a filled local scope; the command never reads it.
    Scopes s(S, "m:i=1");
    // Built by hand, since the case tables only run variable commands.
    TAuAction a;
    a.Command = ctShowPage;
    a.Param1 = QStringLiteral("zz");
    // The last argument false is passed as in normal use.
    EXPECT_TRUE(ExecuteVariableOperation(a, s.host, &s.locals, false));
    EXPECT_TRUE(s.host.errors.isEmpty());
}
