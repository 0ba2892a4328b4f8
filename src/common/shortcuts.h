#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>

namespace pw {

// A stored shortcut: a virtual key code in the low byte, with Shift, Ctrl and
// Alt as the three high bits. Zero is no shortcut.
constexpr quint16 scShift = 0x2000;
constexpr quint16 scCtrl = 0x4000;
constexpr quint16 scAlt = 0x8000;

// "Ctrl+S", "Shift+Ctrl+F1", "Alt+BkSp"; empty for 0 or a key without a name.
QString ShortCutToText(quint16 shortCut);
// The inverse; text it does not recognise gives 0.
quint16 TextToShortCut(const QString &text);
// The menu editor's drop-down, in its order.
const QStringList &StandardShortCutTexts();
// The same key as the window system's sequence; empty for 0 or an unknown key.
QKeySequence ShortCutToKeySequence(quint16 shortCut);

} // namespace pw
