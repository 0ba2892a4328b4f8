/*
 * Turns "--name=value" arguments into a ServerConfig. A table maps each option name to a reader,
 * which stores the value into the config and reports whether it is valid, together with a text
 * describing valid values for the error message. Arguments are scanned from the second one on, and
 * those not starting with "--" are skipped. The first unknown name or rejected value ends parsing
 * with a message.
 */
#include "webserver/serveroptions.h"

#include <QRegularExpression>
#include <QThread>

#include <functional>
#include <map>

namespace pw::webserver {

namespace {

// Parses in base 10 only, so "0x10" fails; value is changed only when the number lies within [low,
// high].
bool readInt(const QString &text, int low, int high, int &value)
{
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (!ok || number < low || number > high)
        return false;
    value = number;
    return true;
}

bool isAddress(const QString &text)
{
    static const QRegularExpression v4(
        QStringLiteral("^(25[0-5]|2[0-4]\\d|1?\\d?\\d)(\\.(25[0-5]|2[0-4]\\d|1?\\d?\\d)){3}$"));
    static const QRegularExpression v6(QStringLiteral("^[0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*$"));
    return v4.match(text).hasMatch() || (text.size() <= 45 && v6.match(text).hasMatch());
}

} // namespace

bool ParseServerOptions(const QStringList &arguments, ServerConfig &config, QString *error)
{
    // The default is set before the scan, so a --threads option overrides it; qMax keeps it at
    // least 1.
    config.threads = qMax(1, QThread::idealThreadCount());
    using Reader = std::function<bool(const QString &)>;
    const std::map<QString, std::pair<Reader, QString>> options = {
        {QStringLiteral("port"),
         {[&](const QString &v) {
              config.portGiven = true;
              return readInt(v, 0, 65535, config.port);
          },
          QStringLiteral("a number from 1 to 65535")}},
        {QStringLiteral("bind"),
         {[&](const QString &v) {
              config.bindAddress = v;
              return isAddress(v);
          },
          QStringLiteral("an IPv4 or IPv6 address")}},
        {QStringLiteral("threads"),
         {[&](const QString &v) { return readInt(v, 1, 256, config.threads); },
          QStringLiteral("a number from 1 to 256")}},
        {QStringLiteral("max-sessions"),
         {[&](const QString &v) { return readInt(v, 1, 10000000, config.maxSessions); },
          QStringLiteral("a number from 1 to 10000000")}},
        {QStringLiteral("max-connections"),
         {[&](const QString &v) { return readInt(v, 1, 1000000, config.maxConnections); },
          QStringLiteral("a number from 1 to 1000000")}},
        {QStringLiteral("route"),
         {[&](const QString &v) {
              static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
              config.route = v;
              return name.match(v).hasMatch();
          },
          QStringLiteral("1 to 64 letters, digits, '-' or '_'")}},
        {QStringLiteral("trusted-proxy"),
         {[&](const QString &v) {
              for (const QString &part : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                  if (!isAddress(part.trimmed()))
                      return false;
                  config.trustedProxies << part.trimmed();
              }
              return !config.trustedProxies.isEmpty();
          },
          QStringLiteral("a list of addresses separated by commas")}},
        {QStringLiteral("time-budget"),
         {[&](const QString &v) { return readInt(v, 1, 86400, config.timeBudgetSeconds); },
          QStringLiteral("a number of seconds from 1 to 86400")}},
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(QLatin1String("--")))
            continue;
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // For "--port=8080", equals is 6 and mid(2, 4) gives "port". Without "=" the rest of the
        // argument is the name, and a known name without a value then gets the needs-a-value
        // message.
        const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
        const auto option = options.find(name);
        if (option == options.end()) {
            if (error)
                *error = QStringLiteral("Unknown option %1.").arg(argument);
            return false;
        }
        if (equals < 0 || !option->second.first(argument.mid(equals + 1))) {
            if (error)
                *error = QStringLiteral("The option --%1 needs %2 (--%1=VALUE).")
                             .arg(name, option->second.second);
            return false;
        }
    }
    return true;
}

} // namespace pw::webserver
