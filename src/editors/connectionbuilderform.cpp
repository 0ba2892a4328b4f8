/*
 * Builds a connection string from a form of per-provider fields and can test it before the dialog
 * is accepted. The constructor parses the current string, chooses a provider from its Provider,
 * Driver and DSN keys, and fills the fields. Unrecognised keys are kept in m_otherKeys so
 * connectionString can append them again. providerChanged enables only the fields the chosen
 * provider uses, and connectionString rebuilds the string from those fields. testConnection maps
 * the built string and opens a short-lived, uniquely named Qt SQL connection with it.
 */
#include "editors/connectionbuilderform.h"

#include "database/connectionstring.h"
#include "editors/dbformkit.h"
#include "objects/props/connectionprops.h"

#include <QAtomicInt>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVBoxLayout>

namespace pw {

using namespace dbforms;

namespace {

// Values follow the combo box's item order, so currentIndex is compared with them directly.
enum Provider
{
    SQLite,
    PostgreSQL,
    MySQL,
    Odbc
};

// Keys the form reads into its fields. Any other key is carried through unchanged.
const char *const kKnownKeys[] = {"Provider", "Data Source",     "Server",  "Host", "Port",
                                  "Database", "Initial Catalog", "User ID", "UID",  "Password",
                                  "PWD",      "Driver",          "DSN"};

bool isKnown(const QString &key)
{
    for (const char *k : kKnownKeys)
        if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString valueOf(const QList<QPair<QString, QString>> &parts,
                std::initializer_list<const char *> keys)
{
    // Keys are tried in the order given, so the first listed key that is present wins, not the
    // first one in the string. With both Server and Host present, {"Data Source", "Server",
    // "Host"} yields Server. A missing key gives an empty string.
    for (const char *k : keys)
        for (const auto &[key, value] : parts)
            if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
                return value;
    return {};
}

// A value quoted when it would end the part or start with a quote.
QString part(const QString &key, const QString &value)
{
    // E.g. key Password with value a;b"c gives Password="a;b""c": the value is wrapped in double
    // quotes and inner quotes are doubled.
    if (value.contains(u';') || value.startsWith(u'"') || value.startsWith(u'\'') ||
        value != value.trimmed()) {
        QString q = value;
        q.replace(u'"', QStringLiteral("\"\""));
        return key + QStringLiteral("=\"") + q + u'"';
    }
    return key + u'=' + value;
}

// Numbers each test connection so its Qt connection name is unique.
QAtomicInt g_testSerial;

} // namespace

TConnectionBuilderForm::TConnectionBuilderForm(const QString &current, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Connection String"));
    m_provider = new QComboBox(this);
    m_provider->addItems({QStringLiteral("SQLite"), QStringLiteral("PostgreSQL"),
                          QStringLiteral("MySQL"), QStringLiteral("ODBC")});
    m_source = new QLineEdit(this);
    m_port = new QSpinBox(this);
    m_port->setRange(0, 65535);
    // 0 is the minimum, so it shows "(default)" and no Port part is written.
    m_port->setSpecialValueText(QStringLiteral("(default)"));
    m_database = new QLineEdit(this);
    m_user = new QLineEdit(this);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_odbc = new QLineEdit(this);
    m_test = new QPushButton(QStringLiteral("Test Connection"), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Provider:"), m_provider);
    form->addRow(QStringLiteral("File or server:"), m_source);
    form->addRow(QStringLiteral("Port:"), m_port);
    form->addRow(QStringLiteral("Database:"), m_database);
    form->addRow(QStringLiteral("User name:"), m_user);
    form->addRow(QStringLiteral("Password:"), m_password);
    form->addRow(QStringLiteral("ODBC driver or DSN:"), m_odbc);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_test, 0, Qt::AlignLeft);
    layout->addWidget(buttons);

    const auto parsed = ParseConnectionString(current);
    // If parsing fails, every field stays empty and the provider stays SQLite, the first item.
    if (parsed) {
        const QString provider = valueOf(*parsed, {"Provider"});
        // ODBC when Provider starts with MSDASQL, or when there is no Provider but Driver or DSN
        // is given. Otherwise PostgreSQL or MySQL/MariaDB by name. Anything else, even no provider
        // at all, falls back to SQLite.
        const bool odbc = provider.startsWith(QLatin1String("MSDASQL"), Qt::CaseInsensitive) ||
                          (provider.isEmpty() && !valueOf(*parsed, {"Driver", "DSN"}).isEmpty());
        m_provider->setCurrentIndex(
            odbc                                                                  ? Odbc
            : provider.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) ? PostgreSQL
            : provider.contains(QLatin1String("MySQL"), Qt::CaseInsensitive) ||
                    provider.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive)
                ? MySQL
                : SQLite);
        QString source = valueOf(*parsed, {"Data Source", "Server", "Host"});
        int port = valueOf(*parsed, {"Port"}).toInt();
        // Server providers may carry the port in the host. "db:5433" with no Port key becomes
        // source "db" and port 5433, while a given Port leaves the colon in place.
        if (m_provider->currentIndex() != SQLite && m_provider->currentIndex() != Odbc &&
            source.contains(u':') && port == 0) {
            port = source.section(u':', 1).toInt();
            source = source.section(u':', 0, 0);
        }
        m_source->setText(source);
        m_port->setValue(port);
        m_database->setText(valueOf(*parsed, {"Initial Catalog", "Database"}));
        m_user->setText(valueOf(*parsed, {"User ID", "UID"}));
        m_password->setText(valueOf(*parsed, {"Password", "PWD"}));
        const QString driver = valueOf(*parsed, {"Driver"});
        m_odbc->setText(driver.isEmpty() ? valueOf(*parsed, {"DSN"}) : driver);
        for (const auto &p : *parsed)
            if (!isKnown(p.first))
                m_otherKeys << p;
    }
    // Called directly because the index was set before the signal was connected.
    providerChanged();

    connect(m_provider, &QComboBox::currentIndexChanged, this,
            &TConnectionBuilderForm::providerChanged);
    connect(m_test, &QPushButton::clicked, this, &TConnectionBuilderForm::testConnection);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TConnectionBuilderForm::providerChanged()
{
    const int p = m_provider->currentIndex();
    // SQLite uses only the file field. ODBC uses all fields but server and port. The server
    // providers use all but the ODBC field.
    m_port->setEnabled(p == PostgreSQL || p == MySQL);
    m_database->setEnabled(p != SQLite);
    m_user->setEnabled(p != SQLite);
    m_password->setEnabled(p != SQLite);
    m_odbc->setEnabled(p == Odbc);
    m_source->setEnabled(p != Odbc);
}

QString TConnectionBuilderForm::connectionString() const
{
    QStringList parts;
    // Only fields of the selected provider are written, so values in disabled fields are dropped.
    // Key names are normalised, e.g. Server comes back as Data Source. A Provider part is always
    // written, so the result is never empty.
    switch (m_provider->currentIndex()) {
    case SQLite:
        parts << part(QStringLiteral("Provider"), QStringLiteral("SQLite"))
              << part(QStringLiteral("Data Source"), m_source->text());
        break;
    case PostgreSQL:
    case MySQL:
        parts << part(QStringLiteral("Provider"), m_provider->currentText())
              << part(QStringLiteral("Data Source"), m_source->text());
        if (m_port->value() > 0)
            parts << part(QStringLiteral("Port"), QString::number(m_port->value()));
        // Initial Catalog is written even when empty, unlike the user and password.
        parts << part(QStringLiteral("Initial Catalog"), m_database->text());
        if (!m_user->text().isEmpty())
            parts << part(QStringLiteral("User ID"), m_user->text());
        if (!m_password->text().isEmpty())
            parts << part(QStringLiteral("Password"), m_password->text());
        break;
    default: {
        const QString d = m_odbc->text();
        parts << part(QStringLiteral("Provider"), QStringLiteral("MSDASQL"));
        if (!d.isEmpty())
            parts << part(d.contains(u'{') ||
                                  d.contains(QLatin1String("Driver"), Qt::CaseInsensitive)
                              ? QStringLiteral("Driver")
                              : QStringLiteral("DSN"),
                          d);
        if (!m_database->text().isEmpty())
            parts << part(QStringLiteral("Database"), m_database->text());
        if (!m_user->text().isEmpty())
            parts << part(QStringLiteral("UID"), m_user->text());
        if (!m_password->text().isEmpty())
            parts << part(QStringLiteral("PWD"), m_password->text());
        break;
    }
    }
    // Unknown keys from the parsed string follow the recognised parts, in their original order.
    for (const auto &[key, value] : m_otherKeys)
        parts << part(key, value);
    return parts.join(u';');
}

void TConnectionBuilderForm::testConnection()
{
    const ConnectionSpec target = MapConnectionString(connectionString(), QString());
    QString error = target.error;
    // A mapping error or a missing Qt driver stops the test before any connection is made.
    if (error.isEmpty() && !QSqlDatabase::isDriverAvailable(target.driver))
        error = QStringLiteral("The database driver %1 is not installed.").arg(target.driver);
    if (error.isEmpty()) {
        const QString name =
            QStringLiteral("pw_connection_test_%1").arg(g_testSerial.fetchAndAddRelaxed(1));
        {
            // The handle lives in its own scope so it is destroyed before removeDatabase, which
            // expects no copies of the connection to remain.
            QSqlDatabase db = QSqlDatabase::addDatabase(target.driver, name);
            db.setDatabaseName(target.databaseName);
            db.setHostName(target.host);
            if (target.port > 0)
                db.setPort(target.port);
            db.setUserName(target.userName);
            db.setPassword(target.password);
            db.setConnectOptions(target.options);
            BusyCursor busy;
            if (!db.open())
                error = db.lastError().text();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        // The password is masked in the driver's message. An empty password is skipped, since
        // replacing an empty string would put the mask between every character.
        if (!target.password.isEmpty())
            error.replace(target.password, QStringLiteral("****"));
    }
    if (error.isEmpty())
        Inform(QStringLiteral("Test connection succeeded."), QStringLiteral("Test Connection"));
    else
        ShowError(QStringLiteral("Test connection failed.\n") + error,
                  QStringLiteral("Test Connection"));
}

// Returns an empty string only on cancel, since an accepted form always gives at least the
// Provider part.
QString BuildConnectionString(QWidget *parent, const QString &current)
{
    TConnectionBuilderForm form(current, parent);
    return form.exec() == QDialog::Accepted ? form.connectionString() : QString();
}

} // namespace pw
