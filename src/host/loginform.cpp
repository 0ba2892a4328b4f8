/*
 * Shows a modal login dialog built from the project's captions and checks the typed user name and
 * password against the project's stored ones. Run makes the dialog and waits in exec; tryLogin
 * accepts on a match, while the cancel button, closing the window or reaching the failure limit
 * rejects. Both fields are compared with EqualsConstantTime.
 */
#include "host/loginform.h"

#include "model/records.h"
#include "platform/messagebox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pw {

bool EqualsConstantTime(const QString &a, const QString &b)
{
    // Every code unit of the longer text is visited whatever the contents.
    const qsizetype n = std::max(a.size(), b.size());
    // Starting from the length difference makes texts of different lengths unequal even where the
    // shorter one's missing units read as 0: "ab" against "ab" plus a NUL unit gives sizes 2 and
    // 3, so diff starts at 1.
    quint32 diff = quint32(a.size() ^ b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Positions past the end of a text count as code unit 0, so the loop length comes only
        // from the longer text.
        const quint16 x = i < a.size() ? a.at(i).unicode() : 0;
        const quint16 y = i < b.size() ? b.at(i).unicode() : 0;
        diff |= quint32(x ^ y);
    }
    return diff == 0;
}

TLoginForm::TLoginForm(const TAutoRunProject &project, QWidget *parent)
    : QDialog(parent), m_project(project)
{
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(project.AppTitle);
    auto *grid = new QGridLayout(this);
    auto *title = new QLabel(project.LoginTitle, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(new QLabel(project.UserLabel, this), 1, 0);
    m_user = new QLineEdit(this);
    grid->addWidget(m_user, 1, 1);
    grid->addWidget(new QLabel(project.PasswordLabel, this), 2, 0);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(m_password, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_login = new QPushButton(project.LoginButtonCaption, this);
    // As the default button, the login button is pressed by Enter in either field.
    m_login->setDefault(true);
    m_cancel = new QPushButton(project.CancelButtonCaption, this);
    buttons->addWidget(m_login);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(m_login, &QPushButton::clicked, this, &TLoginForm::tryLogin);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TLoginForm::tryLogin()
{
    // An empty user name is ignored: no message, and no failure is counted.
    if (m_user->text().isEmpty())
        return;
    // Both comparisons always run, so the time says nothing about which failed.
    const bool user = EqualsConstantTime(m_user->text(), m_project.UserName);
    const bool password = EqualsConstantTime(m_password->text(), m_project.Password);
    if (user && password) {
        m_password->clear();
        accept();
        return;
    }
    m_password->clear();
    platform::ShowMessage(m_project.LoginErrorMessage, windowTitle(),
                          platform::MessageIcon::Information);
    // Only wrong attempts count, and the message is shown before the check, so the third wrong
    // attempt shows it and then closes the dialog as rejected.
    if (++m_failures >= kMaxFailures)
        reject();
}

bool TLoginForm::Run(const TAutoRunProject &project)
{
    TLoginForm form(project);
    // Accepted only through tryLogin's accept; cancel, closing the window or too many failures all
    // give Rejected.
    return form.exec() == QDialog::Accepted;
}

} // namespace pw
