/*
 * A small frameless, partly transparent "Please Wait..." window that runs a program and waits for
 * it while local event loops keep the interface responsive. run() centres and shows the window,
 * then calls start() from a short timer inside its own event loop so that the window is painted
 * first. start() resolves the target and either hands addresses and documents to the shell without
 * waiting, or starts a program with QProcess and waits until it finishes or fails to start. run()
 * then closes the window and shows an error message for low result codes.
 */
#include "designer/waitform.h"

#include "distribution/burnerhandover.h"
#include "platform/messagebox.h"
#include "platform/shell.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace pw {

TWaitForm::TWaitForm(const QString &program, const QStringList &arguments, const QString &folder,
                     QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_program(program),
      m_arguments(arguments), m_folder(folder)
{
    setWindowOpacity(200.0 / 255.0);
    setAccessibleName(QStringLiteral("Please Wait..."));
    auto *label = new QLabel(QStringLiteral("Please Wait..."), this);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPointSize(f.pointSize() + 4);
    label->setFont(f);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    resize(260, 90);
}

int TWaitForm::start()
{
    const platform::ShellTargetFile target = platform::ResolveShellFile(m_program, m_folder);
    switch (target.kind) {
    case platform::ShellTargetFile::Missing:
        // Resolution failures return without starting anything; a missing folder and a missing
        // file get different codes.
        return target.folderMissing ? platform::kShellPathNotFound : platform::kShellFileNotFound;
    case platform::ShellTargetFile::Address:
    case platform::ShellTargetFile::Document:
        // Opened by its own program, which is not waited for.
        return platform::ShellOpen(m_program, m_arguments, m_folder, false);
    case platform::ShellTargetFile::Program:
        break;
    }
    QProcess process;
    if (!m_folder.isEmpty())
        process.setWorkingDirectory(m_folder);
    QEventLoop loop;
    bool failed = false;
    // finished ends the wait for a program that ran; errorOccurred ends it only on FailedToStart,
    // because after other errors such as a crash finished is still emitted.
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failed = true;
            loop.quit();
        }
    });
    process.start(target.target, m_arguments);
    // When the failure is already known, or the process is not running, the loop is not entered,
    // since nothing would quit it.
    if (!failed && process.state() != QProcess::NotRunning)
        loop.exec(); // the interface stays responsive until the program ends
    // The program's own exit code is not returned; any program that started counts as kShellOk.
    return failed ? platform::kShellCannotStart : platform::kShellOk;
}

int TWaitForm::run()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    int code = platform::kShellOk;
    QEventLoop loop;
    // Starting from a timer lets this loop run first, so the shown window is painted before the
    // program begins.
    QTimer::singleShot(10, &loop, [&] {
        code = start();
        loop.quit();
    });
    loop.exec();
    close();
    // Codes of 32 or below get a message whose text comes from ShellStartErrorText; the code is
    // returned either way.
    if (code <= 32)
        platform::ShowMessage(dist::ShellStartErrorText(code), QStringLiteral("Error"),
                              platform::MessageIcon::Error);
    return code;
}

} // namespace pw
