/*
 * Runs tables of variable-operation cases. For each Case, ExecuteVariableOperation is called twice
 * on fresh Scopes built from decl: once to execute, checking the result, the host errors, whether
 * the run was abandoned and the final variable descriptions; and once to validate, checking the
 * message, that no variable changed, that the host logged nothing, and how the parameters were
 * rewritten.
 */
#pragma once

#include "engine/testhost.h"
#include "engine/variableops.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace pw::test {

// One row of a command table. The same declarations are set up twice: once
// to execute the action, once to validate it.
struct Case
{
    // Declarations text given to Scopes for both the execution and the validation run.
    const char *decl;
    const char *p1;
    const char *p2;
    const char *p3;
    const char *error;     // execution message; "" = success
    const char *after;     // "key=name/desc; ..." expected after execution
    const char *vError;    // validation message; "=" = as in execution, "" = valid
    const char *rewritten; // "p1|p2|p3" after validation; nullptr = unchanged
};

inline void runCases(TAppScriptType syntax, TCommandType command, std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("[%1] %2 | %3 | %4 with %5")
                         .arg(int(command))
                         .arg(c.p1, c.p2, c.p3, c.decl)
                         .toStdString());
        // Each run builds its own action from the raw parameters, because validation may rewrite
        // them.
        const auto makeAction = [&] {
            TAuAction a;
            a.Command = command;
            a.Param1 = QString::fromUtf8(c.p1);
            a.Param2 = QString::fromUtf8(c.p2);
            a.Param3 = QString::fromUtf8(c.p3);
            return a;
        };
        const QString error = QString::fromUtf8(c.error);

        Scopes run(syntax, QString::fromUtf8(c.decl));
        TAuAction action = makeAction();
        const bool ok = ExecuteVariableOperation(action, run.host, &run.locals, false);
        EXPECT_EQ(ok, error.isEmpty());
        EXPECT_EQ(run.host.errors, error.isEmpty() ? QStringList() : QStringList{error});
        EXPECT_EQ(run.host.runAbandoned(), !error.isEmpty());
        // Each "key=desc" entry is split at its first '=', so a description may itself contain
        // '='.
        for (const QString &check : QString::fromUtf8(c.after).split(u';', Qt::SkipEmptyParts)) {
            const QString key = check.section(u'=', 0, 0).trimmed();
            ASSERT_TRUE(run.byName.contains(key)) << key.toStdString();
            EXPECT_EQ(run.describe(run[key]), check.section(u'=', 1).trimmed());
        }

        // A fresh Scopes means the changes made by execution cannot affect the validation
        // snapshot.
        Scopes design(syntax, QString::fromUtf8(c.decl));
        const QString before = design.snapshot();
        TAuAction edited = makeAction();
        // The message is preset so that a successful validation has to clear it to empty.
        QString message = QStringLiteral("stale");
        const QString expected = qstrcmp(c.vError, "=") == 0 ? error : QString::fromUtf8(c.vError);
        EXPECT_EQ(ExecuteVariableOperation(edited, design.host, &design.locals, true, &message),
                  expected.isEmpty());
        EXPECT_EQ(message, expected.isEmpty() ? QString() : expected);
        EXPECT_EQ(design.snapshot(), before) << "validation changed a variable";
        EXPECT_TRUE(design.host.errors.isEmpty());
        const QString params = edited.Param1 + u'|' + edited.Param2 + u'|' + edited.Param3;
        EXPECT_EQ(params, c.rewritten ? QString::fromUtf8(c.rewritten)
                                      : QStringLiteral("%1|%2|%3").arg(c.p1, c.p2, c.p3));
    }
}

} // namespace pw::test
