#pragma once

#include "host/objectfactory.h"
#include "model/pagedata.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QMenuBar;
class QScrollArea;
class QStatusBar;

namespace pw {

// What a page looks like on the desktop: the menu bar, the scroll box that
// holds the page panel with the page's objects, and the status bar, with the
// object factory that builds the objects. The page window, the design
// surface and the preview draw pages with it; it runs nothing itself: the
// factory hands the objects' events to the sink, a menu item to onMenuItem.
class PageView : public QWidget
{
    Q_OBJECT

public:
    // designMode: the page behind the design surface (every control visible,
    // no timers, no named events).
    PageView(ObjectEventSink *sink, bool designMode, QWidget *parent = nullptr);
    ~PageView() override;

    ObjectFactory &factory() { return m_factory; }
    QMenuBar *menuBar() const { return m_menuBar; }
    QStatusBar *statusBar() const { return m_statusBar; }
    QScrollArea *scrollBox() const { return m_scrollBox; }

    // Builds the page panel record's widget in the scroll box, then the
    // objects below it.
    void buildPanel(TAuObject &panel);
    // Frees the panel's widget with every object widget below it.
    void releasePanel(TAuObject &panel);
    void buildMenu(OwnedList<TMenuItemData> &items,
                   const std::function<void(TMenuItemData &)> &onMenuItem);
    void buildStatusBar(const TPageData &page);
    void setStatusPanelText(int index, const QString &text);

private:
    ObjectFactory m_factory;
    QMenuBar *m_menuBar = nullptr;
    QScrollArea *m_scrollBox = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QList<QLabel *> m_panelLabels;
};

} // namespace pw
