// "Edit > Database...": the connections dialog, its result one undo step of
// the project's history. Tables created or dropped there stay: the database
// is not the project.

#include "database/dbconnection.h"
#include "database/generalform.h"
#include "designer/editform.h"
#include "designer/mainform.h"
#include "designer/propertygrid.h"
#include "model/appstate.h"
#include "objects/props/connectionprops.h"

#include <QUndoCommand>

namespace pw {

namespace {

// The stored settings of a connection, apart from whether it is open.
struct ConnectionSettings
{
    QString name;
    QString string;
    TDBConnectionType type = dctAccess;
    qint32 timeout = 15;
    bool loginPrompt = false;

    bool operator==(const ConnectionSettings &) const = default;
};

QList<ConnectionSettings> settingsOf(const AppState &state)
{
    QList<ConnectionSettings> list;
    for (const TObjectProps &p : state.DBConnections)
        if (auto *c = dynamic_cast<const TAuDBConnectionProps *>(&p))
            list.append({c->DBConnectionName, c->DBConnectionString, c->DBConnectionType,
                         c->ConnectionTimeout, c->LoginPrompt});
    return list;
}

// Puts a list back over the project's: settings are written into the
// records in place, so connections that did not change stay open; the ones
// that go close (with their data sets) before they are freed.
void restore(AppState &state, const QList<ConnectionSettings> &list)
{
    TGeneralForm &live = TGeneralForm::instance();
    live.syncConnections(state);
    while (state.DBConnections.size() > std::size_t(list.size())) {
        TObjectProps *gone = &state.DBConnections[state.DBConnections.size() - 1];
        for (int i = 0; i < live.connectionCount(); ++i)
            if (&live.connectionAt(i)->props() == gone)
                live.connectionAt(i)->DoClose();
        std::unique_ptr<TObjectProps> taken =
            state.DBConnections.take(state.DBConnections.size() - 1);
        live.syncConnections(state);
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (std::size_t(i) >= state.DBConnections.size())
            state.DBConnections.append(std::make_unique<TAuDBConnectionProps>());
        auto *c = dynamic_cast<TAuDBConnectionProps *>(&state.DBConnections[std::size_t(i)]);
        if (!c)
            continue;
        const ConnectionSettings &s = list[i];
        c->DBConnectionName = s.name;
        c->DBConnectionString = s.string;
        c->DBConnectionType = s.type;
        c->ConnectionTimeout = s.timeout;
        c->LoginPrompt = s.loginPrompt;
    }
    for (int i = 0; i < live.connectionCount(); ++i) {
        TAuDBConnection *c = live.connectionAt(i);
        if (c->signature() != TAuDBConnection::signatureOf(c->props()))
            c->DoClose();
    }
    live.syncConnections(state);
}

class ConnectionsCommand : public QUndoCommand
{
public:
    ConnectionsCommand(TMainForm &main, AppState &state, QList<ConnectionSettings> before,
                       QList<ConnectionSettings> after)
        : QUndoCommand(QStringLiteral("Change Database")), m_main(main), m_state(state),
          m_before(std::move(before)), m_after(std::move(after))
    {}
    void undo() override { apply(m_before); }
    void redo() override
    {
        if (m_applied) {
            m_applied = false;
            return;
        }
        apply(m_after);
    }

private:
    void apply(const QList<ConnectionSettings> &list)
    {
        restore(m_state, list);
        m_main.SetProjectChanged(true);
        if (m_main.propertyGrid())
            m_main.propertyGrid()->refreshValues();
    }

    TMainForm &m_main;
    AppState &m_state;
    QList<ConnectionSettings> m_before;
    QList<ConnectionSettings> m_after;
    bool m_applied = true; // pushed after the dialog made the change
};

} // namespace

bool TMainForm::EditDatabase(QWidget *parent, const QString &summary)
{
    const QList<ConnectionSettings> before = settingsOf(m_state);
    if (!m_dialogs->editDatabase(parent, summary))
        return false;
    const QList<ConnectionSettings> after = settingsOf(m_state);
    if (after != before && m_grid && m_grid->projectHistory())
        m_grid->projectHistory()->push(new ConnectionsCommand(*this, m_state, before, after));
    SetProjectChanged(true);
    if (m_editForm)
        m_editForm->DoRefresh(false);
    return true;
}

void TMainForm::Database1Click()
{
    if (UpdateValueEdit())
        EditDatabase(this, QString());
}

} // namespace pw
