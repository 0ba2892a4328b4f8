#include "web/websession_p.h"

#include "objects/props/basicprops.h"
#include "objects/props/chartprops.h"
#include "objects/props/inputprops.h"
#include "reports/chartpainter.h"
#include "storage/pageblock.h"
#include "storage/records.h"
#include "storage/streams.h"
#include "web/webhtml.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <new>

namespace pw::web {

namespace {

const QString kPageError = QStringLiteral("Create web page error!");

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
    const QByteArray ha = QCryptographicHash::hash(a.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray hb = QCryptographicHash::hash(b.toUtf8(), QCryptographicHash::Sha256);
    unsigned char diff = 0;
    for (qsizetype i = 0; i < ha.size(); ++i)
        diff |= static_cast<unsigned char>(ha[i] ^ hb[i]);
    return diff == 0;
}

QByteArray newToken()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                         reinterpret_cast<quint32 *>(bytes.data() + bytes.size()));
    return bytes.toHex();
}

std::optional<int> parseIndex(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A chart is drawn anew for each rendering, as a picture of its size.
QString chartUrl(const TAuObject &o)
{
    const auto *chart = dynamic_cast<const TAuDBChartProps *>(o.Properties.get());
    if (!chart || o.Width <= 0 || o.Height <= 0 || o.Width > kMaxPictureSide ||
        o.Height > kMaxPictureSide)
        return QString();
    const QImage image = ChartPicture(*chart, DataStringValues(*chart), QSize(o.Width, o.Height));
    if (image.isNull())
        return QString();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

UserSession::UserSession(const WebProject &project, const QString &clientAddress)
    : m_project(project), m_client(clientAddress), m_run(project.state, this),
      m_exec(m_run, const_cast<MethodCatalog *>(&project.catalog)), m_token(newToken())
{
    m_run.setMessagesAllowed(false);
    // The application's custom methods and events are the session's own: their
    // locals change while they run.
    {
        InStream methods(m_project.customMethods);
        InStream events(m_project.customEvents);
        if (!ReadActionsGroup(methods, m_customMethods) ||
            !ReadActionsGroup(events, m_customEvents))
            m_sessionError = QStringLiteral("Failed to load the application's custom methods.");
    }
    m_exec.setCustomMethods(&m_customMethods);
    m_exec.setTimeBudget(m_project.options.timeBudgetMs);
    if (!m_project.state.Project.UserName.isEmpty())
        m_loginShown = true;
    else
        initMainPage();
}

UserSession::~UserSession()
{
    // The page's objects go before the session's variables and methods.
    m_retired.clear();
    m_page.reset();
}

void UserSession::report(const QString &text, const QString &caption, SinkLevel)
{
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
    retire(std::move(m_page));
    if (!m_sessionError.isEmpty())
        return;
    showWebPage(0, true);
}

std::unique_ptr<WebPage> UserSession::loadPage(int index)
{
    const TFormData &form = m_project.state.Project.Forms[static_cast<std::size_t>(index)];
    auto page = std::make_unique<WebPage>();
    page->index = index;
    page->title = form.WebFormCaption;
    page->color = form.WebFormColor;
    InStream s(m_project.pages[index]);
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
    if (index < 0 || index >= m_project.pages.size())
        return false;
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
    const int parent = m_page ? m_page->index : -1;
    retire(std::move(m_page));
    m_page = std::move(page);
    if (isSub) {
        m_history.append(parent);
        while (m_history.size() > std::max(1, m_project.options.historyCap))
            m_history.removeFirst();
    }
    // The list that changed the page stops here.
    m_loading = true;
    ++m_seq;
    objectsChanged();
    scopesChanged();
    if (runDepth() > 0)
        pw::AbandonRun(*this);
    return true;
}

void UserSession::retire(std::unique_ptr<WebPage> page)
{
    if (page && runDepth() > 0)
        m_retired.push_back(std::move(page));
}

void UserSession::subPageGoBack()
{
    if (m_history.isEmpty() || m_history.last() < 0) {
        webAppExit();
        return;
    }
    const int parent = m_history.takeLast();
    showWebPage(parent, false);
}

void UserSession::webAppExit()
{
    m_ended = true;
    m_run.StopRequested = true;
    if (runDepth() > 0)
        pw::AbandonRun(*this);
}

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

MessageAnswer UserSession::showMessage(const QString &text, const QString &, MessageKind)
{
    m_messages << text;
    return MessageAnswer::Ok;
}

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
    applyValues(request);
    const std::optional<int> tag = parseIndex(field(request, u"tag"));
    const QString kind = field(request, u"event");
    OwnedList<TAuObject> &objects = m_page->objects();
    if (tag && *tag >= 0 && *tag < objects.count()) {
        TAuObject &object = objects[static_cast<std::size_t>(*tag)];
        const WebHandler handler = HandlerOf(object);
        const bool matches = (kind == QLatin1String("click") && handler == WebHandler::Click) ||
                             (kind == QLatin1String("change") && handler == WebHandler::Change);
        if (object.Visible && object.Enable && matches)
            runEvent(object);
    }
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
    m_retired.clear();
}

void UserSession::applyValues(const WebRequest &request)
{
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
            if (value != QLatin1String("1") && value != QLatin1String("0"))
                break;
            state->applySetting(value == QLatin1String("1") ? ObjectSetting::Selected
                                                            : ObjectSetting::Unselected,
                                setting);
            break;
        case otListBox:
        case otComboBox: {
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
            break;
        }
    }
}

WebResponse UserSession::loginEvent(const WebRequest &request)
{
    const QString tag = field(request, u"tag");
    if (tag == QLatin1String("cancel")) {
        webAppExit();
        return endResponse();
    }
    if (tag != QLatin1String("ok"))
        return loginResponse();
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
        m_project.throttle.succeeded(m_client);
        m_loginShown = false;
        initMainPage();
        WebResponse r = pageResponse();
        r.renewSessionId = true;
        return r;
    }
    m_project.throttle.failed(m_client);
    m_project.log(QStringLiteral("A failed login from %1.").arg(m_client));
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
    for (int i = 0; i < objects.count(); ++i) {
        const TAuObject &o = objects[static_cast<std::size_t>(i)];
        BoundView bound;
        if (o.ObjectType == otDBChart && o.Visible)
            bound.pictureUrl = chartUrl(o);
        body += RenderObject(o, i, bound);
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
    return document(p.AppTitle, body, status);
}

WebResponse UserSession::endResponse()
{
    m_messages.clear();
    return document(m_project.state.Project.AppTitle,
                    QStringLiteral("<p class=\"pw-end\">%1</p>")
                        .arg(HtmlEscape(m_project.state.Project.TerminateMessage)));
}

} // namespace pw::web
