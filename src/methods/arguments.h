#pragma once

#include "engine/host.h"
#include "engine/methodcall.h"
#include "model/records.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <vector>

namespace pw {

// The argument vector of one method call: each entry is a variable of the
// running program (so that results land in it) or a raw slot holding a
// literal. One vector per call, so concurrent web sessions share nothing.
class MethodArguments
{
public:
    static constexpr int MaxEntries = 100;

    MethodArguments();
    ~MethodArguments();
    MethodArguments(const MethodArguments &) = delete;
    MethodArguments &operator=(const MethodArguments &) = delete;

    int count() const { return int(m_entries.size()); }
    // Null for a position past the end.
    TVariable *entry(int k) const;
    // A raw slot: a literal (or the call's instance), never a result target.
    bool isRaw(int k) const;
    // Entry 0 is the call's instance rather than a line of the text.
    bool hasInstance() const { return m_hasInstance; }

    // Raw slot k set to the literal text; used by the builder and by tests.
    TVariable &setRaw(int k, const QString &text);
    void resize(int n);
    void setVariable(int k, TVariable *variable);
    void setInstance(void *instance);
    // What the call is made on, by kind (the instance of entry 0 is its identity).
    const MethodTarget &target() const { return m_target; }
    void setTarget(const MethodTarget &target) { m_target = target; }

private:
    MethodTarget m_target;
    std::vector<TVariable *> m_entries;
    std::vector<bool> m_raw;
    std::vector<std::unique_ptr<TVariable>> m_slots; // made on first use
    bool m_hasInstance = false;
};

// Builds the vector from an argument text, one argument per line: with an
// instance, entry 0 is the instance; each other line names a local, page or
// project variable, or else is a literal. More than 100 lines give no lines;
// no line and no instance leaves the vector empty. Returns the entry count.
int StringToMethodVariables(MethodArguments &arguments, Host &host, const QString &argumentText,
                            TVariable *locals, void *instance, bool hasInstance);

// Lines of an argument text: CR LF, CR or LF end a line; a final line break
// does not start another line.
QStringList ArgumentLines(const QString &text);

// What a method body sees: its arguments by position (0 is the first row after
// the object row), with the readers and writers and their run-time errors.
// Readers return false when the argument is missing, omitted ("~") or cannot
// be read; writers return false when there is no variable to write into.
class MethodContext
{
public:
    MethodContext(Host &host, MethodArguments &arguments, const QString &methodName, bool web,
                  bool objectRow);

    Host &host() const { return m_host; }
    const QString &methodName() const { return m_method; }
    bool web() const { return m_web; }
    TAppScriptType syntax() const { return m_host.scriptType(); }

    // Positions present in the vector (entries after the object).
    int count() const { return m_arguments.count() - m_first; }
    bool present(int i) const;
    // The variable at a position; null for a literal, a missing or omitted argument.
    TVariable *variable(int i) const;
    // The target of an object method call, by kind; none for system objects.
    const MethodTarget &target() const { return m_arguments.target(); }
    // The object of entry 0 (the call's instance or an object variable); null
    // when there is none. A wrong kind of entry raises the type error.
    void *object();

    bool readString(int i, QString &value);
    bool readInteger(int i, qint32 &value);
    bool readFloat(int i, double &value);
    bool readColor(int i, qint32 &value);
    bool readDateTime(int i, double &value);
    bool readBoolean(int i, bool &value);
    bool readObject(int i, void *&value);

    bool writeString(int i, const QString &value);
    bool writeInteger(int i, qint32 value);
    bool writeFloat(int i, double value);
    bool writeColor(int i, qint32 value);
    bool writeDateTime(int i, double value);
    bool writeBoolean(int i, bool value);
    bool writeObject(int i, void *value);

    void raise(const QString &message) { RaiseActionError(m_host, message); }
    void raiseTypeError(const QString &name);

private:
    TVariable *entryAt(int i) const { return m_arguments.entry(m_first + i); }
    bool rawAt(int i) const { return m_arguments.isRaw(m_first + i); }
    bool readEntryObject(int k, void *&value);
    // Argument i as a literal read by `parse` (else the `invalid` message with
    // the text) or as a variable of one of `types`, whose value `take` gives.
    template <class T, class Parse, class Take>
    bool readScalar(int i, T &value, Parse parse, const QString &invalid,
                    std::initializer_list<TVariableType> types, Take take);
    // The target of a result of the given type, or null (raw slot, missing, wrong type).
    TVariable *resultTarget(int i, TVariableType type, bool intoFloat);

    Host &m_host;
    MethodArguments &m_arguments;
    QString m_method;
    bool m_web;
    int m_first;
};

} // namespace pw
