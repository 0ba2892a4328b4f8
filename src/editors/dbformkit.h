#pragma once

// Small pieces the database dialogs share: default names, message boxes, the
// busy cursor and list keys.

#include "platform/messagebox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace pw::dbforms {

// stem + the smallest number from 1 that no name in used has (exact compare).
inline QString NextFreeName(const QString &stem, const QStringList &used)
{
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!used.contains(candidate, Qt::CaseSensitive))
            return candidate;
    }
}

inline QString Quoted(const QString &text)
{
    return u'"' + text + u'"';
}

inline void Inform(const QString &text, const QString &caption = QStringLiteral("Information"))
{
    platform::ShowMessage(text, caption, platform::MessageIcon::Information);
}

inline void ShowError(const QString &text, const QString &caption = QStringLiteral("Error"))
{
    platform::ShowMessage(text, caption, platform::MessageIcon::Error);
}

inline bool Ask(const QString &text, const QString &caption)
{
    platform::MessageRequest r;
    r.text = text;
    r.caption = caption;
    r.icon = platform::MessageIcon::Question;
    r.buttons = platform::MessageButtons::YesNo;
    return platform::ShowMessage(r) == platform::MessageResult::Yes;
}

// The wait cursor while a slow call (a connect, a catalog read) runs.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// Insert and Del on a list run its add and delete buttons.
class ListKeys : public QObject
{
public:
    ListKeys(QObject *list, std::function<void()> add, std::function<void()> remove)
        : QObject(list), m_add(std::move(add)), m_remove(std::move(remove))
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Insert && m_add) {
                m_add();
                return true;
            }
            if (key == Qt::Key_Delete && m_remove) {
                m_remove();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_add;
    std::function<void()> m_remove;
};

} // namespace pw::dbforms
