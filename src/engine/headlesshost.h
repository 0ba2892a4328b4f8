#pragma once

#include "engine/actionhost.h"
#include "engine/objectstate.h"
#include "model/appstate.h"
#include "model/runsession.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

namespace pw {

class Executor;

// The databases of a headless page, supplied by the database layer
// (database/headlessdatabase.h); without them the defaults say that
// databases are not available.
class HeadlessDatabases
{
public:
    virtual ~HeadlessDatabases();
    virtual void databaseCommand(TCommandType command, const QString &connection) = 0;
    virtual void dataSetCommand(const DataSetRequest &request) = 0;
    virtual std::optional<bool> dataSetState(TAuObject &dataSet, DataSetQuery query) = 0;
    virtual std::optional<bool> databaseConnected(const QString &connection) = 0;
};

// The state of an object on a page without windows, kept beside its record:
// seeded from the record's property roles (text, lines or caption, checked,
// items, item index, background) when first asked for, and written back to
// them by the setters. Objects without props keep it in memory only.
class HeadlessObjectState : public ObjectState
{
public:
    explicit HeadlessObjectState(TAuObject &record);

    QString text;
    qint32 color = 0;
    bool checked = false;
    int itemIndex = -1;
    int itemCount = 0;
    bool hasPicture = false;
    QString fontName;

    QString stateText() const override { return text; }
    std::optional<SelectionState> stateSelection() const override;
    QString stateItemText(int index) const override;
    QVariant stateValue() const override;
    void applySetting(ObjectSetting setting, const SettingValue &value) override;

private:
    TAuObject &m_record;
};

// A host without windows, for tests and the command-line tool: it records
// what a page would do (pages opened and closed, messages, objects set, shell
// requests) as lines of text in log, answers messages from a script, and keeps
// the state of objects in memory. It runs for one session: the project
// variables are the session's, and action errors also reach its sink. Databases come from
// `databases` when set; reports and charts keep the defaults: they say that they are not available.
class HeadlessHost : public ActionHost
{
public:
    // A host for the page of that index, or with no page (-1) for the
    // project's start and exit lists.
    explicit HeadlessHost(RunSession &session, int pageIndex = -1, RunMode mode = RunMode::Desktop);
    ~HeadlessHost() override;

    // Host
    RunMode runMode() const override { return m_mode; }
    TAppScriptType scriptType() const override { return m_state.Project.AppScriptType; }
    OwnedList<TVariable> *pageVariables() override { return hasPage() ? &variables : nullptr; }
    OwnedList<TVariable> *projectVariables() override { return &m_session.Variables; }
    void showActionError(const QString &message) override;

    // ActionHost
    bool hasPage() const override { return m_pageIndex >= 0; }
    int pageIndex() const override { return m_pageIndex; }
    bool isModal() const override { return m_modal; }
    TAuObject *pageRoot() override { return hasPage() ? &root : nullptr; }
    OwnedList<TMenuItemData> *menuItems() override { return hasPage() ? &menu : nullptr; }
    OwnedList<TStatusPanelData> *statusPanels() override { return hasPage() ? &panels : nullptr; }
    TAuActionsGroup *pageCustomMethods() override { return hasPage() ? &customMethods : nullptr; }
    qint32 formResult() const override { return m_formResult; }
    void setFormResult(qint32 result) override;

    ActionHost *openPage(int index, PageOpenMode mode, bool anyKeyCloses,
                         int closeAfterMs) override;
    void releasePage(ActionHost *closedModalPage) override;
    void goToPage(int index) override;
    void closePage() override;
    bool closeMainPage() override;
    void setWindowState(WindowState state) override;
    void minimizeApplication() override;
    void restoreApplication() override;
    MessageAnswer showMessage(const QString &text, const QString &caption,
                              MessageKind kind) override;
    void shellExecute(const ShellRequest &request) override;
    ObjectState *objectState(TAuObject &object) override { return &stateOf(object); }
    void setObject(TAuObject &object, ObjectSetting setting, const SettingValue &value) override;
    void setMenuItem(TMenuItemData &item, ObjectSetting setting,
                     const SettingValue &value) override;
    void setStatusPanelText(int index, const QString &text) override;
    void databaseCommand(TCommandType command, const QString &connection) override;
    void dataSetCommand(const DataSetRequest &request) override;
    std::optional<bool> dataSetState(TAuObject &dataSet, DataSetQuery query) override;
    std::optional<bool> databaseConnected(const QString &connection) override;
    HeadlessDatabases *databases = nullptr; // not owned
    int shellExecuteResult(const ShellRequest &request) override;
    QString pageCaption() const override { return caption; }
    void setPageCaption(const QString &text) override;
    void setPageVisible(bool visible) override;
    void setCloseQueryAnswer(bool answer) override;
    bool callCustomMethod(const QString &name) override;
    void clickMenuItem(TMenuItemData &item) override;
    ActionHost *mainPageHost() override { return mainPage; }

    HeadlessObjectState &stateOf(TAuObject &object);
    void setModal(bool modal) { m_modal = modal; }
    bool closed() const { return m_closed; }
    AppState &appState() const { return m_state; }
    RunSession &session() const { return m_session; }

    // The page's content; tests and the tool fill these.
    TAuObject root;
    OwnedList<TMenuItemData> menu;
    OwnedList<TStatusPanelData> panels;
    TAuActionsGroup customMethods;
    OwnedList<TVariable> variables;

    // Answers to the coming message boxes, first first; when none is left
    // the first button is taken (OK or Yes).
    QList<MessageAnswer> answers;
    // The results that the coming modal pages close with (default 0).
    QList<qint32> modalResults;
    // Whether the application has a main page that closeMainPage can close.
    bool hasMainPage = false;
    ActionHost *mainPage = nullptr; // what GetMainForm answers; not owned
    // Runs custom methods and menu clicks when set; not owned.
    Executor *executor = nullptr;
    // The codes the coming shell requests give (default 42, done).
    QList<int> shellResults;
    QString caption;
    bool canClose = true; // the close query's answer

    QStringList log;
    QStringList errors;

private:
    QString pageName(int index) const;
    QString objectName(const TAuObject &object) const;
    void record(const QString &line);

    RunSession &m_session;
    AppState &m_state;
    int m_pageIndex;
    RunMode m_mode;
    bool m_modal = false;
    bool m_closed = false;
    bool m_mainClosing = false;
    qint32 m_formResult = 0;
    std::unordered_map<const TAuObject *, HeadlessObjectState> m_objects;
    std::vector<std::unique_ptr<HeadlessHost>> m_openModal;
    std::vector<std::unique_ptr<HeadlessHost>> m_shown; // pages opened without waiting
    HeadlessHost *m_parent = nullptr;
};

// Names used in the log.
QString MessageKindName(MessageKind kind);
QString MessageAnswerName(MessageAnswer answer);

} // namespace pw
