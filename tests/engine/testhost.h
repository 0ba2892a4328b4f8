#pragma once

#include "engine/host.h"
#include "engine/variables.h"
#include "model/records.h"

#include <QMap>
#include <QStringList>

namespace pw::test {

// A host without windows: it records the messages it would show.
class TestHost : public Host
{
public:
    explicit TestHost(TAppScriptType syntax = apstScript, RunMode mode = RunMode::Desktop)
        : m_syntax(syntax), m_mode(mode)
    {}

    RunMode runMode() const override { return m_mode; }
    TAppScriptType scriptType() const override { return m_syntax; }
    OwnedList<TVariable> *pageVariables() override { return m_hasPage ? &page : nullptr; }
    OwnedList<TVariable> *projectVariables() override { return &project; }
    void showActionError(const QString &message) override { errors.append(message); }

    void setHasPage(bool hasPage) { m_hasPage = hasPage; }

    OwnedList<TVariable> page;
    OwnedList<TVariable> project;
    QStringList errors;

private:
    TAppScriptType m_syntax;
    RunMode m_mode;
    bool m_hasPage = true;
};

// Declares variables from a compact text: items "name:type=value" separated by
// ";", with "P " for a page variable and "G " for a project variable (locals
// otherwise). Types: n s i f d c b o a r. An object's value is "nil" or the
// name of a declared variable; an array's value is its element count.
class Scopes
{
public:
    Scopes(TAppScriptType syntax, const QString &declarations, RunMode mode = RunMode::Desktop);

    TestHost host;
    TVariable locals;                  // the running list's Variables record
    QMap<QString, TVariable *> byName; // by declared name, kept across renames

    TVariable &operator[](const QString &name) { return *byName.value(name); }
    // "name=desc, ..." of every declared variable in declaration order.
    QString snapshot() const;
    QString describe(const TVariable &v) const;

private:
    QStringList m_order;
};

} // namespace pw::test
