#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace pw::testing {

// Acts on the next modal dialog of class Form once it is shown (a dialog's
// exec() returns only when the action closes it).
template <class Form> void WhenModal(std::function<void(Form &)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto *form = qobject_cast<Form *>(QApplication::activeModalWidget());
        if (!form || !form->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(*form);
    });
    timer->start();
}

} // namespace pw::testing
