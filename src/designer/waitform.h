#pragma once

#include <QStringList>
#include <QWidget>

namespace pw {

// "Please Wait...": a borderless, slightly transparent window centred on the
// screen while a program started from it runs. The interface stays
// responsive; the window closes when the program has ended.
class TWaitForm : public QWidget
{
    Q_OBJECT

public:
    TWaitForm(const QString &program, const QStringList &arguments, const QString &folder,
              QWidget *parent = nullptr);
    // Shows the window, starts the program 10 ms later and returns when it
    // has ended: the shell's code, above 32 when the start succeeded. A failed
    // start shows its text (caption "Error").
    int run();

private:
    int start();

    QString m_program;
    QStringList m_arguments;
    QString m_folder;
};

} // namespace pw
