// What the App, Form and Shell methods ask of the desktop: top-level windows
// by title, the main page, the shell's result codes, the page's caption and
// visibility.

#include "host/autorunform.h"
#include "host/desktopapplication.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

namespace pw {

namespace {

// Window handles are numbers handed out here, looked up again when used: a
// number never turns into a pointer, and a closed window's number finds nothing.
struct WindowHandles
{
    QHash<qint32, QPointer<QWidget>> windows;
    qint32 next = 1;
};

WindowHandles &handles()
{
    static WindowHandles table;
    return table;
}

qint32 handleOf(QWidget *window)
{
    WindowHandles &t = handles();
    for (auto it = t.windows.begin(); it != t.windows.end();) {
        if (!it.value())
            it = t.windows.erase(it);
        else if (it.value() == window)
            return it.key();
        else
            ++it;
    }
    const qint32 handle = t.next++;
    t.windows.insert(handle, window);
    return handle;
}

} // namespace

qint32 DesktopApplication::findWindow(const QString &title)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return handleOf(w);
    return 0;
}

void DesktopApplication::setForegroundWindow(qint32 handle)
{
    QWidget *w = handles().windows.value(handle);
    if (!w || !w->isVisible())
        return;
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
}

ActionHost *DesktopApplication::mainPageHost()
{
    return mainPage();
}

int TAutoRunForm::shellExecuteResult(const ShellRequest &request)
{
    return m_app.shellExecuteResult(request);
}

qint32 TAutoRunForm::findWindow(const QString &title)
{
    return m_app.findWindow(title);
}

void TAutoRunForm::setForegroundWindow(qint32 handle)
{
    m_app.setForegroundWindow(handle);
}

ActionHost *TAutoRunForm::mainPageHost()
{
    return m_state.IsDesigner ? nullptr : m_app.mainPageHost();
}

void TAutoRunForm::setPageCaption(const QString &caption)
{
    m_page.Caption = caption;
    setWindowTitle(caption);
}

void TAutoRunForm::setPageVisible(bool visible)
{
    if (!running())
        return;
    // Shown again by the method, not by opening: the show list stays quiet.
    const bool quiet = CancelOnShowEvent;
    CancelOnShowEvent = true;
    setVisible(visible);
    CancelOnShowEvent = quiet;
}

} // namespace pw
