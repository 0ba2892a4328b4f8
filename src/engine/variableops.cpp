/*
 * Carries out and checks the variable commands of an action: assignment, arithmetic, logic,
 * comparisons, references, text conversions and arrays. Operation wraps one action; run takes
 * parameter 1 as the destination and picks a handler by command. Each handler checks the types of
 * its destination and operands. In validation it returns before changing any variable; in
 * execution it writes the result. Validation puts errors into the message string and rewrites
 * literals to canonical text; execution raises errors on the host. In execution, operand lookups
 * and literal parses can go through a cache kept on the action.
 */
#include "engine/variableops.h"

#include "engine/actioncache_p.h"
#include "engine/limits.h"
#include "engine/values.h"
#include "engine/variables.h"

#include <cmath>

namespace pw {

namespace {

// Example: message("Variable can not be found:", "x") gives Variable can not be found: "x".
QString message(const char *prefix, const QString &subject)
{
    return QLatin1String(prefix) + QStringLiteral(" \"") + subject + QStringLiteral("\".");
}

QString stringFormatMessage(const QString &text)
{
    return QStringLiteral("Invalid string format('xxxx' or \"xxxx\"): \"") + text +
           QStringLiteral("\"!");
}

// Takes every type whose enum value lies from vtString through vtPointer, so it depends on the
// declared order of TVariableType.
bool isComparable(TVariableType t)
{
    return t >= vtString && t <= vtPointer;
}

bool isNumeric(TVariableType t)
{
    return t == vtInteger || t == vtFloat || t == vtDateTime;
}

// True is stored as -1 and false as 0 in IntValue, and readers test IntValue != 0. Setting the
// type also turns an untyped result variable into a boolean.
void storeBoolean(TVariable &v, bool value)
{
    v.VarType = vtBoolean;
    v.IntValue = value ? -1 : 0;
}

// The kind of value an arithmetic operand must give.
enum class Kind
{
    String,
    Integer,
    Float
};

// One operand as read: only the field that matches the requested Kind is filled.
struct Value
{
    QString text;
    qint32 integer = 0;
    double number = 0.0;
};

class Operation
{
public:
    Operation(TAuAction &action, Host &host, TVariable *locals, bool validate, QString *message)
        : m_action(action), m_host(host), m_locals(locals), m_validate(validate),
          m_message(message), m_syntax(host.scriptType())
    {
        // The cache is made only in execution, and only when the host allows it. It is created on
        // first use and stays on the action, where later runs and the fast path in
        // ExecuteVariableOperation find it.
        if (!validate && host.mayCacheInActions()) {
            if (!action.Cache)
                action.Cache = std::make_shared<TActionCache>();
            m_cache = action.Cache.get();
        }
    }

    bool run();

private:
    QString &param(int i)
    {
        // Any index other than 1 or 2 gives Param3.
        return i == 1 ? m_action.Param1 : i == 2 ? m_action.Param2 : m_action.Param3;
    }

    bool fail(const QString &text)
    {
        // Validation stores the text in message when one is given, and execution raises it on the
        // host. Either way the result is false, so handlers can return fail(...) directly.
        if (m_validate) {
            if (m_message)
                *m_message = text;
        } else {
            RaiseActionError(m_host, text);
        }
        return false;
    }
    // A variable of the wrong type: validation reports the short form.
    bool failType(const char *prefix, const QString &subject, int i)
    {
        // In validation the message quotes the parameter as written. In execution it uses the
        // caller's prefix and subject, mostly a variable's name.
        return fail(m_validate ? message("Incompatible type:", param(i))
                               : message(prefix, subject));
    }
    bool failNotFound(int i) { return fail(message("Variable can not be found:", param(i))); }
    bool failNotAssigned(const TVariable &v)
    {
        return fail(
            message("The variable is not assigned(maybe dynamic array element):", v.VarName));
    }
    bool failNil(int i)
    {
        return fail(message("The object variable is nil or not assigned:", param(i)));
    }

    // The canonical text is only made when validating.
    template <class Text> void canonical(int i, Text &&text)
    {
        // The text comes from a callable, so it is only built when validating. It replaces the
        // parameter: an integer operand written "$10" is stored back as "16".
        if (m_validate)
            param(i) = text();
    }
    bool isPlaceholder(int i)
    {
        const QString &text = param(i);
        // A single "~" stands for an ignored argument.
        return text.size() == 1 && text.front() == u'~';
    }

    OperandCache *slot(int i);
    TVariable *resolve(int i);
    TVariable *lookup(int i, bool required, bool &failed);
    std::optional<qint32> integerLiteral(int i);
    std::optional<double> floatLiteral(int i);
    // The referred variable of a pointer in execution; null (and reported) when
    // it is nil or gone. In validation references are not followed: returns
    // null without a report and sets skipped.
    TVariable *follow(TVariable &pointer, int i, bool &failed);

    bool readOperand(int i, Kind kind, Value &out);

    bool assign(TVariable &dest);
    bool arithmetic(TVariable &dest);
    bool divide(TVariable &dest);
    bool logic(TVariable &dest);
    bool equality(TVariable &dest);
    bool relation(TVariable &dest);
    bool referenceTo(TVariable &dest);
    bool referenceAssign(TVariable &dest);
    bool trunc(TVariable &dest);
    bool toText(TVariable &dest);
    bool fromText(TVariable &dest);
    bool arraySetCount(TVariable &dest);
    bool arrayGetCount(TVariable &dest);
    bool arrayGetElement(TVariable &dest);

    // Checks a result variable of a comparison or logic command.
    bool booleanResult(TVariable &dest)
    {
        if (dest.VarType == vtBoolean || dest.VarType == vtNil)
            return true;
        return failType("The argument is not a boolean variable:", dest.VarName, 1);
    }

    TAuAction &m_action;
    Host &m_host;
    TVariable *m_locals;
    const bool m_validate;
    QString *m_message;
    const TAppScriptType m_syntax;
    TActionCache *m_cache = nullptr;
};

OperandCache *Operation::slot(int i)
{
    // Without a cache, callers look up and parse on every run. With one, operand i uses slot i -
    // 1, prepared from the parameter's current text and the syntax.
    if (!m_cache)
        return nullptr;
    return &PrepareOperand(m_cache->operands[i - 1], param(i), m_syntax);
}

TVariable *Operation::resolve(int i)
{
    OperandCache *c = slot(i);
    if (!c)
        return FindVariable(param(i), false, m_host, m_locals);
    return ResolveOperand(*c, param(i), m_host, m_locals);
}

TVariable *Operation::lookup(int i, bool required, bool &failed)
{
    failed = false;
    // An ignored argument is an error where it is required. Otherwise it gives null with failed
    // left false, as if no variable were named.
    if (isPlaceholder(i)) {
        if (required) {
            failed = true;
            fail(QStringLiteral("Argument can not be ignored."));
        }
        return nullptr;
    }
    TVariable *v = resolve(i);
    // In script syntax, validation writes the found variable's VarName back into the parameter.
    if (v && m_validate && m_syntax == apstScript)
        param(i) = v->VarName;
    return v;
}

std::optional<qint32> Operation::integerLiteral(int i)
{
    if (OperandCache *c = slot(i)) {
        // The parse is kept in the slot and reused on later runs of the same action.
        if (!c->integer)
            c->integer = ParseIntegerLiteral(param(i));
        return *c->integer;
    }
    return ParseIntegerLiteral(param(i));
}

std::optional<double> Operation::floatLiteral(int i)
{
    if (OperandCache *c = slot(i)) {
        if (!c->floating)
            c->floating = ParseFloatLiteral(param(i));
        return *c->floating;
    }
    return ParseFloatLiteral(param(i));
}

TVariable *Operation::follow(TVariable &pointer, int i, bool &failed)
{
    failed = false;
    // In validation no reference is followed: the result is null with failed left false, so
    // callers skip their checks on the target.
    if (m_validate)
        return nullptr;
    TVariable *target = ReferencedVariable(pointer);
    if (!target) {
        failed = true;
        failNil(i);
    }
    return target;
}

bool Operation::run()
{
    // Commands outside the range of variable operations succeed with no effect.
    if (m_action.Command < ctFirstVariableOperation || m_action.Command > ctLastVariableOperation)
        return true;
    if (m_validate && m_message)
        m_message->clear();
    bool failed = false;
    // Parameter 1 names the destination for every command below. It must name an existing variable
    // and may not be "~".
    TVariable *dest = lookup(1, true, failed);
    if (failed)
        return false;
    if (!dest)
        return failNotFound(1);
    // A vtRaw destination accepts any command and stays unchanged.
    if (dest->VarType == vtRaw)
        return true;
    switch (m_action.Command) {
    case ctAssign:
        return assign(*dest);
    case ctAdd:
    case ctSub:
    case ctMul:
        return arithmetic(*dest);
    case ctDiv:
        return divide(*dest);
    case ctNot:
    case ctAnd:
    case ctOr:
        return logic(*dest);
    case ctEqu:
    case ctInequ:
        return equality(*dest);
    case ctLess:
    case ctGreater:
    case ctLessOrEqu:
    case ctGreaterOrEqu:
        return relation(*dest);
    case ctReferenceTo:
        return referenceTo(*dest);
    case ctReferenceAssign:
        return referenceAssign(*dest);
    case ctTrunc:
        return trunc(*dest);
    case ctIntToStr:
    case ctFloatToStr:
    case ctDateTimeToStr:
    case ctDateToStr:
    case ctTimeToStr:
        return toText(*dest);
    case ctStrToInt:
    case ctStrToFloat:
    case ctStrToDateTime:
        return fromText(*dest);
    case ctArraySetCount:
        return arraySetCount(*dest);
    case ctArrayGetCount:
        return arrayGetCount(*dest);
    case ctArrayGetElement:
        return arrayGetElement(*dest);
    default:
        return true;
    }
}

bool Operation::assign(TVariable &dest)
{
    bool failed = false;
    switch (dest.VarType) {
    case vtArray:
        // An array cannot be assigned as a whole. Its size goes through ctArraySetCount.
        return fail(message("Invalid variable type for assign:", param(1)));
    case vtPointer: {
        // An object variable takes either the literal "nil", which clears its reference, or
        // another object variable, whose reference it copies. A source that is still untyped is
        // refused.
        if (IsNilLiteral(param(2))) {
            canonical(2, [&] { return NilText(); });
            if (!m_validate)
                SetObjectReference(dest, nullptr);
            return true;
        }
        TVariable *src = lookup(2, true, failed);
        if (failed)
            return false;
        if (!src)
            return failNotFound(2);
        if (src->VarType == vtNil)
            return failNotAssigned(*src);
        if (src->VarType != vtPointer)
            return fail(message("The variable types are not matched:", param(2)));
        if (!m_validate)
            CopyReference(dest, *src);
        return true;
    }
    default:
        break;
    }

    TVariable *src = lookup(2, true, failed);
    if (failed)
        return false;
    // A source variable that has no type yet is refused for each destination type below.
    if (src && src->VarType == vtNil)
        return failNotAssigned(*src);

    switch (dest.VarType) {
    case vtNil:
        // A literal gives an untyped variable nothing to go by: no change.
        if (!src)
            return true;
        if (src->VarType == vtArray)
            return failType("The variable type can not be array:", param(2), 2);
        // The untyped destination takes over the source's name as well as its type, values and
        // reference. The copy is skipped when both are the same variable. VariableNamesChanged is
        // called after the name has been replaced.
        if (!m_validate && src != &dest) {
            dest.VarName = src->VarName;
            dest.VarType = src->VarType;
            dest.IntValue = src->IntValue;
            dest.FloatValue = src->FloatValue;
            dest.StringValue = src->StringValue;
            CopyReference(dest, *src);
            VariableNamesChanged();
        }
        return true;
    case vtString:
        if (src) {
            if (src->VarType != vtString)
                return fail(message("Incompatible type:", param(2)));
            if (!m_validate)
                dest.StringValue = src->StringValue;
            return true;
        }
        // In script syntax a string literal must be quoted, which only validation checks.
        // Execution strips the quotes in script syntax, so 'abc' becomes abc, and keeps the text
        // as written otherwise.
        if (m_validate && m_syntax == apstScript && !IsQuotedLiteral(param(2)))
            return fail(stringFormatMessage(param(2)));
        if (!m_validate)
            dest.StringValue = UnquoteLiteral(param(2), m_syntax);
        return true;
    case vtInteger:
    case vtColor: {
        // Integer and color variables take each other's values. A literal goes through
        // ParseIntegerLiteral, so "$FF" gives 255 and validation writes back "255".
        const bool integer = dest.VarType == vtInteger;
        qint32 value = 0;
        if (src) {
            if (src->VarType != vtInteger && src->VarType != vtColor)
                return failType(integer ? "Incompatible type:"
                                        : "The variable types are not matched:",
                                param(2), 2);
            value = src->IntValue;
        } else {
            const auto literal = integerLiteral(2);
            if (!literal)
                return fail(
                    message(integer ? "The value is not integer:" : "The value is not color value:",
                            param(2)));
            value = *literal;
            canonical(2, [&] { return IntegerText(value); });
        }
        if (!m_validate)
            dest.IntValue = value;
        return true;
    }
    case vtFloat:
    case vtDateTime: {
        double value = 0.0;
        if (src) {
            // An integer source is widened to double, and float or datetime sources are copied as
            // numbers. A literal for a datetime destination is therefore a serial number such as
            // 45000.5, not a date text.
            if (src->VarType == vtInteger)
                value = src->IntValue;
            else if (src->VarType == vtFloat || src->VarType == vtDateTime)
                value = src->FloatValue;
            else
                return failType("The variable types are not matched:", param(2), 2);
        } else {
            const auto literal = floatLiteral(2);
            if (!literal)
                return fail(message(dest.VarType == vtFloat ? "The value is not float value:"
                                                            : "The value is not datetime value:",
                                    param(2)));
            value = *literal;
            canonical(2, [&] { return FloatText(value); });
        }
        if (!m_validate)
            dest.FloatValue = value;
        return true;
    }
    case vtBoolean: {
        bool value = false;
        if (src) {
            if (src->VarType != vtBoolean)
                return failType("The variable types are not matched:", param(2), 2);
            // Any non-zero IntValue reads as true. Literals are "true" or "false" in any letter
            // case and are written back as "True" or "False".
            value = src->IntValue != 0;
        } else {
            const auto literal = ParseBooleanLiteral(param(2));
            if (!literal)
                return fail(message("The value is not boolean value:", param(2)));
            value = *literal;
            canonical(2, [&] { return BooleanText(value); });
        }
        if (!m_validate)
            storeBoolean(dest, value);
        return true;
    }
    default:
        return true;
    }
}

// Reads parameter i as a variable of the matching type or as a literal. Integer operands take
// vtInteger only, not colors. Float operands take integers or floats, not datetimes. An untyped
// variable is refused for every kind.
bool Operation::readOperand(int i, Kind kind, Value &out)
{
    bool failed = false;
    TVariable *src = lookup(i, true, failed);
    if (failed)
        return false;
    if (src) {
        if (src->VarType == vtNil)
            return failNotAssigned(*src);
        switch (kind) {
        case Kind::String:
            if (src->VarType != vtString)
                return failType("The variable types are not matched:", param(i), i);
            out.text = src->StringValue;
            return true;
        case Kind::Integer:
            if (src->VarType != vtInteger)
                return failType("The variable types are not matched:", param(i), i);
            out.integer = src->IntValue;
            return true;
        case Kind::Float:
            if (src->VarType == vtInteger)
                out.number = src->IntValue;
            else if (src->VarType == vtFloat)
                out.number = src->FloatValue;
            else
                return failType("The variable types are not matched:", param(i), i);
            return true;
        }
        return true;
    }
    switch (kind) {
    case Kind::String:
        if (m_validate && m_syntax == apstScript && !IsQuotedLiteral(param(i)))
            return fail(stringFormatMessage(param(i)));
        out.text = UnquoteLiteral(param(i), m_syntax);
        return true;
    case Kind::Integer: {
        const auto literal = integerLiteral(i);
        if (!literal)
            return fail(message("The value is not a integer value:", param(i)));
        out.integer = *literal;
        canonical(i, [&] { return IntegerText(*literal); });
        return true;
    }
    case Kind::Float: {
        // A float operand falls back to the integer reader for texts that the locale's float
        // reader refuses, such as "$10". Validation then writes that back as "16".
        std::optional<double> literal = floatLiteral(i);
        if (!literal) {
            if (const auto integer = integerLiteral(i))
                literal = *integer;
        }
        if (!literal)
            return fail(message("The value is not a float or integer value:", param(i)));
        out.number = *literal;
        canonical(i, [&] { return FloatText(*literal); });
        return true;
    }
    }
    return true;
}

bool Operation::arithmetic(TVariable &dest)
{
    const TCommandType command = m_action.Command;
    if (dest.VarType == vtNil)
        return failNotAssigned(dest);
    Kind kind;
    // The destination's type picks the operand kind. A string destination is only accepted for
    // ctAdd, where the operands are concatenated; integer and float destinations work for all
    // three commands. Datetime, color and boolean destinations are refused.
    if (dest.VarType == vtString && command == ctAdd)
        kind = Kind::String;
    else if (dest.VarType == vtInteger)
        kind = Kind::Integer;
    else if (dest.VarType == vtFloat)
        kind = Kind::Float;
    else if (m_validate)
        return fail(
            message(command == ctAdd ? "Invalid variable type:" : "Incompatible type:", param(1)));
    else
        return fail(QStringLiteral("Invalid variable type for \"%1\": \"%2\".")
                        .arg(QLatin1String(command == ctAdd   ? "+"
                                           : command == ctSub ? "-"
                                                              : "*"),
                             param(1)));

    Value a;
    Value b;
    if (!readOperand(2, kind, a) || !readOperand(3, kind, b))
        return false;
    // Validation stops once the operands have been checked; results are only computed in
    // execution.
    if (m_validate)
        return true;
    switch (kind) {
    case Kind::String:
        // Comparing a's length with the room left after b means that a concatenation longer than
        // kMaxStringLength fails with the out-of-memory message.
        if (a.text.size() > kMaxStringLength - b.text.size())
            return fail(OutOfMemoryMessage());
        dest.StringValue = a.text + b.text;
        break;
    case Kind::Integer: {
        // 32-bit two's complement: overflow wraps.
        const quint32 x = static_cast<quint32>(a.integer);
        const quint32 y = static_cast<quint32>(b.integer);
        // Example: 2147483647 + 1 wraps to -2147483648, and 65536 * 65536 wraps to 0.
        const quint32 r = command == ctAdd ? x + y : command == ctSub ? x - y : x * y;
        dest.IntValue = static_cast<qint32>(r);
        break;
    }
    case Kind::Float:
        dest.FloatValue = command == ctAdd   ? a.number + b.number
                          : command == ctSub ? a.number - b.number
                                             : a.number * b.number;
        break;
    }
    return true;
}

bool Operation::divide(TVariable &dest)
{
    if (dest.VarType == vtNil)
        return failNotAssigned(dest);
    // Division always gives a float. The destination must be a float variable and integer operands
    // are widened, so 7 / 2 gives 3.5.
    if (dest.VarType != vtFloat)
        return fail(
            m_validate
                ? message("Incompatible type:", param(1))
                : message("Invalid variable type for \"/\", the result should be a float value:",
                          param(1)));
    Value a;
    Value b;
    if (!readOperand(2, Kind::Float, a) || !readOperand(3, Kind::Float, b))
        return false;
    if (m_validate)
        return true;
    // The divisor is checked only in execution, even when it is the literal "0".
    if (b.number == 0.0)
        return fail(message("Floating point division by zero:", param(3)));
    dest.FloatValue = a.number / b.number;
    return true;
}

bool Operation::logic(TVariable &dest)
{
    if (!booleanResult(dest))
        return false;
    // ctNot reads only parameter 2, while ctAnd and ctOr read parameters 2 and 3. Each operand
    // must be a boolean variable; a parameter that resolves to no variable fails as not found.
    const int operands = m_action.Command == ctNot ? 1 : 2;
    bool values[2] = {false, false};
    for (int k = 0; k < operands; ++k) {
        const int i = 2 + k;
        bool failed = false;
        TVariable *v = lookup(i, true, failed);
        if (failed)
            return false;
        if (!v)
            return failNotFound(i);
        if (v->VarType != vtBoolean)
            return failType("The argument is not a boolean variable:", v->VarName, i);
        values[k] = v->IntValue != 0;
    }
    if (m_validate)
        return true;
    // Both operands have been read and checked before this point, so there is no short circuit.
    const bool result = m_action.Command == ctNot   ? !values[0]
                        : m_action.Command == ctAnd ? values[0] && values[1]
                                                    : values[0] || values[1];
    storeBoolean(dest, result);
    return true;
}

bool Operation::equality(TVariable &dest)
{
    static const char *const notComparable =
        "The argument is not string, integer, float, color, boolean or datetime variable:";
    if (!booleanResult(dest))
        return false;
    bool failed = false;
    TVariable *a = lookup(2, true, failed);
    if (failed)
        return false;
    if (!a)
        return failNotFound(2);
    // The left operand must be a variable of a comparable type; only the right operand may be a
    // literal.
    if (!isComparable(a->VarType))
        return failType(notComparable, a->VarName, 2);
    TVariable *b = lookup(3, true, failed);
    if (failed)
        return false;

    bool equal = false;
    if (b) {
        if (!isComparable(b->VarType))
            return failType(notComparable, b->VarName, 3);
        // Integer and float variables compare with each other as numbers, so an Int 2 equals a
        // Float 2.0. Every other pair must have the same type.
        const bool numbers = (a->VarType == vtInteger || a->VarType == vtFloat) &&
                             (b->VarType == vtInteger || b->VarType == vtFloat);
        if (a->VarType != b->VarType && !numbers)
            return fail(m_validate ? message("Incompatible type:", param(3))
                                   : QStringLiteral(
                                         "The variable types are not matched: \"%1\" and \"%2\".")
                                         .arg(a->VarName, b->VarName));
        if (m_validate)
            return true;
        const auto number = [](const TVariable &v) {
            return v.VarType == vtInteger ? static_cast<double>(v.IntValue) : v.FloatValue;
        };
        switch (a->VarType) {
        case vtString:
            // In script syntax both strings lose one pair of surrounding quotes before comparing,
            // so a stored 'abc' equals abc.
            equal = UnquoteLiteral(a->StringValue, m_syntax) ==
                    UnquoteLiteral(b->StringValue, m_syntax);
            break;
        case vtInteger:
        case vtFloat:
        case vtDateTime:
            equal = number(*a) == number(*b);
            break;
        case vtColor:
            equal = a->IntValue == b->IntValue;
            break;
        case vtBoolean:
            equal = (a->IntValue != 0) == (b->IntValue != 0);
            break;
        case vtPointer:
            // Object variables are equal when ReferenceIdentity gives the same value for both.
            equal = ReferenceIdentity(*a) == ReferenceIdentity(*b);
            break;
        default:
            break;
        }
    } else {
        const QString &text = param(3);
        switch (a->VarType) {
        case vtString:
            equal = UnquoteLiteral(a->StringValue, m_syntax) == UnquoteLiteral(text, m_syntax);
            break;
        case vtInteger:
        case vtFloat: {
            double value = 0.0;
            // Against an integer or float variable, the literal is tried as an integer first and
            // then as a float, and it is written back in the form that matched.
            if (const auto i = integerLiteral(3)) {
                value = *i;
                canonical(3, [&] { return IntegerText(*i); });
            } else if (const auto f = floatLiteral(3)) {
                value = *f;
                canonical(3, [&] { return FloatText(*f); });
            } else {
                return fail(message("The value is not float or integer value:", text));
            }
            const double own = a->VarType == vtInteger ? a->IntValue : a->FloatValue;
            equal = own == value;
            break;
        }
        case vtDateTime: {
            // A datetime literal is read as a serial number, as in assign.
            const auto f = floatLiteral(3);
            if (!f)
                return fail(message("The value is not datetime value:", text));
            canonical(3, [&] { return FloatText(*f); });
            equal = a->FloatValue == *f;
            break;
        }
        case vtColor: {
            const auto i = integerLiteral(3);
            if (!i)
                return fail(message("The value is not color value:", text));
            canonical(3, [&] { return IntegerText(*i); });
            equal = a->IntValue == *i;
            break;
        }
        case vtBoolean: {
            const auto v = ParseBooleanLiteral(text);
            if (!v)
                return fail(message("The value is not boolean value:", text));
            canonical(3, [&] { return BooleanText(*v); });
            equal = (a->IntValue != 0) == *v;
            break;
        }
        case vtPointer:
            // An object variable compares only with "nil", and equals it when its
            // ReferenceIdentity is null.
            if (!IsNilLiteral(text))
                return fail(message("The value is not object value:", text));
            canonical(3, [&] { return NilText(); });
            equal = ReferenceIdentity(*a) == nullptr;
            break;
        default:
            break;
        }
        // With a literal, validation works out the comparison but stores nothing.
        if (m_validate)
            return true;
    }
    // For ctInequ the stored value is inverted: it is true exactly when the values differ.
    storeBoolean(dest, (m_action.Command == ctEqu) == equal);
    return true;
}

bool Operation::relation(TVariable &dest)
{
    if (!booleanResult(dest))
        return false;
    bool failed = false;
    TVariable *a = lookup(2, true, failed);
    if (failed)
        return false;
    if (!a)
        return failNotFound(2);
    // The left operand must be an integer, float or datetime variable.
    if (!isNumeric(a->VarType))
        return failType("The argument is not integer, float or datetime variable:", a->VarName, 2);
    TVariable *b = lookup(3, true, failed);
    if (failed)
        return false;

    // A datetime compares only with a datetime, while integers and floats mix freely. A right-hand
    // literal is tried as an integer first, so an integer variable against "5" compares as two
    // integers. Otherwise the literal is read as a float, and a datetime variable takes only a
    // float literal.
    bool bothIntegers = false;
    qint32 bi = 0;
    double bf = 0.0;
    if (b) {
        const bool matched =
            isNumeric(b->VarType) &&
            (a->VarType == b->VarType || (a->VarType != vtDateTime && b->VarType != vtDateTime));
        if (!matched)
            return fail(m_validate ? message("Incompatible type:", param(3))
                                   : QStringLiteral(
                                         "The variable types are not matched: \"%1\" and \"%2\".")
                                         .arg(a->VarName, b->VarName));
        bothIntegers = a->VarType == vtInteger && b->VarType == vtInteger;
        bi = b->IntValue;
        bf = b->VarType == vtInteger ? b->IntValue : b->FloatValue;
    } else if (a->VarType == vtDateTime) {
        const auto f = floatLiteral(3);
        if (!f)
            return fail(message("The value is not datetime value:", param(3)));
        canonical(3, [&] { return FloatText(*f); });
        bf = *f;
    } else if (const auto i = integerLiteral(3)) {
        canonical(3, [&] { return IntegerText(*i); });
        bothIntegers = a->VarType == vtInteger;
        bi = *i;
        bf = *i;
    } else if (const auto f = floatLiteral(3)) {
        canonical(3, [&] { return FloatText(*f); });
        bf = *f;
    } else {
        return fail(message("The value is not integer or float value:", param(3)));
    }
    if (m_validate)
        return true;

    int order = 0; // -1 less, 0 equal, 1 greater; 2 unordered (NaN)
    if (bothIntegers) {
        order = a->IntValue < bi ? -1 : a->IntValue > bi ? 1 : 0;
    } else {
        const double af = a->VarType == vtInteger ? a->IntValue : a->FloatValue;
        // Two integers compare exactly, and everything else compares as doubles. A NaN on either
        // side gives order 2, which makes all four relations false.
        order = af < bf ? -1 : af > bf ? 1 : af == bf ? 0 : 2;
    }
    bool result = false;
    switch (m_action.Command) {
    case ctLess:
        result = order == -1;
        break;
    case ctGreater:
        result = order == 1;
        break;
    case ctLessOrEqu:
        result = order == -1 || order == 0;
        break;
    // The remaining command is ctGreaterOrEqu.
    default:
        result = order == 1 || order == 0;
        break;
    }
    storeBoolean(dest, result);
    return true;
}

bool Operation::referenceTo(TVariable &dest)
{
    // The destination becomes vtPointer and gets SetVariableReference to the variable named by
    // parameter 2, which may be of any type.
    if (dest.VarType != vtPointer && dest.VarType != vtNil)
        return failType("The argument is not an object variable:", dest.VarName, 1);
    bool failed = false;
    TVariable *src = lookup(2, true, failed);
    if (failed)
        return false;
    if (!src)
        return failNotFound(2);
    if (m_validate)
        return true;
    dest.VarType = vtPointer;
    SetVariableReference(dest, src);
    return true;
}

bool Operation::referenceAssign(TVariable &dest)
{
    if (dest.VarType != vtPointer && dest.VarType != vtNil)
        return failType("The argument is not an object variable:", dest.VarName, 1);
    bool failed = false;
    TVariable *src = lookup(2, true, failed);
    if (failed)
        return false;
    if (!src)
        return failNotFound(2);
    // Unlike ctReferenceTo, the source must itself be an object variable, and its reference is
    // copied instead of a reference to the source being made.
    if (src->VarType != vtPointer)
        return failType("The argument is not an object variable:", src->VarName, 2);
    if (m_validate)
        return true;
    dest.VarType = vtPointer;
    CopyReference(dest, *src);
    return true;
}

bool Operation::trunc(TVariable &dest)
{
    if (dest.VarType != vtInteger && dest.VarType != vtNil)
        return failType("The argument is not a integer variable:", dest.VarName, 1);
    bool failed = false;
    TVariable *src = lookup(2, true, failed);
    if (failed)
        return false;
    if (!src)
        return failNotFound(2);
    if (src->VarType != vtFloat)
        return failType("The argument is not a float variable:", src->VarName, 2);
    if (m_validate)
        return true;
    // Example: 4294967297.7 truncates to 4294967297, whose low 32 bits give 1. And -1.5 truncates
    // to -1, which fmod leaves negative, so 4294967296 is added; the result is 4294967295, stored
    // as -1.
    const double value = src->FloatValue;
    if (!std::isfinite(value))
        return fail(message("Invalid floating point operation:", src->VarName));
    // The low 32 bits of the truncated value, for any magnitude.
    double low = std::fmod(std::trunc(value), 4294967296.0);
    if (low < 0)
        low += 4294967296.0;
    dest.VarType = vtInteger;
    dest.IntValue = static_cast<qint32>(static_cast<quint32>(low));
    return true;
}

bool Operation::toText(TVariable &dest)
{
    const TCommandType command = m_action.Command;
    if (dest.VarType != vtString && dest.VarType != vtNil)
        return failType("The argument is not a string variable:", dest.VarName, 1);
    bool failed = false;
    TVariable *src = lookup(2, true, failed);
    if (failed)
        return false;
    if (!src)
        return failNotFound(2);
    if (command == ctIntToStr && src->VarType != vtInteger)
        return failType("The argument is not a integer variable:", src->VarName, 2);
    if (command == ctFloatToStr && src->VarType != vtFloat)
        return failType("The argument is not a float variable:", src->VarName, 2);
    if (command >= ctDateTimeToStr && command <= ctTimeToStr && src->VarType != vtDateTime)
        return failType("The argument is not a datetime variable:", src->VarName, 2);
    if (m_validate)
        return true;
    std::optional<QString> text;
    switch (command) {
    case ctIntToStr:
        text = IntegerText(src->IntValue);
        break;
    case ctFloatToStr:
        text = FloatText(src->FloatValue);
        break;
    case ctDateTimeToStr:
        text = DateTimeText(src->FloatValue);
        break;
    case ctDateToStr:
        text = DateText(src->FloatValue);
        break;
    // The remaining command here is ctTimeToStr.
    default:
        text = TimeText(src->FloatValue);
        break;
    }
    // Only the date commands can give no text, when the serial number falls outside the range that
    // toDateTime accepts.
    if (!text)
        return fail(message("The value is not datetime value:", src->VarName));
    dest.VarType = vtString;
    dest.StringValue = *text;
    return true;
}

bool Operation::fromText(TVariable &dest)
{
    const TCommandType command = m_action.Command;
    const TVariableType wanted = command == ctStrToInt     ? vtInteger
                                 : command == ctStrToFloat ? vtFloat
                                                           : vtDateTime;
    const char *notWanted = command == ctStrToInt     ? "The argument is not a integer variable:"
                            : command == ctStrToFloat ? "The argument is not a float variable:"
                                                      : "The argument is not a datetime variable:";
    if (dest.VarType != wanted && dest.VarType != vtNil)
        return failType(notWanted, dest.VarName, 1);
    bool failed = false;
    TVariable *src = lookup(2, true, failed);
    if (failed)
        return false;
    if (!src)
        return failNotFound(2);
    if (src->VarType != vtString)
        return failType("The argument is not a string variable:", src->VarName, 2);
    // Parameter 3 is an optional success flag, written "~" to leave it out. When given, it must be
    // a boolean or untyped variable.
    TVariable *success = nullptr;
    if (!isPlaceholder(3)) {
        success = lookup(3, false, failed);
        if (!success)
            return failNotFound(3);
        if (success->VarType != vtBoolean && success->VarType != vtNil)
            return failType("Variable is not boolean type:", success->VarName, 3);
    }
    // The text is only known at run time.
    if (m_validate)
        return true;

    const QString text = src->StringValue;
    bool converted = false;
    qint32 integer = 0;
    double number = 0.0;
    // Integer text may be decimal or "$" hexadecimal, float text uses the locale's decimal
    // separator, and datetime text uses the locale's date and time formats.
    if (wanted == vtInteger) {
        const auto v = ParseIntegerLiteral(text);
        converted = v.has_value();
        integer = v.value_or(0);
    } else {
        const auto v = wanted == vtFloat ? ParseFloatLiteral(text) : ParseDateTime(text);
        converted = v.has_value();
        number = v.value_or(0.0);
    }
    // With a success flag, a failed conversion sets the flag to false, leaves the destination
    // unchanged and succeeds. Without a flag it is an error. For example, StrToInt of "12a" with a
    // flag stores false.
    if (!converted) {
        if (success) {
            storeBoolean(*success, false);
            return true;
        }
        return fail(message(wanted == vtInteger ? "Can not convert the string to integer value:"
                            : wanted == vtFloat ? "Can not convert the string to float value:"
                                                : "Can not convert the string to datetime value:",
                            text));
    }
    dest.VarType = wanted;
    if (wanted == vtInteger)
        dest.IntValue = integer;
    else
        dest.FloatValue = number;
    if (success)
        storeBoolean(*success, true);
    return true;
}

bool Operation::arraySetCount(TVariable &dest)
{
    bool failed = false;
    TVariable *array = &dest;
    // The destination may be an array, an untyped variable, or an object variable that refers to
    // one. The reference is followed in execution only.
    if (dest.VarType == vtPointer) {
        array = follow(dest, 1, failed);
        if (failed)
            return false;
    }
    if (array && array->VarType != vtArray && array->VarType != vtNil)
        return failType("The argument is not a array variable:", array->VarName, 1);

    static const char *const badCount =
        "Variable can not be found or the value is not a integer value:";
    std::optional<qint32> count;
    TVariable *src = lookup(2, true, failed);
    if (failed)
        return false;
    // The count comes from an integer variable, an object variable that refers to one, or an
    // integer literal. In validation a referred count stays unknown, which skips the range check
    // below.
    if (src) {
        if (src->VarType == vtNil)
            return failNotAssigned(*src);
        if (src->VarType == vtInteger) {
            count = src->IntValue;
        } else if (src->VarType == vtPointer) {
            TVariable *target = follow(*src, 2, failed);
            if (failed)
                return false;
            if (target && target->VarType != vtInteger)
                return failType("Variable is not integer type:", target->VarName, 2);
            if (target)
                count = target->IntValue;
        } else {
            return fail(message(badCount, param(2)));
        }
    } else {
        count = integerLiteral(2);
        if (!count)
            return fail(message(badCount, param(2)));
        canonical(2, [&] { return IntegerText(*count); });
    }
    // Example: a count of -1, or one above kMaxArrayLength, fails with that count in the message.
    if (count && (*count < 0 || *count > kMaxArrayLength))
        return fail(message("Out of the array bound:", IntegerText(*count)));
    if (m_validate)
        return true;

    OwnedList<TVariable> &elements = array->ArrayValue;
    const auto wanted = static_cast<std::size_t>(*count);
    // Growing first asks MayMakeVariables for the number of new elements. Shrinking disposes of
    // elements from the end, so the first ones keep their values. An untyped destination becomes
    // an array.
    if (wanted > elements.size() && !MayMakeVariables(qint64(wanted - elements.size())))
        return fail(OutOfMemoryMessage());
    array->VarType = vtArray;
    while (elements.size() > wanted)
        DisposeVariable(elements.take(elements.size() - 1));
    while (elements.size() < wanted)
        elements.append();
    return true;
}

bool Operation::arrayGetCount(TVariable &dest)
{
    bool failed = false;
    // Parameter 2, the array, is resolved before the destination is checked.
    TVariable *src = lookup(2, true, failed);
    if (failed)
        return false;
    if (!src)
        return failNotFound(2);

    // The count goes into the destination or, for an object variable, into the variable it refers
    // to, which then becomes an integer.
    TVariable *counter = &dest;
    if (dest.VarType == vtPointer) {
        counter = follow(dest, 1, failed);
        if (failed)
            return false;
    }
    if (counter && counter->VarType != vtInteger && counter->VarType != vtNil)
        return failType("The argument is not a integer variable:", counter->VarName, 1);
    TVariable *array = src;
    if (src->VarType == vtPointer) {
        array = follow(*src, 2, failed);
        if (failed)
            return false;
    }
    if (array && array->VarType != vtArray)
        return failType("The argument is not an array variable:", array->VarName, 2);
    if (m_validate)
        return true;
    const qint32 count = array->ArrayValue.count();
    counter->VarType = vtInteger;
    counter->IntValue = count;
    return true;
}

bool Operation::arrayGetElement(TVariable &dest)
{
    bool failed = false;
    TVariable *src = lookup(2, true, failed);
    if (failed)
        return false;
    if (!src)
        return failNotFound(2);
    // The destination receives a reference to the element rather than its value, so it must be an
    // object or untyped variable.
    if (dest.VarType != vtPointer && dest.VarType != vtNil)
        return failType("The argument is not an object variable:", dest.VarName, 1);
    TVariable *array = src;
    if (src->VarType == vtPointer) {
        array = follow(*src, 2, failed);
        if (failed)
            return false;
    }
    if (array && array->VarType != vtArray)
        return failType("The argument is not an array variable:", array->VarName, 2);

    // The index is read like the count in arraySetCount: an integer variable, an object variable
    // that refers to one, or an integer literal.
    std::optional<qint32> index;
    TVariable *iv = lookup(3, true, failed);
    if (failed)
        return false;
    if (iv) {
        if (iv->VarType == vtNil)
            return failNotAssigned(*iv);
        if (iv->VarType == vtInteger) {
            index = iv->IntValue;
        } else if (iv->VarType == vtPointer) {
            TVariable *target = follow(*iv, 3, failed);
            if (failed)
                return false;
            if (target && target->VarType != vtInteger)
                return failType("Variable is not integer type:", target->VarName, 3);
            if (target)
                index = target->IntValue;
        } else {
            return failType("Variable is not integer or object type:", iv->VarName, 3);
        }
    } else {
        index = integerLiteral(3);
        if (!index)
            return fail(message("Variable can not be found or the value is not a integer value:",
                                param(3)));
        canonical(3, [&] { return IntegerText(*index); });
    }
    // The bounds are only known at run time.
    if (m_validate)
        return true;
    // Indices run from 0 to the element count minus 1. With 3 elements, index 3 fails as out of
    // the array bound.
    if (*index < 0 || *index >= array->ArrayValue.count())
        return fail(message("Out of the array bound:", IntegerText(*index)));
    dest.VarType = vtPointer;
    SetVariableReference(dest, &array->ArrayValue[static_cast<std::size_t>(*index)]);
    return true;
}

} // namespace

bool ExecuteVariableOperation(TAuAction &action, Host &host, TVariable *locals, bool validate,
                              QString *message)
{
    // The fast path is tried only in execution, when the action already holds a cache from an
    // earlier run and the host allows caching. When TryFastVariableOperation declines, the full
    // Operation runs.
    if (!validate && action.Cache && host.mayCacheInActions() &&
        TryFastVariableOperation(action, host, locals, host.scriptType()))
        return true;
    return Operation(action, host, locals, validate, message).run();
}

// Takes the full path in execution mode every time, with no message string.
bool RunVariableOperation(TAuAction &action, Host &host, TVariable *locals)
{
    return Operation(action, host, locals, false, nullptr).run();
}

} // namespace pw
