#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pw {

struct TAutoRunProject;

// The login dialog of a built desktop application, with the project's
// captions. Three wrong attempts end it without success.
class TLoginForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLoginForm(const TAutoRunProject &project, QWidget *parent = nullptr);

    // Shows the dialog modally; true when the user logged in.
    static bool Run(const TAutoRunProject &project);

    // The OK button: checks the fields against the project.
    void tryLogin();
    int failures() const { return m_failures; }
    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }
    QPushButton *loginButton() const { return m_login; }
    QPushButton *cancelButton() const { return m_cancel; }

    static constexpr int kMaxFailures = 3;

private:
    const TAutoRunProject &m_project;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_login = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_failures = 0;
};

// Compares two texts in a time that does not depend on where they differ.
bool EqualsConstantTime(const QString &a, const QString &b);

} // namespace pw
