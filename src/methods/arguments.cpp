/*
 * Turns a method call's argument text into entries that a method body reads and writes, and gives
 * the body typed access to them. StringToMethodVariables splits the text into lines. Each line
 * becomes either a variable that FindVariable resolves, which the caller shares so writes reach
 * it, or a raw literal held in a slot that MethodArguments owns and reuses. MethodContext parses
 * literals when they are read and type-checks variables, raising a script error on a mismatch; it
 * writes only into variables. An instance passed with the call occupies entry 0.
 */
#include "methods/arguments.h"

#include "engine/limits.h"
#include "engine/values.h"
#include "engine/variables.h"

#include <algorithm>

namespace pw {

namespace {

// quoted("Invalid integer value: ", "12x") gives Invalid integer value: "12x".
QString quoted(const QString &prefix, const QString &subject)
{
    return prefix + u'"' + subject + QStringLiteral("\".");
}

// A raw entry whose text is exactly "~" and that has no pointer marks a skipped argument; a
// variable entry never counts, since raw must be true.
bool isOmitted(const TVariable &v, bool raw)
{
    return raw && v.VarType == vtRaw && !v.PointerValue && v.StringValue == QLatin1String("~");
}

} // namespace

MethodArguments::MethodArguments() = default;
MethodArguments::~MethodArguments() = default;

TVariable *MethodArguments::entry(int k) const
{
    // An index out of range gives null instead of reading past the list.
    return k >= 0 && k < count() ? m_entries[std::size_t(k)] : nullptr;
}

bool MethodArguments::isRaw(int k) const
{
    return k >= 0 && k < count() && m_raw[std::size_t(k)];
}

void MethodArguments::resize(int n)
{
    // Every entry is reset to null and non-raw, and the instance flag is cleared, so nothing from
    // the previous call carries over.
    n = qBound(0, n, MaxEntries);
    m_entries.assign(std::size_t(n), nullptr);
    m_raw.assign(std::size_t(n), false);
    m_hasInstance = false;
}

TVariable &MethodArguments::setRaw(int k, const QString &text)
{
    // All MaxEntries slots are allocated once and reused. k is not checked, so it must be below
    // the size that resize set.
    if (m_slots.empty())
        m_slots.resize(MaxEntries);
    auto &slot = m_slots[std::size_t(k)];
    if (!slot)
        slot = std::make_unique<TVariable>();
    // Name, type and reference are reset, so a reused slot keeps nothing of an earlier literal or
    // instance.
    slot->VarName.clear();
    slot->VarType = vtRaw;
    slot->StringValue = text;
    SetObjectReference(*slot, nullptr);
    m_entries[std::size_t(k)] = slot.get();
    m_raw[std::size_t(k)] = true;
    return *slot;
}

void MethodArguments::setVariable(int k, TVariable *variable)
{
    // The variable belongs to the caller and is not owned here; writes go straight to it.
    m_entries[std::size_t(k)] = variable;
    m_raw[std::size_t(k)] = false;
}

void MethodArguments::setInstance(void *instance)
{
    // The text is empty, never "~", so the instance never reads as an omitted argument.
    TVariable &slot = setRaw(0, QString());
    SetObjectReference(slot, instance);
    m_hasInstance = true;
}

// Splits at CR, LF or CRLF, each counting as one break. A final break adds no empty line, but
// blank lines in between stay: "a\r\n\nb\n" gives "a", "", "b". Empty text gives no lines.
QStringList ArgumentLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

int StringToMethodVariables(MethodArguments &arguments, Host &host, const QString &argumentText,
                            TVariable *locals, void *instance, bool hasInstance)
{
    QStringList lines = ArgumentLines(argumentText);
    // Text with more lines than MaxEntries is dropped entirely, so the call gets no arguments, or
    // only the instance if there is one.
    if (lines.size() > MethodArguments::MaxEntries)
        lines.clear();
    int n = int(lines.size());
    if (n < 1) {
        if (!hasInstance) {
            arguments.resize(0);
            return 0;
        }
        // No lines, but an instance still needs entry 0.
        n = 1;
    }
    arguments.resize(n);
    for (int k = 0; k < n; ++k) {
        // The instance replaces the text's first line rather than shifting the lines down.
        if (k == 0 && hasInstance) {
            arguments.setInstance(instance);
            continue;
        }
        const QString &line = lines.at(k);
        // A line that names no variable is kept as text and parsed only when a read asks for a
        // type.
        if (TVariable *v = FindVariable(line, false, host, locals))
            arguments.setVariable(k, v);
        else
            arguments.setRaw(k, line);
    }
    return n;
}

MethodContext::MethodContext(Host &host, MethodArguments &arguments, const QString &methodName,
                             bool web, bool objectRow)
    : m_host(host), m_arguments(arguments), m_method(methodName), m_web(web),
      m_first(objectRow || arguments.hasInstance() ? 1 : 0)
{}

bool MethodContext::present(int i) const
{
    const TVariable *v = entryAt(i);
    return v && !isOmitted(*v, rawAt(i));
}

TVariable *MethodContext::variable(int i) const
{
    return present(i) && !rawAt(i) ? entryAt(i) : nullptr;
}

void MethodContext::raiseTypeError(const QString &name)
{
    raise(quoted(QStringLiteral("Invalid variable type: "), name));
}

bool MethodContext::readString(int i, QString &value)
{
    if (!present(i))
        return false;
    const TVariable &v = *entryAt(i);
    if (rawAt(i)) {
        // A literal is only unquoted by the script syntax; it passes no type check.
        value = UnquoteLiteral(v.StringValue, syntax());
        return true;
    }
    // A variable must hold a string; numbers are not converted.
    if (v.VarType != vtString) {
        raiseTypeError(v.VarName);
        return false;
    }
    value = v.StringValue;
    return true;
}

// Shared by all scalar reads. Literal text goes through parse, and an empty result raises "Invalid
// ... value" with the text quoted. A variable must have one of the listed types, and take pulls
// out its value. An absent argument returns false without raising, so callers can tell a skipped
// argument from a wrong one.
template <class T, class Parse, class Take>
bool MethodContext::readScalar(int i, T &value, Parse parse, const QString &invalid,
                               std::initializer_list<TVariableType> types, Take take)
{
    if (!present(i))
        return false;
    const TVariable &v = *entryAt(i);
    if (rawAt(i)) {
        const auto parsed = parse(v.StringValue);
        if (!parsed) {
            raise(quoted(invalid, v.StringValue));
            return false;
        }
        value = *parsed;
        return true;
    }
    if (std::find(types.begin(), types.end(), v.VarType) == types.end()) {
        raiseTypeError(v.VarName);
        return false;
    }
    value = take(v);
    return true;
}

bool MethodContext::readInteger(int i, qint32 &value)
{
    return readScalar(i, value, ParseIntegerLiteral, QStringLiteral("Invalid integer value: "),
                      {vtInteger}, [](const TVariable &v) { return v.IntValue; });
}

bool MethodContext::readFloat(int i, double &value)
{
    // An integer variable serves where a float is asked for.
    return readScalar(i, value, ParseFloatLiteral, QStringLiteral("Invalid float value: "),
                      {vtInteger, vtFloat}, [](const TVariable &v) {
                          return v.VarType == vtInteger ? double(v.IntValue) : v.FloatValue;
                      });
}

bool MethodContext::readColor(int i, qint32 &value)
{
    // A colour literal parses as an integer, but a variable must be a colour; an integer variable
    // raises a type error.
    return readScalar(i, value, ParseIntegerLiteral, QStringLiteral("Invalid color value: "),
                      {vtColor}, [](const TVariable &v) { return v.IntValue; });
}

bool MethodContext::readDateTime(int i, double &value)
{
    return readScalar(i, value, ParseFloatLiteral, QStringLiteral("Invalid datetime value: "),
                      {vtDateTime}, [](const TVariable &v) { return v.FloatValue; });
}

bool MethodContext::readBoolean(int i, bool &value)
{
    return readScalar(i, value, ParseBooleanLiteral, QStringLiteral("Invalid boolean value: "),
                      {vtBoolean}, [](const TVariable &v) { return v.IntValue != 0; });
}

bool MethodContext::readEntryObject(int k, void *&value)
{
    const TVariable *v = m_arguments.entry(k);
    const bool raw = m_arguments.isRaw(k);
    if (!v || isOmitted(*v, raw))
        return false;
    // A raw entry can stand for an object only as the instance in entry 0.
    if (raw) {
        if (k == 0 && m_arguments.hasInstance()) {
            value = v->PointerValue;
            return true;
        }
        // A literal cannot stand for an object.
        raiseTypeError(v->StringValue);
        return false;
    }
    if (v->VarType != vtPointer) {
        raiseTypeError(v->VarName);
        return false;
    }
    // A reference to a variable that has been freed reads as nil.
    value = const_cast<void *>(ReferenceIdentity(*v));
    return true;
}

bool MethodContext::readObject(int i, void *&value)
{
    return readEntryObject(m_first + i, value);
}

void *MethodContext::object()
{
    void *value = nullptr;
    // Null when the call has no leading object, or when entry 0 is omitted or fails to read.
    if (m_first == 0 || !readEntryObject(0, value))
        return nullptr;
    return value;
}

// A variable of the wanted type or a nil one is accepted, and the writer then sets the type. With
// intoFloat, an integer result may also go into a float variable.
TVariable *MethodContext::resultTarget(int i, TVariableType type, bool intoFloat)
{
    TVariable *v = variable(i);
    if (!v)
        return nullptr;
    if (v->VarType == type || v->VarType == vtNil || (intoFloat && v->VarType == vtFloat))
        return v;
    raiseTypeError(v->VarName);
    return nullptr;
}

bool MethodContext::writeString(int i, const QString &value)
{
    TVariable *v = resultTarget(i, vtString, false);
    if (!v)
        return false;
    // A string over kMaxStringLength raises the out-of-memory message and leaves the variable
    // unchanged.
    if (value.size() > kMaxStringLength) {
        raise(OutOfMemoryMessage());
        return false;
    }
    v->VarType = vtString;
    v->StringValue = value;
    return true;
}

bool MethodContext::writeInteger(int i, qint32 value)
{
    TVariable *v = resultTarget(i, vtInteger, true);
    if (!v)
        return false;
    // The float variable keeps its type: writing 3 stores 3.0.
    if (v->VarType == vtFloat) {
        v->FloatValue = value;
    } else {
        v->VarType = vtInteger;
        v->IntValue = value;
    }
    return true;
}

bool MethodContext::writeFloat(int i, double value)
{
    TVariable *v = resultTarget(i, vtFloat, false);
    if (!v)
        return false;
    v->VarType = vtFloat;
    v->FloatValue = value;
    return true;
}

bool MethodContext::writeColor(int i, qint32 value)
{
    TVariable *v = resultTarget(i, vtColor, false);
    if (!v)
        return false;
    v->VarType = vtColor;
    v->IntValue = value;
    return true;
}

bool MethodContext::writeDateTime(int i, double value)
{
    TVariable *v = resultTarget(i, vtDateTime, false);
    if (!v)
        return false;
    v->VarType = vtDateTime;
    v->FloatValue = value;
    return true;
}

bool MethodContext::writeBoolean(int i, bool value)
{
    TVariable *v = resultTarget(i, vtBoolean, false);
    if (!v)
        return false;
    v->VarType = vtBoolean;
    // True is stored as -1; readBoolean takes any non-zero IntValue as true.
    v->IntValue = value ? -1 : 0;
    return true;
}

bool MethodContext::writeObject(int i, void *value)
{
    TVariable *v = resultTarget(i, vtPointer, false);
    if (!v)
        return false;
    v->VarType = vtPointer;
    SetObjectReference(*v, value);
    return true;
}

} // namespace pw
