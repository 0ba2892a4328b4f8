/*
 * Builds and rebuilds the three parts of a page on screen: the page panel inside the scroll box,
 * the menu bar and the status bar. The constructor stacks them in a margin-less vertical layout,
 * with the scroll box taking all spare height. buildPanel hands the panel record to the embedded
 * ObjectFactory and then asks it for the panel's children. releasePanel frees the panel widget,
 * which takes every object widget with it. buildMenu and buildStatusBar each undo their previous
 * build first, so they can run again for every page loaded into the same view.
 */
#include "host/pageview.h"

#include "common/shortcuts.h"
#include "objects/widgets/picture.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace pw {

namespace {

// Null when the record has no control, or when its control is not a QWidget.
QWidget *widgetOf(const TAuObject &object)
{
    return qobject_cast<QWidget *>(object.ObjectControl.data());
}

} // namespace

PageView::PageView(ObjectEventSink *sink, bool designMode, QWidget *parent)
    : QWidget(parent), m_factory(sink, designMode)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    // A non-native bar stays drawn inside this widget on platforms that otherwise move menus to a
    // global bar.
    m_menuBar->setNativeMenuBar(false);
    layout->setMenuBar(m_menuBar);
    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    // Resizable, so the panel is stretched to the viewport and scroll bars depend only on the
    // panel's minimum size.
    m_scrollBox->setWidgetResizable(true);
    layout->addWidget(m_scrollBox, 1);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    layout->addWidget(m_statusBar);
}

PageView::~PageView() = default;

void PageView::releasePanel(TAuObject &record)
{
    if (QWidget *panel = widgetOf(record)) {
        // The scroll area owns the widget it shows; takeWidget hands that ownership back before
        // the delete.
        if (m_scrollBox && m_scrollBox->widget() == panel)
            m_scrollBox->takeWidget();
        // The panel takes its children's widgets with it in one sweep, far
        // cheaper than each record freeing its own widget and telling its
        // parent; the records then find their widgets gone.
        delete panel;
    }
}

void PageView::buildPanel(TAuObject &panel)
{
    // These fields are forced whatever the stored record says, so the page's objects always lay
    // out inside a visible, client-aligned panel.
    panel.ObjectType = otPanel;
    panel.ObjectName = QStringLiteral("PagePanel");
    panel.Align = alClient;
    panel.Visible = true;
    // On failure (an unknown type, already reported) the scroll box stays empty and no children
    // are built.
    if (!m_factory.createControl(panel, m_scrollBox))
        return;
    // The panel goes into the scroll box before its children exist: the box
    // shows (and so polishes) what it is given, and a panel without children
    // is polished at once; the children are polished when the window shows.
    if (QWidget *w = widgetOf(panel)) {
        // With no minimum size, the resizable scroll area may shrink the panel to any viewport.
        w->setMinimumSize(0, 0);
        m_scrollBox->setWidget(w);
    }
    m_factory.createChildren(panel);
}

void PageView::buildMenu(OwnedList<TMenuItemData> &items,
                         const std::function<void(TMenuItemData &)> &onMenuItem)
{
    // Sub-menus are children of the bar, not plain actions, so clear alone leaves them and the
    // radio groups alive; the loop below frees them.
    m_menuBar->clear();
    // The sub-menus and radio groups of the last build go with it (later:
    // this may run from one of their own actions).
    for (QObject *child : m_menuBar->children())
        if (qobject_cast<QMenu *>(child) || qobject_cast<QActionGroup *>(child))
            child->deleteLater();
    // One exclusive group per (menu, GroupIndex) pair, made on first use: two radio items with
    // GroupIndex 1 in one menu share a group, while GroupIndex 1 in another menu gets its own.
    std::map<std::pair<QWidget *, quint8>, QActionGroup *> groups;
    // A std::function rather than a plain lambda, so that it can call itself for sub-menus through
    // the reference it captures.
    std::function<void(QWidget *, OwnedList<TMenuItemData> &)> build =
        [&](QWidget *into, OwnedList<TMenuItemData> &items) {
            for (TMenuItemData &item : items) {
                if (item.Caption == QLatin1String("-")) {
                    if (auto *menu = qobject_cast<QMenu *>(into))
                        menu->addSeparator();
                    continue;
                }
                if (!item.Items.isEmpty()) {
                    // into is the menu bar at the top level and a QMenu when recursing; the cast
                    // picks the matching addMenu.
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
                // A plain item that is not checked stays an ordinary, uncheckable action.
                action->setCheckable(item.Checked || item.AutoCheck || item.RadioItem);
                action->setChecked(item.Checked);
                action->setShortcut(ShortCutToKeySequence(item.ShortCut));
                if (!item.Bitmap.isEmpty())
                    if (const QImage image = DecodePicture(item.Bitmap); !image.isNull())
                        action->setIcon(QIcon(QPixmap::fromImage(image)));
                if (item.Default) {
                    QFont bold = action->font();
                    bold.setBold(true);
                    action->setFont(bold);
                }
                // Radio items of one group index in one menu exclude each other.
                if (item.RadioItem) {
                    QActionGroup *&group = groups[{into, item.GroupIndex}];
                    if (!group)
                        group = new QActionGroup(into);
                    group->addAction(action);
                }
                // The lambdas keep the item's address, so the item list must stay in place for as
                // long as these actions exist.
                TMenuItemData *data = &item;
                // Writing the state back keeps Checked in step with clicks, including radio
                // siblings that their group unchecks.
                if (item.AutoCheck || item.RadioItem)
                    connect(action, &QAction::toggled, this,
                            [data](bool on) { data->Checked = on; });
                connect(action, &QAction::triggered, this,
                        [onMenuItem, data] { onMenuItem(*data); });
                into->addAction(action);
            }
        };
    build(m_menuBar, items);
    m_menuBar->setVisible(!items.isEmpty());
}

void PageView::buildStatusBar(const TPageData &page)
{
    // The previous build's labels are removed and deleted first, so panels never pile up across
    // pages.
    for (QLabel *label : std::as_const(m_panelLabels)) {
        m_statusBar->removeWidget(label);
        delete label;
    }
    m_panelLabels.clear();
    for (const TStatusPanelData &panel : page.StatusPanels) {
        auto *label = new QLabel(panel.Text, m_statusBar);
        label->setFixedWidth(std::max(panel.Width, 0));
        // Alignment 1 is right and 2 is centred; any other value is left. All are vertically
        // centred.
        label->setAlignment((panel.Alignment == 1   ? Qt::AlignRight
                             : panel.Alignment == 2 ? Qt::AlignHCenter
                                                    : Qt::AlignLeft) |
                            Qt::AlignVCenter);
        m_statusBar->addWidget(label);
        m_panelLabels << label;
    }
    m_statusBar->setFixedHeight(std::max(page.StatusBarHeight, 0));
    QFont font(page.StatusBarFont.Name);
    // QFont refuses point sizes below 1, so a stored size of 0 or less becomes 1.
    font.setPointSize(std::max(page.StatusBarFont.Size, 1));
    m_statusBar->setFont(font);
    m_statusBar->setVisible(!page.StatusPanels.isEmpty());
}

void PageView::setStatusPanelText(int index, const QString &text)
{
    if (index >= 0 && index < m_panelLabels.size())
        m_panelLabels[index]->setText(text);
}

} // namespace pw
