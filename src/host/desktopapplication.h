#pragma once

#include "common/errorbox.h"
#include "engine/actionhost.h"
#include "engine/executor.h"
#include "methods/methodcatalog.h"

#include <QPointer>

#include <memory>

namespace pw {

struct AppState;
class TAutoRunForm;

// A desktop application as it runs: the executor of its pages, its main page
// (whose close ends the program) and the page shown as full-screen
// background. It is also the host without a page that the project's start and
// exit lists run on, so they need no window; the effects that belong to the
// whole application (page windows, messages, the shell, minimizing) live
// here and the page windows pass them on. Its session is the program's run:
// the stop flag, the project variables, and errors shown as message boxes.
class DesktopApplication : public ActionHost
{
public:
    explicit DesktopApplication(AppState &state);
    ~DesktopApplication() override;

    // The application of this process (the designer's too: its page host and
    // preview run pages with this executor).
    static DesktopApplication &instance();

    AppState &state() const { return m_state; }
    RunSession &session() { return m_session; }
    Executor &executor() { return m_executor; }

    // A new session (variables copied from the project as it is now), login,
    // start list, then the main page showing page 0. Null when the program is
    // to end (login failed, an exit among the start actions, no page).
    std::unique_ptr<TAutoRunForm> start();

    TAutoRunForm *mainPage() const;
    void setMainPage(TAutoRunForm *page);
    TAutoRunForm *backgroundPage() const;
    // Makes page the full-screen background; a previous one closes.
    void setBackgroundPage(TAutoRunForm *page);
    // A closed page is no longer the background page; a page window that
    // goes is neither the background nor the main page.
    void backgroundClosed(TAutoRunForm *page);
    void pageGone(TAutoRunForm *page);

    // Key releases reach a page window before its controls: one filter for
    // the whole application, installed with the first window.
    void watchKeys();

    // Host
    RunMode runMode() const override;
    TAppScriptType scriptType() const override;
    OwnedList<TVariable> *pageVariables() override { return nullptr; }
    OwnedList<TVariable> *projectVariables() override;
    void showActionError(const QString &message) override;

    // ActionHost: no page of its own
    bool hasPage() const override { return false; }
    void setFormResult(qint32) override {}
    ActionHost *openPage(int index, PageOpenMode mode, bool anyKeyCloses,
                         int closeAfterMs) override;
    void releasePage(ActionHost *closedModalPage) override;
    void goToPage(int) override {}
    void closePage() override {}
    bool closeMainPage() override;
    void setWindowState(WindowState) override {}
    void minimizeApplication() override;
    void restoreApplication() override;
    MessageAnswer showMessage(const QString &text, const QString &caption,
                              MessageKind kind) override;
    void shellExecute(const ShellRequest &request) override;
    int shellExecuteResult(const ShellRequest &request) override;
    qint32 findWindow(const QString &title) override;
    void setForegroundWindow(qint32 handle) override;
    ActionHost *mainPageHost() override;
    void setObject(TAuObject &, ObjectSetting, const SettingValue &) override {}
    void setMenuItem(TMenuItemData &, ObjectSetting, const SettingValue &) override {}
    void setStatusPanelText(int, const QString &) override {}
    std::optional<SelectionState> selection(TAuObject &) override { return std::nullopt; }
    void databaseCommand(TCommandType command, const QString &connection) override;
    std::optional<bool> databaseConnected(const QString &connection) override;

private:
    AppState &m_state;
    MessageBoxSink m_boxes;
    RunSession m_session;
    MethodCatalog m_catalog;
    Executor m_executor;
    QPointer<TAutoRunForm> m_mainPage;
    QPointer<TAutoRunForm> m_background;
    QPointer<QObject> m_keyFilter;
};

} // namespace pw
