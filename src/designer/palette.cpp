/*
 * Builds the palette strip: a select button and one checkable button per object type except tab
 * sheets, all in one exclusive group. They sit inside a scroll area whose scroll bars are hidden,
 * and the arrow buttons move it by ScrollStep pixels. Each type button stores its type in an
 * "objectType" property, which tool(), toolButton() and the event filter read back. Checking a
 * button emits toolChanged, and Enter or a double click on a type button emits toolActivated.
 * configure() hides the types missing from WebTools.
 */
#include "designer/palette.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace pw {

namespace {

// Types a web page shows, by tool name.
const char *const WebTools[] = {
    "Button",
    "Label",
    "Image",
    "Bevel",
    "Edit",
    "CheckBox",
    "RadioButton",
    "ListBox",
    "ComboBox",
    "Memo",
    "DBQuery",
    "DBTable",
    "DBNavigator",
    "DBGrid",
    "DBText",
    "DBEdit",
    "DBMemo",
    "DBListBox",
    "DBComboBox",
    "DBRadioGroup",
    "DBCheckBox",
    "DBLookupListBox",
    "DBLookupComboBox",
    "DBImage",
    "DBChart",
};

// A rounded tile in the given hue, showing the first three letters of the name.
QIcon toolIcon(const QString &name, int hue)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor color = QColor::fromHsv(hue % 360, 90, 220);
    p.setBrush(color);
    p.setPen(color.darker(160));
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 3, 3);
    QFont f = p.font();
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, name.left(3));
    return QIcon(pixmap);
}

} // namespace

QString TPaletteStrip::toolName(TObjectType type)
{
    return ObjectTypeStem(type);
}

TPaletteStrip::TPaletteStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Palette"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *left = new QToolButton(this);
    left->setObjectName(QStringLiteral("PaletteLeft"));
    left->setArrowType(Qt::LeftArrow);
    auto *right = new QToolButton(this);
    right->setObjectName(QStringLiteral("PaletteRight"));
    right->setArrowType(Qt::RightArrow);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    auto *strip = new QWidget;
    auto *tools = new QHBoxLayout(strip);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(1);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // Every button gets this strip as its event filter. Only type buttons react there.
    auto make = [&](const QString &name, int hue) {
        auto *b = new QToolButton(strip);
        b->setObjectName(name);
        b->setToolTip(name);
        b->setIcon(toolIcon(name, hue));
        b->setIconSize(QSize(24, 24));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->installEventFilter(this);
        tools->addWidget(b);
        m_group->addButton(b);
        return b;
    };
    m_select = make(QStringLiteral("Select"), 0);
    m_select->setChecked(true);
    for (int t = 0; t < ObjectTypeCount; ++t) {
        const auto type = static_cast<TObjectType>(t);
        // Sheets come with their notebook and "New TabSheet".
        if (type == otTabSheet)
            continue;
        // Hues step by 37 per type, so type 2 gets 74. toolIcon wraps the hue at 360.
        QToolButton *b = make(toolName(type), t * 37);
        b->setProperty("objectType", t);
        m_tools << b;
    }
    tools->addStretch(1);
    m_scroll->setWidget(strip);
    // With both scroll bars off, the area is pinned to the strip's height so the buttons are not
    // cut off.
    m_scroll->setFixedHeight(strip->sizeHint().height());
    layout->addWidget(left);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(right);
    connect(left, &QToolButton::clicked, this, [this] { scrollBy(-ScrollStep); });
    connect(right, &QToolButton::clicked, this, [this] { scrollBy(ScrollStep); });
    // buttonToggled fires for both the unchecked and the newly checked button. Reacting only to
    // the checked one gives one toolChanged per change.
    connect(m_group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool checked) {
        if (checked)
            emit toolChanged(tool());
    });
    setMinimumWidth(300);
}

void TPaletteStrip::configure(bool webOnly)
{
    for (QToolButton *b : std::as_const(m_tools)) {
        // A button stays visible unless webOnly is set and its name is missing from WebTools.
        bool shown = !webOnly;
        for (const char *name : WebTools)
            shown = shown || b->objectName() == QLatin1String(name);
        b->setVisible(shown);
    }
    // Reset to the select tool and the strip's start. If another tool was checked, this emits
    // toolChanged with no type.
    pressSelectTool();
    m_scroll->horizontalScrollBar()->setValue(0);
}

void TPaletteStrip::pressSelectTool()
{
    m_select->setChecked(true);
}

std::optional<TObjectType> TPaletteStrip::tool() const
{
    const QAbstractButton *b = m_group->checkedButton();
    // Both the select tool and an empty group count as no tool.
    if (!b || b == m_select)
        return std::nullopt;
    return static_cast<TObjectType>(b->property("objectType").toInt());
}

QToolButton *TPaletteStrip::toolButton(std::optional<TObjectType> type) const
{
    if (!type)
        return m_select;
    // Tab sheets have no button, so their type gives null.
    for (QToolButton *b : m_tools)
        if (b->property("objectType").toInt() == int(*type))
            return b;
    return nullptr;
}

int TPaletteStrip::scrollPosition() const
{
    return m_scroll->horizontalScrollBar()->value();
}

void TPaletteStrip::scrollBy(int pixels)
{
    QScrollBar *bar = m_scroll->horizontalScrollBar();
    // QScrollBar keeps the value within its range, so scrolling past either end stops there.
    bar->setValue(bar->value() + pixels);
}

bool TPaletteStrip::eventFilter(QObject *watched, QEvent *event)
{
    auto *b = qobject_cast<QToolButton *>(watched);
    // Only buttons that carry a type are handled, so the select tool passes through.
    if (b && b != m_select && b->property("objectType").isValid()) {
        const auto type = static_cast<TObjectType>(b->property("objectType").toInt());
        const bool enter = event->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
        if (enter || event->type() == QEvent::MouseButtonDblClick) {
            emit toolActivated(type);
            // Returning true consumes the event, so the button itself never sees this Enter or
            // double click.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pw
