/*
 * Converts a stored shortcut word (virtual key in the low byte, modifier bits above) to and from
 * text such as "Shift+Ctrl+F1", and to a Qt key sequence. Letters and digits stand for themselves,
 * codes 0x70 to 0x87 are F1 to F24, and kNamedKeys names the rest. keyText, keyCode and
 * ShortCutToKeySequence each test these three ranges in the same order, so one new table row names
 * a key in all three.
 */
#include "common/shortcuts.h"

#include <array>

namespace pw {

namespace {

// One named key: its virtual key code, the text used in shortcut strings (matched in any letter
// case when read), and the Qt key used for key sequences.
struct KeyName
{
    quint8 vk;
    const char *text;
    Qt::Key key;
};

// Named keys other than letters, digits and function keys.
constexpr std::array<KeyName, 24> kNamedKeys{{
    {0x08, "BkSp", Qt::Key_Backspace}, {0x09, "Tab", Qt::Key_Tab},
    {0x0D, "Enter", Qt::Key_Return},   {0x1B, "Esc", Qt::Key_Escape},
    {0x20, "Space", Qt::Key_Space},    {0x21, "PgUp", Qt::Key_PageUp},
    {0x22, "PgDn", Qt::Key_PageDown},  {0x23, "End", Qt::Key_End},
    {0x24, "Home", Qt::Key_Home},      {0x25, "Left", Qt::Key_Left},
    {0x26, "Up", Qt::Key_Up},          {0x27, "Right", Qt::Key_Right},
    {0x28, "Down", Qt::Key_Down},      {0x2D, "Ins", Qt::Key_Insert},
    {0x2E, "Del", Qt::Key_Delete},     {0x6A, "Num *", Qt::Key_Asterisk},
    {0x6B, "Num +", Qt::Key_Plus},     {0x6D, "Num -", Qt::Key_Minus},
    {0x6F, "Num /", Qt::Key_Slash},    {0xBA, ";", Qt::Key_Semicolon},
    {0xBB, "=", Qt::Key_Equal},        {0xBC, ",", Qt::Key_Comma},
    {0xBE, ".", Qt::Key_Period},       {0xBF, "/", Qt::Key_Slash},
}};

// Names the low byte alone; ShortCutToText adds the modifiers. An empty result for an unnamed code
// makes the whole shortcut unnamed.
QString keyText(quint8 vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return QString(QChar(vk));
    // Function keys: 0x7B gives "F12" (0x7B - 0x70 + 1).
    if (vk >= 0x70 && vk <= 0x87)
        return QLatin1Char('F') + QString::number(vk - 0x70 + 1);
    for (const KeyName &k : kNamedKeys)
        if (k.vk == vk)
            return QLatin1String(k.text);
    return {};
}

// Inverse of keyText, returning -1 for unknown text. A single character is upper-cased first, so
// "s" reads as 'S'; a lone "F" is the letter, because that test runs before the function-key test.
int keyCode(const QString &text)
{
    if (text.size() == 1) {
        const QChar c = text[0].toUpper();
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            return c.unicode();
    }
    if (text.size() >= 2 && text[0].toUpper() == u'F') {
        bool ok = false;
        const int n = text.mid(1).toInt(&ok);
        // The round trip through QString::number rejects forms such as "F01" or "F+3" that toInt
        // would accept; "f12" gives 0x70 + 11 = 0x7B.
        if (ok && n >= 1 && n <= 24 && text.mid(1) == QString::number(n))
            return 0x70 + n - 1;
    }
    for (const KeyName &k : kNamedKeys)
        if (text.compare(QLatin1String(k.text), Qt::CaseInsensitive) == 0)
            return k.vk;
    return -1;
}

} // namespace

// Modifiers are always written in the order Shift, Ctrl, Alt, the same order StandardShortCutTexts
// uses.
QString ShortCutToText(quint16 shortCut)
{
    const QString key = keyText(quint8(shortCut & 0xFF));
    if (key.isEmpty())
        return {};
    QString text;
    if (shortCut & scShift)
        text += QStringLiteral("Shift+");
    if (shortCut & scCtrl)
        text += QStringLiteral("Ctrl+");
    if (shortCut & scAlt)
        text += QStringLiteral("Alt+");
    return text + key;
}

quint16 TextToShortCut(const QString &text)
{
    static const struct
    {
        const char *prefix;
        quint16 bit;
    } modifiers[] = {{"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}};
    // Prefixes may come in any order and are stripped repeatedly until none is left; a prefix is
    // taken only when text follows it. Example: " ctrl+shift+f1 " gives scCtrl | scShift | 0x70 =
    // 0x6070.
    QString rest = text.trimmed();
    quint16 bits = 0;
    for (bool found = true; found;) {
        found = false;
        for (const auto &m : modifiers)
            if (rest.startsWith(QLatin1String(m.prefix), Qt::CaseInsensitive) &&
                rest.size() > int(qstrlen(m.prefix))) {
                bits |= m.bit;
                rest.remove(0, int(qstrlen(m.prefix)));
                found = true;
            }
    }
    const int vk = keyCode(rest);
    // Unknown key text discards any modifiers already read and gives 0.
    return vk < 0 ? 0 : quint16(bits | vk);
}

const QStringList &StandardShortCutTexts()
{
    static const QStringList texts = [] {
        QStringList t;
        for (char c = 'A'; c <= 'Z'; ++c)
            t << QStringLiteral("Ctrl+") + QLatin1Char(c);
        for (char c = 'A'; c <= 'Z'; ++c)
            t << QStringLiteral("Ctrl+Alt+") + QLatin1Char(c);
        for (const char *prefix : {"", "Ctrl+", "Shift+", "Shift+Ctrl+"})
            for (int n = 1; n <= 12; ++n)
                t << QLatin1String(prefix) + QLatin1Char('F') + QString::number(n);
        t << QStringLiteral("Ins") << QStringLiteral("Shift+Ins") << QStringLiteral("Ctrl+Ins")
          << QStringLiteral("Del") << QStringLiteral("Shift+Del") << QStringLiteral("Ctrl+Del")
          << QStringLiteral("Alt+BkSp") << QStringLiteral("Shift+Alt+BkSp");
        return t;
    }();
    return texts;
}

// Tests the same three ranges as keyText. Digit and letter codes equal their Qt::Key values, so
// they are used directly.
QKeySequence ShortCutToKeySequence(quint16 shortCut)
{
    const quint8 vk = quint8(shortCut & 0xFF);
    int key = 0;
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        key = vk;
    else if (vk >= 0x70 && vk <= 0x87)
        key = Qt::Key_F1 + (vk - 0x70);
    else
        for (const KeyName &k : kNamedKeys)
            if (k.vk == vk)
                key = k.key;
    if (!key)
        return {};
    Qt::KeyboardModifiers mods;
    if (shortCut & scShift)
        mods |= Qt::ShiftModifier;
    if (shortCut & scCtrl)
        mods |= Qt::ControlModifier;
    if (shortCut & scAlt)
        mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}

} // namespace pw
