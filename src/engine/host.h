#pragma once

#include "model/ownedlist.h"
#include "model/records.h"
#include "model/types.h"

#include <QString>

namespace pw {

enum class RunMode
{
    Designer,
    Desktop,
    Web
};

// What the engine needs from whatever runs actions: the desktop page host, the
// designer's preview and validation, a web page with its user session. One
// host stands for one current page (or none) and the project variables that
// go with it.
class Host
{
public:
    Host();
    virtual ~Host();
    Host(const Host &) = delete;
    Host &operator=(const Host &) = delete;

    virtual RunMode runMode() const = 0;
    virtual TAppScriptType scriptType() const = 0;
    // The current page's variables; null when no page runs.
    virtual OwnedList<TVariable> *pageVariables() = 0;
    // The project variables (in a web application: the session's copy).
    virtual OwnedList<TVariable> *projectVariables() = 0;
    // Shows the message of a failed operation (designer and desktop only).
    virtual void showActionError(const QString &message) = 0;
    // Resolved operands may be kept in the action records only when no other
    // thread runs the same records; web sessions share the project's lists.
    virtual bool mayCacheInActions() const { return runMode() != RunMode::Web; }

    // Set by RaiseActionError: the executor abandons the rest of the event's
    // actions and clears the flag when the next event starts.
    bool runAbandoned() const { return m_runAbandoned; }
    void clearRunAbandoned() { m_runAbandoned = false; }

    // A number that changes whenever the page or project variable lists are
    // created, replaced or freed; operands resolved under another number are
    // resolved again. Unique across all hosts of the process.
    quint64 scopeGeneration() const { return m_scopeGeneration; }
    void scopesChanged();

private:
    friend void RaiseActionError(Host &host, const QString &message);
    // Abandons the running event's remaining actions without a message, in every
    // kind of program (what a failed allocation needs in a web application too).
    void AbandonRun(Host &host);
    friend void AbandonRun(Host &host);

    quint64 m_scopeGeneration = 0;
    bool m_runAbandoned = false;
};

// A number never handed out before in this process (scope and object
// generations of every host).
quint64 NewGeneration();

// The one error report of variable operations and method arguments. In the
// designer and in desktop applications the message is shown and the running
// event's remaining actions are abandoned; a web application stays silent and
// the run goes on.
void RaiseActionError(Host &host, const QString &message);
// Abandons the running event's remaining actions without a message, in every
// kind of program (what a failed allocation needs in a web application too).
void AbandonRun(Host &host);

} // namespace pw
