#pragma once

#include "model/appstate.h"
#include "platform/messagebox.h"

#include <QStringList>

#include <string>

namespace pw::testing {

// Collects the message boxes shown while it lives, as "caption: text" lines,
// with the program acting as the designer (where messages are shown).
struct MessageCapture
{
    QStringList lines;

    MessageCapture()
    {
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            lines << r.caption + ": " + r.text;
            return platform::MessageResult::Ok;
        });
        App().IsDesigner = true;
    }
    ~MessageCapture() { platform::SetMessageHandler({}); }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    std::string all() const { return lines.join('\n').toStdString(); }
};

} // namespace pw::testing
