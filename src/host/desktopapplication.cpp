/*
 * One process-wide application object, built on first use over App(), owns the method catalog, the
 * session and the executor that pages run with. It also serves as the host for actions run with no
 * page, such as the start actions: opening pages, messages, shell calls and database commands. It
 * tracks the main page and the full-screen background page through QPointers and clears them when
 * those pages close or go. start() runs the login and the start actions, then shows page 0 as the
 * main page. An event filter on the QApplication passes key releases to the active page window.
 */
#include "host/desktopapplication.h"

#include "database/generalform.h"
#include "host/autorunform.h"
#include "host/datamethods.h"
#include "host/loginform.h"
#include "host/systemmethods.h"
#include "model/appstate.h"
#include "objects/widgets/widgetmethods.h"
#include "platform/messagebox.h"
#include "platform/shell.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>

namespace pw {

namespace {

// Hands a key release to the page window it happened in, before the
// focused control sees it (the window's key preview).
class PageKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key releases count, and only when the widget's top-level window is a page window
        // that is active.
        if (event->type() == QEvent::KeyRelease)
            if (auto *w = qobject_cast<QWidget *>(watched))
                if (auto *page = qobject_cast<TAutoRunForm *>(w->window());
                    page && page->isActiveWindow())
                    page->keyReleased();
        // The base filter does not consume the event, so the focused control still receives the
        // key after the page.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

DesktopApplication::DesktopApplication(AppState &state)
    : m_state(state), m_session(state, &m_boxes), m_executor(m_session, &m_catalog)
{
    // The catalog is filled once, here: widget methods, then data methods, then system methods.
    AddWidgetMethods(m_catalog);
    AddPageDataMethods(m_catalog);
    AddDesktopSystemMethods(m_catalog);
}

DesktopApplication::~DesktopApplication()
{
    // The filter is a child of qApp. If qApp has already deleted it, the QPointer is null and this
    // delete does nothing.
    delete m_keyFilter.data();
}

DesktopApplication &DesktopApplication::instance()
{
    // A function-local static: built on the first call, bound to the process state that App()
    // returns.
    static DesktopApplication application(App());
    return application;
}

Executor &PageExecutor()
{
    return DesktopApplication::instance().executor();
}

void DesktopApplication::watchKeys()
{
    // The filter is installed at most once, and not at all without a QApplication.
    if (m_keyFilter || !qApp)
        return;
    m_keyFilter = new PageKeyFilter(qApp);
    qApp->installEventFilter(m_keyFilter);
}

TAutoRunForm *DesktopApplication::mainPage() const
{
    return m_mainPage.data();
}

void DesktopApplication::setMainPage(TAutoRunForm *page)
{
    m_mainPage = page;
}

TAutoRunForm *DesktopApplication::backgroundPage() const
{
    return m_background.data();
}

void DesktopApplication::setBackgroundPage(TAutoRunForm *form)
{
    // m_background is set before the old page is closed. If that close reports back through
    // backgroundClosed, it no longer matches the current page and the new one stays. Setting the
    // same page again closes nothing.
    QPointer<TAutoRunForm> previous = m_background;
    m_background = form;
    if (previous && previous != form)
        previous->closePage();
}

void DesktopApplication::backgroundClosed(TAutoRunForm *page)
{
    // Only the current background is cleared; a stale report leaves a newer background in place.
    if (m_background == page)
        m_background = nullptr;
}

void DesktopApplication::pageGone(TAutoRunForm *page)
{
    if (m_background == page)
        m_background = nullptr;
    if (m_mainPage == page)
        m_mainPage = nullptr;
}

// --- Host ---------------------------------------------------------------------------

RunMode DesktopApplication::runMode() const
{
    // Inside the designer, a preview runs as a desktop page; only editing counts as designer mode.
    if (m_state.IsDesigner && !m_session.Preview)
        return RunMode::Designer;
    return RunMode::Desktop;
}

TAppScriptType DesktopApplication::scriptType() const
{
    return m_state.Project.AppScriptType;
}

OwnedList<TVariable> *DesktopApplication::projectVariables()
{
    return &m_session.Variables;
}

void DesktopApplication::showActionError(const QString &message)
{
    m_session.report(message, QStringLiteral("Error"), SinkLevel::Error);
}

// --- Pages ------------------------------------------------------------------------

ActionHost *DesktopApplication::openPage(int index, PageOpenMode mode, bool anyKeyCloses,
                                         int closeAfterMs)
{
    // An index outside the project's pages opens nothing and returns null.
    if (index < 0 || index >= m_state.Project.Forms.count())
        return nullptr;
    auto *form = new TAutoRunForm(m_state, m_executor);
    form->IsPreview = false;
    if (!form->LoadForm(index, false)) {
        delete form;
        return nullptr;
    }
    form->CloseFree = true;
    // A full-screen background has no border (BorderStyle 0) and window state 2, is disabled so it
    // takes no input, and replaces any earlier background.
    if (mode == PageOpenMode::FullScreenBackground) {
        form->m_page.BorderStyle = 0;
        form->applyFrame();
        form->m_page.FormWindowState = 2;
        form->setEnabled(false);
        form->IsFullScreenBackground = true;
        setBackgroundPage(form);
    }
    form->IsModal = mode == PageOpenMode::Modal;
    form->CloseAfterMs = closeAfterMs;
    form->AnyKeyClose = anyKeyCloses;
    form->LogInResult = false;
    // A modal page is not freed on close, so the caller gets it back after the nested event loop
    // ends and later hands it to releasePage. The guard returns null if the page was deleted
    // during the loop. A page already closed while being shown never enters the loop.
    if (form->IsModal) {
        form->CloseFree = false;
        form->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        QPointer<TAutoRunForm> guard = form;
        form->m_modalLoop = &loop;
        form->show();
        if (!form->Closed)
            loop.exec();
        if (!guard)
            return nullptr;
        form->m_modalLoop = nullptr;
        return form;
    }
    // Pages that are not modal delete themselves when their window closes.
    form->setAttribute(Qt::WA_DeleteOnClose, true);
    if (mode == PageOpenMode::FullScreenBackground)
        form->showMaximized();
    else
        form->show();
    // The main page is raised above the new background so it stays in view.
    if (mode == PageOpenMode::FullScreenBackground)
        if (TAutoRunForm *main = mainPage(); main && main != form)
            main->raise();
    return form;
}

void DesktopApplication::releasePage(ActionHost *closedModalPage)
{
    // deleteLater defers the deletion until control returns to the event loop, after the current
    // handling ends.
    if (auto *form = dynamic_cast<TAutoRunForm *>(closedModalPage))
        form->deleteLater();
}

bool DesktopApplication::closeMainPage()
{
    TAutoRunForm *main = mainPage();
    if (!main)
        return false;
    // True means a main page existed to be asked to close, not that it has closed.
    main->closePage();
    return true;
}

void DesktopApplication::minimizeApplication()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->showMinimized();
}

void DesktopApplication::restoreApplication()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isMinimized())
            w->showNormal();
}

MessageAnswer DesktopApplication::showMessage(const QString &text, const QString &caption,
                                              MessageKind kind)
{
    // Default: an Ok button with no icon, which is how Plain ends up.
    platform::MessageRequest r{text, caption, platform::MessageIcon::None,
                               platform::MessageButtons::Ok};
    switch (kind) {
    case MessageKind::Warning:
        r.icon = platform::MessageIcon::Warning;
        break;
    case MessageKind::Information:
        r.icon = platform::MessageIcon::Information;
        break;
    case MessageKind::Error:
        r.icon = platform::MessageIcon::Error;
        break;
    case MessageKind::YesNo:
        r.icon = platform::MessageIcon::Question;
        r.buttons = platform::MessageButtons::YesNo;
        break;
    case MessageKind::YesNoCancel:
        r.icon = platform::MessageIcon::Question;
        r.buttons = platform::MessageButtons::YesNoCancel;
        break;
    case MessageKind::Plain:
        break;
    }
    switch (platform::ShowMessage(r)) {
    case platform::MessageResult::Yes:
        return MessageAnswer::Yes;
    case platform::MessageResult::No:
        return MessageAnswer::No;
    case platform::MessageResult::Cancel:
        return MessageAnswer::Cancel;
    default:
        // Any other result maps to Ok for an Ok-only box and to Yes otherwise: a YesNo box closed
        // some other way answers Yes.
        return r.buttons == platform::MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
    }
}

void DesktopApplication::shellExecute(const ShellRequest &request)
{
    // The command has no result to give: a failure is said instead.
    if (request.file.isEmpty())
        return;
    // A result of 32 or less counts as a failure and is reported as an action error.
    if (shellExecuteResult(request) <= 32)
        showActionError(QStringLiteral("Could not open \"%1\".").arg(request.file));
}

int DesktopApplication::shellExecuteResult(const ShellRequest &request)
{
    // An empty file name gives the not-found code without calling the shell.
    if (request.file.isEmpty())
        return platform::kShellFileNotFound;
    return platform::ShellOpen(request.file, request.arguments, request.folder, request.wait);
}

void DesktopApplication::databaseCommand(TCommandType command, const QString &connection)
{
    TGeneralForm::instance().databaseCommand(m_state, command, connection);
}

std::optional<bool> DesktopApplication::databaseConnected(const QString &connection)
{
    return TGeneralForm::instance().databaseConnected(m_state, connection);
}

// --- Start of a built desktop application --------------------------------------------

std::unique_ptr<TAutoRunForm> DesktopApplication::start()
{
    AppState &state = m_state;
    const TAutoRunProject &p = state.Project;
    m_session.restart();
    // A login is asked for only by a normal application with a user name. A failed login stops the
    // program before the start actions run.
    if (p.ApplicationType == atNormal && !p.UserName.isEmpty()) {
        if (!TLoginForm::Run(p))
            m_session.StopRequested = true;
    }
    // The start list runs on the application itself: no page, no window.
    if (!m_session.StopRequested)
        m_executor.RunEvent(state.Project.OnStartActions, *this);
    // Stopped by the login or by the start actions, or a project with no pages: null, and no
    // window is made.
    if (m_session.StopRequested || state.Project.Forms.isEmpty())
        return nullptr;
    auto main = std::make_unique<TAutoRunForm>(state, m_executor);
    // The page counts as the main page while it loads. If the load fails, that is undone and the
    // unique_ptr deletes the window.
    setMainPage(main.get());
    if (!main->LoadForm(0, false)) {
        setMainPage(nullptr);
        return nullptr;
    }
    main->FormIndex = 0;
    main->show();
    return main;
}

std::unique_ptr<TAutoRunForm> StartDesktopApplication(AppState &state, Executor &executor)
{
    DesktopApplication &application = DesktopApplication::instance();
    // Only the application's own state and executor are accepted; any other pair returns null
    // without starting.
    if (&state != &application.state() || &executor != &application.executor())
        return nullptr;
    return application.start();
}

} // namespace pw
