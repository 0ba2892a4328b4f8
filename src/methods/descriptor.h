#pragma once

#include <QString>
#include <QStringList>

namespace pw {

// One argument row of a method signature, parsed from its text form
// flags ":" modifiers "~~" label, e.g. "vor:~i102~~VariableList".
struct ArgumentDescriptor
{
    bool variableOnly = false; // v: no literal
    bool acceptsString = false;
    bool acceptsInteger = false;
    bool acceptsFloat = false;
    bool acceptsDateTime = false;
    bool acceptsBoolean = false;
    bool acceptsColor = false;
    bool acceptsArray = false;
    bool acceptsObject = false; // o, only when no value letter is present
    bool required = false;
    int icon = -1;         // ~i<n>: row icon, -1 when none
    bool disabled = false; // ~d: keeps positions aligned, takes no value
    QStringList choices;   // ~e<a,b,c>
    QString label;

    static ArgumentDescriptor parse(const QString &text);
    // The variable-type letters the row accepts, in the order s i f d b c a o.
    QString typeLetters() const;
};

} // namespace pw
