/*
 * Keeps one program-wide form that owns the live database connections and keeps them in step with
 * the project's stored settings. The newest form made is recorded in g_current, and instance makes
 * one parented to the application when none exists. Each command or query syncs first, so a name
 * resolves against the current settings. The form deletes the connections it holds.
 */
#include "database/generalform.h"

#include "database/dbconnection.h"
#include "model/appstate.h"
#include "model/types.h"
#include "objects/props/connectionprops.h"

#include <QCoreApplication>
#include <QPointer>

namespace pw {

namespace {
// A QPointer turns null when the form is destroyed, so current() never returns a dangling pointer.
QPointer<TGeneralForm> g_current;
}

TGeneralForm::TGeneralForm(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("GeneralForm"));
    g_current = this;
}

TGeneralForm::~TGeneralForm()
{
    releaseConnections();
}

TGeneralForm *TGeneralForm::current()
{
    return g_current.data();
}

void TGeneralForm::releaseConnections()
{
    // Deletes from the back, so connections are freed in reverse order of creation.
    while (!m_connections.empty()) {
        delete m_connections.back();
        m_connections.pop_back();
    }
}

TAuDBConnection *TGeneralForm::connectionAt(int index) const
{
    return index >= 0 && index < connectionCount() ? m_connections[size_t(index)] : nullptr;
}

void TGeneralForm::syncConnections(AppState &state)
{
    std::vector<TAuDBConnection *> kept;
    std::vector<TAuDBConnectionProps *> wanted;
    for (TObjectProps &p : state.DBConnections)
        if (auto *c = dynamic_cast<TAuDBConnectionProps *>(&p))
            wanted.push_back(c);
    for (TAuDBConnection *c : m_connections) {
        // A connection stays only while its props are still in the project and its signature still
        // matches them. Any other connection is detached before deletion, so it closes without
        // reading props that may already be freed.
        const bool stays = std::find(wanted.begin(), wanted.end(), &c->props()) != wanted.end() &&
                           c->signature() == TAuDBConnection::signatureOf(c->props());
        if (stays) {
            kept.push_back(c);
        } else {
            c->detach();
            delete c;
        }
    }
    m_connections = kept;
    // Each wanted props without a connection gets a new one, which is opened with message boxes
    // when its DBConnected flag is set.
    for (TAuDBConnectionProps *props : wanted) {
        const bool known = std::any_of(m_connections.begin(), m_connections.end(),
                                       [&](TAuDBConnection *c) { return &c->props() == props; });
        if (known)
            continue;
        // The flag is read before the connection is made, and the connection keeps that flag in
        // step with whether it is open.
        const bool connect = props->DBConnected;
        auto *c = new TAuDBConnection(*props);
        m_connections.push_back(c);
        if (connect)
            c->DoOpen(1);
    }
}

TAuDBConnection *TGeneralForm::findConnection(const QString &name) const
{
    for (TAuDBConnection *c : m_connections)
        if (c->name() == name)
            return c;
    return nullptr;
}

TGeneralForm &TGeneralForm::instance()
{
    if (!current())
        new TGeneralForm(QCoreApplication::instance());
    return *current();
}

void TGeneralForm::databaseCommand(AppState &state, int command, const QString &name)
{
    syncConnections(state);
    TAuDBConnection *c = findConnection(name);
    if (!c)
        return;
    if (command == ctOpenDatabase)
        c->DoOpen(1);
    else if (command == ctCloseDatabase)
        c->DoClose();
}

std::optional<bool> TGeneralForm::databaseConnected(AppState &state, const QString &name)
{
    syncConnections(state);
    const TAuDBConnection *c = findConnection(name);
    // Gives nullopt when no connection has that name after syncing.
    return c ? std::optional<bool>(c->Connected()) : std::nullopt;
}

} // namespace pw
