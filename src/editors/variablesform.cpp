/*
 * Edits a list of variables in a modal dialog. Each tree item carries, in its column 0 user data,
 * the address of a Row that owns a copy of one variable, and the tree's item order is the list
 * order. loadEditors fills the type, name and value editors from the current row while m_loading
 * is set; TypeChange, NameEdited or NameValidate and valueEdited write edits back, and each calls
 * markChanged. OK checks the names and, through the optional usesOf lookup, warns about actions
 * using renamed names. DoEditVariables swaps the caller's list for the copies only after an
 * accepted, changed edit; array elements open a nested dialog of the same kind.
 */
#include "editors/variablesform.h"

#include "common/identifier.h"
#include "editors/listkeys.h"
#include "editors/variablecolors.h"
#include "engine/values.h"
#include "engine/variables.h"
#include "methods/datetimeformat.h"
#include "platform/messagebox.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace pw {

namespace {

// The types the drop-down offers, in its order; arrays are edited, not made.
constexpr TVariableType OfferedTypes[] = {vtString, vtInteger, vtFloat,  vtDateTime,
                                          vtColor,  vtBoolean, vtPointer};

// Returns -1 for a type not offered, such as vtArray, which leaves the type drop-down without a
// selection.
int typeIndex(TVariableType type)
{
    for (int i = 0; i < int(std::size(OfferedTypes)); ++i)
        if (OfferedTypes[i] == type)
            return i;
    return -1;
}

// The value editor pages.
enum ValuePage
{
    // Each value is the index of its page in m_values, so buildUi must add the pages in this
    // order.
    vpNone,
    vpText,
    vpInt,
    vpDateTime,
    vpColor,
    vpBool,
    vpArray
};

ValuePage pageFor(TVariableType type)
{
    // Strings and floats share the text page; vtPointer and any other type get the empty page.
    switch (type) {
    case vtString:
    case vtFloat:
        return vpText;
    case vtInteger:
        return vpInt;
    case vtDateTime:
        return vpDateTime;
    case vtColor:
        return vpColor;
    case vtBoolean:
        return vpBool;
    case vtArray:
        return vpArray;
    default:
        return vpNone;
    }
}

QString valueText(const TVariable &v)
{
    switch (v.VarType) {
    case vtString:
        return v.StringValue;
    case vtInteger:
        return IntegerText(v.IntValue);
    case vtFloat:
        return FloatText(v.FloatValue);
    case vtDateTime:
        // A value DateTimeText cannot render is shown as its raw number.
        return DateTimeText(v.FloatValue).value_or(FloatText(v.FloatValue));
    case vtColor:
        return VariableColorName(v.IntValue);
    case vtBoolean:
        // Any non-zero value counts as true.
        return BooleanText(v.IntValue != 0);
    case vtArray:
        // Arrays show their element count.
        return QString::number(v.ArrayValue.count());
    default:
        return QString();
    }
}

QString caption(VariablesEditMode mode)
{
    switch (mode) {
    case VariablesEditMode::Project:
        return QStringLiteral("Application Variables (Global)");
    case VariablesEditMode::Page:
        return QStringLiteral("Form Variables");
    case VariablesEditMode::Array:
        return QStringLiteral("Array Elements");
    case VariablesEditMode::Local:
        return QStringLiteral("Actions Local Variables");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

bool ask(const QString &text, const QString &caption)
{
    // True only when the answer is Yes.
    return platform::ShowMessage({text, caption, platform::MessageIcon::Question,
                                  platform::MessageButtons::YesNo}) == platform::MessageResult::Yes;
}

void tell(const QString &text, const QString &caption)
{
    platform::ShowMessage(text, caption, platform::MessageIcon::Information);
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QPushButton *button(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    // Return in a field must not close the dialog.
    b->setAutoDefault(false);
    // The accessible name drops mnemonics and ellipses, e.g. "Clear..." becomes "Clear" and "&OK"
    // becomes "OK".
    b->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    return b;
}

QLabel *label(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    // The buddy takes the label's text without the colon, e.g. "Type:" names the drop-down "Type".
    buddy->setAccessibleName(QString(text).remove(QLatin1Char(':')).trimmed());
    return l;
}

} // namespace

// Owned by m_rows; tree items reach it through the address in their column 0 user data.
struct TVariablesForm::Row
{
    std::unique_ptr<TVariable> variable;
    QString storedName; // the name actions know it by
    // True for rows loaded from the caller's list; only those are looked up for uses by actions,
    // under storedName.
    bool stored = false;
};

TVariablesForm::TVariablesForm(VariablesEditMode mode, const OwnedList<TVariable> &variables,
                               const VariablesEditOptions &options, QWidget *parent)
    : QDialog(parent), m_options(options), m_local(mode == VariablesEditMode::Local)
{
    setObjectName(QStringLiteral("VariablesForm"));
    setWindowTitle(caption(mode));
    buildUi();
    // Loading keeps the rowsInserted handler from counting the initial rows as changes.
    m_loading = true;
    for (const TVariable &v : variables) {
        auto copy = std::make_unique<TVariable>();
        CopyVariable(*copy, v);
        appendRow(std::move(copy), true);
    }
    m_loading = false;
    // Selecting after loading ends lets currentItemChanged load the first row; the call below also
    // covers the empty list.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    loadEditors();
}

TVariablesForm::~TVariablesForm() = default;

void TVariablesForm::buildUi()
{
    m_list = new QTreeWidget(this);
    m_list->setAccessibleName(QStringLiteral("Variables"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Value")});
    m_list->setColumnWidth(0, 200);
    m_list->setColumnWidth(1, 100);
    m_list->setColumnWidth(2, 150);
    // Local variables have no values to show, so the value column is hidden.
    m_list->setColumnHidden(2, m_local);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are reordered by dragging within the list.
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);

    m_type = new QComboBox(this);
    for (TVariableType t : OfferedTypes)
        m_type->addItem(VariableTypeName(t));
    m_name = new QLineEdit(this);
    m_renameByType = new QCheckBox(QStringLiteral("Rename by type "), this);
    m_renameByType->setAccessibleName(QStringLiteral("Rename by type"));

    m_values = new QStackedWidget(this);
    m_values->addWidget(new QWidget(m_values)); // vpNone
    m_text = new QLineEdit(m_values);
    m_values->addWidget(m_text);
    m_int = new QSpinBox(m_values);
    // Spans the whole qint32 range, so setValue in loadEditors clamps no 32-bit value.
    m_int->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    m_values->addWidget(m_int);
    auto *dateTime = new QWidget(m_values);
    auto *dateTimeLayout = new QHBoxLayout(dateTime);
    dateTimeLayout->setContentsMargins(0, 0, 0, 0);
    m_date = new QDateEdit(dateTime);
    m_date->setCalendarPopup(true);
    m_date->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    m_time = new QTimeEdit(dateTime);
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_date->setAccessibleName(QStringLiteral("Value date"));
    m_time->setAccessibleName(QStringLiteral("Value time"));
    dateTimeLayout->addWidget(m_date, 1);
    dateTimeLayout->addWidget(m_time, 1);
    m_values->addWidget(dateTime);
    m_color = new QComboBox(m_values);
    for (const VariableColor &c : VariableColorList())
        m_color->addItem(c.name, c.value);
    // The last entry, with no data, opens the colour dialog in valueEdited; loadEditors also
    // selects it for a colour with no name.
    m_color->addItem(QStringLiteral("Custom..."));
    m_values->addWidget(m_color);
    m_bool = new QComboBox(m_values);
    // Index 0 is True and 1 is False, which loadEditors and valueEdited rely on.
    m_bool->addItems({QStringLiteral("True"), QStringLiteral("False")});
    m_values->addWidget(m_bool);
    m_elements = button(QStringLiteral("Elements..."), m_values);
    auto *arrayPage = new QWidget(m_values);
    auto *arrayLayout = new QHBoxLayout(arrayPage);
    arrayLayout->setContentsMargins(0, 0, 0, 0);
    arrayLayout->addWidget(m_elements);
    arrayLayout->addStretch();
    m_values->addWidget(arrayPage);

    auto *fields = new QGridLayout;
    fields->addWidget(label(QStringLiteral("Type:"), m_type, this), 0, 0);
    fields->addWidget(m_type, 0, 1);
    fields->addWidget(m_renameByType, 0, 2);
    fields->addWidget(label(QStringLiteral("Name:"), m_name, this), 1, 0);
    fields->addWidget(m_name, 1, 1, 1, 2);
    m_valueLabel = label(QStringLiteral("Value:"), m_values, this);
    for (QWidget *w : {static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_int),
                       static_cast<QWidget *>(m_color), static_cast<QWidget *>(m_bool)})
        w->setAccessibleName(QStringLiteral("Value"));
    fields->addWidget(m_valueLabel, 2, 0);
    fields->addWidget(m_values, 2, 1, 1, 2);
    fields->setColumnStretch(1, 1);
    // Local variables have no initial values.
    m_values->setVisible(!m_local);
    m_valueLabel->setEnabled(!m_local);

    m_add = button(QStringLiteral("Add"), this);
    m_delete = button(QStringLiteral("Delete"), this);
    m_clear = button(QStringLiteral("Clear..."), this);
    m_up = button(QStringLiteral("Up"), this);
    m_down = button(QStringLiteral("Down"), this);
    m_ok = button(QStringLiteral("&OK"), this);
    m_cancel = button(QStringLiteral("&Cancel"), this);
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {m_add, m_delete, m_clear, m_up, m_down})
        side->addWidget(b);
    side->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(side);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(fields);
    layout->addLayout(bottom);
    resize(560, 420);

    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *, QTreeWidgetItem *) {
                // Set during loading, moves and removals, when the editors must not be reloaded
                // mid-change.
                if (m_loading)
                    return;
                // A name typed for the row left behind is tested first.
                if (m_options.syntax == apstScript)
                    NameValidate();
                // loadEditors points m_nameItem at the new row, so validation has to run before
                // it.
                loadEditors();
            });
    // A drop moves items; the rows travel with them.
    connect(m_list->model(), &QAbstractItemModel::rowsInserted, this, [this] {
        // appendRow also inserts rows, so rows added during loading are not counted here.
        if (!m_loading)
            markChanged();
    });
    // activated fires only on a user choice, not on the setCurrentIndex in loadEditors.
    connect(m_type, &QComboBox::activated, this, &TVariablesForm::TypeChange);
    connect(m_name, &QLineEdit::textEdited, this, &TVariablesForm::NameEdited);
    // For script syntax a typed name is checked when the field loses focus or Return is pressed.
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        if (m_options.syntax == apstScript)
            NameValidate();
    });
    // Every keystroke goes to valueEdited, which stores strings at once and floats only when the
    // text parses.
    connect(m_text, &QLineEdit::textEdited, this, &TVariablesForm::valueEdited);
    connect(m_text, &QLineEdit::editingFinished, this, [this] {
        // A float that does not parse was not taken: show the stored one again.
        if (Row *r = currentRow(); r && r->variable->VarType == vtFloat && !m_loading)
            loadEditors();
    });
    // These fire on programmatic sets as well; valueEdited ignores them while m_loading is set.
    connect(m_int, &QSpinBox::valueChanged, this, &TVariablesForm::valueEdited);
    connect(m_date, &QDateEdit::dateChanged, this, &TVariablesForm::valueEdited);
    connect(m_time, &QTimeEdit::timeChanged, this, &TVariablesForm::valueEdited);
    connect(m_color, &QComboBox::activated, this, &TVariablesForm::valueEdited);
    connect(m_bool, &QComboBox::activated, this, &TVariablesForm::valueEdited);
    connect(m_elements, &QPushButton::clicked, this, &TVariablesForm::ElementsClick);
    connect(m_add, &QPushButton::clicked, this, &TVariablesForm::AddClick);
    connect(m_delete, &QPushButton::clicked, this, &TVariablesForm::DeleteClick);
    connect(m_clear, &QPushButton::clicked, this, &TVariablesForm::ClearClick);
    connect(m_up, &QPushButton::clicked, this, [this] { MoveClick(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { MoveClick(1); });
    connect(m_ok, &QPushButton::clicked, this, &TVariablesForm::OkClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    AddNameListKeys(
        this, m_list, m_name, [this] { AddClick(); }, [this] { DeleteClick(); },
        [this](int step) { MoveClick(step); });
}

TVariablesForm::Row *TVariablesForm::rowOf(QTreeWidgetItem *item) const
{
    // The address is kept as a quintptr in column 0's UserRole data; a null item gives a null row.
    return item ? reinterpret_cast<Row *>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

TVariablesForm::Row *TVariablesForm::currentRow() const
{
    return rowOf(m_list->currentItem());
}

const TVariable *TVariablesForm::variableAt(int row) const
{
    // An out-of-range index gives a null item and so a null result.
    const Row *r = rowOf(m_list->topLevelItem(row));
    return r ? r->variable.get() : nullptr;
}

QTreeWidgetItem *TVariablesForm::appendRow(std::unique_ptr<TVariable> variable, bool stored)
{
    auto row = std::make_unique<Row>();
    // Read before the variable is moved into the row.
    row->storedName = variable->VarName;
    row->stored = stored;
    row->variable = std::move(variable);
    auto *item = new QTreeWidgetItem;
    // Items take no drops, so a drag moves a row between others, never into one.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    // m_rows keeps the row alive while the tree owns the item, so the address stays valid until
    // removeItem or takeVariables.
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(row.get())));
    // The order of m_rows is never used as the list order; only the tree's item order counts.
    m_rows.push_back(std::move(row));
    m_list->addTopLevelItem(item);
    refreshItem(item);
    return item;
}

void TVariablesForm::refreshItem(QTreeWidgetItem *item)
{
    const TVariable &v = *rowOf(item)->variable;
    item->setText(0, v.VarName);
    item->setText(1, VariableTypeName(v.VarType));
    // Local variables show no value.
    item->setText(2, m_local ? QString() : valueText(v));
}

void TVariablesForm::loadEditors()
{
    // Saved and restored rather than cleared, so a caller that already set m_loading keeps it set.
    const bool wasLoading = m_loading;
    m_loading = true;
    Row *row = currentRow();
    // m_nameItem follows the row whose name the field now shows; name edits and validation go to
    // this row even after the current item moves.
    m_nameItem = m_list->currentItem();
    m_name->setEnabled(row);
    m_values->setEnabled(row);
    for (QPushButton *b : {m_delete, m_up, m_down})
        b->setEnabled(row);
    if (!row) {
        m_name->clear();
        m_values->setCurrentIndex(vpNone);
        m_loading = wasLoading;
        return;
    }
    const TVariable &v = *row->variable;
    m_name->setText(v.VarName);
    // Unmodified, so NameValidate ignores the field until the user types.
    m_name->setModified(false);
    // An array gets index -1 and the drop-down shows nothing.
    m_type->setCurrentIndex(typeIndex(v.VarType));
    const ValuePage page = pageFor(v.VarType);
    m_values->setCurrentIndex(page);
    switch (page) {
    case vpText:
        m_text->setText(v.VarType == vtFloat ? FloatText(v.FloatValue) : v.StringValue);
        break;
    case vpInt:
        m_int->setValue(v.IntValue);
        break;
    case vpDateTime:
        // If the value does not convert, the date and time editors keep what they showed before.
        if (const auto dt = OleToDateTime(v.FloatValue)) {
            m_date->setDate(dt->date());
            m_time->setTime(dt->time());
        }
        break;
    case vpColor: {
        const int i = m_color->findData(v.IntValue);
        // A colour not in the list selects the last entry, "Custom...".
        m_color->setCurrentIndex(i >= 0 ? i : m_color->count() - 1);
        break;
    }
    case vpBool:
        m_bool->setCurrentIndex(v.IntValue != 0 ? 0 : 1);
        break;
    default:
        break;
    }
    m_loading = wasLoading;
}

bool TVariablesForm::nameTaken(const QString &name, const Row *except) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const Row *r = rowOf(m_list->topLevelItem(i));
        // Script names ignore case, so a name differing in case only is taken.
        if (r != except && SameName(r->variable->VarName, name, m_options.syntax))
            return true;
    }
    return false;
}

QString TVariablesForm::freeName(const QString &stem, const Row *except) const
{
    // Counts up from 1 until free; e.g. with Variable1 and Variable2 taken, the stem "Variable"
    // gives Variable3.
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!nameTaken(name, except))
            return name;
    }
}

void TVariablesForm::markChanged()
{
    m_changed = true;
}

void TVariablesForm::AddClick()
{
    // For script syntax a pending invalid name blocks adding until it is fixed.
    if (m_options.syntax == apstScript && !NameValidate())
        return;
    const int index = m_type->currentIndex();
    // With nothing selected in the drop-down the new variable is a string.
    const TVariableType type = index >= 0 ? OfferedTypes[index] : vtString;
    auto v = std::make_unique<TVariable>();
    v->VarType = type;
    v->VarName = freeName(
        m_renameByType->isChecked() ? VariableTypeName(type) : QStringLiteral("Variable"), nullptr);
    if (type == vtDateTime)
        v->FloatValue = 0.0;
    // Not stored, so deleting it asks nothing about uses.
    QTreeWidgetItem *item = appendRow(std::move(v), false);
    // Making it current fires currentItemChanged, which loads it into the editors.
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
    markChanged();
}

void TVariablesForm::TypeChange(int index)
{
    QTreeWidgetItem *item = m_list->currentItem();
    Row *row = rowOf(item);
    // index comes from activated; -1 or no current row is ignored.
    if (!row || index < 0)
        return;
    TVariable &v = *row->variable;
    const TVariableType type = OfferedTypes[index];
    if (v.VarType == type)
        return;
    // Declining puts the drop-down back to the row's own type through loadEditors.
    if (v.VarType == vtArray && !v.ArrayValue.isEmpty() &&
        !ask(QStringLiteral("The variable has array elements, clear the elements and change its "
                            "type?"),
             QStringLiteral("Confirm"))) {
        loadEditors();
        return;
    }
    // The old value, and for arrays their elements, are dropped before the type changes.
    DisposeElements(v.ArrayValue);
    v.clearValue();
    v.VarType = type;
    if (m_renameByType->isChecked())
        v.VarName = freeName(VariableTypeName(type), row);
    refreshItem(item);
    loadEditors();
    markChanged();
}

void TVariablesForm::NameEdited(const QString &text)
{
    // Without scripts the name is taken as typed, trimmed, and the field is
    // left alone so that a blank can be typed inside a name.
    if (m_options.syntax == apstScript)
        return;
    // m_nameItem, not the current item, so the text goes to the row the field was loaded from.
    Row *row = rowOf(m_nameItem);
    if (!row)
        return;
    // Trimmed, e.g. "  Count " is stored as "Count".
    row->variable->VarName = text.trimmed();
    refreshItem(m_nameItem);
    markChanged();
}

bool TVariablesForm::NameValidate()
{
    Row *row = rowOf(m_nameItem);
    // A re-entered call, no row, or a field not typed in since loading all pass at once.
    if (m_validating || !row || !m_name->isModified())
        return true;
    m_validating = true;
    const QString text = m_name->text();
    QString problem;
    // A non-identifier is reported first, then a name another row already has.
    if (!IsValidIdentifier(text))
        problem = QStringLiteral("Invalid variable name ") + quoted(text) + QLatin1Char('.');
    else if (nameTaken(text, row))
        problem =
            QStringLiteral("A variable named ") + quoted(text) + QStringLiteral(" already exists.");
    // Cleared before the message so any call made while it is open finds nothing to check.
    m_name->setModified(false);
    if (!problem.isEmpty()) {
        tell(problem, QStringLiteral("Variable Name"));
        // The row's last accepted name goes back into the field.
        m_name->setText(row->variable->VarName);
        m_name->setModified(false);
        m_validating = false;
        return false;
    }
    // Only an actual change marks the dialog changed.
    if (row->variable->VarName != text) {
        row->variable->VarName = text;
        refreshItem(m_nameItem);
        markChanged();
    }
    m_validating = false;
    return true;
}

void TVariablesForm::valueEdited()
{
    Row *row = currentRow();
    // Also drops the signals fired while loadEditors fills the editors.
    if (m_loading || !row)
        return;
    TVariable &v = *row->variable;
    switch (v.VarType) {
    case vtString:
        v.StringValue = m_text->text();
        break;
    case vtFloat:
        // A float that does not parse changes nothing and marks nothing.
        if (const auto f = ParseFloatLiteral(m_text->text()))
            v.FloatValue = *f;
        else
            return;
        break;
    case vtInteger:
        v.IntValue = m_int->value();
        break;
    case vtDateTime:
        // The time replaces the time part of the date.
        v.FloatValue = DateTimeToOle(m_date->date(), m_time->time());
        break;
    case vtColor:
        if (m_color->currentIndex() == m_color->count() - 1) {
            QColor start;
            // Colours are kept with red in the low byte, then green, then blue; e.g. 0x1E140A
            // starts the dialog at red 10, green 20, blue 30.
            start.setRgb(v.IntValue & 0xFF, (v.IntValue >> 8) & 0xFF, (v.IntValue >> 16) & 0xFF);
            const QColor chosen = QColorDialog::getColor(start, this);
            // Cancel gives an invalid colour and keeps the value; choosing red 10, green 20, blue
            // 30 stores 10 | 20<<8 | 30<<16 = 1971210.
            if (chosen.isValid())
                v.IntValue = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
            // Reloading selects the named entry for the resulting colour, or "Custom..." again.
            loadEditors();
        } else {
            v.IntValue = m_color->currentData().toInt();
        }
        break;
    case vtBoolean:
        // True is stored as -1 and false as 0.
        v.IntValue = m_bool->currentIndex() == 0 ? -1 : 0;
        break;
    default:
        return;
    }
    refreshItem(m_list->currentItem());
    markChanged();
}

void TVariablesForm::removeItem(QTreeWidgetItem *item)
{
    // The row address is read before the item is deleted.
    Row *row = rowOf(item);
    const bool wasLoading = m_loading;
    // Deleting the current item moves the current item, and the handler must not reload editors
    // during the removal.
    m_loading = true;
    delete item;
    m_loading = wasLoading;
    // The name field's target must not be left pointing at the deleted item.
    if (m_nameItem == item)
        m_nameItem = nullptr;
    // Frees the row and the variable it owns.
    std::erase_if(m_rows, [row](const std::unique_ptr<Row> &r) { return r.get() == row; });
}

void TVariablesForm::DeleteClick()
{
    QTreeWidgetItem *item = m_list->currentItem();
    Row *row = rowOf(item);
    if (!row)
        return;
    // Only rows loaded from the caller are looked up, by the name actions knew, not by any newer
    // typed name.
    if (row->stored && m_options.usesOf) {
        const QList<NameUse> uses = m_options.usesOf(row->storedName);
        if (!uses.isEmpty() &&
            !ask(UsesQuestionText(QStringLiteral("The variable is used by these actions:"),
                                  {{quoted(row->storedName), uses}},
                                  QStringLiteral("Delete it anyway?")),
                 QStringLiteral("Delete")))
            return;
    }
    const TVariable &v = *row->variable;
    // A non-empty array asks a second time.
    if (v.VarType == vtArray && !v.ArrayValue.isEmpty() &&
        !ask(QStringLiteral("Delete the array variable and all the element(s)?"),
             QStringLiteral("Delete")))
        return;
    const int index = m_list->indexOfTopLevelItem(item);
    removeItem(item);
    const int count = m_list->topLevelItemCount();
    // The selection stays at the same position, or the new last row; e.g. deleting index 4 of 5
    // selects index 3.
    m_list->setCurrentItem(count ? m_list->topLevelItem(std::min(index, count - 1)) : nullptr);
    // Needed because the removal ran with the change handler muted.
    loadEditors();
    markChanged();
}

void TVariablesForm::ClearClick()
{
    if (m_list->topLevelItemCount() == 0)
        return;
    QList<QPair<QString, QList<NameUse>>> used;
    // Uses of every stored row are gathered first so one question lists them all.
    if (m_options.usesOf)
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            if (const Row *r = rowOf(m_list->topLevelItem(i)); r->stored)
                if (QList<NameUse> uses = m_options.usesOf(r->storedName); !uses.isEmpty())
                    used.append({quoted(r->storedName), uses});
    QString question = QStringLiteral("Delete all the variable?");
    if (!used.isEmpty())
        question = UsesQuestionText(QStringLiteral("These variables are used by actions:"), used,
                                    question);
    // Even with no uses the list is cleared only after Yes.
    if (!ask(question, QStringLiteral("Clear")))
        return;
    while (m_list->topLevelItemCount() > 0)
        removeItem(m_list->topLevelItem(0));
    loadEditors();
    markChanged();
}

void TVariablesForm::MoveClick(int by)
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    const int from = m_list->indexOfTopLevelItem(item);
    const int to = from + by;
    // E.g. Up on the first row gives -1 and does nothing.
    if (to < 0 || to >= m_list->topLevelItemCount())
        return;
    // Muted so the take and insert do not run the rowsInserted and currentItemChanged handlers;
    // the change is marked once below.
    m_loading = true;
    m_list->takeTopLevelItem(from);
    m_list->insertTopLevelItem(to, item);
    m_list->setCurrentItem(item);
    m_loading = false;
    // The name field keeps editing the moved row.
    m_nameItem = item;
    markChanged();
}

void TVariablesForm::ElementsClick()
{
    QTreeWidgetItem *item = m_list->currentItem();
    Row *row = rowOf(item);
    if (!row || row->variable->VarType != vtArray)
        return;
    // Only syntax and position pass down; with no usesOf the nested dialog checks no uses for
    // elements.
    VariablesEditOptions nested;
    nested.syntax = m_options.syntax;
    nested.position = pos() + QPoint(40, 40);
    // Edits the row's own element list in place; on false it is unchanged.
    if (DoEditVariables(this, VariablesEditMode::Array, row->variable->ArrayValue, nested)) {
        refreshItem(item);
        markChanged();
    }
}

void TVariablesForm::OkClick()
{
    // For script syntax a pending invalid name blocks closing.
    if (m_options.syntax == apstScript && !NameValidate())
        return;
    const int count = m_list->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        const QString name = rowOf(item)->variable->VarName;
        QString problem;
        // Blank or whitespace-only names fail.
        if (name.trimmed().isEmpty()) {
            problem = QStringLiteral("Invalid Variable Name.");
        } else {
            // Each name is compared only with later rows, so each pair is checked once; the first
            // problem selects its row and stops the OK.
            for (int j = i + 1; j < count && problem.isEmpty(); ++j)
                if (SameName(rowOf(m_list->topLevelItem(j))->variable->VarName, name,
                             m_options.syntax))
                    problem =
                        QStringLiteral("Variable ") + quoted(name) + QStringLiteral(" Redeclared.");
        }
        if (!problem.isEmpty()) {
            m_list->setCurrentItem(item);
            tell(problem, QStringLiteral("Information"));
            return;
        }
    }
    if (m_options.usesOf) {
        QList<QPair<QString, QList<NameUse>>> renamed;
        for (int i = 0; i < count; ++i) {
            const Row *r = rowOf(m_list->topLevelItem(i));
            // New rows and rows whose name matches the stored one under SameName are skipped.
            if (!r->stored || SameName(r->storedName, r->variable->VarName, m_options.syntax))
                continue;
            if (QList<NameUse> uses = m_options.usesOf(r->storedName); !uses.isEmpty())
                renamed.append({quoted(r->storedName) + QStringLiteral(" (now ") +
                                    quoted(r->variable->VarName) + QLatin1Char(')'),
                                uses});
        }
        if (!renamed.isEmpty() &&
            !ask(UsesQuestionText(QStringLiteral("Actions still use the old names of renamed "
                                                 "variables and will not find them:"),
                                  renamed, QStringLiteral("Close anyway?")),
                 QStringLiteral("Variable Name")))
            return;
    }
    // Changes reach the caller only through takeVariables afterwards.
    accept();
}

OwnedList<TVariable> TVariablesForm::takeVariables()
{
    OwnedList<TVariable> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        out.append(std::move(rowOf(m_list->topLevelItem(i))->variable));
    // Clearing with m_loading set keeps the handlers off the emptied rows.
    m_loading = true;
    m_list->clear();
    m_rows.clear();
    m_nameItem = nullptr;
    m_loading = false;
    return out;
}

bool DoEditVariables(QWidget *parent, VariablesEditMode mode, OwnedList<TVariable> &variables,
                     const VariablesEditOptions &options)
{
    TVariablesForm form(mode, variables, options, parent);
    if (mode == VariablesEditMode::Array)
        form.move(options.position);
    // Cancel or no change leaves variables as they were.
    if (form.exec() != QDialog::Accepted || !form.changed())
        return false;
    // The old elements are disposed before the list is replaced.
    DisposeElements(variables);
    variables = form.takeVariables();
    return true;
}

NameUsesLookup ProjectNameUses(AppState &state, NameTarget::Kind kind, VariableScope scope,
                               int page, const UsesSource &source)
{
    // state is captured by reference and must outlive the returned lookup; the other arguments are
    // copied.
    return [&state, kind, scope, page, source](const QString &name) {
        NameTarget target;
        target.kind = kind;
        target.scope = scope;
        target.page = page;
        target.name = name;
        return FindNameUses(state, target, source).uses;
    };
}

NameUsesLookup LocalVariableUses(TAuActions &list, TAppScriptType syntax)
{
    // list is captured by reference and must outlive the returned lookup.
    return
        [&list, syntax](const QString &name) { return FindLocalVariableUses(list, name, syntax); };
}

QString UsesQuestionText(const QString &intro, const QList<QPair<QString, QList<NameUse>>> &uses,
                         const QString &question)
{
    QString text = intro;
    for (const auto &[name, places] : uses)
        text += QStringLiteral("\n\n") + name + QStringLiteral(":\n") + UsesListText(places);
    return text + QStringLiteral("\n\n") + question;
}

} // namespace pw
