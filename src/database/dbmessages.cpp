/*
 * Passes the messages of connections and data sets to the session's report only when errors is 1,
 * and forwards Yes/No questions to the session.
 */
#include "database/dbmessages.h"

#include "common/errorbox.h"

namespace pw {

QString DbQuoted(const QString &value)
{
    return u'"' + value + u'"';
}

void DbMessage(int errors, const QString &text, const QString &caption, DbIcon icon)
{
    if (errors != 1)
        return;
    ReportToSession(text, caption,
                    icon == DbIcon::Error ? SinkLevel::Error : SinkLevel::Information);
}

bool DbAsk(const QString &text, const QString &caption)
{
    return AskSession(text, caption);
}

} // namespace pw
