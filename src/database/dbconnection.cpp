/*
 * TAuDBConnection manages one named Qt SQL connection for a project's connection props. It
 * resolves file-based connection strings against the project or program folder, maps them to a
 * driver spec, and opens, closes or reopens the connection. Each object registers its own Qt
 * connection name, so its data sets can share it through database(). On closing, the closing
 * signal is emitted first so attached data sets can react, and hasDataSets reports whether any are
 * attached. Failures are shown through DbMessage according to the errors level and kept in
 * m_lastError.
 */
#include "database/dbconnection.h"

#include "database/dbmessages.h"
#include "model/runsession.h"
#include "objects/props/connectionprops.h"
#include "platform/fileaccess.h"
#include "platform/system.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QSqlError>
#include <QSqlQuery>

namespace pw {

namespace {

// Counter shared by all connections, so each object gets a distinct name: pw_connection_0,
// pw_connection_1, and so on.
QAtomicInt g_next;

const QString kInformation = QStringLiteral("Information");
const QString kDatabaseConnection = QStringLiteral("Database Connection");

bool isRelative(const QString &path)
{
    // A path starting with a backslash or a dot is taken relative to the project or program
    // folder.
    return path.startsWith(u'\\') || path.startsWith(u'.');
}

} // namespace

TAuDBConnection::TAuDBConnection(TAuDBConnectionProps &props, QObject *parent)
    : QObject(parent), m_props(&props),
      m_sqlName(QStringLiteral("pw_connection_%1").arg(g_next.fetchAndAddRelaxed(1)))
{
    // Name, type and connection string joined by newlines, so a change to any of them changes the
    // signature.
    m_signature = signatureOf(props);
    props.DBConnected = false;
}

QString TAuDBConnection::signatureOf(const TAuDBConnectionProps &props)
{
    return props.DBConnectionName + u'\n' + QString::number(props.DBConnectionType) + u'\n' +
           props.DBConnectionString;
}

TAuDBConnection::~TAuDBConnection()
{
    DoClose();
    // Closed first, then unregistered from Qt's connection list.
    if (QSqlDatabase::contains(m_sqlName))
        QSqlDatabase::removeDatabase(m_sqlName);
}

QString TAuDBConnection::name() const
{
    return m_props ? m_props->DBConnectionName : QString();
}

void TAuDBConnection::detach()
{
    // Shared by every detached connection. m_props is swapped before DoClose, so the props just
    // left keep their DBConnected value.
    static TAuDBConnectionProps spare;
    m_props = &spare;
    DoClose();
}

QString TAuDBConnection::folder(int errors, bool *ok) const
{
    *ok = true;
    const AppState &app = CurrentApp();
    // In the designer the base is the data file's folder; an unsaved project has none and gives ok
    // == false. At run time it is the program folder.
    if (app.IsDesigner) {
        if (app.DataFileName.isEmpty()) {
            *ok = false;
            return {};
        }
        return QFileInfo(app.DataFileName).absolutePath();
    }
    (void)errors;
    return app.ProgramFolder;
}

bool TAuDBConnection::SetConnection(int errors)
{
    const QString text = m_props->DBConnectionString;
    // A plain connection string is used as written, with no path check.
    if (m_props->DBConnectionType == dctString) {
        m_connectionString = text;
        return true;
    }
    QString path = text;
    if (isRelative(path)) {
        bool ok = false;
        const QString base = folder(errors, &ok);
        if (!ok) {
            DbMessage(errors,
                      QStringLiteral("The project has never be saved. Relative directory ") +
                          DbQuoted(path) + QStringLiteral(" can not work."),
                      kDatabaseConnection, DbIcon::Information);
            m_lastError = QStringLiteral("The project was never saved.");
            return false;
        }
        // Example: base "/p" and ".\data\x.mdb" give "/p/.\data\x.mdb", which becomes
        // "/p/./data/x.mdb" after the backslash replacement below.
        path = base + u'/' + path;
    }
    path.replace(u'\\', u'/');
    QFile probe;
    if (!platform::OpenFileForReading(probe, path)) {
        // A folder, a pipe or an unreadable file is there but cannot be used:
        // say why rather than that it is missing.
        const QString reason = platform::SystemErrorText(platform::LastSystemError());
        if (!QFileInfo::exists(path)) {
            DbMessage(errors,
                      QStringLiteral("Database connection file ") + DbQuoted(path) +
                          QStringLiteral(" can not be found."),
                      kDatabaseConnection, DbIcon::Information);
            m_lastError = QStringLiteral("The file \"%1\" can not be found.").arg(path);
        } else {
            DbMessage(errors,
                      QStringLiteral("Database connection file ") + DbQuoted(path) +
                          QStringLiteral(" can not be opened: ") + reason + u'.',
                      kDatabaseConnection, DbIcon::Information);
            m_lastError =
                QStringLiteral("The file \"%1\" can not be opened: %2.").arg(path, reason);
        }
        return false;
    }
    probe.close();
    // The readable path is wrapped either as a Jet provider string (Access type) or as a "FILE
    // NAME=" entry.
    m_connectionString =
        m_props->DBConnectionType == dctAccess
            ? QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path
            : QStringLiteral("FILE NAME=") + path;
    return true;
}

QString TAuDBConnection::withoutPassword(QString text) const
{
    // Skipped for an empty password, because replacing an empty string would insert the mask
    // between every character.
    if (!m_spec.password.isEmpty())
        text.replace(m_spec.password, QStringLiteral("****"));
    return text;
}

bool TAuDBConnection::DoOpen(int errors)
{
    // An open connection is not reopened and the result is false; DoReopen closes first.
    if (Connected())
        return false;
    if (m_props->DBConnectionString.isEmpty()) {
        DbMessage(errors,
                  QStringLiteral("Database connection property is missing ") + DbQuoted(name()) +
                      QStringLiteral("."),
                  kInformation, DbIcon::Information);
        m_lastError = QStringLiteral("The connection string is empty.");
        return false;
    }
    if (!SetConnection(errors))
        return false;

    bool folderOk = false;
    const QString base = folder(errors, &folderOk);
    // The folder flag is ignored here. A relative path was already rejected in SetConnection when
    // there is no folder.
    m_spec = MapConnectionString(m_connectionString, base, m_props->ConnectionTimeout);
    bool opened = false;
    if (!m_spec.error.isEmpty()) {
        m_lastError = m_spec.error;
    } else if (!QSqlDatabase::isDriverAvailable(m_spec.driver)) {
        m_lastError = QStringLiteral("The database driver %1 is not installed.").arg(m_spec.driver);
    } else {
        // A connection opened again keeps its Qt connection, which data sets share.
        QSqlDatabase db = QSqlDatabase::database(m_sqlName, false);
        // A registered connection for another driver is dropped. The local handle is cleared first
        // so that no reference is left when it is removed.
        if (db.isValid() && db.driverName() != m_spec.driver) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_sqlName);
        }
        if (!db.isValid())
            db = QSqlDatabase::addDatabase(m_spec.driver, m_sqlName);
        db.setDatabaseName(m_spec.databaseName);
        db.setHostName(m_spec.host);
        if (m_spec.port > 0)
            db.setPort(m_spec.port);
        db.setUserName(m_spec.userName);
        db.setPassword(m_spec.password);
        QString options = m_spec.options;
        // Example: options "A=1" and a busy timeout of 5000 give "A=1;QSQLITE_BUSY_TIMEOUT=5000".
        // With empty options only the timeout entry is set.
        if (m_spec.driver == QLatin1String("QSQLITE") && m_busyTimeout > 0)
            options += (options.isEmpty() ? QString() : QStringLiteral(";")) +
                       QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeout);
        db.setConnectOptions(options);
        opened = db.open();
        if (!opened)
            m_lastError = withoutPassword(db.lastError().text());
        else if (m_spec.driver == QLatin1String("QSQLITE"))
            QSqlQuery(QStringLiteral("PRAGMA foreign_keys = ON"), db);
    }
    if (!opened) {
        DbMessage(errors,
                  QStringLiteral("Failed to connect database ") + DbQuoted(name()) +
                      QStringLiteral(".\n") + m_lastError,
                  kInformation, DbIcon::Error);
        return false;
    }
    // On success the last error is cleared and the props show the connection as connected.
    m_lastError.clear();
    m_props->DBConnected = true;
    return true;
}

void TAuDBConnection::DoClose()
{
    if (!Connected())
        return;
    // Emitted while the database is still open, so receivers can finish their work first.
    emit closing();
    QSqlDatabase::database(m_sqlName, false).close();
    m_props->DBConnected = false;
}

bool TAuDBConnection::DoReopen(int errors)
{
    DoClose();
    return DoOpen(errors);
}

bool TAuDBConnection::Connected() const
{
    // The registration check comes first, so an unknown name is never looked up.
    return QSqlDatabase::contains(m_sqlName) && QSqlDatabase::database(m_sqlName, false).isOpen();
}

bool TAuDBConnection::hasDataSets() const
{
    // True when any receiver is connected to closing, which is how attached data sets are counted.
    return isSignalConnected(QMetaMethod::fromSignal(&TAuDBConnection::closing));
}

QSqlDatabase TAuDBConnection::database() const
{
    return QSqlDatabase::database(m_sqlName, false);
}

} // namespace pw
