/*
 * Routes error reports, notices and yes/no questions. sinkOfRun first asks the current RunSession
 * whether messages are allowed, or the app when no run is active. It then picks that session's
 * error sink, or one shared message-box sink outside a run or when the session has none. Every
 * Show and Report helper formats its text and goes through ReportToSession, so they all fall
 * silent under the same policy.
 */
#include "common/errorbox.h"

#include "model/appstate.h"
#include "platform/messagebox.h"
#include "platform/system.h"

namespace pw {

void MessageBoxSink::report(const QString &text, const QString &caption, SinkLevel level)
{
    platform::ShowMessage(text, caption,
                          level == SinkLevel::Error ? platform::MessageIcon::Error
                                                    : platform::MessageIcon::Information);
}

bool MessageBoxSink::ask(const QString &text, const QString &caption)
{
    platform::MessageRequest r;
    r.text = text;
    r.caption = caption;
    r.icon = platform::MessageIcon::Question;
    r.buttons = platform::MessageButtons::YesNo;
    return platform::ShowMessage(r) == platform::MessageResult::Yes;
}

namespace {

// The running session's sink, or message boxes outside a run; null when the
// message policy keeps the message silent.
ErrorSink *sinkOfRun()
{
    // One function-local sink serves every call; MessageBoxSink has no fields, so sharing it
    // carries nothing between calls.
    static MessageBoxSink boxes;
    RunSession *session = RunSession::current();
    if (!(session ? session->messagesAllowed() : App().messagesAllowed()))
        return nullptr;
    return session && session->errors() ? session->errors() : &boxes;
}

} // namespace

bool ReportToSession(const QString &text, const QString &caption, SinkLevel level)
{
    ErrorSink *sink = sinkOfRun();
    if (!sink)
        return false;
    sink->report(text, caption, level);
    return true;
}

bool AskSession(const QString &text, const QString &caption)
{
    ErrorSink *sink = sinkOfRun();
    // A silenced question returns false without asking, the same result as a No answer.
    return sink && sink->ask(text, caption);
}

void ShowErrorBox(const QString &text)
{
    ReportToSession(text, QStringLiteral("Error"), SinkLevel::Error);
}

QString ErrorCodeText(int systemCode, int placeCode)
{
    // For system code 5 at place 12 this gives the system's text followed by " (Error Code:
    // 5/12).".
    return platform::SystemErrorText(systemCode) + QStringLiteral(" (Error Code: ") +
           QString::number(systemCode) + QLatin1Char('/') + QString::number(placeCode) +
           QStringLiteral(").");
}

void ReportError(int placeCode)
{
    // The last system error is read here, as an argument, before any message text is built or
    // shown.
    ReportErrorCode(placeCode, platform::LastSystemError());
}

void ReportErrorCode(int placeCode, int systemCode)
{
    ShowErrorBox(ErrorCodeText(systemCode, placeCode));
}

void ReportFileError(int placeCode, const QString &fileName)
{
    ReportFileErrorCode(placeCode, fileName, platform::LastSystemError());
}

void ReportFileErrorCode(int placeCode, const QString &fileName, int systemCode)
{
    ShowErrorBox(QLatin1Char('"') + fileName + QStringLiteral("\", ") +
                 ErrorCodeText(systemCode, placeCode));
}

void ShowDataVersionError()
{
    ReportToSession(QStringLiteral("Invalid data, maybe software version problem."),
                    QStringLiteral("Data Error"), SinkLevel::Information);
}

void ShowInformation(const QString &text, const QString &caption)
{
    ReportToSession(text, caption, SinkLevel::Information);
}

void ShowError(const QString &text, const QString &caption)
{
    ReportToSession(text, caption, SinkLevel::Error);
}

} // namespace pw
