#pragma once

#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

#include <functional>

namespace pw {

// The keys of the name-list editors: Insert adds and F2 renames anywhere in
// the dialog; Del and Ctrl+Up/Down act on the list only, so that the fields
// keep their own editing keys.
inline void AddNameListKeys(QWidget *dialog, QWidget *list, QLineEdit *name,
                            const std::function<void()> &add, const std::function<void()> &remove,
                            const std::function<void(int)> &move)
{
    auto shortcut = [dialog](const QKeySequence &key, QWidget *on, std::function<void()> slot) {
        auto *s = new QShortcut(key, on);
        s->setContext(on == dialog ? Qt::WindowShortcut : Qt::WidgetShortcut);
        QObject::connect(s, &QShortcut::activated, dialog, std::move(slot));
    };
    shortcut(QKeySequence(Qt::Key_Insert), dialog, add);
    shortcut(QKeySequence(Qt::Key_F2), dialog, [name] {
        name->setFocus();
        name->selectAll();
    });
    shortcut(QKeySequence(Qt::Key_Delete), list, remove);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), list, [move] { move(-1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), list, [move] { move(1); });
}

} // namespace pw
