/*
 * Runs one page in its own desktop window. It also supplies helpers for screen geometry, window
 * placement and fade-step sequences. TAutoRunForm is both a QWidget and a PageRuntime: it builds
 * the panel, menu, status bar and frame from a TPageData through its PageView, and turns Qt events
 * and object events into runs of the page's action lists. Effects on the whole application are
 * passed to DesktopApplication through m_app. Loading goes LoadForm, then LoadPageData, then
 * building, placement and DoDBObjects; InitForm resets the window to an empty page. Tests can
 * replace the screen geometry and the delay between fade steps.
 */
#include "host/autorunform.h"

#include "engine/executor.h"
#include "engine/targets.h"
#include "host/dbhost.h"
#include "host/desktopapplication.h"
#include "host/pageview.h"
#include "model/appstate.h"
#include "model/projectops.h"
#include "objects/props/basicprops.h"
#include "objects/props/dataawareprops.h"
#include "objects/props/dbprops.h"
#include "objects/props/effectprops.h"
#include "objects/props/inputprops.h"
#include "objects/props/listprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"
#include "objects/props/typeregistry.h"
#include "objects/widgets/control.h"
#include "objects/widgets/imagelist.h"
#include "objects/widgets/listwidgets.h"
#include "objects/widgets/mediaplayer.h"
#include "objects/widgets/picture.h"
#include "storage/projectfile.h"
#include "storage/records.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace pw {

// --- Screen and placement -------------------------------------------------------

ScreenGeometry::~ScreenGeometry() = default;

namespace {

class RealScreen : public ScreenGeometry
{
public:
    QRect screen() const override
    {
        const QScreen *s = QGuiApplication::primaryScreen();
        // With no primary screen, a fixed 1024x768 rectangle stands in.
        return s ? s->geometry() : QRect(0, 0, 1024, 768);
    }
    QRect workArea() const override
    {
        const QScreen *s = QGuiApplication::primaryScreen();
        return s ? s->availableGeometry() : screen();
    }
    QRect desktop() const override
    {
        const QScreen *s = QGuiApplication::primaryScreen();
        return s ? s->virtualGeometry() : screen();
    }
};

// Null means the real primary screen is used. The pointer is not owned, so whoever sets it must
// keep the object alive.
const ScreenGeometry *g_screen = nullptr;
// Milliseconds slept between fade steps; 0 disables the sleep.
int g_fadeDelay = 25;

} // namespace

void SetScreenGeometry(const ScreenGeometry *geometry)
{
    g_screen = geometry;
}

const ScreenGeometry &CurrentScreenGeometry()
{
    static const RealScreen real;
    // The static fallback lives for the whole program, so the returned reference stays valid.
    return g_screen ? *g_screen : real;
}

QRect PlaceWindow(TFormPosition rule, const QRect &area, QSize size, int margin, QPoint designed)
{
    // Edges as the placement rules use them: R and B one past the last pixel.
    const int L = area.left(), T = area.top();
    const int R = area.left() + area.width(), B = area.top() + area.height();
    int W = size.width(), H = size.height();
    const int M = margin;
    // Rules that set only one coordinate keep the other one centred.
    const int cx = L + (R - L - W) / 2, cy = T + (B - T - H) / 2;
    int x = cx, y = cy;
    switch (rule) {
    // The designed position is offset from the area's top-left corner by the margin.
    case fpDesigned:
        x = L + M + designed.x();
        y = T + M + designed.y();
        break;
    case fpCenter:
        break;
    case fpLeftCenter:
        x = L + M;
        break;
    case fpTopCenter:
        y = T + M;
        break;
    case fpRightCenter:
        x = R - W - M;
        break;
    case fpBottomCenter:
        y = B - H - M;
        break;
    case fpLeft:
        x = L + M;
        y = T + M;
        // Edge rules stretch the window along that edge minus both margins. For a 0,0 1920x1080
        // area with margin 10, fpLeft gives x 10, y 10 and height 1060, and the width stays as
        // given.
        H = B - T - 2 * M;
        break;
    case fpTop:
        x = L + M;
        y = T + M;
        W = R - L - 2 * M;
        break;
    case fpRight:
        x = R - W - M;
        y = T + M;
        H = B - T - 2 * M;
        break;
    case fpBottom:
        x = L + M;
        y = B - H - M;
        W = R - L - 2 * M;
        break;
    case fpLeftTopCorner:
        x = L + M;
        y = T + M;
        break;
    case fpTopRightCorner:
        x = R - W - M;
        y = T + M;
        break;
    // With the same area and an 800x600 window, fpRightBottomCorner gives x = 1920-800-10 = 1110
    // and y = 1080-600-10 = 470.
    case fpRightBottomCorner:
        x = R - W - M;
        y = B - H - M;
        break;
    case fpBottomLeftCorner:
        x = L + M;
        y = B - H - M;
        break;
    }
    // Clamping to at least 1 keeps the rectangle non-empty when the margins exceed the area.
    return QRect(x, y, std::max(W, 1), std::max(H, 1));
}

std::vector<int> FadeInValues(int alphaPercent, int stepPercent)
{
    // Percentages are clamped and mapped to 0..255. Alpha 80 with step 10 gives target 204 and
    // step 25, so the result is 0, 25, …, 200, 204. Alpha 0 gives just 0. A step of 0 becomes 1.
    const int target = std::clamp(alphaPercent, 0, 100) * 255 / 100;
    const int step = std::max(std::clamp(stepPercent, 0, 100) * 255 / 100, 1);
    std::vector<int> values;
    for (int v = 0; v < 255; v += step) {
        if (v >= target)
            break;
        values.push_back(v);
    }
    values.push_back(target);
    return values;
}

std::vector<int> FadeOutValues(int from, int stepPercent)
{
    const int step = std::max(std::clamp(stepPercent, 0, 100) * 255 / 100, 1);
    std::vector<int> values;
    // Starting from 204 with step 25, the result is 204, 179, …, 29, 4, 0. A start of 0 or below
    // yields only 0.
    for (int v = std::min(from, 255); v > 0; v -= step)
        values.push_back(v);
    values.push_back(0);
    return values;
}

void SetFadeStepDelayForTesting(int milliseconds)
{
    g_fadeDelay = std::max(milliseconds, 0);
}

// --- The window -------------------------------------------------------------------

namespace {

TAuActionsGroup *customEventsOf(TObjectProps *props)
{
    // Only the types with custom events have an Events row worth looking for.
    if (!props || objectTypeInfo(props->objectType()).customEvents == cesNone)
        return nullptr;
    return PropsCustomEvents(*props);
}

QWidget *widgetOf(const TAuObject &object)
{
    return qobject_cast<QWidget *>(object.ObjectControl.data());
}

void forEachObject(TAuObject &parent, const std::function<void(TAuObject &)> &visit)
{
    // Depth-first, each parent before its children.
    for (TAuObject &child : parent.Objects) {
        visit(child);
        forEachObject(child, visit);
    }
}

} // namespace

TAutoRunForm::TAutoRunForm(QWidget *parent) : TAutoRunForm(App(), PageExecutor(), parent) {}

// Four single-shot timers map one to one onto PageTimer values. Each timeout calls
// page.timerFired, and the connection is tied to context, so it ends when context is destroyed.
PageTimers::PageTimers(PageRuntime &page, QObject *context)
{
    for (int i = 0; i < 4; ++i) {
        QTimer &t = m_timers[i];
        t.setInterval(10);
        t.setSingleShot(true);
        QObject::connect(&t, &QTimer::timeout, context,
                         [&page, i] { page.timerFired(PageTimer(i)); });
    }
}

void PageTimers::start(PageTimer timer, int milliseconds)
{
    m_timers[int(timer)].start(milliseconds);
}

void PageTimers::stop(PageTimer timer)
{
    m_timers[int(timer)].stop();
}

TAutoRunForm::TAutoRunForm(AppState &state, Executor &executor, QWidget *parent)
    : QWidget(parent, Qt::Window), PageRuntime(state, executor, m_timers),
      m_app(DesktopApplication::instance()), m_timers(*this, this)
{
    // createWindow must run before InitForm, which uses m_view.
    setObjectName(QStringLiteral("AutoRunForm"));
    createWindow();
    InitForm(QString());
}

TAutoRunForm::~TAutoRunForm()
{
    // Timers are stopped first so none fires into a page being destroyed. A modal loop still
    // waiting on this page is ended.
    for (PageTimer t :
         {PageTimer::GoTo, PageTimer::AfterShow, PageTimer::Close, PageTimer::Refresh})
        m_timers.stop(t);
    m_app.pageGone(this);
    if (m_modalLoop)
        m_modalLoop->quit();
    destroyObjects();
}

void TAutoRunForm::createWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The view works in design mode only inside the designer and outside preview.
    m_view = new PageView(this, m_state.IsDesigner && !m_executor.session().Preview, this);
    layout->addWidget(m_view);
    // Key releases reach the page before its controls.
    m_app.watchKeys();
}

QMenuBar *TAutoRunForm::menuBar() const
{
    return m_view->menuBar();
}

QStatusBar *TAutoRunForm::statusBar() const
{
    return m_view->statusBar();
}

QWidget *TAutoRunForm::pagePanel() const
{
    return widgetOf(*m_page.PanelObject);
}

void TAutoRunForm::InitForm(const QString &caption)
{
    // The current panel is released from the view before m_page is replaced, since the view holds
    // it.
    destroyObjects();
    m_page = TPageData();
    m_page.Caption = caption;
    // A blank page still has one custom event row, named OnCloseQuery.
    m_page.CustomEvents.ActionsGroup.append().StringParam = QStringLiteral("OnCloseQuery");
    TAuObject &panel = *m_page.PanelObject;
    panel.ObjectType = otPanel;
    panel.Align = alClient;
    // A page's panel has no caption and no border of its own, and is white in
    // a web application.
    auto props = std::make_unique<TAuPanelProps>();
    props->Back.Caption.clear();
    props->Back.Border = pbbNone;
    props->Color = m_state.Project.ApplicationType == atWebStandAlone ? clWhite : clBtnFace;
    panel.Properties = std::move(props);
    m_formResult = 0;
    AnyKeyClose = false;
    CloseAfterMs = 0;
    // With m_hasPage false, objectEvent and objectCustomEvent ignore events until a page is
    // loaded.
    m_hasPage = false;
    buildPanel();
    applyFrame();
    applyMenu();
    applyStatusBar();
    applyIcon();
    scopesChanged();
    objectsChanged();
}

void TAutoRunForm::destroyObjects()
{
    m_view->releasePanel(*m_page.PanelObject);
    m_page.PanelObject = std::make_unique<TAuObject>();
}

void TAutoRunForm::buildPanel()
{
    m_view->buildPanel(*m_page.PanelObject);
}

void TAutoRunForm::applyFrame()
{
    Qt::WindowFlags flags = Qt::Window;
    switch (m_page.BorderStyle) {
    // Style 0 removes the frame, 3 makes a dialog, and 4 and 5 make a tool window.
    case 0:
        flags |= Qt::FramelessWindowHint;
        break;
    case 3:
        flags |= Qt::Dialog;
        break;
    case 4:
    case 5:
        flags |= Qt::Tool;
        break;
    default:
        break;
    }
    // A window without border has no title bar and no buttons either.
    if (m_page.BorderStyle != 0)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // Title-bar buttons appear only when the system-menu bit is set. Minimize, maximize and help
    // are added per bit.
    if (m_page.BorderStyle != 0 && (m_page.BorderIcons & TPageData::biSystemMenu)) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (m_page.BorderIcons & TPageData::biMinimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (m_page.BorderIcons & TPageData::biMaximize)
            flags |= Qt::WindowMaximizeButtonHint;
        if (m_page.BorderIcons & TPageData::biHelp)
            flags |= Qt::WindowContextHelpButtonHint;
    }
    if (m_page.FormStyle == 3)
        flags |= Qt::WindowStaysOnTopHint;
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    setWindowTitle(m_page.Caption);
    // Only styles 2 and 5 leave the window resizable; all others fix it at the page size.
    const bool fixed = m_page.BorderStyle != 2 && m_page.BorderStyle != 5;
    if (fixed)
        setFixedSize(m_page.Width, m_page.Height);
    else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(m_page.Width, m_page.Height);
    }
    // A colour key is not available on every platform: the colour stays in
    // the page and the window keeps its background.
    setAttribute(Qt::WA_TranslucentBackground, false);
    // setWindowFlags hides a visible widget, so it is shown again.
    if (wasVisible)
        show();
}

void TAutoRunForm::applyMenu()
{
    m_view->buildMenu(m_page.MainMenu, [this](TMenuItemData &item) {
        // A fresh list each time, run and discarded.
        TAuActions list;
        // The item's actions are unpacked from its Hint on every click, and run only while the
        // runtime is running.
        if (UnpackItemActions(item.Hint, list) && running())
            runList(list);
    });
}

void TAutoRunForm::applyStatusBar()
{
    m_view->buildStatusBar(m_page);
}

void TAutoRunForm::applyIcon()
{
    // An empty icon or one that fails to decode clears the window icon.
    const QImage image = m_page.Icon.isEmpty() ? QImage() : DecodePicture(m_page.Icon);
    setWindowIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

void TAutoRunForm::setAlpha(int value)
{
    m_alpha = std::clamp(value, 0, 255);
    // The alpha is always stored, but opacity applies only while blending is on.
    setWindowOpacity(m_alphaBlend ? m_alpha / 255.0 : 1.0);
}

bool TAutoRunForm::LoadForm(int index, bool goTo)
{
    // An invalid index or a failed load returns false and leaves the current page and FormIndex
    // unchanged.
    if (index < 0 || index >= m_state.Project.Forms.count())
        return false;
    TPageData data;
    if (!LoadPage(m_state.Project.Forms[std::size_t(index)], data, m_state,
                  DefaultStorageContext()))
        return false;
    LoadPageData(std::move(data), goTo);
    FormIndex = index;
    return true;
}

void TAutoRunForm::LoadPageData(TPageData &&data, bool goTo)
{
    destroyObjects();
    // Going to a page while one is shown swaps the content and placement fields but keeps the
    // frame, size, border and menu. Otherwise the whole page is replaced and the frame and menu
    // are rebuilt.
    if (goTo && m_hasPage) {
        m_page.Caption = data.Caption;
        m_page.Variables = std::move(data.Variables);
        m_page.CustomMethods = std::move(data.CustomMethods);
        m_page.CustomEvents = std::move(data.CustomEvents);
        m_page.OnShowActions = std::move(data.OnShowActions);
        m_page.FormPositionType = data.FormPositionType;
        m_page.FormPositionMargin = data.FormPositionMargin;
        m_page.FormPosition = data.FormPosition;
        m_page.FormWindowState = data.FormWindowState;
        m_page.Icon = data.Icon;
        m_page.StatusBarHeight = data.StatusBarHeight;
        m_page.StatusBarFont = data.StatusBarFont;
        m_page.StatusPanels = std::move(data.StatusPanels);
        m_page.PanelObject = std::move(data.PanelObject);
        setWindowTitle(m_page.Caption);
    } else {
        // The window's own size stays when it is already on screen.
        m_page = std::move(data);
        applyFrame();
        applyMenu();
    }
    // Loaded data may have no panel; an empty one keeps PanelObject non-null.
    if (!m_page.PanelObject)
        m_page.PanelObject = std::make_unique<TAuObject>();
    m_hasPage = true;
    buildPanel();
    applyStatusBar();
    applyIcon();
    scopesChanged();
    objectsChanged();
    // Alpha and placement are set only on a fresh load in a normal application. With fading on,
    // the window starts at alpha 0 for DoFadeIn to raise. FormAlpha 80 gives 204.
    if (!goTo && m_state.Project.ApplicationType == atNormal) {
        m_alphaBlend = m_page.FormFade || m_page.FormAlpha != 100;
        setAlpha(m_page.FormFade ? 0 : std::clamp(m_page.FormAlpha, 0, 100) * 255 / 100);
        DoPosition();
    }
    DoDBObjects();
}

void TAutoRunForm::DoPosition()
{
    const ScreenGeometry &geometry = CurrentScreenGeometry();
    const QRect area = m_page.FormPositionType == fptWorkArea  ? geometry.workArea()
                       : m_page.FormPositionType == fptDesktop ? geometry.desktop()
                                                               : geometry.screen();
    const QRect r = PlaceWindow(m_page.FormPosition, area, size(), m_page.FormPositionMargin,
                                QPoint(m_page.FormPositionX, m_page.FormPositionY));
    // WA_Moved makes Qt keep the explicit position instead of choosing one.
    setAttribute(Qt::WA_Moved, true);
    if (r.size() != size()) {
        // A window fixed by applyFrame has equal minimum and maximum sizes, and resize cannot
        // change it, so it must be fixed to the new size.
        if (minimumSize() == maximumSize())
            setFixedSize(r.size());
        else
            resize(r.size());
    }
    move(r.topLeft());
    switch (m_page.FormWindowState) {
    case 1:
        setWindowState(WindowState::Minimized);
        break;
    case 2:
        setWindowState(WindowState::Maximized);
        break;
    default:
        break;
    }
}

void TAutoRunForm::DoFadeIn()
{
    if (!m_page.FormFade)
        return;
    m_alphaBlend = true;
    const std::vector<int> values = FadeInValues(m_page.FormAlpha, m_page.FormFadeInStep);
    // The loop blocks the GUI thread. Ten values mean nine sleeps of g_fadeDelay, with none after
    // the last step.
    for (std::size_t i = 0; i < values.size(); ++i) {
        setAlpha(values[i]);
        if (i + 1 < values.size() && g_fadeDelay > 0)
            QThread::msleep(g_fadeDelay);
    }
}

void TAutoRunForm::DoFadeOut()
{
    if (!m_page.FormFade)
        return;
    m_alphaBlend = true;
    // Fading out starts from the current alpha, not from FormAlpha.
    const std::vector<int> values = FadeOutValues(m_alpha, m_page.FormFadeOutStep);
    for (std::size_t i = 0; i < values.size(); ++i) {
        setAlpha(values[i]);
        if (i + 1 < values.size() && g_fadeDelay > 0)
            QThread::msleep(g_fadeDelay);
    }
}

void TAutoRunForm::AfterLoadDoObjects(TAuObject &parent, bool beforeFade)
{
    // List views build their rows with their widgets; media players open
    // and start once the page is up.
    if (!beforeFade) {
        forEachObject(parent, [](TAuObject &o) {
            if (auto *player = qobject_cast<TAuMediaPlayer *>(widgetOf(o)))
                player->afterLoad();
        });
        return;
    }
    forEachObject(parent, [this](TAuObject &o) {
        QWidget *w = widgetOf(o);
        if (o.ObjectType == otPanel && w)
            w->update();
        if (auto *images = qobject_cast<TAuImageList *>(w))
            images->afterLoad();
        // Views that show another object's images take their indexes.
        QString listName;
        if (const auto *p = dynamic_cast<const TAuListViewProps *>(o.Properties.get()))
            listName = p->ImageListName;
        else if (const auto *t = dynamic_cast<const TAuTreeViewProps *>(o.Properties.get()))
            listName = t->ImageListName;
        if (listName.isEmpty())
            return;
        TAuObject *listObject = GetAuObjectFromName(listName);
        // A missing or non-image-list object gives an empty image list, and indexes are still
        // updated against it.
        auto *images = listObject ? qobject_cast<TAuImageList *>(widgetOf(*listObject)) : nullptr;
        const QList<QPixmap> pixmaps = images ? images->images() : QList<QPixmap>();
        if (auto *list = qobject_cast<TAuListView *>(w)) {
            list->setImageList(pixmaps);
            list->UpdateItemImageIndexes();
        } else if (auto *tree = qobject_cast<TAuTreeView *>(w)) {
            tree->setImageList(pixmaps);
            tree->UpdateItemImageIndexes();
        }
    });
}

DataSetObject *TAutoRunForm::GetDataSourceFromName(const QString &objectName)
{
    TAuObject *object = GetAuObjectFromName(objectName);
    // Only data-set objects are looked up in the page database.
    if (!object || !typeIsDataSet(object->ObjectType))
        return nullptr;
    return PageDatabase::of(*this).objectFor(object);
}

TAuImageListProps *TAutoRunForm::GetImageListFromName(const QString &objectName)
{
    TAuObject *object = GetAuObjectFromName(objectName);
    if (!object || object->ObjectType != otImageList)
        return nullptr;
    return dynamic_cast<TAuImageListProps *>(object->Properties.get());
}

PageNameSource TAutoRunForm::names() const
{
    return {m_page.PanelObject.get(), &m_page.MainMenu, &m_page.StatusPanels,
            m_state.Project.AppScriptType};
}

// --- Host ---------------------------------------------------------------------------

void TAutoRunForm::showActionError(const QString &message)
{
    m_executor.session().report(message, QStringLiteral("Error"), SinkLevel::Error);
}

// --- Pages ------------------------------------------------------------------------

void TAutoRunForm::setWindowState(WindowState state)
{
    switch (state) {
    case WindowState::Minimized:
        QWidget::setWindowState(Qt::WindowMinimized);
        break;
    case WindowState::Maximized:
        QWidget::setWindowState(Qt::WindowMaximized);
        break;
    default:
        // Any other state restores the normal window.
        QWidget::setWindowState(Qt::WindowNoState);
        break;
    }
}

// --- Objects ------------------------------------------------------------------------

ObjectState *TAutoRunForm::objectState(TAuObject &object)
{
    return ControlOf(object.ObjectControl.data());
}

void TAutoRunForm::setMenuItem(TMenuItemData &item, ObjectSetting setting,
                               const SettingValue &value)
{
    // The whole menu is rebuilt, but only when the setting changed the item.
    if (!ApplyMenuItemSetting(item, setting, value))
        return;
    applyMenu();
}

void TAutoRunForm::setStatusPanelText(int index, const QString &text)
{
    // Out-of-range indexes are ignored. Both the page record and the shown panel are updated.
    if (index < 0 || index >= m_page.StatusPanels.count())
        return;
    m_page.StatusPanels[std::size_t(index)].Text = text;
    m_view->setStatusPanelText(index, text);
}

// --- Events ---------------------------------------------------------------------------

void TAutoRunForm::objectEvent(TAuObject &object, EventKind kind, const QPoint &pos)
{
    if (!running() || !m_hasPage)
        return;
    QWidget *w = widgetOf(object);
    const bool enabled = w ? w->isEnabled() : object.Enable;
    switch (kind) {
    case EventKind::Click: {
        // The click list may close and delete this window, so objectClicked runs only if the
        // window survived.
        QPointer<TAutoRunForm> self = this;
        runList(object.OnClickActions);
        if (!self)
            return;
        objectClicked(object);
        break;
    }
    case EventKind::DblClick: {
        // A list view row also opens its tree node, unless the list freed it.
        QPointer<QWidget> list = object.ObjectType == otListView ? w : nullptr;
        runList(object.OnDblClickActions);
        if (auto *view = qobject_cast<TAuListView *>(list.data()))
            view->selectLinkedNode();
        break;
    }
    case EventKind::Enter:
        if (enabled)
            runList(object.OnEnterActions);
        break;
    case EventKind::Leave:
        if (enabled)
            runList(object.OnLeaveActions);
        break;
    case EventKind::MouseDown:
        // Right-button presses run nothing and do not record a drag start. Other presses store the
        // grab point for MouseMove.
        if (QApplication::mouseButtons() & Qt::RightButton)
            break;
        MoveX = pos.x();
        MoveY = pos.y();
        if (enabled)
            runList(object.OnMouseDownActions);
        break;
    case EventKind::MouseMove:
        // A borderless page can be dragged by its move handles.
        if (object.MoveHandle && QApplication::mouseButtons() == Qt::LeftButton)
            move(x() + pos.x() - MoveX, y() + pos.y() - MoveY);
        break;
    case EventKind::MouseUp:
        runList(object.OnMouseUpActions);
        break;
    }
}

void TAutoRunForm::objectCustomEvent(TAuObject &object, const QString &name)
{
    if (!running() || !m_hasPage)
        return;
    QPointer<TAutoRunForm> self = this;
    FireCustomEvent(&object, name);
    // The event may close the window or unload its page, so both are checked again.
    if (self && m_hasPage && object.ObjectType == otTreeView && name == QLatin1String("OnChange"))
        treeSelectionChanged(object);
}

void TAutoRunForm::treeSelectionChanged(TAuObject &tree)
{
    auto *view = qobject_cast<TAuTreeView *>(widgetOf(tree));
    const auto *props = dynamic_cast<const TAuTreeViewProps *>(tree.Properties.get());
    if (!view || !props)
        return;
    QTreeWidgetItem *node = view->currentItem();
    // The associated list view shows the selected node's items.
    if (!props->AssociatedListView.isEmpty())
        if (TAuObject *list = GetAuObjectFromName(props->AssociatedListView);
            list && list->ObjectType == otListView)
            if (auto *listView = qobject_cast<TAuListView *>(widgetOf(*list)))
                view->BuildListView(listView);
    // Selections made while the page is built run no item actions.
    TListViewItem *record = view->itemRecord(node);
    // CancelTreeViewEvent suppresses the node's OnSelect actions.
    if (!CancelTreeViewEvent && record && node->isSelected())
        runList(record->ObjectItemActions.OnSelectActions);
}

void TAutoRunForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events from the window system, such as a restore, do not run pageShown again.
    if (event->spontaneous())
        return;
    pageShown();
}

void TAutoRunForm::closeEvent(QCloseEvent *event)
{
    // A refused close query cancels the close. closing() runs before the base handler.
    if (!closeQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    closing();
    QWidget::closeEvent(event);
}

// --- The window's part of the life cycle -------------------------------------------

bool TAutoRunForm::loadPage(int index)
{
    // Runtime-driven loads always use goTo, keeping the window's frame, size and menu.
    return LoadForm(index, true);
}

bool TAutoRunForm::closeWindow()
{
    return close();
}

void TAutoRunForm::afterLoadObjects(bool beforeFade)
{
    AfterLoadDoObjects(*m_page.PanelObject, beforeFade);
}

void TAutoRunForm::repaintPagePanel()
{
    if (QWidget *panel = pagePanel())
        panel->repaint();
}

void TAutoRunForm::hidePagePanel()
{
    if (QWidget *panel = pagePanel())
        panel->hide();
}

void TAutoRunForm::refreshListViews()
{
    forEachObject(*m_page.PanelObject, [](TAuObject &o) {
        if (o.ObjectType == otListView)
            if (QWidget *w = widgetOf(o))
                w->update();
    });
}

void TAutoRunForm::releaseObjects()
{
    // Focus is cleared before the controls are released, so it does not stay on a widget about to
    // go.
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
    destroyObjects();
}

void TAutoRunForm::pageClosed()
{
    m_app.backgroundClosed(this);
    if (m_modalLoop)
        m_modalLoop->quit();
    // The main page quits the application outside the designer. The quit is queued so the close
    // finishes first.
    if (this == mainPage() && !m_state.IsDesigner)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

ActionHost *TAutoRunForm::exitListHost()
{
    // Only the main page outside the designer hands its exit list to the application.
    return this == mainPage() && !m_state.IsDesigner ? &m_app : nullptr;
}

TAuActionsGroup *TAutoRunForm::objectCustomEvents(TAuObject &object)
{
    return customEventsOf(object.Properties.get());
}

// --- Effects of the whole application: the application's --------------------------

ActionHost *TAutoRunForm::openPage(int index, PageOpenMode mode, bool anyKeyCloses,
                                   int closeAfterMs)
{
    // These methods and the static accessors below pass the request on to the application object
    // unchanged.
    return m_app.openPage(index, mode, anyKeyCloses, closeAfterMs);
}

void TAutoRunForm::releasePage(ActionHost *closedModalPage)
{
    m_app.releasePage(closedModalPage);
}

bool TAutoRunForm::closeMainPage()
{
    return m_app.closeMainPage();
}

void TAutoRunForm::minimizeApplication()
{
    m_app.minimizeApplication();
}

void TAutoRunForm::restoreApplication()
{
    m_app.restoreApplication();
}

MessageAnswer TAutoRunForm::showMessage(const QString &text, const QString &caption,
                                        MessageKind kind)
{
    return m_app.showMessage(text, caption, kind);
}

void TAutoRunForm::shellExecute(const ShellRequest &request)
{
    m_app.shellExecute(request);
}

void TAutoRunForm::setMainPage(TAutoRunForm *page)
{
    DesktopApplication::instance().setMainPage(page);
}

TAutoRunForm *TAutoRunForm::mainPage()
{
    return DesktopApplication::instance().mainPage();
}

TAutoRunForm *TAutoRunForm::fullScreenBackgroundPage()
{
    return DesktopApplication::instance().backgroundPage();
}

} // namespace pw
