#pragma once

#include <QObject>

#include <optional>
#include <vector>

namespace pw {

struct AppState;
class TAuDBConnection;

// The shared non-visual form: it owns the project's database connections and
// the argument storage of method calls. One exists while the program runs.
class TGeneralForm : public QObject
{
    Q_OBJECT

public:
    explicit TGeneralForm(QObject *parent = nullptr);
    ~TGeneralForm() override;

    // The form of this program (the last one made), or null.
    static TGeneralForm *current();
    // The form of this program, made on first use by a program that made none
    // (tests, tools, headless pages).
    static TGeneralForm &instance();

    // Deactivates every data set of every connection, closes and frees the
    // connections, last first.
    void releaseConnections();
    int connectionCount() const { return static_cast<int>(m_connections.size()); }
    TAuDBConnection *connectionAt(int index) const;

    // Makes the live connections follow the project's stored ones: new ones
    // are added (and opened, with messages, when they are to be connected at
    // load); ones whose settings left the project are freed.
    void syncConnections(AppState &state);
    // The first connection of that name (exact compare), or null.
    TAuDBConnection *findConnection(const QString &name) const;

    // The open and close commands of action lists, and whether a connection
    // is connected (null when there is none of that name); the live
    // connections follow the project's first.
    void databaseCommand(AppState &state, int command, const QString &name);
    std::optional<bool> databaseConnected(AppState &state, const QString &name);

private:
    std::vector<TAuDBConnection *> m_connections;
};

} // namespace pw
