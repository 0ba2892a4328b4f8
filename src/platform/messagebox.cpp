/*
 * Sends every message down one chain: an installed handler first, otherwise a log file named by
 * the environment, otherwise the installed presenter, otherwise standard error. Whenever no box is
 * shown, the first button of the requested set stands as the answer.
 */
#include "platform/messagebox.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace pw::platform {

namespace {

MessageHandler &handler()
{
    static MessageHandler h;
    return h;
}

MessagePresenter &presenter()
{
    static MessagePresenter p = nullptr;
    return p;
}

MessageResult firstButton(MessageButtons buttons)
{
    // Sets starting with OK answer Ok, and Yes/No sets answer Yes.
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return MessageResult::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageResult::Yes;
    }
    return MessageResult::Ok;
}

QString oneLine(QString text)
{
    // Backslashes are doubled first so that those added for line breaks stay single. "\r\n" is
    // replaced before "\n" so no lone carriage return is left.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

MessageResult defaultHandler(const MessageRequest &r)
{
    const QByteArray log = qgetenv("PAGEWRIGHT_MESSAGE_LOG");
    if (!log.isEmpty()) {
        QFile file(QString::fromLocal8Bit(log));
        // If the log cannot be opened, nothing is written, but the first button is still returned
        // and no box is shown.
        if (file.open(QIODevice::Append | QIODevice::Text)) {
            QTextStream out(&file);
            out << oneLine(r.caption) << '\t' << oneLine(r.text) << '\n';
        }
        return firstButton(r.buttons);
    }
    if (presenter())
        return presenter()(r);
    std::fprintf(stderr, "%s: %s\n", qPrintable(r.caption), qPrintable(r.text));
    return firstButton(r.buttons);
}

} // namespace

MessageResult ShowMessage(const MessageRequest &request)
{
    // An empty std::function tests false, which is how an empty handler brings back the default
    // chain.
    if (handler())
        return handler()(request);
    return defaultHandler(request);
}

MessageResult ShowMessage(const QString &text, const QString &caption, MessageIcon icon)
{
    return ShowMessage(MessageRequest{text, caption, icon, MessageButtons::Ok});
}

void SetMessageHandler(MessageHandler h)
{
    handler() = std::move(h);
}

void SetMessagePresenter(MessagePresenter p)
{
    presenter() = p;
}

} // namespace pw::platform
