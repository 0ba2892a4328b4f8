#include "host/autorunform.h"

#include "engine/executor.h"
#include "engine/targets.h"
#include "host/dbhost.h"
#include "host/loginform.h"
#include "methods/methodcatalog.h"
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
#include "objects/widgets/control.h"
#include "objects/widgets/listwidgets.h"
#include "objects/widgets/picture.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "storage/projectfile.h"
#include "storage/records.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextEdit>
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

const ScreenGeometry *g_screen = nullptr;
int g_fadeDelay = 25;
QPointer<TAutoRunForm> g_mainPage;
QPointer<TAutoRunForm> g_background;

} // namespace

void SetScreenGeometry(const ScreenGeometry *geometry)
{
    g_screen = geometry;
}

const ScreenGeometry &CurrentScreenGeometry()
{
    static const RealScreen real;
    return g_screen ? *g_screen : real;
}

QRect PlaceWindow(TFormPosition rule, const QRect &area, QSize size, int margin, QPoint designed)
{
    // Edges as the placement rules use them: R and B one past the last pixel.
    const int L = area.left(), T = area.top();
    const int R = area.left() + area.width(), B = area.top() + area.height();
    int W = size.width(), H = size.height();
    const int M = margin;
    const int cx = L + (R - L - W) / 2, cy = T + (B - T - H) / 2;
    int x = cx, y = cy;
    switch (rule) {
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
    case fpRightBottomCorner:
        x = R - W - M;
        y = B - H - M;
        break;
    case fpBottomLeftCorner:
        x = L + M;
        y = B - H - M;
        break;
    }
    return QRect(x, y, std::max(W, 1), std::max(H, 1));
}

std::vector<int> FadeInValues(int alphaPercent, int stepPercent)
{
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
    for (int v = std::min(from, 255); v > 0; v -= step)
        values.push_back(v);
    values.push_back(0);
    return values;
}

void SetFadeStepDelayForTesting(int milliseconds)
{
    g_fadeDelay = std::max(milliseconds, 0);
}

Executor &PageExecutor()
{
    static MethodCatalog catalog;
    static Executor executor(App(), &catalog);
    return executor;
}

// --- The window -------------------------------------------------------------------

namespace {

TAuActionsGroup *customEventsOf(TObjectProps *props)
{
    auto *p = props;
    if (!p)
        return nullptr;
#define PW_EVENTS_OF(Class)                                                                        \
    if (auto *x = dynamic_cast<Class *>(p))                                                        \
        return &x->CustomEvents;
    PW_EVENTS_OF(TAuDataSetProps)
    PW_EVENTS_OF(TAuSlideShowProps)
    PW_EVENTS_OF(TAuEditProps)
    PW_EVENTS_OF(TAuListBoxProps)
    PW_EVENTS_OF(TAuComboBoxProps)
    PW_EVENTS_OF(TAuMaskEditProps)
    PW_EVENTS_OF(TAuSpinEditProps)
    PW_EVENTS_OF(TAuDateTimePickerProps)
    PW_EVENTS_OF(TAuColorBoxProps)
    PW_EVENTS_OF(TAuTrackBarProps)
    PW_EVENTS_OF(TAuScrollBarProps)
    PW_EVENTS_OF(TAuTreeViewProps)
    PW_EVENTS_OF(TAuListViewProps)
    PW_EVENTS_OF(TAuTimerProps)
    PW_EVENTS_OF(TAuMemoProps)
    PW_EVENTS_OF(TAuDBEditProps)
    PW_EVENTS_OF(TAuDBMemoProps)
    PW_EVENTS_OF(TAuDBComboBoxProps)
#undef PW_EVENTS_OF
    return nullptr;
}

QWidget *widgetOf(const TAuObject &object)
{
    return qobject_cast<QWidget *>(object.ObjectControl.data());
}

template <class W> W *innerWidget(QWidget *w)
{
    if (auto *direct = qobject_cast<W *>(w))
        return direct;
    return w ? w->findChild<W *>() : nullptr;
}

void forEachObject(TAuObject &parent, const std::function<void(TAuObject &)> &visit)
{
    for (TAuObject &child : parent.Objects) {
        visit(child);
        forEachObject(child, visit);
    }
}

} // namespace

TAutoRunForm::TAutoRunForm(QWidget *parent) : TAutoRunForm(App(), PageExecutor(), parent) {}

TAutoRunForm::TAutoRunForm(AppState &state, Executor &executor, QWidget *parent)
    : QWidget(parent, Qt::Window), m_state(state), m_executor(executor),
      m_factory(this, state.IsDesigner && !state.PreviewRunning)
{
    setObjectName(QStringLiteral("AutoRunForm"));
    for (QTimer *t : {&Timer2, &Timer3, &Timer4, &Timer5}) {
        t->setInterval(10);
        t->setSingleShot(true);
    }
    connect(&Timer2, &QTimer::timeout, this, &TAutoRunForm::onTimer2);
    connect(&Timer3, &QTimer::timeout, this, &TAutoRunForm::onTimer3);
    connect(&Timer4, &QTimer::timeout, this, &TAutoRunForm::onTimer4);
    connect(&Timer5, &QTimer::timeout, this, &TAutoRunForm::onTimer5);
    createWindow();
    InitForm(QString());
}

TAutoRunForm::~TAutoRunForm()
{
    Timer2.stop();
    Timer3.stop();
    Timer4.stop();
    Timer5.stop();
    if (g_background == this)
        g_background = nullptr;
    if (g_mainPage == this)
        g_mainPage = nullptr;
    if (m_modalLoop)
        m_modalLoop->quit();
    destroyObjects();
}

void TAutoRunForm::createWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    layout->setMenuBar(m_menuBar);
    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    m_scrollBox->setWidgetResizable(true);
    layout->addWidget(m_scrollBox, 1);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    layout->addWidget(m_statusBar);
    // Key releases reach the page before its controls.
    qApp->installEventFilter(this);
}

bool TAutoRunForm::running() const
{
    return !m_state.IsDesigner || (m_state.PreviewRunning && IsPreview);
}

QWidget *TAutoRunForm::pagePanel() const
{
    return widgetOf(*m_page.PanelObject);
}

void TAutoRunForm::InitForm(const QString &caption)
{
    destroyObjects();
    m_page = TPageData();
    m_page.Caption = caption;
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
    if (QWidget *panel = pagePanel()) {
        if (m_scrollBox && m_scrollBox->widget() == panel)
            m_scrollBox->takeWidget();
        // The panel takes its children's widgets with it in one sweep, far
        // cheaper than each record freeing its own widget and telling its
        // parent; the records then find their widgets gone.
        delete panel;
    }
    m_page.PanelObject = std::make_unique<TAuObject>();
}

void TAutoRunForm::buildPanel()
{
    TAuObject &panel = *m_page.PanelObject;
    panel.ObjectType = otPanel;
    panel.ObjectName = QStringLiteral("PagePanel");
    panel.Align = alClient;
    panel.Visible = true;
    if (!m_factory.createControl(panel, m_scrollBox))
        return;
    // The panel goes into the scroll box before its children exist: the box
    // shows (and so polishes) what it is given, and a panel without children
    // is polished at once; the children are polished when the window shows.
    if (QWidget *w = pagePanel()) {
        w->setMinimumSize(0, 0);
        m_scrollBox->setWidget(w);
    }
    m_factory.createChildren(panel);
}

void TAutoRunForm::applyFrame()
{
    Qt::WindowFlags flags = Qt::Window;
    switch (m_page.BorderStyle) {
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
    if (wasVisible)
        show();
}

void TAutoRunForm::applyMenu()
{
    m_menuBar->clear();
    std::function<void(QWidget *, OwnedList<TMenuItemData> &)> build =
        [&](QWidget *into, OwnedList<TMenuItemData> &items) {
            for (TMenuItemData &item : items) {
                if (item.Caption == QLatin1String("-")) {
                    if (auto *menu = qobject_cast<QMenu *>(into))
                        menu->addSeparator();
                    continue;
                }
                if (!item.Items.isEmpty()) {
                    QMenu *sub = qobject_cast<QMenuBar *>(into)
                                     ? static_cast<QMenuBar *>(into)->addMenu(item.Caption)
                                     : static_cast<QMenu *>(into)->addMenu(item.Caption);
                    sub->setEnabled(item.Enabled);
                    sub->menuAction()->setVisible(item.Visible);
                    build(sub, item.Items);
                    continue;
                }
                auto *action = new QAction(item.Caption, into);
                action->setEnabled(item.Enabled);
                action->setVisible(item.Visible);
                action->setCheckable(item.Checked || item.AutoCheck || item.RadioItem);
                action->setChecked(item.Checked);
                TMenuItemData *data = &item;
                connect(action, &QAction::triggered, this, [this, data] {
                    // A fresh list each time, run and discarded.
                    TAuActions list;
                    if (UnpackItemActions(data->Hint, list) && running())
                        runList(list);
                });
                into->addAction(action);
            }
        };
    build(m_menuBar, m_page.MainMenu);
    m_menuBar->setVisible(!m_page.MainMenu.isEmpty());
}

void TAutoRunForm::applyStatusBar()
{
    for (QLabel *label : std::as_const(m_panelLabels)) {
        m_statusBar->removeWidget(label);
        delete label;
    }
    m_panelLabels.clear();
    for (TStatusPanelData &panel : m_page.StatusPanels) {
        auto *label = new QLabel(panel.Text, m_statusBar);
        label->setFixedWidth(std::max(panel.Width, 0));
        label->setAlignment((panel.Alignment == 1   ? Qt::AlignRight
                             : panel.Alignment == 2 ? Qt::AlignHCenter
                                                    : Qt::AlignLeft) |
                            Qt::AlignVCenter);
        m_statusBar->addWidget(label);
        m_panelLabels << label;
    }
    m_statusBar->setFixedHeight(std::max(m_page.StatusBarHeight, 0));
    QFont font(m_page.StatusBarFont.Name);
    font.setPointSize(std::max(m_page.StatusBarFont.Size, 1));
    m_statusBar->setFont(font);
    m_statusBar->setVisible(!m_page.StatusPanels.isEmpty());
}

void TAutoRunForm::applyIcon()
{
    const QImage image = m_page.Icon.isEmpty() ? QImage() : DecodePicture(m_page.Icon);
    setWindowIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

void TAutoRunForm::setAlpha(int value)
{
    m_alpha = std::clamp(value, 0, 255);
    setWindowOpacity(m_alphaBlend ? m_alpha / 255.0 : 1.0);
}

bool TAutoRunForm::LoadForm(int index, bool goTo)
{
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
    if (!m_page.PanelObject)
        m_page.PanelObject = std::make_unique<TAuObject>();
    m_hasPage = true;
    buildPanel();
    applyStatusBar();
    applyIcon();
    scopesChanged();
    objectsChanged();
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
    setAttribute(Qt::WA_Moved, true);
    if (r.size() != size()) {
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
    const std::vector<int> values = FadeOutValues(m_alpha, m_page.FormFadeOutStep);
    for (std::size_t i = 0; i < values.size(); ++i) {
        setAlpha(values[i]);
        if (i + 1 < values.size() && g_fadeDelay > 0)
            QThread::msleep(g_fadeDelay);
    }
}

void TAutoRunForm::AfterLoadDoObjects(TAuObject &parent, bool beforeFade)
{
    // List views, image indexes and media players do their own work when
    // their widgets are built; the panels repaint before the fade.
    if (!beforeFade)
        return;
    forEachObject(parent, [](TAuObject &o) {
        if (o.ObjectType == otPanel)
            if (QWidget *w = widgetOf(o))
                w->update();
    });
}

void TAutoRunForm::runList(TAuActions &list)
{
    m_executor.RunEvent(list, *this);
}

bool TAutoRunForm::CallCustomMethod(const QString &name)
{
    TAuActions *list = m_page.CustomMethods.find(name, scriptType());
    if (!list)
        return false;
    runList(*list);
    return true;
}

void TAutoRunForm::FireCustomEvent(TAuObject *sender, const QString &eventName)
{
    TAuActionsGroup *group =
        sender ? customEventsOf(sender->Properties.get()) : &m_page.CustomEvents;
    if (!group)
        return;
    if (TAuActions *list = group->find(eventName, scriptType()))
        runList(*list);
}

TAuObject *TAutoRunForm::GetAuObjectFromName(const QString &name)
{
    return FindPageObject(pageRoot(), name, scriptType());
}

TMenuItemData *TAutoRunForm::GetMenuItemFromName(const QString &name)
{
    return FindMenuItem(menuItems(), name, scriptType());
}

DataSetObject *TAutoRunForm::GetDataSourceFromName(const QString &objectName)
{
    TAuObject *object = GetAuObjectFromName(objectName);
    if (!object || (object->ObjectType != otDBTable && object->ObjectType != otDBQuery))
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

bool TAutoRunForm::IsNewObjectName(const QString &objectName) const
{
    return !m_page.PanelObject || !NameUsedOnPage(*m_page.PanelObject, objectName);
}

QString TAutoRunForm::GetNewObjectName(TObjectType type) const
{
    return NewObjectName(m_page.PanelObject.get(), nullptr, type, apstScript);
}

void TAutoRunForm::SetPasteObjectName(TAuObject &object, bool clear)
{
    std::vector<TAuObject *> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (TAuObject &child : subtree[i]->Objects)
            subtree.push_back(&child);
    if (clear) {
        for (TAuObject *o : subtree)
            if (!o->ObjectName.isEmpty() && !IsNewObjectName(o->ObjectName))
                o->ObjectName.clear();
        return;
    }
    // New names are also kept apart from the names inside the pasted group,
    // which is not on the page yet: two nameless buttons get two names.
    QSet<QString> taken;
    for (const TAuObject *o : subtree)
        if (!o->ObjectName.isEmpty())
            taken.insert(o->ObjectName.toLower());
    for (TAuObject *o : subtree) {
        if (!o->ObjectName.isEmpty())
            continue;
        const QString stem = ObjectTypeStem(o->ObjectType);
        for (int n = 1;; ++n) {
            const QString name = stem + QString::number(n);
            if (!taken.contains(name.toLower()) && IsNewObjectName(name)) {
                o->ObjectName = name;
                taken.insert(name.toLower());
                break;
            }
        }
    }
}

PageNameSource TAutoRunForm::names() const
{
    return {m_page.PanelObject.get(), &m_page.MainMenu, &m_page.StatusPanels,
            m_state.Project.AppScriptType};
}

void TAutoRunForm::setMainPage(TAutoRunForm *page)
{
    g_mainPage = page;
}

TAutoRunForm *TAutoRunForm::mainPage()
{
    return g_mainPage.data();
}

TAutoRunForm *TAutoRunForm::fullScreenBackgroundPage()
{
    return g_background.data();
}

// --- Host ---------------------------------------------------------------------------

RunMode TAutoRunForm::runMode() const
{
    if (m_state.IsDesigner && !m_state.PreviewRunning)
        return RunMode::Designer;
    return RunMode::Desktop;
}

TAppScriptType TAutoRunForm::scriptType() const
{
    return m_state.Project.AppScriptType;
}

OwnedList<TVariable> *TAutoRunForm::pageVariables()
{
    return m_hasPage ? &m_page.Variables : nullptr;
}

OwnedList<TVariable> *TAutoRunForm::projectVariables()
{
    return &m_state.Project.Variables;
}

void TAutoRunForm::showActionError(const QString &message)
{
    platform::ShowMessage(message, QStringLiteral("Error"), platform::MessageIcon::Error);
}

// --- Pages ------------------------------------------------------------------------

ActionHost *TAutoRunForm::openPage(int index, PageOpenMode mode, bool anyKeyCloses,
                                   int closeAfterMs)
{
    if (index < 0 || index >= m_state.Project.Forms.count())
        return nullptr;
    auto *form = new TAutoRunForm(m_state, m_executor);
    form->IsPreview = false;
    if (!form->LoadForm(index, false)) {
        delete form;
        return nullptr;
    }
    form->CloseFree = true;
    if (mode == PageOpenMode::FullScreenBackground) {
        form->m_page.BorderStyle = 0;
        form->applyFrame();
        form->m_page.FormWindowState = 2;
        form->setEnabled(false);
        form->IsFullScreenBackground = true;
        QPointer<TAutoRunForm> previous = g_background;
        g_background = form;
        if (previous && previous != form)
            previous->closePage();
    }
    form->IsModal = mode == PageOpenMode::Modal;
    form->CloseAfterMs = closeAfterMs;
    form->AnyKeyClose = anyKeyCloses;
    form->LogInResult = false;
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
    form->setAttribute(Qt::WA_DeleteOnClose, true);
    if (mode == PageOpenMode::FullScreenBackground)
        form->showMaximized();
    else
        form->show();
    if (mode == PageOpenMode::FullScreenBackground)
        if (TAutoRunForm *main = mainPage(); main && main != form)
            main->raise();
    return nullptr;
}

void TAutoRunForm::releasePage(ActionHost *closedModalPage)
{
    if (auto *form = dynamic_cast<TAutoRunForm *>(closedModalPage))
        form->deleteLater();
}

void TAutoRunForm::goToPage(int index)
{
    Timer2Tag = index;
    Timer2.start(10);
}

void TAutoRunForm::closePage()
{
    Timer4.start(10);
}

bool TAutoRunForm::closeMainPage()
{
    TAutoRunForm *main = mainPage();
    if (!main)
        return false;
    main->closePage();
    return true;
}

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
        QWidget::setWindowState(Qt::WindowNoState);
        break;
    }
}

void TAutoRunForm::minimizeApplication()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->showMinimized();
}

void TAutoRunForm::restoreApplication()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isMinimized())
            w->showNormal();
}

MessageAnswer TAutoRunForm::showMessage(const QString &text, const QString &caption,
                                        MessageKind kind)
{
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
        return r.buttons == platform::MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
    }
}

void TAutoRunForm::shellExecute(const ShellRequest &request)
{
    // The command ignores the shell's result.
    if (!request.file.isEmpty())
        platform::ShellOpen(request.file, request.arguments, request.folder, request.wait);
}

// --- Objects ------------------------------------------------------------------------

void TAutoRunForm::setObject(TAuObject &object, ObjectSetting setting, const SettingValue &value)
{
    QWidget *w = widgetOf(object);
    if (!w)
        return;
    switch (setting) {
    case ObjectSetting::Enabled:
        object.Enable = value.flag;
        w->setEnabled(value.flag);
        break;
    case ObjectSetting::Visible:
        object.Visible = value.flag;
        w->setVisible(value.flag);
        break;
    case ObjectSetting::Font:
        if (value.font) {
            QFont font(value.font->Name);
            font.setPointSize(std::max(value.font->Size, 1));
            font.setBold(value.font->Style & TFont::fsBold);
            font.setItalic(value.font->Style & TFont::fsItalic);
            font.setUnderline(value.font->Style & TFont::fsUnderline);
            font.setStrikeOut(value.font->Style & TFont::fsStrikeOut);
            w->setFont(font);
        }
        break;
    case ObjectSetting::Color: {
        QPalette palette = w->palette();
        const QColor color =
            QColor::fromRgb(quint32(value.number) & 0xFF, (quint32(value.number) >> 8) & 0xFF,
                            (quint32(value.number) >> 16) & 0xFF);
        palette.setColor(QPalette::Window, color);
        palette.setColor(QPalette::Base, color);
        palette.setColor(QPalette::Button, color);
        w->setPalette(palette);
        w->setAutoFillBackground(true);
        break;
    }
    case ObjectSetting::Text:
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setText(value.text);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            g->setTitle(value.text);
        else if (auto *e = innerWidget<QLineEdit>(w))
            e->setText(value.text);
        else if (auto *m = innerWidget<QPlainTextEdit>(w))
            m->setPlainText(value.text);
        else if (auto *t = innerWidget<QTextEdit>(w))
            t->setPlainText(value.text);
        else if (auto *l = innerWidget<QLabel>(w))
            l->setText(value.text);
        else
            w->setProperty("text", value.text);
        break;
    case ObjectSetting::Image:
        w->update();
        break;
    case ObjectSetting::Selected:
    case ObjectSetting::Unselected: {
        const bool on = setting == ObjectSetting::Selected;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setChecked(on);
        else if (auto *list = innerWidget<QListWidget>(w)) {
            if (value.number >= 0 && value.number < list->count())
                list->item(value.number)->setSelected(on);
        } else if (auto *combo = innerWidget<QComboBox>(w)) {
            if (on && value.number >= 0 && value.number < combo->count())
                combo->setCurrentIndex(value.number);
            else if (!on && combo->currentIndex() == value.number)
                combo->setCurrentIndex(-1);
        }
        break;
    }
    }
}

void TAutoRunForm::setMenuItem(TMenuItemData &item, ObjectSetting setting,
                               const SettingValue &value)
{
    if (!ApplyMenuItemSetting(item, setting, value))
        return;
    applyMenu();
}

void TAutoRunForm::setStatusPanelText(int index, const QString &text)
{
    if (index < 0 || index >= m_page.StatusPanels.count())
        return;
    m_page.StatusPanels[std::size_t(index)].Text = text;
    if (index < m_panelLabels.size())
        m_panelLabels[index]->setText(text);
}

std::optional<SelectionState> TAutoRunForm::selection(TAuObject &object)
{
    QWidget *w = widgetOf(object);
    if (!w)
        return std::nullopt;
    SelectionState s;
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isCheckable()) {
        s.checkable = true;
        s.checked = b->isChecked();
        return s;
    }
    if (auto *list = innerWidget<QListWidget>(w)) {
        s.hasItems = true;
        s.itemIndex = list->currentRow();
        s.itemCount = list->count();
        return s;
    }
    if (auto *combo = innerWidget<QComboBox>(w)) {
        s.hasItems = true;
        s.itemIndex = combo->currentIndex();
        s.itemCount = combo->count();
        return s;
    }
    return std::nullopt;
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
        QPointer<TAutoRunForm> self = this;
        runList(object.OnClickActions);
        if (!self)
            return;
        if (AnyKeyClose || (IsPreview && &object == m_page.PanelObject.get()))
            Timer4.start(10);
        break;
    }
    case EventKind::DblClick:
        runList(object.OnDblClickActions);
        break;
    case EventKind::Enter:
        if (enabled)
            runList(object.OnEnterActions);
        break;
    case EventKind::Leave:
        if (enabled)
            runList(object.OnLeaveActions);
        break;
    case EventKind::MouseDown:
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
                listView->showRows(TAuTreeView::listViewRows(node));
    // Selections made while the page is built run no item actions.
    TListViewItem *record = view->itemRecord(node);
    if (!CancelTreeViewEvent && record && node->isSelected())
        runList(record->ObjectItemActions.OnSelectActions);
}

void TAutoRunForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || CancelOnShowEvent)
        return;
    CancelTreeViewEvent = false;
    if (!running() || !m_hasPage)
        return;
    QPointer<TAutoRunForm> self = this;
    runList(m_page.OnShowActions);
    if (self)
        Timer3.start(10);
}

void TAutoRunForm::onTimer3()
{
    Timer3.stop();
    if (!m_hasPage)
        return;
    if (QWidget *panel = pagePanel())
        panel->repaint();
    AfterLoadDoObjects(*m_page.PanelObject, true);
    DoFadeIn();
    if (CloseAfterMs > 100)
        Timer4.start(CloseAfterMs);
    AfterLoadDoObjects(*m_page.PanelObject, false);
}

void TAutoRunForm::onTimer4()
{
    Timer4.stop();
    if (Closed)
        return;
    // Never free the lists while one of them runs (a nested message loop).
    if (runDepth() > 0) {
        Timer4.start(10);
        return;
    }
    Closed = true;
    if (!close())
        Closed = false;
}

void TAutoRunForm::onTimer2()
{
    Timer2.stop();
    if (Timer2Tag < 0 || Timer2Tag >= m_state.Project.Forms.count())
        return;
    if (runDepth() > 0) {
        Timer2.start(10);
        return;
    }
    if (QWidget *panel = pagePanel())
        panel->hide();
    if (!LoadForm(Timer2Tag, true))
        return;
    if (QWidget *panel = pagePanel())
        panel->repaint();
    AfterLoadDoObjects(*m_page.PanelObject, true);
    AfterLoadDoObjects(*m_page.PanelObject, false);
    onTimer5();
}

void TAutoRunForm::onTimer5()
{
    Timer5.stop();
    forEachObject(*m_page.PanelObject, [](TAuObject &o) {
        if (o.ObjectType == otListView)
            if (QWidget *w = widgetOf(o))
                w->update();
    });
}

bool TAutoRunForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && isActiveWindow()) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this && m_hasPage && (AnyKeyClose || (IsPreview && running())))
            Timer4.start(10);
    }
    return QWidget::eventFilter(watched, event);
}

void TAutoRunForm::closeEvent(QCloseEvent *event)
{
    if (running() && m_hasPage && !IsPreview) {
        OnCloseQuery_CanClose = true;
        FireCustomEvent(nullptr, QStringLiteral("OnCloseQuery"));
        if (!OnCloseQuery_CanClose) {
            Closed = false;
            event->ignore();
            return;
        }
    }
    if (runDepth() > 0) {
        // The page's own list is still running: close when it has returned.
        Closed = false;
        event->ignore();
        Timer4.start(10);
        return;
    }
    event->accept();
    closeHandling();
    QWidget::closeEvent(event);
}

void TAutoRunForm::closeHandling()
{
    if (CloseEvented)
        return;
    CloseEvented = true;
    Closed = true;
    Timer2.stop();
    Timer3.stop();
    Timer4.stop();
    if (running() && m_hasPage) {
        DoFadeOut();
        runList(m_page.OnCloseActions);
        if (this == mainPage() && !m_state.IsDesigner)
            runExitActions();
        m_page.OnShowActions.clear();
        m_page.OnCloseActions.clear();
        if (QWidget *focus = focusWidget())
            focus->clearFocus();
        destroyObjects();
        m_page.Variables.clear();
        m_page.CustomMethods.clear();
        m_page.CustomEvents.clear();
        m_hasPage = false;
        scopesChanged();
        objectsChanged();
    }
    if (g_background == this)
        g_background = nullptr;
    if (m_modalLoop)
        m_modalLoop->quit();
    if (this == mainPage() && !m_state.IsDesigner)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TAutoRunForm::runExitActions()
{
    TAutoRunForm host(m_state, m_executor);
    m_executor.RunEvent(m_state.Project.OnExitActions, host);
}

// --- Start of a built desktop application --------------------------------------------

std::unique_ptr<TAutoRunForm> StartDesktopApplication(AppState &state, Executor &executor)
{
    {
        // The window that start actions run in: off screen, one pixel.
        TAutoRunForm startHost(state, executor);
        startHost.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        startHost.setFixedSize(1, 1);
        startHost.move(-20, 0);
        const TAutoRunProject &p = state.Project;
        if (!state.StopRequested && p.ApplicationType == atNormal && !p.UserName.isEmpty()) {
            if (!TLoginForm::Run(p))
                state.StopRequested = true;
        }
        if (!state.StopRequested)
            executor.RunEvent(state.Project.OnStartActions, startHost);
    }
    if (state.StopRequested || state.Project.Forms.isEmpty())
        return nullptr;
    auto main = std::make_unique<TAutoRunForm>(state, executor);
    TAutoRunForm::setMainPage(main.get());
    if (!main->LoadForm(0, false)) {
        TAutoRunForm::setMainPage(nullptr);
        return nullptr;
    }
    main->FormIndex = 0;
    main->show();
    return main;
}

} // namespace pw
