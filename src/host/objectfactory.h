#pragma once

#include "model/records.h"
#include "objects/widgets/control.h"

#include <QList>
#include <QPointer>

class QWidget;

namespace pw {

// What happened to an object, as the page host's event lists see it.
enum class EventKind : quint8
{
    Click,
    DblClick,
    Enter,
    Leave,
    MouseDown,
    MouseMove,
    MouseUp,
};

// The page host's side of the event wiring: it runs the record's lists.
class ObjectEventSink
{
public:
    virtual ~ObjectEventSink();
    // pos is the pointer inside the object's widget (mouse events only).
    virtual void objectEvent(TAuObject &object, EventKind kind, const QPoint &pos) = 0;
    // A named event of the object's CustomEvents ("OnChange", "OnTimer").
    virtual void objectCustomEvent(TAuObject &object, const QString &name) = 0;
};

// Builds the widgets of a page's records and wires their events to a sink.
// The factory must outlive the widgets it wired, or be destroyed first: its
// destructor unhooks them.
class ObjectFactory : private ControlListener
{
public:
    // designMode: the page behind the design surface (designer, no preview):
    // every control visible, no timers, no "OnChange" or "OnTimer".
    explicit ObjectFactory(ObjectEventSink *sink = nullptr, bool designMode = false);
    ~ObjectFactory() override;
    ObjectFactory(const ObjectFactory &) = delete;
    ObjectFactory &operator=(const ObjectFactory &) = delete;

    bool designMode() const { return m_designMode; }

    // Makes the record's widget under `parent` (a previous one is freed), with
    // props of the type's values at creation when the record has none, then
    // applies the props and the record's common fields and wires the events.
    // useStoredSize false keeps the widget's own size (a newly placed object).
    // False for an unknown type (reported through the error box).
    bool createControl(TAuObject &object, QWidget *parent, bool useStoredSize = true);

    // The record and its whole subtree.
    bool createTree(TAuObject &root, QWidget *parent);

    // The subtree below a record whose widget exists, then the record's own
    // alignment and notebook/scroll-box set-up.
    bool createChildren(TAuObject &root);

    // Lays out the children with an alignment inside the control's area.
    static void alignChildren(TAuObject &parent);

    // Before a page is stored: bounds and props from the widgets, whole subtree.
    static void storeTree(TAuObject &root);

    // The record of a widget (through its AuObject), or null.
    static TAuObject *objectOf(QObject *control);

    // How many controls the factory still keeps track of (freed ones included
    // until the next sweep).
    qsizetype trackedControls() const { return m_controls.size(); }

private:
    void controlEvent(TAuControl &control, ControlEvent kind, const QPoint &pos) override;
    void controlCustomEvent(TAuControl &control, const QString &name) override;
    bool wired(TObjectType type, ControlEvent kind) const;

    ObjectEventSink *m_sink;
    bool m_designMode;
    // The controls made, to be let go of when the factory goes first. Freed
    // ones are swept out once the list has doubled since the last sweep, so
    // a window that loads page after page keeps no trace of the old ones.
    QList<QPointer<QObject>> m_controls;
    qsizetype m_sweepAt = 64;
};

} // namespace pw
