/*
 * Runs one browser client's copy of a web project: its own database connections, custom methods
 * and events, the page shown with its data sets, and the state of that page's objects. Requests
 * enter through page() and event(); event() checks the session token and the page sequence number,
 * writes the posted "v.<tag>" values, handles navigator and grid clicks, runs the object's actions
 * and renders the whole page again. showWebPage replaces the page, and while actions are running
 * the old page goes to m_retired until runEvent clears it. A project with a user name shows a
 * login form first, with failed logins throttled per client address. Each document carries m_token
 * and m_seq, which the next event must send back.
 */
#include "web/websession_p.h"

#include "database/datasetobject.h"
#include "engine/targets.h"
#include "objects/props/basicprops.h"
#include "objects/props/chartprops.h"
#include "objects/props/connectionprops.h"
#include "objects/props/dataawareprops.h"
#include "objects/props/inputprops.h"
#include "objects/props/typeregistry.h"
#include "reports/chartpainter.h"
#include "storage/pageblock.h"
#include "storage/records.h"
#include "storage/streams.h"
#include "web/webhtml.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <new>
#include <stdexcept>

namespace pw::web {

namespace {

// Shown when a page cannot be read, and by pageResponse when there is no page and no session error
// to report.
const QString kPageError = QStringLiteral("Create web page error!");

// Returns the value of the first form entry with exactly this name, or an empty string. *present
// lets a caller tell a missing field from an empty one, as event() needs for "arg".
QString field(const WebRequest &request, QStringView name, bool *present = nullptr)
{
    for (const auto &[key, value] : request.form) {
        if (key == name) {
            if (present)
                *present = true;
            return value;
        }
    }
    if (present)
        *present = false;
    return QString();
}

// Compares without a timing that depends on where the texts differ or how long they are.
bool sameSecret(const QString &a, const QString &b)
{
    // Both texts become 32-byte digests, so the loop always runs over the same length, and OR-ing
    // the XORs has no early exit.
    const QByteArray ha = QCryptographicHash::hash(a.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray hb = QCryptographicHash::hash(b.toUtf8(), QCryptographicHash::Sha256);
    unsigned char diff = 0;
    for (qsizetype i = 0; i < ha.size(); ++i)
        diff |= static_cast<unsigned char>(ha[i] ^ hb[i]);
    return diff == 0;
}

// 16 bytes from the system generator, filled as four 32-bit words, then hex-encoded to 32
// characters.
QByteArray newToken()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                         reinterpret_cast<quint32 *>(bytes.data() + bytes.size()));
    return bytes.toHex();
}

// Nothing for empty text, for text that is not a whole number, or for a number that does not fit
// an int; negative values pass, so callers check the range.
std::optional<int> parseIndex(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A chart is drawn anew for each rendering, as a picture of its size, from
// its data strings and the page's data sets as they are now.
QString chartUrl(const TAuObject &o, const ChartDataSets &dataSets)
{
    // Non-chart objects, empty sizes and sizes beyond kMaxPictureSide on either side give no
    // picture.
    const auto *chart = dynamic_cast<const TAuDBChartProps *>(o.Properties.get());
    if (!chart || o.Width <= 0 || o.Height <= 0 || o.Width > kMaxPictureSide ||
        o.Height > kMaxPictureSide)
        return QString();
    // One loaded series per entry of chart->Series, in the same order.
    ChartValues values;
    for (const TAuChartSeriesProps &series : chart->Series)
        values.series << LoadChartSeries(series, dataSets);
    const QImage image = ChartPicture(*chart, values, QSize(o.Width, o.Height));
    if (image.isNull())
        return QString();
    // The PNG is encoded in memory and returned as a data URL, so the picture travels inside the
    // HTML.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// Rows a grid without a row limit shows at most.
constexpr int kMaxGridRows = 500;

// Fetches up to the row; false when the data set has fewer rows.
bool fetchRow(DataSet &ds, int row)
{
    // Fetches in batches of at least 64 rows, or up to the row if that is further. With 10 rows
    // fetched and row 200 asked for, fetchMore(191) is called, and the loop repeats only while the
    // set can fetch more.
    while (row >= ds.fetchedCount() && ds.canFetchMore())
        ds.fetchMore(std::max(64, row + 1 - ds.fetchedCount()));
    return row < ds.fetchedCount();
}

// The first row a grid shows: the first record, or the current one.
int gridStart(const TAuDBGridProps &grid, const DataSet &ds)
{
    // recNo() may be negative, for example on an empty set, and is then clamped to 0.
    return grid.WebFromStart ? 0 : std::max(ds.recNo(), 0);
}

} // namespace

// The token is made once per session and stays the same for all its documents.
UserSession::UserSession(const WebProject &project, const QString &clientAddress)
    : m_project(project), m_client(clientAddress), m_run(project.state, this),
      m_exec(m_run, const_cast<MethodCatalog *>(&project.catalog)), m_token(newToken())
{
    m_run.setMessagesAllowed(false);
    // The application's custom methods and events are the session's own: their
    // locals change while they run.
    {
        // The methods and events are read from the project's stored bytes into session-owned
        // groups. On a failure m_sessionError is set, which skips the connections and leaves the
        // session without a page.
        InStream methods(m_project.customMethods);
        InStream events(m_project.customEvents);
        if (!ReadActionsGroup(methods, m_customMethods) ||
            !ReadActionsGroup(events, m_customEvents))
            m_sessionError = QStringLiteral("Failed to load the application's custom methods.");
    }
    // The executor points at the member, so the session's own copies are the ones that run.
    m_exec.setCustomMethods(&m_customMethods);
    // runEvent logs an action list that exceeds this budget.
    m_exec.setTimeBudget(m_project.options.timeBudgetMs);
    // Errors while starting reach this session's log, not a message box.
    RunSession::Scope scope(m_run);
    if (m_sessionError.isEmpty())
        openConnections();
    // With a user name set, the main page loads only after loginEvent accepts the login.
    if (!m_project.state.Project.UserName.isEmpty())
        m_loginShown = true;
    else
        initMainPage();
}

UserSession::~UserSession()
{
    // The scope is entered so that errors from closing reach this session's log, as during start.
    RunSession::Scope scope(m_run);
    // The page's data sets and objects go before the connections, the
    // variables and the methods.
    m_retired.clear();
    m_page.reset();
    for (const auto &c : m_connections)
        c->DoClose();
    m_connections.clear();
}

// Each stored connection's settings are copied by saving them through the codec and loading them
// into a new object. The copy has DBConnected cleared before the connection is built, and is
// opened only if the stored flag was set. The copy is kept in m_connectionProps next to its
// connection. The first failure to open ends the loop: earlier connections stay, later ones are
// not made.
void UserSession::openConnections()
{
    const ConnectionBlockCodec *codec = m_project.ctx.connections;
    try {
        for (const TObjectProps &stored : m_project.state.DBConnections) {
            QByteArray bytes;
            OutStream out(&bytes);
            // A missing codec counts as a failed copy, and every failure here ends in the catch
            // below.
            if (!codec || !codec->save(out, stored) || !out.flush())
                throw std::runtime_error("copy");
            InStream in(bytes);
            std::unique_ptr<TObjectProps> props = codec->create();
            if (!codec->load(in, *props))
                throw std::runtime_error("copy");
            auto *settings = dynamic_cast<TAuDBConnectionProps *>(props.get());
            if (!settings)
                throw std::runtime_error("type");
            const bool open = settings->DBConnected;
            settings->DBConnected = false;
            auto connection = std::make_unique<TAuDBConnection>(*settings);
            connection->setBusyTimeout(5000);
            m_connectionProps.push_back(std::move(props));
            m_connections.push_back(std::move(connection));
            if (open && !m_connections.back()->DoOpen(0)) {
                m_sessionError = QStringLiteral("Failed to open database connections.");
                m_project.log(m_sessionError + u' ' + m_connections.back()->lastError());
                return;
            }
        }
    } catch (const std::exception &) {
        m_sessionError = QStringLiteral("Failed to load database connections");
        m_project.log(m_sessionError);
    }
}

// Linear search by name. With duplicate names the first wins; an unknown name gives nullptr.
TAuDBConnection *UserSession::connectionNamed(const QString &name) const
{
    for (const auto &c : m_connections)
        if (c->name() == name)
            return c.get();
    return nullptr;
}

// Sends the page data sets' connection lookups and events back to the session.
WebDataSets::WebDataSets(UserSession &session, TAuObject &root)
    : PageDataSets(session), m_session(session), m_root(root)
{}

TAuDBConnection *WebDataSets::connection(const QString &name)
{
    return m_session.connectionNamed(name);
}

void WebDataSets::fireEvent(DataSetObject &dataSet, const QString &eventName)
{
    m_session.dataSetEvent(dataSet, eventName);
}

// Runs only the first non-empty action list whose StringParam equals the event name, and nothing
// once the session has ended.
void UserSession::dataSetEvent(DataSetObject &dataSet, const QString &eventName)
{
    TObjectProps *props = dataSet.object().Properties.get();
    TAuActionsGroup *events = props ? PropsCustomEvents(*props) : nullptr;
    if (!events || m_ended)
        return;
    for (TAuActions &list : events->ActionsGroup) {
        if (list.StringParam != eventName || list.Actions.isEmpty())
            continue;
        // Cleared before each run, as in runEvent, since showWebPage sets it to stop a list that
        // changed the page.
        m_loading = false;
        m_exec.RunEvent(list, *this);
        return;
    }
}

// The view one object is rendered with. Invisible objects get an empty view, charts get only a
// picture, and other objects need a binding type and an active data set found by the name in their
// DataSet role.
BoundView UserSession::boundView(const TAuObject &o)
{
    BoundView b;
    if (!o.Visible)
        return b;
    if (o.ObjectType == otDBChart) {
        b.pictureUrl = chartUrl(o, [this](const QString &name) -> DataSet * {
            DataSetObject *d = m_page->dataSets ? m_page->dataSets->dataSetObject(name) : nullptr;
            return d ? &d->dataSet() : nullptr;
        });
        return b;
    }
    const TObjectProps *props = o.Properties.get();
    if (!props || !m_page->dataSets || !objectTypeInfo(o.ObjectType).binding)
        return b;
    DataSetObject *d =
        m_page->dataSets->dataSetObject(PropsRoleValue(*props, PropRole::DataSet).toString());
    if (!d || !d->dataSet().active())
        return b;
    DataSet &ds = d->dataSet();
    if (const auto *grid = dynamic_cast<const TAuDBGridProps *>(props)) {
        QList<int> fields;
        // With no configured columns every field is shown under its own name. Otherwise the next
        // loop adds the configured columns, and a column whose field is not found gives empty
        // cells (f is -1).
        if (grid->Columns.isEmpty()) {
            for (int i = 0; i < ds.fieldCount(); ++i) {
                fields << i;
                b.columns << ds.field(i).name;
            }
        }
        for (const TGridColumn &c : grid->Columns) {
            fields << ds.fieldIndex(c.FieldName);
            b.columns << (c.TitleCaption.isEmpty() ? c.FieldName : c.TitleCaption);
        }
        // The row limit is WebRowLimit capped at kMaxGridRows. For example, a limit of 20 with the
        // current record at 37 and WebFromStart off shows rows 37 to 56, with currentRow 0.
        const int start = gridStart(*grid, ds);
        const int limit =
            grid->WebRowLimit > 0 ? std::min(grid->WebRowLimit, kMaxGridRows) : kMaxGridRows;
        // The loop stops at the limit or at the end of the data set, fetching more rows from it as
        // it goes.
        for (int r = start; r < start + limit && fetchRow(ds, r); ++r) {
            QStringList cells;
            for (int f : fields)
                cells << (f >= 0 ? ds.displayText(r, f) : QString());
            b.rows << cells;
        }
        // Relative to the first row shown, so with WebFromStart on it can lie past the shown rows.
        // It is -1 when the set has no current record.
        b.currentRow = ds.recNo() - start;
        return b;
    }
    const int field = ds.fieldIndex(PropsRoleValue(*props, PropRole::DataField).toString());
    // Other bound objects need a current record and a field that exists; otherwise hasRecord stays
    // false.
    if (ds.isEmpty() || ds.recNo() < 0 || field < 0)
        return b;
    b.hasRecord = true;
    if (o.ObjectType == otDBImage) {
        TPicture picture;
        // The field's raw bytes are wrapped as a picture so that PictureDataUrl can encode them.
        picture.ClassName = QStringLiteral("TPicture");
        picture.Data = ds.value(ds.recNo(), field).toByteArray();
        b.pictureUrl = PictureDataUrl(picture);
        return b;
    }
    b.text = ds.displayText(ds.recNo(), field);
    if (o.ObjectType == otDBLookupListBox || o.ObjectType == otDBLookupComboBox) {
        // The list shows the list field; the record holds the key.
        QStringList keys;
        b.items = lookupChoices(o, &keys);
        // A key that is not among the choices read shows empty text.
        const qsizetype at = keys.indexOf(ds.text(ds.recNo(), field));
        b.text = at >= 0 ? b.items[at] : QString();
    }
    return b;
}

// Fills items and *keys in step, so items[i] is the text for keys[i]. Object types other than the
// two lookup types leave the set name empty, and the result is an empty list. Only the first name
// of a ';'-separated ListField is used, and at most kMaxGridRows choices are read.
QStringList UserSession::lookupChoices(const TAuObject &o, QStringList *keys)
{
    QString set, keyField, listField;
    if (const auto *p = dynamic_cast<const TAuDBLookupListBoxProps *>(o.Properties.get()))
        set = p->ListDataSetName, keyField = p->KeyField, listField = p->ListField;
    else if (const auto *p = dynamic_cast<const TAuDBLookupComboBoxProps *>(o.Properties.get()))
        set = p->ListDataSetName, keyField = p->KeyField, listField = p->ListField;
    DataSetObject *d = m_page->dataSets ? m_page->dataSets->dataSetObject(set) : nullptr;
    if (!d || !d->dataSet().active())
        return {};
    DataSet &ds = d->dataSet();
    const int key = ds.fieldIndex(keyField);
    const int list = ds.fieldIndex(listField.section(u';', 0, 0));
    if (key < 0 || list < 0)
        return {};
    QStringList items;
    for (int r = 0; r < kMaxGridRows && fetchRow(ds, r); ++r) {
        keys->append(ds.text(r, key));
        items << ds.displayText(r, list);
    }
    return items;
}

void UserSession::navigatorClick(TAuObject &navigator, const QString &button)
{
    // The browser sends a button number n from 0 to 9. It runs commands[n] only when bit n of
    // VisibleButtons is set, so "2" needs the bit with value 4 and runs ctDataSetNext.
    static const TCommandType commands[] = {
        ctDataSetFirst,  ctDataSetPrior, ctDataSetNext, ctDataSetLast,   ctDataSetInsert,
        ctDataSetDelete, ctDataSetEdit,  ctDataSetPost, ctDataSetCancel, ctDataSetRefresh};
    const auto *props = dynamic_cast<const TAuDBNavigatorProps *>(navigator.Properties.get());
    const std::optional<int> index = parseIndex(button);
    if (!props || !index || *index < 0 || *index >= 10 || !(props->VisibleButtons & (1u << *index)))
        return;
    DataSetRequest request;
    request.command = commands[*index];
    // The data set is looked up by name among the page's objects and must be of a data set type.
    request.dataSet = FindPageObject(pageRoot(), props->DataSetName, apstNone);
    if (!request.dataSet || !typeIsDataSet(request.dataSet->ObjectType))
        return;
    m_loading = false;
    RunSession::Scope scope(m_run);
    dataSetCommand(request);
}

void UserSession::gridClick(TAuObject &grid, const QString &row)
{
    const auto *props = dynamic_cast<const TAuDBGridProps *>(grid.Properties.get());
    const std::optional<int> index = parseIndex(row);
    // The row number is relative to the first row the grid shows, so with a start of 37 a click on
    // "3" moves to record 40. Grids without WebRowClick ignore clicks.
    if (!props || !props->WebRowClick || !index || *index < 0 || !m_page->dataSets)
        return;
    DataSetObject *d = m_page->dataSets->dataSetObject(props->DataSetName);
    if (!d || !d->dataSet().active())
        return;
    DataSet &ds = d->dataSet();
    const int limit = props->WebRowLimit > 0 ? props->WebRowLimit : kMaxGridRows;
    const int target = gridStart(*props, ds) + *index;
    // Only a row the grid shows can be clicked.
    if (*index < limit && fetchRow(ds, target)) {
        m_loading = false;
        RunSession::Scope scope(m_run);
        ds.moveTo(target);
    }
}

void UserSession::doDBObjects()
{
    // Each page shown gets new data sets, built on its panel object.
    m_page->dataSets = std::make_unique<WebDataSets>(*this, *m_page->data.PanelObject);
    m_page->dataSets->prepareDataSets(false);
}

void UserSession::dataSetCommand(const DataSetRequest &request)
{
    if (m_page && m_page->dataSets)
        m_page->dataSets->dataSetCommand(request);
}

std::optional<bool> UserSession::dataSetState(TAuObject &dataSet, DataSetQuery query)
{
    // Without a page or data sets the answer is false, not the empty result.
    if (!m_page || !m_page->dataSets)
        return false;
    return m_page->dataSets->dataSetState(dataSet, query);
}

std::optional<bool> UserSession::databaseConnected(const QString &connection)
{
    const TAuDBConnection *c = connectionNamed(connection);
    // An unknown connection name gives no answer rather than false.
    return c ? std::optional<bool>(c->Connected()) : std::nullopt;
}

void UserSession::report(const QString &text, const QString &caption, SinkLevel)
{
    // Messages are logged, never shown, in the form "caption: text".
    m_project.log(caption.isEmpty() ? text : caption + QStringLiteral(": ") + text);
}

void UserSession::showActionError(const QString &message)
{
    m_project.log(message);
}

// --- Pages ----------------------------------------------------------------------

void UserSession::initMainPage()
{
    // A reload after the first page keeps what is shown.
    if (!m_history.isEmpty())
        return;
    // The old page goes first, kept only if actions are running. With a session error there is no
    // page, and pageResponse shows the error.
    retire(std::move(m_page));
    if (!m_sessionError.isEmpty())
        return;
    showWebPage(0, true);
}

std::unique_ptr<WebPage> UserSession::loadPage(int index)
{
    // The index must be valid for both Forms and pages; showWebPage checks it against pages.
    const TFormData &form = m_project.state.Project.Forms[static_cast<std::size_t>(index)];
    auto page = std::make_unique<WebPage>();
    page->index = index;
    page->title = form.WebFormCaption;
    page->color = form.WebFormColor;
    InStream s(m_project.pages[index]);
    // A block that cannot be read, or any object that is not a web type, makes the page unusable:
    // the result is null.
    if (!ReadPageBlock(s, page->data, m_project.ctx))
        return nullptr;
    // Web pages hold only the web types, flat.
    for (const TAuObject &o : page->objects())
        if (!IsWebObject(o))
            return nullptr;
    return page;
}

bool UserSession::showWebPage(int index, bool isSub)
{
    // An index out of range changes nothing and returns false.
    if (index < 0 || index >= m_project.pages.size())
        return false;
    RunSession::Scope scope(m_run);
    std::unique_ptr<WebPage> page;
    try {
        page = loadPage(index);
    } catch (const std::bad_alloc &) {
        page.reset();
    }
    if (!page) {
        // The page shown stays as it is.
        m_messages << kPageError;
        m_project.log(QStringLiteral("The page \"%1\" could not be read.")
                          .arg(m_project.state.Project.Forms[std::size_t(index)].FormName));
        return false;
    }
    // The page being left, or -1 when none is shown.
    const int parent = m_page ? m_page->index : -1;
    retire(std::move(m_page));
    m_page = std::move(page);
    if (isSub) {
        m_history.append(parent);
        // History keeps at least one entry and drops the oldest past historyCap. With a cap of 3
        // and history [0,2,5], opening 7 gives [2,5,7].
        while (m_history.size() > std::max(1, m_project.options.historyCap))
            m_history.removeFirst();
    }
    // A new sequence number makes event() ignore events from documents rendered for the old page.
    ++m_seq;
    objectsChanged();
    scopesChanged();
    // Data sets are built only after the page is installed, so their events already find it as
    // m_page.
    doDBObjects();
    // The list that changed the page stops here.
    m_loading = true;
    if (runDepth() > 0)
        pw::AbandonRun(*this);
    return true;
}

// While actions run, the old page is moved to m_retired and outlives the run that replaced it;
// otherwise it is destroyed when this function returns.
void UserSession::retire(std::unique_ptr<WebPage> page)
{
    if (page && runDepth() > 0)
        m_retired.push_back(std::move(page));
}

void UserSession::subPageGoBack()
{
    // An empty history, or a -1 entry from a page opened with no page before it, ends the
    // application instead.
    if (m_history.isEmpty() || m_history.last() < 0) {
        webAppExit();
        return;
    }
    const int parent = m_history.takeLast();
    // Going back pushes nothing onto the history.
    showWebPage(parent, false);
}

void UserSession::webAppExit()
{
    // From now on every request gets the end document; StopRequested and AbandonRun stop actions
    // that are running.
    m_ended = true;
    m_run.StopRequested = true;
    if (runDepth() > 0)
        pw::AbandonRun(*this);
}

// Every other mode opens the page as a sub page. No host object is returned.
ActionHost *UserSession::openPage(int index, PageOpenMode mode, bool, int)
{
    // A page over the whole screen has no meaning in a browser.
    if (mode != PageOpenMode::FullScreenBackground)
        showWebPage(index, true);
    return nullptr;
}

void UserSession::goToPage(int index)
{
    showWebPage(index, false);
}

void UserSession::closePage()
{
    subPageGoBack();
}

bool UserSession::closeMainPage()
{
    webAppExit();
    return true;
}

// The text is queued for the next document. Every message is answered Ok, as the browser cannot
// reply within the same request.
MessageAnswer UserSession::showMessage(const QString &text, const QString &, MessageKind)
{
    m_messages << text;
    return MessageAnswer::Ok;
}

// A state is made on first use and kept by the page, keyed by the object's address, so the states
// go when the page is replaced.
ObjectState *UserSession::objectState(TAuObject &object)
{
    if (!m_page)
        return nullptr;
    auto it = m_page->states.find(&object);
    if (it == m_page->states.end())
        it = m_page->states.try_emplace(&object, object).first;
    return &it->second;
}

// --- Requests -------------------------------------------------------------------

WebResponse UserSession::page(const WebRequest &)
{
    if (m_ended)
        return endResponse();
    if (m_loginShown)
        return loginResponse();
    return pageResponse();
}

WebResponse UserSession::event(const WebRequest &request)
{
    // Checked before anything else, so a bad token gets 403 even from an ended session.
    if (!sameSecret(field(request, u"token"), QString::fromLatin1(m_token))) {
        WebResponse forbidden;
        forbidden.status = 403;
        forbidden.contentType = "text/plain; charset=utf-8";
        forbidden.body = "Forbidden";
        return forbidden;
    }
    if (m_ended)
        return endResponse();
    if (m_loginShown)
        return loginEvent(request);
    // An event from a page shown before runs nothing.
    if (field(request, u"seq") != QString::number(m_seq) || !m_page)
        return pageResponse();
    // Values are written before any click is handled, so actions and navigation see what was
    // typed.
    applyValues(request);
    const std::optional<int> tag = parseIndex(field(request, u"tag"));
    const QString kind = field(request, u"event");
    OwnedList<TAuObject> &objects = m_page->objects();
    // The tag is the object's index in the page, the same index pageResponse renders as its
    // data-tag.
    if (tag && *tag >= 0 && *tag < objects.count()) {
        TAuObject &object = objects[static_cast<std::size_t>(*tag)];
        const WebHandler handler = HandlerOf(object);
        const bool matches = (kind == QLatin1String("click") && handler == WebHandler::Click) ||
                             (kind == QLatin1String("change") && handler == WebHandler::Change);
        const bool live = object.Visible && object.Enable;
        bool hasArg = false;
        const QString arg = field(request, u"arg", &hasArg);
        // Navigator and grid clicks carry an "arg" and are handled before the object's own actions
        // run, if its handler is a click.
        if (live && hasArg && kind == QLatin1String("click")) {
            if (object.ObjectType == otDBNavigator)
                navigatorClick(object, arg);
            else if (object.ObjectType == otDBGrid)
                gridClick(object, arg);
        }
        if (live && matches)
            runEvent(object);
    }
    // Actions may have ended the application, so this is checked after they run.
    return m_ended ? endResponse() : pageResponse();
}

void UserSession::runEvent(TAuObject &object)
{
    m_loading = false;
    m_exec.RunEvent(object.OnClickActions, *this);
    if (m_exec.timedOut())
        m_project.log(
            QStringLiteral("The actions of \"%1\" ran longer than %2 ms and were stopped.")
                .arg(object.ObjectName)
                .arg(m_project.options.timeBudgetMs));
    // Pages retired while the actions ran are freed once the actions return.
    m_retired.clear();
}

void UserSession::applyValues(const WebRequest &request)
{
    // Fields named "v.<tag>" carry values. Unknown tags, and objects that are invisible, disabled
    // or without properties, are skipped.
    OwnedList<TAuObject> &objects = m_page->objects();
    for (const auto &[key, value] : request.form) {
        if (!key.startsWith(QLatin1String("v.")))
            continue;
        const std::optional<int> tag = parseIndex(key.mid(2));
        if (!tag || *tag < 0 || *tag >= objects.count())
            continue;
        TAuObject &o = objects[static_cast<std::size_t>(*tag)];
        // What the browser cannot change on the page, it cannot change here.
        if (!o.Visible || !o.Enable || !o.Properties)
            continue;
        ObjectState *state = objectState(o);
        SettingValue setting;
        switch (o.ObjectType) {
        case otEdit: {
            const auto *p = dynamic_cast<const TAuEditProps *>(o.Properties.get());
            // For example, MaxLength 5 turns "abcdefg" into "abcde".
            setting.text = p && p->MaxLength > 0 ? value.left(p->MaxLength) : value;
            state->applySetting(ObjectSetting::Text, setting);
            break;
        }
        case otMemo: {
            const auto *p = dynamic_cast<const TAuMemoProps *>(o.Properties.get());
            if (!p || p->ReadOnly)
                break;
            setting.text = QString(value).replace(QLatin1String("\r\n"), QLatin1String("\n"));
            state->applySetting(ObjectSetting::Text, setting);
            break;
        }
        case otCheckBox:
        case otRadioButton:
            // Any value other than "1" or "0" is ignored.
            if (value != QLatin1String("1") && value != QLatin1String("0"))
                break;
            state->applySetting(value == QLatin1String("1") ? ObjectSetting::Selected
                                                            : ObjectSetting::Unselected,
                                setting);
            break;
        case otListBox:
        case otComboBox: {
            // Only the first comma-separated index counts, so "2,5" selects item 2. An index of -1
            // unselects, and an index at or past the current item count is ignored.
            const std::optional<int> index = parseIndex(value.section(u',', 0, 0));
            const std::optional<SelectionState> now = state->stateSelection();
            if (!index || !now || *index < -1 || *index >= now->itemCount)
                break;
            setting.number = *index;
            state->applySetting(*index < 0 ? ObjectSetting::Unselected : ObjectSetting::Selected,
                                setting);
            break;
        }
        default:
            applyBoundValue(o, value);
            break;
        }
    }
}

// Writes a posted value into the current record's bound field. It does nothing when the object is
// read-only, or the data set is missing, inactive, read-only or without a current record. Each
// type turns the value into field text first.
void UserSession::applyBoundValue(TAuObject &o, const QString &value)
{
    const TObjectProps *props = o.Properties.get();
    if (!objectTypeInfo(o.ObjectType).binding || !m_page->dataSets ||
        PropsRoleValue(*props, PropRole::ReadOnly).toBool())
        return;
    DataSetObject *d =
        m_page->dataSets->dataSetObject(PropsRoleValue(*props, PropRole::DataSet).toString());
    if (!d || !d->dataSet().active() || d->dataSet().readOnly())
        return;
    DataSet &ds = d->dataSet();
    const int field = ds.fieldIndex(PropsRoleValue(*props, PropRole::DataField).toString());
    if (field < 0 || ds.isEmpty() || ds.recNo() < 0)
        return;
    // Turns a posted index into an entry of the list: "1" with [a,b,c] gives "b", while "-1" or
    // "3" give nothing.
    const auto item = [&](const QStringList &items) -> std::optional<QString> {
        const std::optional<int> index = parseIndex(value.section(u',', 0, 0));
        if (!index || *index < 0 || *index >= items.size())
            return std::nullopt;
        return items[*index];
    };
    std::optional<QString> text;
    switch (o.ObjectType) {
    case otDBEdit:
    case otDBMemo: {
        const auto *edit = dynamic_cast<const TAuDBEditProps *>(props);
        const auto *memo = dynamic_cast<const TAuDBMemoProps *>(props);
        const qint32 max = edit ? edit->MaxLength : memo ? memo->MaxLength : 0;
        // The value is truncated before CRLF becomes LF, so each line break counts as two
        // characters toward MaxLength.
        text = max > 0 ? value.left(max) : value;
        text->replace(QLatin1String("\r\n"), QLatin1String("\n"));
        break;
    }
    case otDBCheckBox: {
        const auto *p = dynamic_cast<const TAuDBCheckBoxProps *>(props);
        if (p && (value == QLatin1String("1") || value == QLatin1String("0")))
            text = value == QLatin1String("1") ? p->ValueChecked : p->ValueUnchecked;
        break;
    }
    case otDBListBox:
    case otDBComboBox:
        text = item(PropsRoleValue(*props, PropRole::Items).toStringList());
        break;
    case otDBLookupListBox:
    case otDBLookupComboBox: {
        QStringList keys;
        lookupChoices(o, &keys);
        text = item(keys);
        break;
    }
    case otDBRadioGroup: {
        // The stored values are Values, or Items when Values is empty.
        if (const auto *p = dynamic_cast<const TAuDBRadioGroupProps *>(props))
            text = item(p->Values.isEmpty() ? p->Items : p->Values);
        break;
    }
    default:
        break;
    }
    // An unchanged value leaves the record as it is, not in edit mode.
    if (!text || *text == ds.text(ds.recNo(), field))
        return;
    RunSession::Scope scope(m_run);
    // A record in Browse state is put into edit first, and nothing is written if that fails; a
    // record already being edited or inserted is written directly.
    if (ds.state() == DataSetState::Browse && !ds.edit())
        return;
    ds.setFieldValue(field, *text);
}

// Handles the login form's buttons. "cancel" ends the session, and any tag other than "ok" only
// renders the form again.
WebResponse UserSession::loginEvent(const WebRequest &request)
{
    const QString tag = field(request, u"tag");
    if (tag == QLatin1String("cancel")) {
        webAppExit();
        return endResponse();
    }
    if (tag != QLatin1String("ok"))
        return loginResponse();
    // The wait is in milliseconds and rounded up to whole seconds for the message and Retry-After:
    // a wait of 1500 gives 2.
    if (const qint64 wait = m_project.throttle.waitFor(m_client); wait > 0) {
        const qint64 seconds = (wait + 999) / 1000;
        m_messages << QStringLiteral("Too many failed logins. Please try again in %1 seconds.")
                          .arg(seconds);
        WebResponse r = loginResponse(429);
        r.headers.append({"Retry-After", QByteArray::number(seconds)});
        return r;
    }
    const TAutoRunProject &p = m_project.state.Project;
    // Both always compared: the time does not tell which one was wrong.
    const bool userOk = sameSecret(field(request, u"v.user"), p.UserName);
    const bool passwordOk = sameSecret(field(request, u"v.password"), p.Password);
    if (userOk && passwordOk) {
        // A successful login clears the client's throttle and loads the main page, and the
        // response asks for a new session id.
        m_project.throttle.succeeded(m_client);
        m_loginShown = false;
        initMainPage();
        WebResponse r = pageResponse();
        r.renewSessionId = true;
        return r;
    }
    m_project.throttle.failed(m_client);
    m_project.log(QStringLiteral("A failed login from %1.").arg(m_client));
    // Besides the per-address throttle, the third failure in one session ends the session.
    if (++m_loginCount >= 3) {
        webAppExit();
        return endResponse();
    }
    m_messages << p.LoginErrorMessage;
    return loginResponse();
}

// --- Documents ------------------------------------------------------------------

WebResponse UserSession::document(const QString &title, const QString &body, int status)
{
    // Queued messages are moved into this document and cleared, so each is shown once. With no
    // page the background is clBtnFace.
    PageDocument doc;
    doc.title = title;
    doc.background = CssColor(m_page ? m_page->color : clBtnFace);
    doc.token = m_token;
    doc.seq = m_seq;
    doc.body = body;
    doc.messages = m_messages;
    m_messages.clear();
    WebResponse r;
    r.status = status;
    r.body = RenderDocument(doc);
    return r;
}

WebResponse UserSession::pageResponse()
{
    if (!m_page) {
        // A session that could not start shows why, at the top left.
        const QString text = m_sessionError.isEmpty() ? kPageError : m_sessionError;
        return document(
            m_project.state.Project.AppTitle,
            QStringLiteral("<div class=\"pw-o pw-label\" style=\"left:0;top:0\">%1</div>")
                .arg(HtmlEscape(text)));
    }
    QString body;
    OwnedList<TAuObject> &objects = m_page->objects();
    // The loop index becomes the object's tag, which event() and applyValues resolve back to the
    // same object.
    for (int i = 0; i < objects.count(); ++i) {
        const TAuObject &o = objects[static_cast<std::size_t>(i)];
        body += RenderObject(o, i, boundView(o));
    }
    return document(m_page->title, body);
}

WebResponse UserSession::loginResponse(int status)
{
    const TAutoRunProject &p = m_project.state.Project;
    // Both edits start empty: nothing typed is ever sent back.
    const QString body =
        QStringLiteral(
            "<div id=\"pw-login\"><h1>%1</h1>"
            "<label for=\"pw-user\">%2</label><input id=\"pw-user\" type=\"text\" data-v=\"user\" "
            "autocomplete=\"username\">"
            "<label for=\"pw-password\">%3</label><input id=\"pw-password\" type=\"password\" "
            "data-v=\"password\" autocomplete=\"current-password\">"
            "<button type=\"button\" id=\"pw-ok\" data-tag=\"ok\" data-on=\"click\">%4</button>"
            "<button type=\"button\" id=\"pw-cancel\" data-tag=\"cancel\" "
            "data-on=\"click\">%5</button></div>")
            .arg(HtmlEscape(p.LoginTitle), HtmlEscape(p.UserLabel), HtmlEscape(p.PasswordLabel),
                 HtmlEscape(p.LoginButtonCaption), HtmlEscape(p.CancelButtonCaption));
    // The status is 429 when the login is throttled and 200 otherwise.
    return document(p.AppTitle, body, status);
}

WebResponse UserSession::endResponse()
{
    // Queued messages are dropped, so the end document shows only the terminate message.
    m_messages.clear();
    return document(m_project.state.Project.AppTitle,
                    QStringLiteral("<p class=\"pw-end\">%1</p>")
                        .arg(HtmlEscape(m_project.state.Project.TerminateMessage)));
}

} // namespace pw::web
