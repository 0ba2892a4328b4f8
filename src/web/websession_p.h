#pragma once

#include "database/dbconnection.h"
#include "database/pagedatasets.h"
#include "engine/executor.h"
#include "engine/headlesshost.h"
#include "methods/methodcatalog.h"
#include "model/pagedata.h"
#include "model/runsession.h"
#include "storage/propertyblock.h"
#include "web/loginthrottle.h"
#include "web/webapp.h"
#include "web/webrender.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace pw::web {

// What every session of one application shares; read-only once made, but for
// the login waits, which lock.
struct WebProject
{
    explicit WebProject(AppState &s, const WebOptions &o) : state(s), options(o), throttle(o.clock)
    {}

    AppState &state;
    WebOptions options;
    StorageContext ctx;
    QList<QByteArray> pages;  // each page's block, in page order
    QByteArray customMethods; // the application's custom methods and events,
    QByteArray customEvents;  // as stored: each session reads its own copies
    MethodCatalog catalog;
    mutable LoginThrottle throttle;

    void log(const QString &text) const
    {
        if (options.log)
            options.log(text);
    }
};

class UserSession;

// The tables and queries of one shown page, over the session's connections;
// their events run in the session.
class WebDataSets final : public PageDataSets
{
public:
    WebDataSets(UserSession &session, TAuObject &root);

    TAuDBConnection *connection(const QString &name) override;
    void fireEvent(DataSetObject &dataSet, const QString &eventName) override;

protected:
    TAuObject *pageObjects() override { return &m_root; }

private:
    UserSession &m_session;
    TAuObject &m_root;
};

// The page a session shows: its block read into records, and the state of
// its objects.
struct WebPage
{
    int index = -1;
    QString title;
    TColor color = clBtnFace;
    TPageData data;
    std::unordered_map<const TAuObject *, HeadlessObjectState> states;
    // Freed before the records it reads.
    std::unique_ptr<WebDataSets> dataSets;

    OwnedList<TAuObject> &objects() { return data.PanelObject->Objects; }
};

// One browser's run of the project. It is the action host of its pages: the
// executor reaches the page, the history and the browser through it.
class UserSession final : public WebSession, public ActionHost, private ErrorSink
{
public:
    UserSession(const WebProject &project, const QString &clientAddress);
    ~UserSession() override;

    // WebSession
    WebResponse page(const WebRequest &request) override;
    WebResponse event(const WebRequest &request) override;
    bool ended() const override { return m_ended; }

    // Host
    RunMode runMode() const override { return RunMode::Web; }
    TAppScriptType scriptType() const override { return m_project.state.Project.AppScriptType; }
    OwnedList<TVariable> *pageVariables() override
    {
        return m_page ? &m_page->data.Variables : nullptr;
    }
    OwnedList<TVariable> *projectVariables() override { return &m_run.Variables; }
    void showActionError(const QString &message) override;

    // ActionHost
    bool hasPage() const override { return m_page != nullptr; }
    int pageIndex() const override { return m_page ? m_page->index : -1; }
    TAuObject *pageRoot() override { return m_page ? m_page->data.PanelObject.get() : nullptr; }
    TAuActionsGroup *pageCustomMethods() override
    {
        return m_page ? &m_page->data.CustomMethods : nullptr;
    }
    void setFormResult(qint32) override {}
    ActionHost *openPage(int index, PageOpenMode mode, bool anyKeyCloses,
                         int closeAfterMs) override;
    void releasePage(ActionHost *) override {}
    void goToPage(int index) override;
    void closePage() override;
    bool closeMainPage() override;
    void setWindowState(WindowState) override {}
    void minimizeApplication() override {}
    void restoreApplication() override {}
    MessageAnswer showMessage(const QString &text, const QString &caption,
                              MessageKind kind) override;
    void shellExecute(const ShellRequest &) override {}
    void showBrowserMessage(const QString &text) override { m_messages << text; }
    ObjectState *objectState(TAuObject &object) override;
    void setMenuItem(TMenuItemData &, ObjectSetting, const SettingValue &) override {}
    void setStatusPanelText(int, const QString &) override {}
    // Connections open and close only when the session starts and ends.
    void databaseCommand(TCommandType, const QString &) override {}
    void dataSetCommand(const DataSetRequest &request) override;
    std::optional<bool> dataSetState(TAuObject &dataSet, DataSetQuery query) override;
    std::optional<bool> databaseConnected(const QString &connection) override;

    TAuDBConnection *connectionNamed(const QString &name) const;
    void dataSetEvent(DataSetObject &dataSet, const QString &eventName);

    // What tests look at.
    const QList<int> &history() const { return m_history; }
    RunSession &run() { return m_run; }
    const QByteArray &token() const { return m_token; }
    quint64 seq() const { return m_seq; }
    bool loginShown() const { return m_loginShown; }

private:
    // ErrorSink: errors a web page does not show go to the server's log.
    void report(const QString &text, const QString &caption, SinkLevel level) override;

    void initMainPage();
    bool showWebPage(int index, bool isSub);
    std::unique_ptr<WebPage> loadPage(int index);
    void subPageGoBack();
    void webAppExit();
    void retire(std::unique_ptr<WebPage> page);

    void openConnections();
    void doDBObjects();
    BoundView boundView(const TAuObject &object);
    // A lookup's choices (its list field) with the key of each in `keys`.
    QStringList lookupChoices(const TAuObject &object, QStringList *keys);
    void navigatorClick(TAuObject &navigator, const QString &button);
    void gridClick(TAuObject &grid, const QString &row);
    void applyValues(const WebRequest &request);
    void applyBoundValue(TAuObject &object, const QString &value);
    void runEvent(TAuObject &object);
    WebResponse loginEvent(const WebRequest &request);

    WebResponse document(const QString &title, const QString &body, int status = 200);
    WebResponse pageResponse();
    WebResponse loginResponse(int status = 200);
    WebResponse endResponse();

    const WebProject &m_project;
    QString m_client;
    RunSession m_run;
    TAuActionsGroup m_customMethods;
    TAuActionsGroup m_customEvents;
    Executor m_exec;
    // The session's own connections, over its own copies of their settings.
    std::vector<std::unique_ptr<TObjectProps>> m_connectionProps;
    std::vector<std::unique_ptr<TAuDBConnection>> m_connections;
    QByteArray m_token;
    quint64 m_seq = 1;
    std::unique_ptr<WebPage> m_page;
    // Pages replaced while an event ran on them: freed once it has ended.
    std::vector<std::unique_ptr<WebPage>> m_retired;
    QList<int> m_history; // the parent index of each sub-page shown
    QStringList m_messages;
    QString m_sessionError;
    bool m_loginShown = false;
    int m_loginCount = 0;
    bool m_loading = false;
    bool m_ended = false;
};

} // namespace pw::web
