#pragma once

#include <QDialog>
#include <QList>
#include <QPair>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace pw {

// Builds a connection string for SQLite, PostgreSQL, MySQL or ODBC. An
// existing string is read back into the fields; keys it does not know are
// kept and written back after the ones it does.
class TConnectionBuilderForm : public QDialog
{
    Q_OBJECT

public:
    explicit TConnectionBuilderForm(const QString &current, QWidget *parent = nullptr);

    QString connectionString() const;
    // Opens the built string once and says whether that worked.
    void testConnection();

    QComboBox *providerBox() const { return m_provider; }
    QLineEdit *sourceEdit() const { return m_source; }
    QSpinBox *portEdit() const { return m_port; }
    QLineEdit *databaseEdit() const { return m_database; }
    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }
    QLineEdit *odbcEdit() const { return m_odbc; }
    QPushButton *testButton() const { return m_test; }

private:
    void providerChanged();

    QComboBox *m_provider;
    QLineEdit *m_source;
    QSpinBox *m_port;
    QLineEdit *m_database;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLineEdit *m_odbc;
    QPushButton *m_test;
    QList<QPair<QString, QString>> m_otherKeys;
};

// The builder on a current string; empty when cancelled.
QString BuildConnectionString(QWidget *parent, const QString &current);

} // namespace pw
