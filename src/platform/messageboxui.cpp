/*
 * Shows ShowMessage requests as modal QMessageBox dialogs. The request's icon and button set are
 * mapped to Qt's, the box is run until closed, and the pressed button is mapped back to a
 * MessageResult. InstallMessageBoxes registers showBox as the presenter, so a box appears only
 * when no handler or log file has taken the message.
 */
#include "platform/messageboxui.h"

#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace pw::platform {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        // Error shows Qt's Critical icon.
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

MessageResult showBox(const MessageRequest &r)
{
    QMessageBox box;
    box.setWindowTitle(r.caption);
    box.setText(r.text);
    box.setIcon(boxIcon(r.icon));
    box.setStandardButtons(boxButtons(r.buttons));
    // exec blocks until the box is closed. Ok and any other result fall through to Ok.
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    default:
        return MessageResult::Ok;
    }
}

} // namespace

void InstallMessageBoxes()
{
    // Boxes need a QApplication; without one messages stay on standard error.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // showBox is passed as a plain function pointer, as MessagePresenter requires; calling again
    // just stores the same pointer.
    SetMessagePresenter(&showBox);
}

} // namespace pw::platform
