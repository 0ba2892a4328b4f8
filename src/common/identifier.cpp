/*
 * Checks a name against the script language's letter rules and a fixed reserved-word list,
 * comparing in lower case, so "Form" is rejected as the reserved "form" while "x_1" passes and
 * "_x" fails.
 */
#include "common/identifier.h"

#include <array>

namespace pw {

namespace {

constexpr std::array<const char *, 17> kReservedWords = {
    "form", "loop", "break", "continue", "app", "if",   "then",    "else",     "for",
    "to",   "do",   "while", "case",     "of",  "call", "menubar", "statusbar"};

bool isLetter(QChar c)
{
    // Only ASCII letters count; an accented or other non-ASCII letter fails.
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool IsValidIdentifier(const QString &text)
{
    // An empty or all-blank text stops here, which also keeps lower[0] in range below.
    if (text.trimmed().isEmpty())
        return false;
    const QString lower = text.toLower();
    if (!isLetter(lower[0]))
        return false;
    for (int i = 1; i < lower.size(); ++i) {
        const QChar c = lower[i];
        if (!isLetter(c) && !isDigit(c) && c != QLatin1Char('_'))
            return false;
    }
    for (const char *word : kReservedWords)
        if (lower == QLatin1String(word))
            return false;
    return true;
}

} // namespace pw
