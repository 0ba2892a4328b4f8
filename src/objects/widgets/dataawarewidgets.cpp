#include "objects/widgets/dataawarewidgets.h"

#include "objects/props/dataawareprops.h"
#include "objects/widgets/basicwidgets.h"
#include "objects/widgets/widgetutil.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace pw {

namespace {

const QString kOnChange = QStringLiteral("OnChange");

void applyCommon(QWidget *w, const TFont &font, TColor color, bool tabStop,
                 QPalette::ColorRole role = QPalette::Base)
{
    ApplyFont(w, font);
    ApplyBackground(w, color, role);
    w->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void applyFrame(QFrame *frame, quint8 borderStyle)
{
    frame->setFrameShape(borderStyle ? QFrame::StyledPanel : QFrame::NoFrame);
}

} // namespace

// --- Navigator ----------------------------------------------------------------

TAuDBNavigator::TAuDBNavigator(QWidget *parent) : QWidget(parent), TAuControl(this)
{
    resize(289, 25);
    static const char *glyphs[] = {"|<", "<", ">", ">|", "+", "-", "^", "\u2713", "x", "\u21bb"};
    for (const char *g : glyphs) {
        auto *b = new QToolButton(this);
        b->setText(QString::fromUtf8(g));
        b->setAutoRaise(false);
        relayFrom(b);
        m_buttons << b;
    }
}

void TAuDBNavigator::doApply()
{
    auto *p = propsAs<TAuDBNavigatorProps>();
    if (!p)
        return;
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setVisible(p->VisibleButtons & (1u << i));
        m_buttons[i]->setToolTip(p->Hints.value(i));
    }
    resizeEvent(nullptr);
}

void TAuDBNavigator::resizeEvent(QResizeEvent *)
{
    QList<QToolButton *> shown;
    for (QToolButton *b : m_buttons)
        if (!b->isHidden())
            shown << b;
    if (shown.isEmpty())
        return;
    const int w = width() / int(shown.size());
    for (int i = 0; i < shown.size(); ++i)
        shown[i]->setGeometry(i * w, 0, i == shown.size() - 1 ? width() - i * w : w, height());
}

// --- Grid ---------------------------------------------------------------------

TAuDBGrid::TAuDBGrid(QWidget *parent) : QTableWidget(parent), TAuControl(this)
{
    resize(289, 193);
    relayFrom(viewport());
}

void TAuDBGrid::doApply()
{
    auto *p = propsAs<TAuDBGridProps>();
    if (!p)
        return;
    applyCommon(this, p->Font, p->Color, p->TabStop);
    applyFrame(this, p->BorderStyle);
    horizontalHeader()->setFont(ToQFont(p->TitleFont));
    horizontalHeader()->setVisible(p->Options & 0x04); // titles
    verticalHeader()->setVisible(p->Options & 0x08);   // indicator
    setShowGrid(p->Options & 0x60);                    // column or row lines
    setColumnCount(int(std::min<qsizetype>(p->Columns.size(), 1000)));
    for (int i = 0; i < columnCount(); ++i) {
        const TGridColumn &c = p->Columns[i];
        setHorizontalHeaderItem(
            i, new QTableWidgetItem(c.TitleCaption.isEmpty() ? c.FieldName : c.TitleCaption));
        setColumnWidth(i, Bounded(c.Width, 0, 4000));
    }
    setEditTriggers(p->ReadOnly ? NoEditTriggers : AllEditTriggers);
}

// --- Text, edit, memo ---------------------------------------------------------

TAuDBText::TAuDBText(QWidget *parent) : QLabel(parent), TAuControl(this)
{
    resize(97, 17);
    setTextFormat(Qt::PlainText);
}

void TAuDBText::doApply()
{
    auto *p = propsAs<TAuDBTextProps>();
    if (!p)
        return;
    ApplyFont(this, p->Font);
    if (p->Transparent)
        setAutoFillBackground(false);
    else
        ApplyBackground(this, p->Color);
    setAlignment(TextAlignment(p->Alignment, 0));
    setWordWrap(p->WordWrap);
    // Unbound, the control shows its field's name as the designer does.
    setText(designMode() ? (p->DataField.isEmpty() ? QStringLiteral("DBText") : p->DataField)
                         : QString());
}

TAuDBEdit::TAuDBEdit(QWidget *parent) : QLineEdit(parent), TAuControl(this)
{
    resize(97, sizeHint().height());
    connect(this, &QLineEdit::textChanged, this, [this] { fireCustomEvent(kOnChange); });
}

void TAuDBEdit::doApply()
{
    auto *p = propsAs<TAuDBEditProps>();
    if (!p)
        return;
    applyCommon(this, p->Font, p->Color, p->TabStop);
    setFrame(p->BorderStyle != 0);
    setMaxLength(p->MaxLength > 0 ? p->MaxLength : 32767);
    setReadOnly(p->ReadOnly);
}

TAuDBMemo::TAuDBMemo(QWidget *parent) : QPlainTextEdit(parent), TAuControl(this)
{
    resize(193, 193);
    relayFrom(viewport());
    connect(this, &QPlainTextEdit::textChanged, this, [this] { fireCustomEvent(kOnChange); });
}

void TAuDBMemo::doApply()
{
    auto *p = propsAs<TAuDBMemoProps>();
    if (!p)
        return;
    applyCommon(this, p->Font, p->Color, p->TabStop);
    applyFrame(this, p->BorderStyle);
    setReadOnly(p->ReadOnly);
    setLineWrapMode(p->WordWrap ? LineWrapMode::WidgetWidth : LineWrapMode::NoWrap);
    ApplyScrollBars(this, p->ScrollBars);
}

// --- Check box, lists, combo boxes ---------------------------------------------

TAuDBCheckBox::TAuDBCheckBox(QWidget *parent) : QCheckBox(parent), TAuControl(this)
{
    resize(97, 17);
    connect(this, &QCheckBox::clicked, this, [this] { notify(ControlEvent::Click); });
}

void TAuDBCheckBox::doApply()
{
    auto *p = propsAs<TAuDBCheckBoxProps>();
    if (!p)
        return;
    setText(p->Caption);
    applyCommon(this, p->Font, p->Color, p->TabStop, QPalette::Window);
    setLayoutDirection(p->Alignment == 0 ? Qt::RightToLeft : Qt::LeftToRight);
    setEnabled(!p->ReadOnly || designMode());
}

TAuDBListBox::TAuDBListBox(QWidget *parent) : QListWidget(parent), TAuControl(this)
{
    resize(193, 193);
    relayFrom(viewport());
}

void TAuDBListBox::doApply()
{
    auto *p = propsAs<TAuDBListBoxProps>();
    if (!p)
        return;
    clear();
    addItems(p->Items);
    applyCommon(this, p->Font, p->Color, p->TabStop);
    applyFrame(this, p->BorderStyle);
}

TAuDBComboBox::TAuDBComboBox(QWidget *parent) : QComboBox(parent), TAuControl(this)
{
    resize(193, sizeHint().height());
    connect(this, &QComboBox::currentIndexChanged, this, [this] { fireCustomEvent(kOnChange); });
}

void TAuDBComboBox::doApply()
{
    auto *p = propsAs<TAuDBComboBoxProps>();
    if (!p)
        return;
    clear();
    addItems(p->Items);
    setEditable(p->Style == 0 || p->Style == 1);
    applyCommon(this, p->Font, p->Color, p->TabStop);
    setMaxVisibleItems(Bounded(p->DropDownCount, 1, 100));
    setCurrentIndex(-1);
}

TAuDBRadioGroup::TAuDBRadioGroup(QWidget *parent) : QGroupBox(parent), TAuControl(this)
{
    resize(193, 193);
    new QVBoxLayout(this);
}

void TAuDBRadioGroup::doApply()
{
    auto *p = propsAs<TAuDBRadioGroupProps>();
    if (!p)
        return;
    setTitle(p->Caption);
    applyCommon(this, p->Font, p->Color, p->TabStop, QPalette::Window);
    for (QRadioButton *b : findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        delete b;
    for (const QString &item : p->Items.mid(0, 200)) {
        auto *b = new QRadioButton(item, this);
        b->setEnabled(!p->ReadOnly);
        relayFrom(b);
        layout()->addWidget(b);
    }
}

TAuDBLookupListBox::TAuDBLookupListBox(QWidget *parent) : QListWidget(parent), TAuControl(this)
{
    resize(193, 193);
    relayFrom(viewport());
}

void TAuDBLookupListBox::doApply()
{
    auto *p = propsAs<TAuDBLookupListBoxProps>();
    if (!p)
        return;
    applyCommon(this, p->Font, p->Color, p->TabStop);
    applyFrame(this, p->BorderStyle);
}

TAuDBLookupComboBox::TAuDBLookupComboBox(QWidget *parent) : QComboBox(parent), TAuControl(this)
{
    resize(193, sizeHint().height());
}

void TAuDBLookupComboBox::doApply()
{
    auto *p = propsAs<TAuDBLookupComboBoxProps>();
    if (!p)
        return;
    applyCommon(this, p->Font, p->Color, p->TabStop);
    setMaxVisibleItems(Bounded(p->DropDownRows, 1, 100));
}

// --- Rich text and image ------------------------------------------------------

TAuDBRichText::TAuDBRichText(QWidget *parent) : QTextEdit(parent), TAuControl(this)
{
    resize(193, 193);
    relayFrom(viewport());
}

void TAuDBRichText::doApply()
{
    auto *p = propsAs<TAuDBRichTextProps>();
    if (!p)
        return;
    ApplyBackground(this, p->Color, QPalette::Base);
    setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    applyFrame(this, p->BorderStyle);
    setReadOnly(p->ReadOnly);
    setLineWrapMode(p->WordWrap ? LineWrapMode::WidgetWidth : LineWrapMode::NoWrap);
    ApplyScrollBars(this, p->ScrollBars);
}

TAuDBImage::TAuDBImage(QWidget *parent) : QFrame(parent), TAuControl(this)
{
    resize(193, 193);
}

void TAuDBImage::doApply()
{
    auto *p = propsAs<TAuDBImageProps>();
    if (!p)
        return;
    applyCommon(this, p->Font, p->Color, p->TabStop, QPalette::Window);
    applyFrame(this, p->BorderStyle);
}

} // namespace pw
