#pragma once

#include "engine/objectstate.h"
#include "model/records.h"

#include <QObject>
#include <QPoint>

class QWidget;

namespace pw {

class TAuControl;

// What a control reports to whoever listens (the page host's object factory).
enum class ControlEvent : quint8
{
    Click,
    DblClick,
    Enter,
    Leave,
    MouseDown, // left button only
    MouseMove, // only while the left button is held
    MouseUp,   // left button only
};

class ControlListener
{
public:
    virtual ~ControlListener();
    virtual void controlEvent(TAuControl &control, ControlEvent kind, const QPoint &pos) = 0;
    // A named event the control raises on its own occasion ("OnChange", "OnTimer").
    virtual void controlCustomEvent(TAuControl &control, const QString &name) = 0;
};

// The part every object class shares, beside the Qt widget it is. Its
// object state is what the widget shows now; classes whose widget holds a
// value, a check or a chosen item say so themselves.
class TAuControl : public ObjectState
{
public:
    explicit TAuControl(QWidget *self);
    virtual ~TAuControl();
    TAuControl(const TAuControl &) = delete;
    TAuControl &operator=(const TAuControl &) = delete;

    // The record this control shows; set by the factory, not owned.
    TAuObject *AuObject = nullptr;

    QWidget *widget() const { return m_self; }
    // Where child objects are placed (a tab sheet is placed by its notebook).
    virtual QWidget *childParent() { return m_self; }

    // Record props -> widget, after a load or a change of the props.
    void applyProps();
    // Widget -> record props, before a save: what the user or a method changed
    // in the widget since the last apply. Values the widget cannot show as
    // stored (clamped numbers, indexes past the end) stay as they were read.
    void storeProps();

    // Design surface: no timers, no run-time behaviour, markers shown.
    bool designMode() const { return m_designMode; }
    void setDesignMode(bool design);

    void setListener(ControlListener *listener) { m_listener = listener; }
    ControlListener *listener() const { return m_listener; }

    // Reports go to the listener; nothing while the props are being applied.
    void notify(ControlEvent kind, const QPoint &pos = {});
    void fireCustomEvent(const QString &name);

    // The props of the record when they are of class P, else null.
    template <class P> P *propsAs() const
    {
        return AuObject ? dynamic_cast<P *>(AuObject->Properties.get()) : nullptr;
    }

    // ObjectState: text, value and settings through the widget (or its inner
    // edit, list, label); no selection.
    QString stateText() const override;
    QVariant stateValue() const override;
    void applySetting(ObjectSetting setting, const SettingValue &value) override;

    // True for controls that report clicks themselves (buttons, also by key).
    virtual bool ownClick() const { return false; }
    // Marker objects exist only on the design surface.
    virtual bool isMarker() const { return false; }

protected:
    virtual void doApply() {}
    virtual void doStore() {}
    virtual void designModeChanged() {}
    bool applying() const { return m_applying; }

    // Reports the mouse events of an inner part as the control's own.
    void relayFrom(QWidget *inner);

private:
    friend class EventRelay;

    QWidget *m_self;
    ControlListener *m_listener = nullptr;
    bool m_designMode = false;
    bool m_applying = false;
    // The left button went down on the control, by a double click.
    bool m_pressed = false;
    bool m_afterDouble = false;
};

TAuControl *ControlOf(QObject *object);

// Lays out the aligned children of a container again (after a splitter moved
// one of them). Whoever aligns children (the object factory) installs the
// handler; without one nothing happens.
using AlignHandler = void (*)(QWidget *container);
void SetAlignHandler(AlignHandler handler);
void RequestAlign(QWidget *container);

// Keeps a stored value unless the widget's value moved away from what it
// showed after the last apply.
template <class T> void StoreIfChanged(T &stored, const T &now, const T &shown)
{
    if (!(now == shown))
        stored = now;
}

// Turns the mouse events of controls and of their inner parts into control
// reports. A control's own events come through its event() (see Relayed);
// inner parts are watched by one shared filter object.
class EventRelay : public QObject
{
    Q_OBJECT

public:
    static EventRelay &instance();
    // Reports what the event means for its control. True when a handler freed
    // the watched widget: nothing may touch it any more.
    static bool handle(QObject *watched, QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// A control class whose own events reach the relay before the class sees
// them, as a filter would, without a filter on every control.
template <class C> class Relayed final : public C
{
public:
    using C::C;

protected:
    bool event(QEvent *event) override
    {
        return EventRelay::handle(this, event) || C::event(event);
    }
};

} // namespace pw
