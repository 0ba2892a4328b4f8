#include "database/dbmessages.h"

#include "model/appstate.h"
#include "platform/messagebox.h"

namespace pw {

QString DbQuoted(const QString &value)
{
    return u'"' + value + u'"';
}

void DbMessage(int errors, const QString &text, const QString &caption, DbIcon icon)
{
    if (errors != 1 || !App().messagesAllowed())
        return;
    platform::ShowMessage(text, caption,
                          icon == DbIcon::Error ? platform::MessageIcon::Error
                                                : platform::MessageIcon::Information);
}

bool DbAsk(const QString &text, const QString &caption)
{
    if (!App().messagesAllowed())
        return false;
    platform::MessageRequest r;
    r.text = text;
    r.caption = caption;
    r.icon = platform::MessageIcon::Question;
    r.buttons = platform::MessageButtons::YesNo;
    return platform::ShowMessage(r) == platform::MessageResult::Yes;
}

} // namespace pw
