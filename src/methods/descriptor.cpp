/*
 * Parses an argument descriptor into an ArgumentDescriptor, and typeLetters rebuilds its type
 * part. A descriptor is made of type letters, then optionally a colon, '~'-separated modifiers and
 * a "~~" label. For example, "vsr:i3~eRed, Green~~Colour" gives a required, variable-only string
 * argument with icon 3, choices Red and Green, and label Colour.
 */
#include "methods/descriptor.h"

namespace pw {

ArgumentDescriptor ArgumentDescriptor::parse(const QString &text)
{
    ArgumentDescriptor d;
    const qsizetype colon = text.indexOf(u':');
    const QString flags = colon < 0 ? text : text.left(colon);
    bool objectLetter = false;
    for (const QChar c : flags) {
        switch (c.unicode()) {
        case 'v':
            d.variableOnly = true;
            break;
        case 's':
            d.acceptsString = true;
            break;
        case 'i':
            d.acceptsInteger = true;
            break;
        case 'f':
            d.acceptsFloat = true;
            break;
        case 'd':
            d.acceptsDateTime = true;
            break;
        case 'b':
            d.acceptsBoolean = true;
            break;
        case 'c':
            d.acceptsColor = true;
            break;
        case 'a':
            d.acceptsArray = true;
            break;
        case 'o':
            objectLetter = true;
            break;
        case 'r':
            d.required = true;
            break;
        default:
            break;
        }
    }
    // 'o' counts only when no other type letter is present, so "os" accepts a string but not an
    // object.
    d.acceptsObject = objectLetter &&
                      !(d.acceptsString || d.acceptsInteger || d.acceptsFloat ||
                        d.acceptsDateTime || d.acceptsBoolean || d.acceptsColor || d.acceptsArray);
    if (colon < 0)
        return d;

    const QString rest = text.mid(colon + 1);
    // The label starts after the first "~~" and is kept whole, even if it contains '~'.
    const qsizetype labelAt = rest.indexOf(QLatin1String("~~"));
    const QString modifiers = labelAt < 0 ? rest : rest.left(labelAt);
    if (labelAt >= 0)
        d.label = rest.mid(labelAt + 2);
    for (const QString &item : modifiers.split(u'~', Qt::SkipEmptyParts)) {
        // SkipEmptyParts ensures that item is never empty here. Among the modifiers 'd' means
        // disabled, not date-time as it does among the type letters.
        switch (item.at(0).unicode()) {
        case 'i': {
            bool ok = false;
            // A non-numeric icon, e.g. "ix", leaves the icon unchanged.
            const int icon = item.mid(1).toInt(&ok);
            if (ok)
                d.icon = icon;
            break;
        }
        case 'd':
            d.disabled = true;
            break;
        case 'e':
            for (const QString &choice : item.mid(1).split(u',')) {
                const QString trimmed = choice.trimmed();
                if (!trimmed.isEmpty())
                    d.choices.append(trimmed);
            }
            break;
        default:
            break;
        }
    }
    return d;
}

QString ArgumentDescriptor::typeLetters() const
{
    QString letters;
    const std::pair<bool, char> kinds[] = {
        {acceptsString, 's'},  {acceptsInteger, 'i'}, {acceptsFloat, 'f'}, {acceptsDateTime, 'd'},
        {acceptsBoolean, 'b'}, {acceptsColor, 'c'},   {acceptsArray, 'a'}, {acceptsObject, 'o'},
    };
    // Letters come out in a fixed order whatever the input order, so "is" yields "si"; v and r are
    // left out.
    for (const auto &[on, letter] : kinds)
        if (on)
            letters += QLatin1Char(letter);
    return letters;
}

} // namespace pw
