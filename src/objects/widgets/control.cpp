/*
 * Implements the shared base of every object widget and the relay that turns mouse events into
 * control reports. Construction registers the widget with the method registry under the control's
 * object state, and destruction unregisters everything registered under the widget and then the
 * widget itself. applyProps and storeProps wrap the subclass hooks; while props are applied,
 * notify and fireCustomEvent stay silent, so signals raised by setting props produce no reports.
 * Mouse events reach EventRelay::handle either from a Relayed control's own event() or from the
 * shared filter that relayFrom installs on inner parts. handle finds the owning control by walking
 * up the parents and keeps the press state that decides whether a release counts as a click.
 */
#include "objects/widgets/control.h"

#include "methods/objectregistry.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace pw {

ControlListener::~ControlListener() = default;

TAuControl::TAuControl(QWidget *self) : m_self(self)
{
    // Every control gets a minimum size of 1 x 1, so no later resize can shrink it to nothing.
    self->setMinimumSize(1, 1);
    // Object variables hold the widget; methods find the control through it.
    RegisterMethodObject(static_cast<QObject *>(self), MethodObjectKind::Control,
                         static_cast<ObjectState *>(this));
}

TAuControl::~TAuControl()
{
    // The items, nodes and fonts it handed out go with it.
    UnregisterMethodObjectsOf(static_cast<QObject *>(m_self));
    // The widget's own entry goes last, after the objects registered under it.
    UnregisterMethodObject(static_cast<QObject *>(m_self));
}

void TAuControl::applyProps()
{
    // While the flag is set, notify and fireCustomEvent drop the reports raised by the widget's
    // own signals as doApply sets texts, items or checks.
    m_applying = true;
    doApply();
    m_applying = false;
    // One repaint after the subclass hook, since applied props may change the look without causing
    // a paint of their own.
    m_self->update();
}

void TAuControl::storeProps()
{
    doStore();
}

void TAuControl::setDesignMode(bool design)
{
    // The flag is set before the hook, so designModeChanged already sees the new mode through
    // designMode().
    m_designMode = design;
    designModeChanged();
    m_self->update();
}

void TAuControl::notify(ControlEvent kind, const QPoint &pos)
{
    // Without a listener the report is dropped, and so is every report raised during applyProps.
    if (m_listener && !m_applying)
        m_listener->controlEvent(*this, kind, pos);
}

void TAuControl::fireCustomEvent(const QString &name)
{
    if (m_listener && !m_applying)
        m_listener->controlCustomEvent(*this, name);
}

namespace {

// Set by SetAlignHandler and null until then; while it is null, RequestAlign does nothing.
AlignHandler g_alignHandler = nullptr;

// The widget itself when it is a W, else its first inner W.
template <class W> W *innerWidget(QWidget *w)
{
    if (auto *direct = qobject_cast<W *>(w))
        return direct;
    // findChild searches all descendants, so a composite widget yields its first matching part,
    // and a null widget yields null.
    return w ? w->findChild<W *>() : nullptr;
}

} // namespace

// --- Object state -----------------------------------------------------------------

QString TAuControl::stateText() const
{
    QWidget *w = m_self;
    // The order decides which text wins in a composite: a button's or group box's own text comes
    // first, then the first inner line edit, plain memo, rich edit or label, and last a "text"
    // property, which reads as an empty string when the widget has none.
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *e = innerWidget<QLineEdit>(w))
        return e->text();
    if (auto *m = innerWidget<QPlainTextEdit>(w))
        return m->toPlainText();
    if (auto *t = innerWidget<QTextEdit>(w))
        return t->toPlainText();
    if (auto *l = innerWidget<QLabel>(w))
        return l->text();
    return w->property("text").toString();
}

QVariant TAuControl::stateValue() const
{
    // Without a record there is no type to tell what kind of value the widget holds.
    if (!AuObject)
        return {};
    // Only the text and lines value kinds report a value, and only when the widget itself is the
    // edit, not an inner part; every other case falls through to an invalid QVariant.
    switch (objectTypeInfo(AuObject->ObjectType).value) {
    case vkText:
        if (auto *e = qobject_cast<QLineEdit *>(m_self))
            return e->text();
        break;
    case vkLines:
        if (auto *m = qobject_cast<QPlainTextEdit *>(m_self))
            return m->toPlainText();
        break;
    default:
        break;
    }
    return {};
}

void TAuControl::applySetting(ObjectSetting setting, const SettingValue &value)
{
    QWidget *w = m_self;
    switch (setting) {
    case ObjectSetting::Enabled:
        w->setEnabled(value.flag);
        break;
    case ObjectSetting::Visible:
        w->setVisible(value.flag);
        break;
    case ObjectSetting::Font:
        if (value.font) {
            QFont font(value.font->Name);
            // Sizes below 1 point become 1, so a stored size of 0 or -8 both give 1 point.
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
        // The number holds red in its lowest byte, green in the next byte and blue in the third;
        // e.g. 0x0000FF gives pure red and 0xFF0000 gives pure blue. Bits above the third byte are
        // ignored.
        const QColor color =
            QColor::fromRgb(quint32(value.number) & 0xFF, (quint32(value.number) >> 8) & 0xFF,
                            (quint32(value.number) >> 16) & 0xFF);
        // Window, Base and Button all take the colour, so plain widgets, edits and buttons each
        // show it.
        palette.setColor(QPalette::Window, color);
        palette.setColor(QPalette::Base, color);
        palette.setColor(QPalette::Button, color);
        w->setPalette(palette);
        // Without auto-fill, a plain widget would not paint its Window colour at all.
        w->setAutoFillBackground(true);
        break;
    }
    case ObjectSetting::Text:
        // Same order as in stateText, so text set here is the same text that stateText reads back.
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
        // This only repaints; no picture is taken from the value here.
        w->update();
        break;
    case ObjectSetting::Selected:
    case ObjectSetting::Unselected:
        // Only the classes with a check or a chosen item take these.
        break;
    }
}

void SetAlignHandler(AlignHandler handler)
{
    g_alignHandler = handler;
}

void RequestAlign(QWidget *container)
{
    // With a null container or no installed handler, no layout pass happens.
    if (g_alignHandler && container)
        g_alignHandler(container);
}

void TAuControl::relayFrom(QWidget *inner)
{
    // The control's own widget is skipped because its events already arrive through
    // Relayed::event; a filter on it as well would report each event twice.
    if (inner && inner != m_self)
        inner->installEventFilter(&EventRelay::instance());
}

TAuControl *ControlOf(QObject *object)
{
    return dynamic_cast<TAuControl *>(object);
}

EventRelay &EventRelay::instance()
{
    // Made with the application and freed with it (UI thread only).
    static QPointer<EventRelay> relay;
    // The QPointer turns null once the relay is deleted, e.g. along with the application, so a
    // later call makes a new relay.
    if (!relay)
        relay = new EventRelay;
    // Once an application exists, the relay is parented to it and freed with it; a relay made
    // before the application stays unparented until a later call.
    if (!relay->parent() && QCoreApplication::instance())
        relay->setParent(QCoreApplication::instance());
    return *relay;
}

bool EventRelay::eventFilter(QObject *watched, QEvent *event)
{
    return handle(watched, event);
}

bool EventRelay::handle(QObject *watched, QEvent *event)
{
    // Only enter, leave and mouse events are handled; every other event passes on untouched.
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    // The control itself, or the control an inner part belongs to (its
    // nearest control ancestor); inner parts report no entering or leaving.
    auto *w = static_cast<QWidget *>(watched);
    TAuControl *control = ControlOf(w);
    const bool self = control != nullptr;
    // An inner part walks up to its nearest control ancestor; e.g. a list's viewport finds the
    // list control as its parent.
    for (QObject *p = w->parent(); !control && p; p = p->parent())
        control = ControlOf(p);
    if (!control)
        return false;
    // A handler may free the control (and so the watched part).
    const QPointer<QObject> watchedAlive(watched);
    const QPointer<QWidget> alive(control->widget());
    const auto pos = [&](QEvent *e) {
        // Positions are mapped into the control's own coordinates, so a press on an inner part
        // reports where on the control it happened.
        return w->mapTo(control->widget(), static_cast<QMouseEvent *>(e)->position().toPoint());
    };
    switch (event->type()) {
    case QEvent::Enter:
        if (self)
            control->notify(ControlEvent::Enter);
        break;
    case QEvent::Leave:
        if (self)
            control->notify(ControlEvent::Leave);
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // m_pressed opens a possible click; m_afterDouble marks whether the press belongs to a
            // double click.
            control->m_pressed = true;
            control->m_afterDouble = false;
            control->notify(ControlEvent::MouseDown, pos(event));
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // Qt sends the second press as a double click; the release that
            // follows it is no second click.
            control->m_pressed = true;
            control->m_afterDouble = true;
            const QPoint p = pos(event);
            control->notify(ControlEvent::MouseDown, p);
            // The MouseDown handler may already have freed the control.
            if (alive)
                control->notify(ControlEvent::DblClick, p);
        }
        break;
    case QEvent::MouseMove:
        // buttons() must be exactly the left button, so a move with left plus another button held
        // reports nothing.
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::LeftButton)
            control->notify(ControlEvent::MouseMove, pos(event));
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            const QPoint p = pos(event);
            // A click needs a press on this control that was not part of a double click, a class
            // that does not report its own clicks, and a release inside the control. E.g.
            // pressing, dragging out and releasing reports MouseUp only.
            const bool click = control->m_pressed && !control->m_afterDouble &&
                               !control->ownClick() && control->widget()->rect().contains(p);
            // The press state is cleared before MouseUp is reported, because that handler may free
            // the control.
            control->m_pressed = false;
            control->m_afterDouble = false;
            control->notify(ControlEvent::MouseUp, p);
            if (click && alive)
                control->notify(ControlEvent::Click, p);
        }
        break;
    default:
        break;
    }
    // Returning true consumes the event once the watched widget is gone, so neither Qt nor the
    // class's own event() touches it again.
    return !watchedAlive;
}

} // namespace pw
