/*
 * Implements the controls bound to a database and the shared binding that feeds them. bindDataSet
 * connects a data set's move, change, state and reset signals to show(), which runs the subclass's
 * showRecord with m_showing set. It connects a list data set's reset, post and delete signals to
 * showList, then calls bound, showList and show in that order. User edits flow back through
 * writeField, which refuses while a record is being shown, so redrawing a field never writes it
 * back. Each class's doApply sets the look and fixed items from its props; showRecord and showList
 * fill the widget from the current record and from the list source.
 */
#include "objects/widgets/dataawarewidgets.h"

#include "common/rtf.h"
#include "database/dataset.h"
#include "database/datasetmodel.h"
#include "objects/props/dataawareprops.h"
#include "objects/widgets/basicwidgets.h"
#include "objects/widgets/widgetutil.h"
#include "platform/messagebox.h"

#include <QBuffer>
#include <QHeaderView>
#include <QPainter>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace pw {

namespace {

// The custom event raised when an edit, memo or combo box changes, including changes made while a
// record is shown, since only applying props silences it.
const QString kOnChange = QStringLiteral("OnChange");

void applyCommon(QWidget *w, const TFont &font, TColor color, bool tabStop,
                 QPalette::ColorRole role = QPalette::Base)
{
    ApplyFont(w, font);
    ApplyBackground(w, color, role);
    // With a tab stop, keyboard focus can reach the widget; without one, only a click focuses it.
    w->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void applyFrame(QFrame *frame, quint8 borderStyle)
{
    // Any non-zero border style shows a styled frame, and zero shows none.
    frame->setFrameShape(borderStyle ? QFrame::StyledPanel : QFrame::NoFrame);
}

bool sameText(const QString &a, const QString &b)
{
    // Case-insensitive, so "YES" matches "yes".
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// --- Binding ------------------------------------------------------------------

DataAwareControl::DataAwareControl(QWidget *self) : m_self(self) {}

DataAwareControl::~DataAwareControl()
{
    // Disconnecting here stops a data set signal from reaching show or showList once this part is
    // being destroyed.
    for (const QMetaObject::Connection &c : m_connections)
        QObject::disconnect(c);
}

void DataAwareControl::bindDataSet(DataSet *dataSet, DataSet *listDataSet)
{
    // A rebind first drops every earlier connection, so the old data sets no longer drive this
    // control.
    for (const QMetaObject::Connection &c : m_connections)
        QObject::disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    m_listDataSet = listDataSet;
    if (dataSet) {
        // m_self is the context object, so Qt drops these connections if the widget is destroyed
        // first.
        auto update = [this] { show(); };
        m_connections << QObject::connect(dataSet, &DataSet::scrolled, m_self, update)
                      << QObject::connect(dataSet, &DataSet::recordChanged, m_self, update)
                      << QObject::connect(dataSet, &DataSet::stateChanged, m_self, update)
                      << QObject::connect(dataSet, &DataSet::reset, m_self, update);
    }
    if (listDataSet) {
        auto list = [this] { showList(); };
        m_connections << QObject::connect(listDataSet, &DataSet::reset, m_self, list)
                      << QObject::connect(listDataSet, &DataSet::afterPost, m_self, list)
                      << QObject::connect(listDataSet, &DataSet::afterDelete, m_self, list);
    }
    // bound runs first so a class can build its model; showList then fills the list items before
    // show picks the current record's entry among them. Lookup controls can find the current key
    // only in a list that is already filled.
    bound();
    showList();
    show();
}

void DataAwareControl::show()
{
    // While the flag is set, writeField refuses, so signals raised by filling the widget do not
    // write the field back.
    m_showing = true;
    showRecord();
    m_showing = false;
}

QVariant DataAwareControl::fieldValue(const QString &field) const
{
    // All three readers give an empty result without an active data set, so an unbound control
    // shows nothing.
    if (!m_dataSet || !m_dataSet->active())
        return {};
    return m_dataSet->value(m_dataSet->recNo(), m_dataSet->fieldIndex(field));
}

QString DataAwareControl::fieldText(const QString &field) const
{
    if (!m_dataSet || !m_dataSet->active())
        return {};
    return m_dataSet->text(m_dataSet->recNo(), m_dataSet->fieldIndex(field));
}

QString DataAwareControl::fieldDisplayText(const QString &field) const
{
    if (!m_dataSet || !m_dataSet->active())
        return {};
    return m_dataSet->displayText(m_dataSet->recNo(), m_dataSet->fieldIndex(field));
}

bool DataAwareControl::canWrite() const
{
    return m_dataSet && m_dataSet->active() && !m_dataSet->readOnly();
}

bool DataAwareControl::writeField(const QString &field, const QVariant &value)
{
    // Refused while a record is being shown, without an active writable data set, or for a field
    // name the data set does not know.
    if (m_showing || !canWrite() || m_dataSet->fieldIndex(field) < 0)
        return false;
    // With no current record (recNo below zero) in browse state, a record is appended first; if
    // the append fails, nothing is written.
    if (m_dataSet->recNo() < 0 && m_dataSet->state() == DataSetState::Browse &&
        !m_dataSet->append())
        return false;
    return m_dataSet->setFieldValue(field, value);
}

// --- Navigator ----------------------------------------------------------------

TAuDBNavigator::TAuDBNavigator(QWidget *parent)
    : QWidget(parent), TAuControl(this), DataAwareControl(this)
{
    // Size at creation, before any record's props apply.
    resize(289, 25);
    // Ten buttons in a fixed order. A button's position is its number for press, its bit in
    // VisibleButtons and its entry in Hints.
    static const char *glyphs[] = {"|<", "<", ">", ">|", "+", "-", "^", "\u2713", "x", "\u21bb"};
    for (const char *g : glyphs) {
        auto *b = new QToolButton(this);
        b->setText(QString::fromUtf8(g));
        b->setAutoRaise(false);
        relayFrom(b);
        // The index is taken before the append, so the first button gets 0.
        const int index = int(m_buttons.size());
        connect(b, &QToolButton::clicked, this, [this, index] { press(index); });
        m_buttons << b;
    }
}

void TAuDBNavigator::press(int index)
{
    DataSet *d = m_dataSet;
    // Nothing happens without an active data set or on the design surface.
    if (!d || !d->active() || designMode())
        return;
    switch (index) {
    case 0:
        d->first();
        break;
    case 1:
        d->prior();
        break;
    case 2:
        d->next();
        break;
    case 3:
        d->last();
        break;
    case 4:
        d->insert();
        break;
    case 5: {
        auto *p = propsAs<TAuDBNavigatorProps>();
        // Delete asks first only when ConfirmDelete is set; any answer but Yes keeps the record.
        if (p && p->ConfirmDelete) {
            platform::MessageRequest r;
            r.text = QStringLiteral("Delete record?");
            r.caption = QStringLiteral("Confirm");
            r.icon = platform::MessageIcon::Question;
            r.buttons = platform::MessageButtons::YesNo;
            if (platform::ShowMessage(r) != platform::MessageResult::Yes)
                break;
        }
        d->remove();
        break;
    }
    case 6:
        d->edit();
        break;
    case 7:
        d->post();
        break;
    case 8:
        d->cancel();
        break;
    case 9:
        d->refresh();
        break;
    default:
        break;
    }
}

void TAuDBNavigator::showRecord()
{
    DataSet *d = m_dataSet;
    const bool active = d && d->active();
    const bool editing = active && d->state() != DataSetState::Browse;
    const bool writable = active && !d->readOnly();
    // One enable state per button, in glyph order. First and prior need to be off the first
    // record, and next and last off the last one. Insert needs a writable set and delete a
    // writable set that is not empty. Edit needs a writable set that is not already editing, post
    // and cancel need an edit in progress, and refresh needs only an active set.
    const bool states[] = {active && !d->bof(),
                           active && !d->bof(),
                           active && !d->eof(),
                           active && !d->eof(),
                           writable,
                           writable && !d->isEmpty(),
                           writable && !editing,
                           editing,
                           editing,
                           active};
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setEnabled(states[i]);
}

void TAuDBNavigator::doApply()
{
    auto *p = propsAs<TAuDBNavigatorProps>();
    if (!p)
        return;
    for (int i = 0; i < m_buttons.size(); ++i) {
        // Bit i of VisibleButtons shows button i; e.g. 0x0F shows only the four move buttons.
        m_buttons[i]->setVisible(p->VisibleButtons & (1u << i));
        // A missing hint gives an empty tooltip.
        m_buttons[i]->setToolTip(p->Hints.value(i));
    }
    // resizeEvent ignores its argument, so it is called here directly with null to lay the buttons
    // out again after their visibility changed.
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
    // The shown buttons share the width equally and the last one takes the remainder; e.g. 289
    // pixels over 10 buttons gives 28 each and 37 for the last.
    const int w = width() / int(shown.size());
    for (int i = 0; i < shown.size(); ++i)
        shown[i]->setGeometry(i * w, 0, i == shown.size() - 1 ? width() - i * w : w, height());
}

// --- Grid ---------------------------------------------------------------------

TAuDBGrid::TAuDBGrid(QWidget *parent)
    : QTableView(parent), TAuControl(this), DataAwareControl(this),
      m_designModel(new QStandardItemModel(this))
{
    resize(289, 193);
    relayFrom(viewport());
    // The empty design model holds the column titles until a data set is bound.
    setModel(m_designModel);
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
    // At most 1000 columns are built, however many the props hold.
    const int columns = int(std::min<qsizetype>(p->Columns.size(), 1000));
    m_designModel->clear();
    m_designModel->setColumnCount(columns);
    for (int i = 0; i < columns; ++i) {
        const TGridColumn &c = p->Columns[i];
        m_designModel->setHorizontalHeaderItem(
            i, new QStandardItem(c.TitleCaption.isEmpty() ? c.FieldName : c.TitleCaption));
    }
    applyColumns();
}

// Stored columns pick, name and size the data set's fields; without them
// every field shows.
void TAuDBGrid::applyColumns()
{
    auto *p = propsAs<TAuDBGridProps>();
    if (!p)
        return;
    // The grid is read-only when its own prop says so or when the data set is read-only.
    const bool readOnly = p->ReadOnly || (m_dataSet && m_dataSet->readOnly());
    // Editing starts on a key, a double click or a click on the current
    // cell, not on every move (which would open an editor on each row).
    setEditTriggers(
        readOnly ? NoEditTriggers
                 : EditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked));
    // Unbound, only the stored widths apply, to the design model's columns, which were built from
    // the same Columns list.
    if (!m_model) {
        for (int i = 0; i < m_designModel->columnCount(); ++i)
            setColumnWidth(i, Bounded(p->Columns[i].Width, 0, 4000));
        return;
    }
    // With no stored columns, every field keeps its place and stays shown.
    if (p->Columns.isEmpty() || !m_dataSet)
        return;
    QHash<QString, QString> titles;
    for (const TGridColumn &c : p->Columns)
        if (!c.TitleCaption.isEmpty())
            titles.insert(c.FieldName, c.TitleCaption);
    m_model->setTitles(titles);
    QHeaderView *header = horizontalHeader();
    int shown = 0;
    for (const TGridColumn &c : p->Columns) {
        const int f = m_dataSet->fieldIndex(c.FieldName);
        // Unknown fields are skipped, and so is a field already moved into the shown part, so a
        // duplicate column entry counts once.
        if (f < 0 || header->visualIndex(f) < shown)
            continue;
        // Each listed field moves to the next shown position; e.g. columns B, A over fields A, B,
        // C put B first and A second, and C, left past position 1, is hidden below.
        header->moveSection(header->visualIndex(f), shown++);
        setColumnWidth(f, Bounded(c.Width, 0, 4000));
    }
    // Every field not moved into the shown part is hidden.
    for (int f = 0; f < m_dataSet->fieldCount(); ++f)
        setColumnHidden(f, header->visualIndex(f) >= shown);
}

void TAuDBGrid::bound()
{
    // The view switches to the design model before the old data model is deleted, so it does not
    // keep a pointer to the freed model.
    if (m_model) {
        setModel(m_designModel);
        delete m_model;
        m_model = nullptr;
    }
    if (!m_dataSet)
        return;
    m_model = new DataSetModel(m_dataSet, this);
    setModel(m_model);
    // setModel gives the view a new selection model, so this connection is made again after each
    // bind.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Moving the current row moves the data set, except while a record is being shown,
                // while the grid is already moving it, or when the row already is the current
                // record.
                if (showing() || m_moving || !m_dataSet || !current.isValid() ||
                    current.row() == m_dataSet->recNo())
                    return;
                // m_moving makes showRecord return early when the data set's move calls back into
                // it, so the current index is not set again during the move.
                m_moving = true;
                m_dataSet->moveTo(current.row());
                m_moving = false;
            });
    // After each model reset, the stored columns are applied again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { applyColumns(); });
    applyColumns();
}

void TAuDBGrid::showRecord()
{
    if (!m_model || !m_dataSet || m_moving)
        return;
    const int row = m_dataSet->recNo();
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The current column is kept when the row changes; with no current index, column 0 is used.
    const int column = std::max(0, currentIndex().column());
    if (currentIndex().row() != row)
        setCurrentIndex(m_model->index(row, column));
    // Every row header is told to redraw because the current record changed.
    emit m_model->headerDataChanged(Qt::Vertical, 0, m_model->rowCount() - 1);
}

// --- Text, edit, memo ---------------------------------------------------------

TAuDBText::TAuDBText(QWidget *parent) : QLabel(parent), TAuControl(this), DataAwareControl(this)
{
    resize(97, 17);
    // Plain text, so field contents are never read as markup.
    setTextFormat(Qt::PlainText);
}

void TAuDBText::doApply()
{
    auto *p = propsAs<TAuDBTextProps>();
    if (!p)
        return;
    ApplyFont(this, p->Font);
    // A transparent control lets the parent show through; otherwise the colour fills the
    // background.
    if (p->Transparent)
        setAutoFillBackground(false);
    else
        ApplyBackground(this, p->Color);
    setAlignment(TextAlignment(p->Alignment, 0));
    setWordWrap(p->WordWrap);
    // Unbound, the control shows its field's name as the designer does.
    if (!m_dataSet)
        setText(designMode() ? (p->DataField.isEmpty() ? QStringLiteral("DBText") : p->DataField)
                             : QString());
}

void TAuDBText::showRecord()
{
    if (auto *p = propsAs<TAuDBTextProps>())
        setText(fieldDisplayText(p->DataField));
}

TAuDBEdit::TAuDBEdit(QWidget *parent) : QLineEdit(parent), TAuControl(this), DataAwareControl(this)
{
    resize(97, sizeHint().height());
    // OnChange fires on every text change, including those from showRecord; only textEdited, which
    // comes from the user, writes the field.
    connect(this, &QLineEdit::textChanged, this, [this] { fireCustomEvent(kOnChange); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (auto *p = propsAs<TAuDBEditProps>())
            writeField(p->DataField, text);
    });
}

void TAuDBEdit::doApply()
{
    auto *p = propsAs<TAuDBEditProps>();
    if (!p)
        return;
    applyCommon(this, p->Font, p->Color, p->TabStop);
    setFrame(p->BorderStyle != 0);
    // A MaxLength of zero or below sets no limit of its own, and 32767 is used instead.
    setMaxLength(p->MaxLength > 0 ? p->MaxLength : 32767);
    setReadOnly(p->ReadOnly);
}

void TAuDBEdit::showRecord()
{
    auto *p = propsAs<TAuDBEditProps>();
    if (!p)
        return;
    const QString text = fieldText(p->DataField);
    // The text is set only when it differs, so the cursor stays put when the record shows the same
    // value.
    if (text != this->text())
        setText(text);
    // A bound control also becomes read-only when the data set cannot be written.
    setReadOnly(p->ReadOnly || (m_dataSet && !canWrite()));
}

TAuDBMemo::TAuDBMemo(QWidget *parent)
    : QPlainTextEdit(parent), TAuControl(this), DataAwareControl(this)
{
    resize(193, 193);
    relayFrom(viewport());
    // textChanged comes both from user edits and from setPlainText in showRecord; writeField
    // refuses the latter because a record is being shown.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        fireCustomEvent(kOnChange);
        if (auto *p = propsAs<TAuDBMemoProps>())
            writeField(p->DataField, toPlainText());
    });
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

void TAuDBMemo::showRecord()
{
    auto *p = propsAs<TAuDBMemoProps>();
    if (!p)
        return;
    const QString text = fieldText(p->DataField);
    // The text is set only when it differs, so the cursor and scroll position are kept for an
    // unchanged value.
    if (text != toPlainText())
        setPlainText(text);
}

// --- Check box, lists, combo boxes ---------------------------------------------

TAuDBCheckBox::TAuDBCheckBox(QWidget *parent)
    : QCheckBox(parent), TAuControl(this), DataAwareControl(this)
{
    resize(97, 17);
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        notify(ControlEvent::Click);
        auto *p = propsAs<TAuDBCheckBoxProps>();
        if (!p || !m_dataSet)
            return;
        const int f = m_dataSet->fieldIndex(p->DataField);
        // A boolean field takes the check as it is; any other field takes the first entry of the
        // ;-separated ValueChecked or ValueUnchecked, so "Y;Yes" writes "Y".
        if (f >= 0 && m_dataSet->field(f).type == ftBoolean)
            writeField(p->DataField, checked);
        else
            writeField(p->DataField,
                       (checked ? p->ValueChecked : p->ValueUnchecked).section(u';', 0, 0));
    });
}

void TAuDBCheckBox::doApply()
{
    auto *p = propsAs<TAuDBCheckBoxProps>();
    if (!p)
        return;
    setText(p->Caption);
    applyCommon(this, p->Font, p->Color, p->TabStop, QPalette::Window);
    // Alignment 0 reverses the layout direction, which puts the caption on the left of the box.
    setLayoutDirection(p->Alignment == 0 ? Qt::RightToLeft : Qt::LeftToRight);
    // At run time a read-only box is disabled; on the design surface it stays enabled.
    setEnabled(!p->ReadOnly || designMode());
}

void TAuDBCheckBox::showRecord()
{
    auto *p = propsAs<TAuDBCheckBoxProps>();
    if (!p)
        return;
    const QVariant v = fieldValue(p->DataField);
    bool on = false;
    // A boolean value is used directly. Otherwise the text is matched case-insensitively against
    // each ValueChecked entry, so "yes" against "Y;Yes" checks the box; empty text never does.
    if (v.typeId() == QMetaType::Bool) {
        on = v.toBool();
    } else {
        const QString text = fieldText(p->DataField);
        for (const QString &c : p->ValueChecked.split(u';'))
            on = on || (!text.isEmpty() && sameText(text, c));
    }
    setChecked(on);
}

TAuDBListBox::TAuDBListBox(QWidget *parent)
    : QListWidget(parent), TAuControl(this), DataAwareControl(this)
{
    resize(193, 193);
    relayFrom(viewport());
    // currentRowChanged also fires from setCurrentRow in showRecord, where writeField refuses
    // because a record is being shown.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        auto *p = propsAs<TAuDBListBoxProps>();
        if (p && row >= 0 && row < count())
            writeField(p->DataField, item(row)->text());
    });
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

void TAuDBListBox::showRecord()
{
    auto *p = propsAs<TAuDBListBoxProps>();
    if (!p)
        return;
    const QString text = fieldText(p->DataField);
    int row = -1;
    // The first item whose text equals the field text exactly is chosen; with no match, -1 clears
    // the current row.
    for (int i = 0; i < count() && row < 0; ++i)
        if (item(i)->text() == text)
            row = i;
    setCurrentRow(row);
}

TAuDBComboBox::TAuDBComboBox(QWidget *parent)
    : QComboBox(parent), TAuControl(this), DataAwareControl(this)
{
    resize(193, sizeHint().height());
    connect(this, &QComboBox::currentIndexChanged, this, [this] { fireCustomEvent(kOnChange); });
    // activated comes only from the user choosing an item; typed text is written through
    // editTextChanged, and only when it differs from the field.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (auto *p = propsAs<TAuDBComboBoxProps>())
            writeField(p->DataField, itemText(index));
    });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &text) {
        auto *p = propsAs<TAuDBComboBoxProps>();
        if (p && isEditable() && text != fieldText(p->DataField))
            writeField(p->DataField, text);
    });
}

void TAuDBComboBox::doApply()
{
    auto *p = propsAs<TAuDBComboBoxProps>();
    if (!p)
        return;
    clear();
    addItems(p->Items);
    // Styles 0 and 1 allow typing; every other style only chooses from the list.
    setEditable(p->Style == 0 || p->Style == 1);
    applyCommon(this, p->Font, p->Color, p->TabStop);
    setMaxVisibleItems(Bounded(p->DropDownCount, 1, 100));
    // No item is chosen until a record is shown.
    setCurrentIndex(-1);
}

void TAuDBComboBox::showRecord()
{
    auto *p = propsAs<TAuDBComboBoxProps>();
    if (!p)
        return;
    const QString text = fieldText(p->DataField);
    // findText gives -1 when no item matches, which leaves no item chosen; an editable box still
    // shows the field text.
    setCurrentIndex(findText(text));
    if (isEditable())
        setEditText(text);
}

TAuDBRadioGroup::TAuDBRadioGroup(QWidget *parent)
    : QGroupBox(parent), TAuControl(this), DataAwareControl(this)
{
    resize(193, 193);
    // The layout belongs to the group box and stacks the radio buttons that doApply adds.
    new QVBoxLayout(this);
}

QString TAuDBRadioGroup::valueOf(int index) const
{
    auto *p = propsAs<TAuDBRadioGroupProps>();
    if (!p)
        return {};
    // Values holds the stored value for each item; past its end the item's caption is used, and
    // past both an empty string.
    return index < p->Values.size() ? p->Values[index] : p->Items.value(index);
}

void TAuDBRadioGroup::doApply()
{
    auto *p = propsAs<TAuDBRadioGroupProps>();
    if (!p)
        return;
    setTitle(p->Caption);
    applyCommon(this, p->Font, p->Color, p->TabStop, QPalette::Window);
    // The old direct radio children are deleted first, so applying props again does not pile up
    // buttons.
    for (QRadioButton *b : findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        delete b;
    int index = 0;
    // At most 200 items become buttons.
    for (const QString &item : p->Items.mid(0, 200)) {
        auto *b = new QRadioButton(item, this);
        b->setEnabled(!p->ReadOnly);
        relayFrom(b);
        // The index is captured by value, so each button writes its own value.
        connect(b, &QRadioButton::clicked, this, [this, index] {
            if (auto *props = propsAs<TAuDBRadioGroupProps>())
                writeField(props->DataField, valueOf(index));
        });
        layout()->addWidget(b);
        ++index;
    }
}

void TAuDBRadioGroup::showRecord()
{
    auto *p = propsAs<TAuDBRadioGroupProps>();
    if (!p)
        return;
    const QString text = fieldText(p->DataField);
    const QList<QRadioButton *> buttons = findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < buttons.size(); ++i) {
        // Auto-exclusivity is off while each check is set, so every button can end up unchecked
        // when no value matches; otherwise Qt keeps a checked exclusive button checked.
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(!text.isEmpty() && valueOf(i) == text);
        buttons[i]->setAutoExclusive(true);
    }
}

// --- Lookup list and combo box --------------------------------------------------

namespace {

// The list source's rows as (key, shown text) pairs.
template <class P> void readList(DataSet *list, const P &p, QStringList &texts, QVariantList &keys)
{
    texts.clear();
    keys.clear();
    if (!list || !list->active())
        return;
    const int key = list->fieldIndex(p.KeyField);
    const QStringList fields = p.ListField.split(u';', Qt::SkipEmptyParts);
    // ListField can name several fields and ListFieldIndex picks one, clamped into range; e.g.
    // "Name;City" with index 5 picks City. With no list fields, the key field is shown.
    const int shown = list->fieldIndex(
        fields.value(std::clamp<int>(p.ListFieldIndex, 0, std::max<int>(0, int(fields.size()) - 1)),
                     p.KeyField));
    // An unknown key field or shown field leaves both lists empty.
    if (key < 0 || shown < 0)
        return;
    // At most 100000 rows are read.
    const int n = std::min(list->recordCount(), 100000);
    for (int row = 0; row < n; ++row) {
        keys << list->value(row, key);
        texts << list->displayText(row, shown);
    }
}

int keyRow(const QVariantList &keys, const QVariant &value)
{
    // A null field value selects nothing.
    if (value.isNull())
        return -1;
    // Keys compare as text, so a number key 5 matches a stored "5".
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].toString() == value.toString())
            return i;
    return -1;
}

} // namespace

TAuDBLookupListBox::TAuDBLookupListBox(QWidget *parent)
    : QListWidget(parent), TAuControl(this), DataAwareControl(this)
{
    resize(193, 193);
    relayFrom(viewport());
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        auto *p = propsAs<TAuDBLookupListBoxProps>();
        // The key, not the shown text, is written to the field.
        if (p && row >= 0 && row < m_keys.size())
            writeField(p->DataField, m_keys[row]);
    });
}

void TAuDBLookupListBox::doApply()
{
    auto *p = propsAs<TAuDBLookupListBoxProps>();
    if (!p)
        return;
    applyCommon(this, p->Font, p->Color, p->TabStop);
    applyFrame(this, p->BorderStyle);
}

void TAuDBLookupListBox::showList()
{
    auto *p = propsAs<TAuDBLookupListBoxProps>();
    if (!p)
        return;
    QStringList texts;
    readList(m_listDataSet, *p, texts, m_keys);
    // Signals are blocked while the list is refilled, so clearing it does not write a key back
    // through currentRowChanged.
    const QSignalBlocker block(this);
    clear();
    addItems(texts);
}

void TAuDBLookupListBox::showRecord()
{
    if (auto *p = propsAs<TAuDBLookupListBoxProps>())
        setCurrentRow(keyRow(m_keys, fieldValue(p->DataField)));
}

TAuDBLookupComboBox::TAuDBLookupComboBox(QWidget *parent)
    : QComboBox(parent), TAuControl(this), DataAwareControl(this)
{
    resize(193, sizeHint().height());
    connect(this, &QComboBox::activated, this, [this](int index) {
        auto *p = propsAs<TAuDBLookupComboBoxProps>();
        if (p && index >= 0 && index < m_keys.size())
            writeField(p->DataField, m_keys[index]);
    });
}

void TAuDBLookupComboBox::doApply()
{
    auto *p = propsAs<TAuDBLookupComboBoxProps>();
    if (!p)
        return;
    applyCommon(this, p->Font, p->Color, p->TabStop);
    setMaxVisibleItems(Bounded(p->DropDownRows, 1, 100));
}

void TAuDBLookupComboBox::showList()
{
    auto *p = propsAs<TAuDBLookupComboBoxProps>();
    if (!p)
        return;
    QStringList texts;
    readList(m_listDataSet, *p, texts, m_keys);
    const QSignalBlocker block(this);
    clear();
    addItems(texts);
}

void TAuDBLookupComboBox::showRecord()
{
    if (auto *p = propsAs<TAuDBLookupComboBoxProps>())
        setCurrentIndex(keyRow(m_keys, fieldValue(p->DataField)));
}

// --- Rich text and image ------------------------------------------------------

TAuDBRichText::TAuDBRichText(QWidget *parent)
    : QTextEdit(parent), TAuControl(this), DataAwareControl(this)
{
    resize(193, 193);
    relayFrom(viewport());
    connect(this, &QTextEdit::textChanged, this, [this] {
        auto *p = propsAs<TAuDBRichTextProps>();
        // Text changes made while a record is being shown are ignored.
        if (!p || showing())
            return;
        // A field that held RTF when shown is written back as RTF; other fields get plain text.
        if (m_rtf)
            writeField(p->DataField, QString::fromLatin1(DocumentToRtf(*document())));
        else
            writeField(p->DataField, toPlainText());
    });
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

void TAuDBRichText::showRecord()
{
    auto *p = propsAs<TAuDBRichTextProps>();
    if (!p)
        return;
    const QVariant v = fieldValue(p->DataField);
    // A byte array field is used as it is; any other value is turned into its string and encoded
    // as Latin-1.
    const QByteArray bytes =
        v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toLatin1();
    m_rtf = bytes.startsWith("{\\rtf");
    // Bytes starting with the RTF header are parsed as RTF; anything else, or RTF that fails to
    // parse, is shown as plain text.
    if (!m_rtf || !RtfToDocument(bytes, *document()))
        setPlainText(v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(bytes) : v.toString());
}

TAuDBImage::TAuDBImage(QWidget *parent) : QFrame(parent), TAuControl(this), DataAwareControl(this)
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

bool TAuDBImage::pastePicture(const QImage &image)
{
    auto *p = propsAs<TAuDBImageProps>();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Fails without props, for a null image, or when the PNG encoding fails; otherwise the PNG
    // bytes go to the field through writeField and its checks.
    if (!p || image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
    return writeField(p->DataField, bytes);
}

void TAuDBImage::showRecord()
{
    auto *p = propsAs<TAuDBImageProps>();
    // The old picture is cleared first, so a field without image bytes shows nothing.
    m_picture = QPixmap();
    if (p) {
        const QVariant v = fieldValue(p->DataField);
        if (v.typeId() == QMetaType::QByteArray)
            m_picture.loadFromData(v.toByteArray());
    }
    update();
}

void TAuDBImage::paintEvent(QPaintEvent *event)
{
    // The frame is drawn first and the picture over it.
    QFrame::paintEvent(event);
    auto *p = propsAs<TAuDBImageProps>();
    if (m_picture.isNull() || !p)
        return;
    QPainter painter(this);
    const QRect area = contentsRect();
    QRect target(QPoint(0, 0), m_picture.size());
    // Stretch fills the contents area. Otherwise the picture keeps its own size and is centred
    // when Center is set, or else placed at the top left of the contents.
    if (p->Stretch)
        target = area;
    else if (p->Center)
        target.moveCenter(area.center());
    else
        target.moveTopLeft(area.topLeft());
    painter.drawPixmap(target, m_picture);
}

} // namespace pw
