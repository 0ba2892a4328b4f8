#include "objects/widgets/control.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace pw {

ControlListener::~ControlListener() = default;

TAuControl::TAuControl(QWidget *self) : m_self(self)
{
    // The control itself reports entering and leaving; its inner parts only
    // the buttons, so that the page host sees one object.
    new EventRelay(this, self, true);
    self->setMinimumSize(1, 1);
}

TAuControl::~TAuControl() = default;

void TAuControl::applyProps()
{
    m_applying = true;
    doApply();
    m_applying = false;
    m_self->update();
}

void TAuControl::storeProps()
{
    doStore();
}

void TAuControl::setDesignMode(bool design)
{
    m_designMode = design;
    designModeChanged();
    m_self->update();
}

void TAuControl::notify(ControlEvent kind, const QPoint &pos)
{
    if (m_listener && !m_applying)
        m_listener->controlEvent(*this, kind, pos);
}

void TAuControl::fireCustomEvent(const QString &name)
{
    if (m_listener && !m_applying)
        m_listener->controlCustomEvent(*this, name);
}

namespace {
AlignHandler g_alignHandler = nullptr;
}

void SetAlignHandler(AlignHandler handler)
{
    g_alignHandler = handler;
}

void RequestAlign(QWidget *container)
{
    if (g_alignHandler && container)
        g_alignHandler(container);
}

void TAuControl::relayFrom(QWidget *inner)
{
    if (inner && inner != m_self)
        new EventRelay(this, inner, false);
}

TAuControl *ControlOf(QObject *object)
{
    return dynamic_cast<TAuControl *>(object);
}

EventRelay::EventRelay(TAuControl *control, QWidget *watched, bool enterLeave)
    : QObject(watched), m_control(control), m_enterLeave(enterLeave)
{
    watched->installEventFilter(this);
}

bool EventRelay::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = static_cast<QWidget *>(watched);
    const auto pos = [&](QEvent *e) {
        return w->mapTo(m_control->widget(), static_cast<QMouseEvent *>(e)->position().toPoint());
    };
    switch (event->type()) {
    case QEvent::Enter:
        if (m_enterLeave)
            m_control->notify(ControlEvent::Enter);
        break;
    case QEvent::Leave:
        if (m_enterLeave)
            m_control->notify(ControlEvent::Leave);
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_pressed = true;
            m_afterDouble = false;
            m_control->notify(ControlEvent::MouseDown, pos(event));
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // Qt sends the second press as a double click; the release that
            // follows it is no second click.
            m_pressed = true;
            m_afterDouble = true;
            m_control->notify(ControlEvent::MouseDown, pos(event));
            m_control->notify(ControlEvent::DblClick, pos(event));
        }
        break;
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::LeftButton)
            m_control->notify(ControlEvent::MouseMove, pos(event));
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            const QPoint p = pos(event);
            const bool click = m_pressed && !m_afterDouble && !m_control->ownClick() &&
                               m_control->widget()->rect().contains(p);
            m_pressed = false;
            m_afterDouble = false;
            // Guard: a handler may delete the control.
            QPointer<QObject> alive(this);
            m_control->notify(ControlEvent::MouseUp, p);
            if (click && alive)
                m_control->notify(ControlEvent::Click, p);
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace pw
