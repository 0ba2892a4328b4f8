#pragma once

#include <QString>

#include <functional>

namespace pw::platform {

enum class MessageIcon
{
    None,
    Information,
    Warning,
    Error,
    Question
};

enum class MessageButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel
};

enum class MessageResult
{
    Ok,
    Cancel,
    Yes,
    No
};

struct MessageRequest
{
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

using MessageHandler = std::function<MessageResult(const MessageRequest &)>;
using MessagePresenter = MessageResult (*)(const MessageRequest &);

// Shows a message box and waits for the user. The box itself comes from the
// presenter that the program installs (InstallMessageBoxes in
// platform/messageboxui.h, for programs with widgets); without one the message
// goes to standard error and the first button is taken. When the environment variable
// PAGEWRIGHT_MESSAGE_LOG names a file, the message is appended to that file
// (one line: caption, a tab, the text with line breaks as "\n") and the first
// button is taken, so that scripts and tests can run the program unattended.
MessageResult ShowMessage(const MessageRequest &request);
MessageResult ShowMessage(const QString &text, const QString &caption, MessageIcon icon);

// Replaces how messages are shown (tests); an empty handler restores the default.
void SetMessageHandler(MessageHandler handler);

// Sets what shows a message box when no handler and no log file takes it;
// nullptr: standard error. Kept apart from the handler so that libraries
// without widgets can report and a program with widgets shows boxes.
void SetMessagePresenter(MessagePresenter presenter);

} // namespace pw::platform
