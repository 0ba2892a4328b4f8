#pragma once

#include "database/connectionstring.h"

#include <QObject>
#include <QSqlDatabase>

namespace pw {

class TAuDBConnectionProps;

// A named database connection of the project over a Qt SQL connection. The
// stored settings stay in the project's props, which must outlive it;
// DBConnected follows whether it is open.
class TAuDBConnection : public QObject
{
    Q_OBJECT

public:
    explicit TAuDBConnection(TAuDBConnectionProps &props, QObject *parent = nullptr);
    ~TAuDBConnection() override;

    TAuDBConnectionProps &props() const { return *m_props; }
    // The stored settings are about to be freed: close without touching them.
    void detach();
    // The name, type and string it was made from: a project loaded anew gives
    // new settings, which never match an old connection.
    QString signature() const { return m_signature; }
    static QString signatureOf(const TAuDBConnectionProps &props);
    QString name() const;

    // errors: 0 silent, 1 message boxes, 2 or more no box (the caller reads
    // lastError()).
    bool SetConnection(int errors);
    bool DoOpen(int errors);
    void DoClose();
    bool DoReopen(int errors);
    bool Connected() const;
    // Whether data sets are bound to it; they close when it closes.
    bool hasDataSets() const;

    // The connection string that SetConnection made (types 0 and 1) or took.
    QString connectionString() const { return m_connectionString; }
    // The Access files and "Mode=Read" strings open read-only.
    bool readOnly() const { return m_spec.readOnly; }
    QString driverName() const { return m_spec.driver; }
    // Why the last open failed; never holds the password.
    QString lastError() const { return m_lastError; }
    QSqlDatabase database() const;
    // How long an SQLite statement waits for another writer's lock before it
    // fails (0: SQLite's default, no wait); set before opening. Web sessions
    // share their database files.
    void setBusyTimeout(int milliseconds) { m_busyTimeout = milliseconds; }

signals:
    // Before the connection closes: data sets on it close first.
    void closing();

private:
    QString folder(int errors, bool *ok) const;
    QString withoutPassword(QString text) const;

    TAuDBConnectionProps *m_props;
    QString m_sqlName;
    QString m_signature;
    QString m_connectionString;
    ConnectionSpec m_spec;
    QString m_lastError;
    int m_busyTimeout = 0;
};

} // namespace pw
