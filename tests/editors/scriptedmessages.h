#pragma once

#include "platform/messagebox.h"

#include <QList>
#include <QStringList>

namespace pw::testing {

// Takes the message boxes shown while it lives: records each as
// "caption: text" and answers from a queue (Yes once the queue is empty).
struct ScriptedMessages
{
    QStringList shown;
    QList<platform::MessageResult> answers;

    ScriptedMessages()
    {
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            shown << r.caption + ": " + r.text;
            if (!answers.isEmpty())
                return answers.takeFirst();
            return r.buttons == platform::MessageButtons::Ok ? platform::MessageResult::Ok
                                                             : platform::MessageResult::Yes;
        });
    }
    ~ScriptedMessages() { platform::SetMessageHandler({}); }
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    void answer(std::initializer_list<platform::MessageResult> next) { answers << next; }
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }
};

} // namespace pw::testing
