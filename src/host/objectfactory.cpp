#include "host/objectfactory.h"

#include "common/errorbox.h"
#include "objects/props/objectcodec.h"
#include "objects/widgets/containers.h"
#include "objects/widgets/controlfactory.h"
#include "objects/widgets/effectwidgets.h"
#include "objects/widgets/widgetutil.h"

#include <QEvent>
#include <QWidget>

namespace pw {

ObjectEventSink::~ObjectEventSink() = default;

namespace {

constexpr quint16 bit(ControlEvent e)
{
    return quint16(1u << unsigned(e));
}

// The type table's mouse events are the control events, bit for bit.
static_assert(bit(ControlEvent::Click) == teClick && bit(ControlEvent::DblClick) == teDblClick &&
              bit(ControlEvent::Enter) == teMouseEnter &&
              bit(ControlEvent::Leave) == teMouseLeave &&
              bit(ControlEvent::MouseDown) == teMouseDown &&
              bit(ControlEvent::MouseMove) == teMouseMove &&
              bit(ControlEvent::MouseUp) == teMouseUp);

// Re-aligns a container's aligned children whenever it changes size.
class AlignWatcher : public QObject
{
public:
    AlignWatcher(TAuObject *record, QWidget *area) : QObject(area), m_record(record)
    {
        area->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            realign();
        return false;
    }

public:
    void realign() { ObjectFactory::alignChildren(*m_record); }

private:
    TAuObject *m_record;
};

} // namespace

namespace {

void AlignContainer(QWidget *container)
{
    // The watcher has no meta-object of its own: find it by its C++ type.
    for (QObject *child : container->children())
        if (auto *watcher = dynamic_cast<AlignWatcher *>(child))
            watcher->realign();
}

} // namespace

ObjectFactory::ObjectFactory(ObjectEventSink *sink, bool designMode)
    : m_sink(sink), m_designMode(designMode)
{
    SetAlignHandler(&AlignContainer);
}

ObjectFactory::~ObjectFactory()
{
    for (const QPointer<QObject> &control : std::as_const(m_controls))
        if (TAuControl *c = ControlOf(control.data()); c && c->listener() == this)
            c->setListener(nullptr);
}

bool ObjectFactory::createControl(TAuObject &object, QWidget *parent, bool useStoredSize)
{
    delete object.ObjectControl.data();
    object.ObjectControl = nullptr;

    auto *notebook = qobject_cast<TAuTabNotebook *>(parent);
    const bool sheet = object.ObjectType == otTabSheet && notebook;
    TAuControl *control = CreateControl(object.ObjectType, sheet ? nullptr : parent);
    if (!control) {
        ShowErrorBox(QStringLiteral("Unknown object type, maybe file version has problem."));
        return false;
    }
    QWidget *w = control->widget();
    if (sheet)
        notebook->addSheet(static_cast<TAuTabSheet *>(w));
    object.ObjectControl = w;
    control->AuObject = &object;
    if (!object.Properties || object.Properties->objectType() != object.ObjectType ||
        !control->propsAs<TObjectProps>())
        object.Properties = ObjectCodec().create(object.ObjectType);
    control->setDesignMode(m_designMode);
    control->applyProps();

    if (!typeIsReport(object.ObjectType)) {
        if (!object.Hint.isEmpty() || !w->toolTip().isEmpty())
            w->setToolTip(object.Hint);
        if (object.Cursor != 0)
            w->setCursor(CursorShapeOf(object.Cursor));
        if (object.Enable == w->testAttribute(Qt::WA_ForceDisabled))
            w->setEnabled(object.Enable);
    }
    const bool visible = m_designMode || (!control->isMarker() && object.Visible);
    if (!sheet) {
        if (useStoredSize && !control->isMarker())
            w->setGeometry(object.Left, object.Top, std::max(object.Width, 1),
                           std::max(object.Height, 1));
        else
            w->move(object.Left, object.Top);
    }
    // A child of a window not shown yet appears with it: showing each one
    // now would only cost time.
    const QWidget *shownIn = w->parentWidget();
    if (!visible || sheet || !shownIn || shownIn->isVisible() ||
        w->testAttribute(Qt::WA_WState_ExplicitShowHide))
        w->setVisible(visible);
    control->setListener(this);
    // The content-change notice: a pending caption, text or picture is put in
    // at the darkest point of the fade.
    if (auto *fading = qobject_cast<TFadeObject *>(w))
        QObject::connect(fading, &TFadeObject::fadeOver, fading,
                         [fading] { fading->applyPendingChange(); });
    if (m_controls.size() >= m_sweepAt) {
        m_controls.removeIf([](const QPointer<QObject> &c) { return c.isNull(); });
        m_sweepAt = std::max<qsizetype>(64, 2 * m_controls.size());
    }
    m_controls.append(w);
    return true;
}

bool ObjectFactory::createTree(TAuObject &root, QWidget *parent)
{
    return createControl(root, parent) && createChildren(root);
}

bool ObjectFactory::createChildren(TAuObject &root)
{
    TAuControl *control = ControlOf(root.ObjectControl.data());
    if (!control)
        return false;
    for (TAuObject &child : root.Objects)
        if (!createTree(child, control->childParent()))
            return false;
    if (auto *notebook = qobject_cast<TAuTabNotebook *>(control->widget()))
        notebook->activateDefaultPage();
    // Only a container with aligned children has a layout to keep up.
    bool aligned = false;
    for (const TAuObject &child : root.Objects)
        aligned = aligned || child.Align != alNone;
    if (aligned) {
        new AlignWatcher(&root, control->childParent());
        alignChildren(root);
    }
    if (auto *box = qobject_cast<TAuScrollBox *>(control->widget()))
        box->updateContentSize();
    return true;
}

void ObjectFactory::alignChildren(TAuObject &parent)
{
    TAuControl *control = ControlOf(parent.ObjectControl.data());
    if (!control)
        return;
    QRect area = control->childParent()->rect();
    // Top and bottom first, then left and right, then the client: each in
    // creation order takes its strip from what is left. A docked object keeps
    // its own height (or width) even where the container is smaller for a
    // moment (a window still being laid out): it is clipped, not shrunk, and
    // has its size back when the container grows.
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TAuObject &child : parent.Objects) {
            QWidget *w = qobject_cast<QWidget *>(child.ObjectControl.data());
            if (!w || child.Align != pass || w->isHidden())
                continue;
            const int h = w->height();
            const int wd = w->width();
            switch (pass) {
            case alTop:
                w->setGeometry(area.left(), area.top(), area.width(), h);
                area.setTop(area.top() + h);
                break;
            case alBottom:
                w->setGeometry(area.left(), area.bottom() - h + 1, area.width(), h);
                area.setBottom(area.bottom() - h);
                break;
            case alLeft:
                w->setGeometry(area.left(), area.top(), wd, area.height());
                area.setLeft(area.left() + wd);
                break;
            case alRight:
                w->setGeometry(area.right() - wd + 1, area.top(), wd, area.height());
                area.setRight(area.right() - wd);
                break;
            default:
                w->setGeometry(area.left(), area.top(), std::max(area.width(), 0),
                               std::max(area.height(), 0));
                break;
            }
        }
    }
}

void ObjectFactory::storeTree(TAuObject &root)
{
    if (TAuControl *control = ControlOf(root.ObjectControl.data())) {
        const QWidget *w = control->widget();
        if (root.ObjectType != otTabSheet) {
            root.Left = w->x();
            root.Top = w->y();
            root.Width = w->width();
            root.Height = w->height();
        }
        control->storeProps();
    }
    for (TAuObject &child : root.Objects)
        storeTree(child);
}

TAuObject *ObjectFactory::objectOf(QObject *control)
{
    TAuControl *c = ControlOf(control);
    return c ? c->AuObject : nullptr;
}

bool ObjectFactory::wired(TObjectType type, ControlEvent kind) const
{
    return objectTypeInfo(type).events & bit(kind);
}

void ObjectFactory::controlEvent(TAuControl &control, ControlEvent kind, const QPoint &pos)
{
    TAuObject *object = control.AuObject;
    if (!m_sink || !object || !wired(object->ObjectType, kind))
        return;
    m_sink->objectEvent(*object, static_cast<EventKind>(kind), pos);
}

void ObjectFactory::controlCustomEvent(TAuControl &control, const QString &name)
{
    // Named events belong to the running page, never to the design surface.
    if (m_sink && control.AuObject && !m_designMode)
        m_sink->objectCustomEvent(*control.AuObject, name);
}

} // namespace pw
