/*
 * Provides the modal editors for a data-bound component's lookup fields, SQL parameters, field
 * formats, edit mask, field choice, grid option bits and grid columns. The four list editors share
 * one pattern: a flat tree view lists the records, fill() rebuilds it, showSelected() copies the
 * current record into the property widgets, and edited() writes every widget back into that record
 * and relabels its row in place. m_filling is raised while code sets widgets, so the signals this
 * causes never reach edited(). The entry functions at the end run each dialog and hand its result
 * back to the caller only on the terms each one checks.
 */
#include "editors/dbfieldforms.h"

#include "database/dbcatalog.h"
#include "editors/dbformkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pw {

using namespace dbforms;

namespace {

// Title of the confirmation asked by the Lookup Fields dialog's Clear button.
const QString kConfirm = QStringLiteral("Confirm");

// An editable combo box whose drop-down is filled when it opens.
class FillingCombo : public QComboBox
{
public:
    // Editable with NoInsert, so pressing Enter keeps the typed text as the edit text and never
    // adds it to the drop-down items.
    FillingCombo(QWidget *parent, std::function<bool(QComboBox *)> filler)
        : QComboBox(parent), m_filler(std::move(filler))
    {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
    }
    // The filler runs before the popup opens; when it returns false (no field source, or a failed
    // check) the popup stays closed. Without a filler the popup opens as usual.
    void showPopup() override
    {
        if (!m_filler || m_filler(this))
            QComboBox::showPopup();
    }

private:
    std::function<bool(QComboBox *)> m_filler;
};

// Refills a combo box's items keeping its typed text.
void setChoices(QComboBox *box, const QStringList &names)
{
    // clear() would wipe the typed text and emit currentTextChanged. The blocker stays alive
    // through setEditText, so no signal from the refill reaches edited() and the record is not
    // blanked.
    const QString text = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(names);
    box->setEditText(text);
}

QTreeWidget *makeList(QWidget *parent, const QStringList &headers)
{
    auto *view = new QTreeWidget(parent);
    view->setHeaderLabels(headers);
    view->setRootIsDecorated(false);
    view->setAllColumnsShowFocus(true);
    return view;
}

// Index of the current top-level row, or -1 when no item is current.
int currentRow(const QTreeWidget *view)
{
    return view->currentItem() ? view->indexOfTopLevelItem(view->currentItem()) : -1;
}

// Clamps a row past the end to the last row. Deleting row 2 of 3 calls fill(2), which selects row
// 1. On an empty list the count minus one gives -1, and -1 or any negative row clears the current
// item.
void selectRow(QTreeWidget *view, int row)
{
    if (row >= view->topLevelItemCount())
        row = view->topLevelItemCount() - 1;
    view->setCurrentItem(row >= 0 ? view->topLevelItem(row) : nullptr);
}

// The list on the left, properties and buttons on the right, OK and Cancel
// below: the layout every copy-editing dialog shares.
void layOut(QDialog *dialog, QWidget *list, QWidget *properties, QList<QPushButton *> buttons,
            bool okCancel)
{
    // Buttons are stacked on the right with a stretch under them, so they stay at the top while
    // the list takes the spare width.
    auto *side = new QVBoxLayout;
    for (QPushButton *b : buttons)
        side->addWidget(b);
    side->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(list, 1);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(top, 1);
    layout->addWidget(properties);
    if (okCancel) {
        auto *ok = new QPushButton(QStringLiteral("&OK"), dialog);
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
        auto *bottom = new QHBoxLayout;
        bottom->addStretch(1);
        bottom->addWidget(ok);
        bottom->addWidget(cancel);
        layout->addLayout(bottom);
        QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
        QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
        ok->setDefault(true);
    }
    // Default size. The grid columns dialog resizes again after this call.
    dialog->resize(600, 460);
}

} // namespace

// ---- Lookup Fields ----------------------------------------------------------

TDBTableFieldsForm::TDBTableFieldsForm(const QList<TTableField> &fields, DataSetContext context,
                                       QWidget *parent)
    : QDialog(parent), m_list(fields), m_context(std::move(context))
{
    setWindowTitle(QStringLiteral("Lookup Fields"));
    m_view = makeList(this, {QStringLiteral("Field Name"), QStringLiteral("Data Type")});
    auto *props = new QGroupBox(this);
    m_name = new QLineEdit(props);
    m_type = new QComboBox(props);
    // Items 1 to 51 carry their number as item data; showSelected finds a record's type by that
    // data, not by its position in the list.
    for (int i = 1; i <= 51; ++i)
        m_type->addItem(FieldTypeName(i), i);
    m_size = new QSpinBox(props);
    m_size->setRange(1, 99999);
    // Key fields come from the edited data set itself, named by ownName. With no fieldsOf
    // callback, or when it fails, the popup does not open.
    m_keyFields = new FillingCombo(props, [this](QComboBox *box) {
        QStringList names;
        if (!m_context.fieldsOf || !m_context.fieldsOf(m_context.ownName, names))
            return false;
        setChoices(box, names);
        return true;
    });
    // Data set names never need a check, so this popup always opens.
    m_lookupSet = new FillingCombo(props, [this](QComboBox *box) {
        setChoices(box, m_context.dataSetNames);
        return true;
    });
    // Both lookup boxes list the fields of whichever data set is typed in Lookup DataSet when the
    // popup opens.
    m_lookupKey = new FillingCombo(props, [this](QComboBox *box) { return fillLookupFields(box); });
    m_result = new FillingCombo(props, [this](QComboBox *box) { return fillLookupFields(box); });
    auto *form = new QFormLayout(props);
    form->addRow(QStringLiteral("Field Name:"), m_name);
    form->addRow(QStringLiteral("Data Type:"), m_type);
    form->addRow(QStringLiteral("Field Size:"), m_size);
    form->addRow(QStringLiteral("Key Fields:"), m_keyFields);
    form->addRow(QStringLiteral("Lookup DataSet:"), m_lookupSet);
    form->addRow(QStringLiteral("Lookup Key Fields:"), m_lookupKey);
    form->addRow(QStringLiteral("Lookup Result Field:"), m_result);
    m_add = new QPushButton(QStringLiteral("Add..."), this);
    m_delete = new QPushButton(QStringLiteral("Delete"), this);
    m_clear = new QPushButton(QStringLiteral("Clear..."), this);
    layOut(this, m_view, props, {m_add, m_delete, m_clear}, true);

    // Each change in a property widget rewrites the whole current record through edited(). While
    // showSelected pushes values, m_filling stops that write.
    connect(m_view, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });
    connect(m_name, &QLineEdit::textEdited, this, [this] { edited(); });
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { edited(); });
    connect(m_size, &QSpinBox::valueChanged, this, [this] { edited(); });
    for (QComboBox *box : {m_keyFields, m_lookupSet, m_lookupKey, m_result})
        connect(box, &QComboBox::currentTextChanged, this, [this] { edited(); });
    // The new field takes a name from NextFreeName built on "LookupField" and the names in use. It
    // is appended and selected.
    connect(m_add, &QPushButton::clicked, this, [this] {
        QStringList used;
        for (const TTableField &f : m_list)
            used << f.FieldName;
        TTableField f;
        f.FieldName = NextFreeName(QStringLiteral("LookupField"), used);
        m_list << f;
        m_changed = true;
        fill(int(m_list.size()) - 1);
    });
    // Deletes without asking. fill(row) then selects the record that moved into the same row, or
    // the new last row.
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (current() < 0)
            return;
        const int row = current();
        m_list.removeAt(row);
        m_changed = true;
        fill(row);
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        // An empty list returns before asking, so no question is shown for nothing.
        if (m_list.isEmpty() ||
            !Ask(QStringLiteral("Are you sure you want to delete all the fields?"), kConfirm))
            return;
        m_list.clear();
        m_changed = true;
        fill(-1);
    });
    // The callbacks click Add and Delete, so keys from the list run the same handlers and checks
    // as the buttons.
    new ListKeys(
        m_view, [this] { m_add->click(); }, [this] { m_delete->click(); });
    // The first record starts selected. On an empty list nothing is selected, and the property
    // widgets start disabled.
    fill(0);
}

int TDBTableFieldsForm::current() const
{
    return currentRow(m_view);
}

// Shared filler for both lookup boxes. It checks that a lookup data set is named and is one of the
// known data set names, and tells the user when either check fails. Returning false keeps the
// popup closed.
bool TDBTableFieldsForm::fillLookupFields(QComboBox *box)
{
    const QString set = m_lookupSet->currentText();
    if (set.isEmpty()) {
        Inform(QStringLiteral("Lookup DataSet property is missing."));
        return false;
    }
    if (!m_context.dataSetNames.contains(set)) {
        Inform(QStringLiteral("DataSet ") + Quoted(set) + QStringLiteral(" can not be found."));
        return false;
    }
    QStringList names;
    if (!m_context.fieldsOf || !m_context.fieldsOf(set, names))
        return false;
    setChoices(box, names);
    return true;
}

// m_filling is raised while the view is rebuilt, so currentItemChanged from clear() and the
// inserts cannot show a half-built list. showSelected is then called directly, because clearing to
// an empty list may leave the current item null with no signal.
void TDBTableFieldsForm::fill(int select)
{
    m_filling = true;
    m_view->clear();
    for (const TTableField &f : m_list)
        new QTreeWidgetItem(m_view, {f.FieldName, FieldTypeName(f.FieldType)});
    m_filling = false;
    selectRow(m_view, select);
    showSelected();
}

// Returning while filling makes the direct call in fill() the only one during a rebuild. Values
// pushed here raise m_filling so widget signals do not write them straight back.
void TDBTableFieldsForm::showSelected()
{
    if (m_filling)
        return;
    const int row = current();
    const TTableField *f = row >= 0 ? &m_list[row] : nullptr;
    m_filling = true;
    m_name->setText(f ? f->FieldName : QString());
    // findData gives -1 for a type outside 1 to 51, which leaves the box blank and is not written
    // back by edited().
    m_type->setCurrentIndex(f ? m_type->findData(int(f->FieldType)) : -1);
    m_size->setValue(f ? f->FieldSize : 1);
    m_keyFields->setEditText(f ? f->KeyFields : QString());
    m_lookupSet->setEditText(f ? f->LookupDataSet : QString());
    m_lookupKey->setEditText(f ? f->LookupKeyFields : QString());
    m_result->setEditText(f ? f->LookupResultField : QString());
    m_filling = false;
    for (QWidget *w : std::initializer_list<QWidget *>{m_name, m_type, m_size, m_keyFields,
                                                       m_lookupSet, m_lookupKey, m_result})
        w->setEnabled(f);
    m_delete->setEnabled(f);
    m_clear->setEnabled(!m_list.isEmpty());
}

// Every widget is written back, not only the one that changed, so the record always matches the
// panel. The row text is set in place rather than through fill(), so the selection and the
// editor's focus stay put.
void TDBTableFieldsForm::edited()
{
    const int row = current();
    if (m_filling || row < 0)
        return;
    TTableField &f = m_list[row];
    f.FieldName = m_name->text();
    // A blank type box (index -1) keeps the record's earlier type instead of storing an invalid
    // one.
    if (m_type->currentIndex() >= 0)
        f.FieldType = TFieldType(m_type->currentData().toInt());
    f.FieldSize = m_size->value();
    f.KeyFields = m_keyFields->currentText();
    f.LookupDataSet = m_lookupSet->currentText();
    f.LookupKeyFields = m_lookupKey->currentText();
    f.LookupResultField = m_result->currentText();
    m_changed = true;
    m_view->topLevelItem(row)->setText(0, f.FieldName);
    m_view->topLevelItem(row)->setText(1, FieldTypeName(f.FieldType));
}

// ---- SQL Parameters ---------------------------------------------------------

TSQLParamsForm::TSQLParamsForm(const QList<TSQLParam> &params, DataSetContext context,
                               QWidget *parent)
    : QDialog(parent), m_list(params), m_context(std::move(context))
{
    setWindowTitle(QStringLiteral("SQL Parameters"));
    m_view =
        makeList(this, {QStringLiteral("Name"), QStringLiteral("Object"), QStringLiteral("Field")});
    auto *props = new QGroupBox(this);
    m_name = new QLineEdit(props);
    m_object = new QComboBox(props);
    // The object choices are fixed when the dialog is built and are not refilled later.
    m_object->addItems(m_context.valueObjects);
    // The filler ignores its argument and refills m_field from the fields of the object chosen
    // now.
    m_field = new FillingCombo(props, [this](QComboBox *) { return fillFields(); });
    auto *form = new QFormLayout(props);
    form->addRow(QStringLiteral("Name:"), m_name);
    form->addRow(QStringLiteral("Object:"), m_object);
    form->addRow(QStringLiteral("Field Name:"), m_field);
    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_delete = new QPushButton(QStringLiteral("Delete"), this);
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    layOut(this, m_view, props, {m_add, m_delete, m_clear}, true);

    connect(m_view, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });
    connect(m_name, &QLineEdit::textEdited, this, [this] { edited(); });
    // While filling, the object is being shown rather than changed, so the stored field name is
    // kept. Otherwise the field text is cleared with signals blocked, and edited() then stores the
    // new object with an empty field.
    connect(m_object, &QComboBox::currentTextChanged, this, [this] {
        // Another object: its field name no longer applies.
        if (!m_filling) {
            const QSignalBlocker block(m_field);
            m_field->setEditText(QString());
        }
        edited();
    });
    connect(m_field, &QComboBox::currentTextChanged, this, [this] { edited(); });
    // Picks the smallest free number: with [Param1] and [Param3] in use, n stops at 2 and the new
    // name is [Param2].
    connect(m_add, &QPushButton::clicked, this, [this] {
        QStringList used;
        for (const TSQLParam &p : m_list)
            used << p.Name;
        int n = 1;
        while (used.contains(QStringLiteral("[Param%1]").arg(n)))
            ++n;
        TSQLParam p;
        p.Name = QStringLiteral("[Param%1]").arg(n);
        m_list << p;
        m_changed = true;
        fill(int(m_list.size()) - 1);
    });
    // Unlike the other list editors, Delete here asks first and names the parameter in the
    // question.
    connect(m_delete, &QPushButton::clicked, this, [this] {
        const int row = current();
        if (row < 0 || !Ask(QStringLiteral("Delete parameter ") + Quoted(m_list[row].Name) +
                                QStringLiteral(", continue?"),
                            QStringLiteral("Delete parameter")))
            return;
        m_list.removeAt(row);
        m_changed = true;
        fill(row);
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (m_list.isEmpty() || !Ask(QStringLiteral("Delete all the parameters, continue?"),
                                     QStringLiteral("Clear parameters")))
            return;
        m_list.clear();
        m_changed = true;
        fill(-1);
    });
    new ListKeys(
        m_view, [this] { m_add->click(); }, [this] { m_delete->click(); });
    fill(0);
}

int TSQLParamsForm::current() const
{
    return currentRow(m_view);
}

// A false result, from a missing callback or a failed lookup, keeps the field popup closed.
bool TSQLParamsForm::fillFields()
{
    QStringList names;
    if (!m_context.fieldsOf || !m_context.fieldsOf(m_object->currentText(), names))
        return false;
    setChoices(m_field, names);
    return true;
}

void TSQLParamsForm::fill(int select)
{
    m_filling = true;
    m_view->clear();
    for (const TSQLParam &p : m_list)
        new QTreeWidgetItem(m_view, {p.Name, p.ObjectName, p.FieldName});
    m_filling = false;
    selectRow(m_view, select);
    showSelected();
}

void TSQLParamsForm::showSelected()
{
    if (m_filling)
        return;
    const int row = current();
    const TSQLParam *p = row >= 0 ? &m_list[row] : nullptr;
    m_filling = true;
    m_name->setText(p ? p->Name : QString());
    // An object name missing from valueObjects gives -1 and shows a blank object box.
    m_object->setCurrentIndex(p ? m_object->findText(p->ObjectName) : -1);
    m_field->setEditText(p ? p->FieldName : QString());
    m_filling = false;
    m_name->setEnabled(p);
    m_object->setEnabled(p);
    // A field can be chosen only when the object is a known data set.
    m_field->setEnabled(p && m_context.dataSetNames.contains(p->ObjectName));
    m_delete->setEnabled(p);
    m_clear->setEnabled(!m_list.isEmpty());
}

void TSQLParamsForm::edited()
{
    const int row = current();
    if (m_filling || row < 0)
        return;
    TSQLParam &p = m_list[row];
    p.Name = m_name->text();
    p.ObjectName = m_object->currentText();
    p.FieldName = m_field->currentText();
    m_changed = true;
    QTreeWidgetItem *item = m_view->topLevelItem(row);
    item->setText(0, p.Name);
    item->setText(1, p.ObjectName);
    item->setText(2, p.FieldName);
    // Checked again after each edit, since changing the object can make field choice possible or
    // impossible.
    m_field->setEnabled(m_context.dataSetNames.contains(p.ObjectName));
}

// ---- Field Formats ----------------------------------------------------------

TFieldFormatsForm::TFieldFormatsForm(const QList<TFieldFormat> &formats, DataSetContext context,
                                     QWidget *parent)
    : QDialog(parent), m_list(formats), m_context(std::move(context))
{
    setWindowTitle(QStringLiteral("Field Formats"));
    m_view = makeList(this, {QStringLiteral("Field Name"), QStringLiteral("Format")});
    auto *props = new QGroupBox(this);
    // Field names come from the edited data set, as for the lookup dialog's key fields.
    m_field = new FillingCombo(props, [this](QComboBox *box) {
        QStringList names;
        if (!m_context.fieldsOf || !m_context.fieldsOf(m_context.ownName, names))
            return false;
        setChoices(box, names);
        return true;
    });
    m_format = new QLineEdit(props);
    auto *form = new QFormLayout(props);
    form->addRow(QStringLiteral("Field Name:"), m_field);
    form->addRow(QStringLiteral("Display Format:"), m_format);
    form->addRow(new QLabel(QStringLiteral("Samples:  integer and float: #,##0.##; DateTime: "
                                           "mm/dd/yyy hh:nn:ss; others: The value is: ~"),
                            props));
    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    m_clear = new QPushButton(QStringLiteral("C&lear..."), this);
    layOut(this, m_view, props, {m_add, m_delete, m_clear}, true);

    connect(m_view, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });
    connect(m_field, &QComboBox::currentTextChanged, this, [this] { edited(); });
    connect(m_format, &QLineEdit::textEdited, this, [this] { edited(); });
    connect(m_add, &QPushButton::clicked, this, [this] {
        // Each Add appends the same placeholder entry. Names are not made unique here.
        m_list << TFieldFormat{QStringLiteral("FielName"), QStringLiteral("#,##0.##")};
        m_changed = true;
        fill(int(m_list.size()) - 1);
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        const int row = current();
        if (row < 0)
            return;
        m_list.removeAt(row);
        m_changed = true;
        fill(row);
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (m_list.isEmpty() ||
            !Ask(QStringLiteral("Delete all the items, continue?"), QStringLiteral("Clear")))
            return;
        m_list.clear();
        m_changed = true;
        fill(-1);
    });
    new ListKeys(
        m_view, [this] { m_add->click(); }, [this] { m_delete->click(); });
    fill(0);
}

int TFieldFormatsForm::current() const
{
    return currentRow(m_view);
}

void TFieldFormatsForm::fill(int select)
{
    m_filling = true;
    m_view->clear();
    for (const TFieldFormat &f : m_list)
        new QTreeWidgetItem(m_view, {f.FieldName, f.Format});
    m_filling = false;
    selectRow(m_view, select);
    showSelected();
}

void TFieldFormatsForm::showSelected()
{
    if (m_filling)
        return;
    const int row = current();
    const TFieldFormat *f = row >= 0 ? &m_list[row] : nullptr;
    m_filling = true;
    m_field->setEditText(f ? f->FieldName : QString());
    m_format->setText(f ? f->Format : QString());
    m_filling = false;
    m_field->setEnabled(f);
    m_format->setEnabled(f);
    m_delete->setEnabled(f);
    m_clear->setEnabled(!m_list.isEmpty());
}

void TFieldFormatsForm::edited()
{
    const int row = current();
    if (m_filling || row < 0)
        return;
    // The record is rebuilt whole from the two widgets, in the struct's member order: field name,
    // then format.
    m_list[row] = {m_field->currentText(), m_format->text()};
    m_changed = true;
    m_view->topLevelItem(row)->setText(0, m_list[row].FieldName);
    m_view->topLevelItem(row)->setText(1, m_list[row].Format);
}

// ---- Mask -------------------------------------------------------------------

TMaskForm::TMaskForm(const QString &mask, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Mask"));
    m_mask = new QLineEdit(mask, this);
    m_samples = new QListWidget(this);
    // Each sample pairs the text shown in the list with the mask it puts into the edit box. The
    // mask is kept in the item's UserRole data.
    const std::pair<const char *, const char *> samples[] = {
        {"Phone:  (415)555-1212", "!\\(999\\)000-0000;1;_"},
        {"Extension: 15450", "!99999;1;_"},
        {"Social Security: 555-55-5555", "000\\-00\\-0000;1;_"},
        {"Short Zip Code: 90504", "00000;1;_"},
        {"Long Zip Code: 90504-0000", "00000\\-9999;1;_"},
        {"Date: 06-27-99", "!99/99/00;1;_"},
        {"Long Time: 09:05:15PM", "!90:00:00>LL;1;_"},
        {"Short Time: 13:45", "!90:00;1;_"},
    };
    for (const auto &[sample, sampleMask] : samples) {
        auto *item = new QListWidgetItem(QString::fromUtf8(sample), m_samples);
        item->setData(Qt::UserRole, QString::fromUtf8(sampleMask));
    }
    // A click applies the sample even when its item is already current, for example after the user
    // has typed over the mask.
    connect(m_samples, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_mask->setText(item->data(Qt::UserRole).toString());
    });
    // Moving through the list with the keyboard also applies the mask. A null item, when the
    // current item is cleared, leaves the text alone.
    connect(m_samples, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            m_mask->setText(item->data(Qt::UserRole).toString());
    });
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Input Mask:"), m_mask);
    form->addRow(QStringLiteral("Samples:"), m_samples);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ok->setDefault(true);
}

QString TMaskForm::mask() const
{
    return m_mask->text();
}

// ---- Select Fields ----------------------------------------------------------

TSelectFieldsForm::TSelectFieldsForm(const QStringList &fields, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Fields"));
    m_list = new QListWidget(this);
    m_list->addItems(fields);
    // Extended selection lets Ctrl and Shift pick several rows, as the hint label says.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Hold Ctrl or Shift key to select more than one "
                                                "line"),
                                 this));
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);
    // OK and double-click both go through tryAccept, so the dialog cannot be accepted with nothing
    // selected.
    connect(ok, &QPushButton::clicked, this, &TSelectFieldsForm::tryAccept);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TSelectFieldsForm::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 420);
}

// Names are returned in list order, not in the order they were clicked.
QStringList TSelectFieldsForm::selectedFields() const
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            names << m_list->item(i)->text();
    return names;
}

// With no selection the dialog stays open and nothing happens.
void TSelectFieldsForm::tryAccept()
{
    if (!selectedFields().isEmpty())
        accept();
}

// ---- DBGrid Options ---------------------------------------------------------

TDBGridOptionsForm::TDBGridOptionsForm(quint16 options, QWidget *parent)
    : QDialog(parent), m_rest(options & ~quint16(0x1FFF))
{
    // m_rest holds the option bits above the low 13, which have no check box, so options() can
    // return them unchanged.
    setWindowTitle(QStringLiteral("DBGrid Options"));
    auto *layout = new QVBoxLayout(this);
    const char *const names[] = {
        "Editing",       "Always Show Editor",    "Titles",         "Indicator",
        "Column Resize", "Column Lines",          "Row Lines",      "Tabs",
        "Row Select",    "Always Show Selection", "Confirm Delete", "Cancel On Exit",
        "Multi Select"};
    // Box i shows bit i, and the names are in bit order. For example, options 0x0005 checks
    // Editing and Titles.
    for (int i = 0; i < 13; ++i) {
        auto *box = new QCheckBox(QString::fromLatin1(names[i]), this);
        box->setChecked(options & (1u << i));
        m_boxes << box;
        layout->addWidget(box);
    }
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Starts from the kept high bits and ORs in a bit for each checked box. With m_rest 0x8000 and
// boxes 0 and 2 checked, the result is 0x8005.
quint16 TDBGridOptionsForm::options() const
{
    quint16 options = m_rest;
    for (int i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i]->isChecked())
            options |= quint16(1u << i);
    return options;
}

// ---- DBGrid Columns ---------------------------------------------------------

TDBGridColumnsForm::TDBGridColumnsForm(QList<TGridColumn> &columns, GridDataSetContext context,
                                       QWidget *parent)
    : QDialog(parent), m_columns(columns), m_context(std::move(context))
{
    setWindowTitle(QStringLiteral("DBGrid Columns"));
    m_view = makeList(this, {QStringLiteral("Columns")});
    auto *props = new QWidget(this);
    auto *general = new QGroupBox(QStringLiteral("General"), props);
    // Always returns true, so the popup opens even when it cannot be refilled. Items are refreshed
    // only when fieldsOf exists, a data set is named, and kind() (if given) reports 2, the value
    // addColumns treats as an actual data set.
    m_field = new FillingCombo(general, [this](QComboBox *box) {
        if (!m_context.fieldsOf || m_context.dataSetName.isEmpty() ||
            (m_context.kind && m_context.kind(m_context.dataSetName) != 2))
            return true;
        setChoices(box, m_context.fieldsOf(m_context.dataSetName));
        return true;
    });
    m_alignment = new QComboBox(general);
    // The item index is stored as the column's Alignment, so the item order here fixes the stored
    // values.
    m_alignment->addItems(
        {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});
    m_width = new QSpinBox(general);
    m_width->setRange(1, 9999);
    m_readOnly = new QCheckBox(QStringLiteral("Read Only"), general);
    m_pickList = new QPlainTextEdit(general);
    m_pickList->setMaximumHeight(64);
    m_dropDownRows = new QSpinBox(general);
    m_dropDownRows->setRange(1, 99);
    auto *g = new QFormLayout(general);
    g->addRow(QStringLiteral("Field Name:"), m_field);
    g->addRow(QStringLiteral("Alignment:"), m_alignment);
    g->addRow(QStringLiteral("Width:"), m_width);
    g->addRow(QString(), m_readOnly);
    g->addRow(QStringLiteral("Pick List:"), m_pickList);
    g->addRow(QStringLiteral("Drop Down Rows:"), m_dropDownRows);
    auto *titleBox = new QGroupBox(QStringLiteral("Title"), props);
    m_title = new QLineEdit(titleBox);
    m_titleAlignment = new QComboBox(titleBox);
    m_titleAlignment->addItems(
        {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});
    auto *t = new QFormLayout(titleBox);
    t->addRow(QStringLiteral("Caption:"), m_title);
    t->addRow(QStringLiteral("Alignment:"), m_titleAlignment);
    auto *propsLayout = new QHBoxLayout(props);
    propsLayout->setContentsMargins(0, 0, 0, 0);
    propsLayout->addWidget(general, 1);
    propsLayout->addWidget(titleBox, 1);
    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_delete = new QPushButton(QStringLiteral("Delete"), this);
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_up = new QPushButton(QStringLiteral("Up"), this);
    m_down = new QPushButton(QStringLiteral("Down"), this);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    // No OK or Cancel: changes go straight into m_columns, and Close only ends the dialog.
    layOut(this, m_view, props, {m_add, m_delete, m_clear, m_up, m_down, close}, false);
    resize(720, 520);

    connect(m_view, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });
    connect(m_field, &QComboBox::currentTextChanged, this, [this] { edited(); });
    connect(m_alignment, &QComboBox::currentIndexChanged, this, [this] { edited(); });
    connect(m_width, &QSpinBox::valueChanged, this, [this] { edited(); });
    connect(m_readOnly, &QCheckBox::toggled, this, [this] { edited(); });
    // textChanged also fires for setPlainText in showSelected; the m_filling guard in edited()
    // ignores those.
    connect(m_pickList, &QPlainTextEdit::textChanged, this, [this] { edited(); });
    connect(m_dropDownRows, &QSpinBox::valueChanged, this, [this] { edited(); });
    connect(m_title, &QLineEdit::textEdited, this, [this] { edited(); });
    connect(m_titleAlignment, &QComboBox::currentIndexChanged, this, [this] { edited(); });
    connect(m_add, &QPushButton::clicked, this, &TDBGridColumnsForm::addColumns);
    connect(m_delete, &QPushButton::clicked, this, [this] {
        const int row = current();
        if (row < 0)
            return;
        m_columns.removeAt(row);
        changedNow();
        fill(row);
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (m_columns.isEmpty())
            return;
        m_columns.clear();
        changedNow();
        fill(-1);
    });
    // After the swap the moved column stays selected at its new row, so repeated clicks keep
    // moving it.
    connect(m_up, &QPushButton::clicked, this, [this] {
        const int row = current();
        if (row <= 0)
            return;
        m_columns.swapItemsAt(row, row - 1);
        changedNow();
        fill(row - 1);
    });
    connect(m_down, &QPushButton::clicked, this, [this] {
        const int row = current();
        // Row + 1 >= size means the last row (or none), which has nowhere to move down to.
        if (row < 0 || row + 1 >= m_columns.size())
            return;
        m_columns.swapItemsAt(row, row + 1);
        changedNow();
        fill(row + 1);
    });
    // Close accepts, but EditDBGridColumns ignores exec's result.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    new ListKeys(
        m_view, [this] { m_add->click(); }, [this] { m_delete->click(); });
    fill(0);
}

int TDBGridColumnsForm::current() const
{
    return currentRow(m_view);
}

// Runs on every change, including each keystroke in a property widget, so onChange receives each
// step live.
void TDBGridColumnsForm::changedNow()
{
    m_changed = true;
    if (onChange)
        onChange();
}

// The kind callback sorts the named data set into 0 (not found), 1 (an object that is not a data
// set) or another value (a data set). Kind is also 0 when no name or no callback exists. Every
// case without usable fields offers to add a single column by hand.
void TDBGridColumnsForm::addColumns()
{
    const QString name = m_context.dataSetName;
    const QString info = QStringLiteral("Information");
    bool manual = false;
    QStringList chosen;
    const int kind = name.isEmpty() || !m_context.kind ? 0 : m_context.kind(name);
    if (name.isEmpty()) {
        manual = Ask(QStringLiteral("The DataSet property is missing. Add column manually?"), info);
    } else if (kind == 0) {
        manual = Ask(QStringLiteral("The DataSet ") + Quoted(name) +
                         QStringLiteral(" can not be found. Add column manually?"),
                     info);
    } else if (kind == 1) {
        manual = Ask(QStringLiteral("The Object ") + Quoted(name) +
                         QStringLiteral(" is not a DataSet object. Add column manually?"),
                     info);
    } else {
        // An inactive data set can be opened on request. If it stays closed, the user is offered a
        // manual column instead.
        bool active = m_context.active && m_context.active(name);
        if (!active && Ask(QStringLiteral("The DataSet ") + Quoted(name) +
                               QStringLiteral(" is not active. Open it?"),
                           info))
            active = m_context.activate && m_context.activate(name);
        if (active) {
            const QStringList fields =
                m_context.fieldsOf ? m_context.fieldsOf(name) : QStringList();
            chosen = m_context.chooseFields ? m_context.chooseFields(fields) : QStringList();
            // Choosing no fields, or having no chooser, adds nothing and returns at once.
            if (chosen.isEmpty())
                return;
        } else {
            manual = Ask(QStringLiteral("The DataSet ") + Quoted(name) +
                             QStringLiteral(" is not active. Add column manually?"),
                         info);
        }
    }
    if (!manual && chosen.isEmpty())
        return;
    // A manual add is one column with an empty field name, shown as a [Column%1] placeholder.
    if (manual)
        chosen = QStringList{QString()};
    for (const QString &field : chosen) {
        TGridColumn column;
        column.FieldName = field;
        // In a web project new columns get clNone as their color.
        if (m_context.webProject)
            column.Color = clNone;
        m_columns << column;
    }
    changedNow();
    // Selects the last column added.
    fill(int(m_columns.size()) - 1);
}

void TDBGridColumnsForm::fill(int select)
{
    m_filling = true;
    m_view->clear();
    // Unnamed columns show a zero-based placeholder, so an unnamed third column reads [Column2].
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        new QTreeWidgetItem(m_view,
                            {m_columns[i].FieldName.isEmpty() ? QStringLiteral("[Column%1]").arg(i)
                                                              : m_columns[i].FieldName});
    m_filling = false;
    selectRow(m_view, select);
    showSelected();
}

void TDBGridColumnsForm::showSelected()
{
    if (m_filling)
        return;
    const int row = current();
    const TGridColumn *c = row >= 0 ? &m_columns[row] : nullptr;
    m_filling = true;
    m_field->setEditText(c ? c->FieldName : QString());
    // With no current column the widgets show defaults: Left, width 64, drop-down rows 7, empty
    // texts.
    m_alignment->setCurrentIndex(c ? c->Alignment : 0);
    m_width->setValue(c ? c->Width : 64);
    m_readOnly->setChecked(c && c->ReadOnly);
    // One pick-list entry per line. edited() splits on the same newline.
    m_pickList->setPlainText(c ? c->PickList.join(u'\n') : QString());
    m_dropDownRows->setValue(c ? c->DropDownRows : 7);
    m_title->setText(c ? c->TitleCaption : QString());
    m_titleAlignment->setCurrentIndex(c ? c->TitleAlignment : 0);
    m_filling = false;
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_field, m_alignment, m_width, m_readOnly, m_pickList,
                                          m_dropDownRows, m_title, m_titleAlignment})
        w->setEnabled(c);
    m_delete->setEnabled(c);
    m_up->setEnabled(c && row > 0);
    m_down->setEnabled(c && row + 1 < m_columns.size());
    m_clear->setEnabled(!m_columns.isEmpty());
}

void TDBGridColumnsForm::edited()
{
    const int row = current();
    if (m_filling || row < 0)
        return;
    TGridColumn &c = m_columns[row];
    c.FieldName = m_field->currentText();
    // A blank combo (-1) is stored as 0 rather than wrapping around in the unsigned byte.
    c.Alignment = quint8(std::max(0, m_alignment->currentIndex()));
    c.Width = m_width->value();
    c.ReadOnly = m_readOnly->isChecked();
    // Empty lines are skipped, so blank lines typed into the pick list are dropped.
    c.PickList = m_pickList->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    c.DropDownRows = m_dropDownRows->value();
    c.TitleCaption = m_title->text();
    c.TitleAlignment = quint8(std::max(0, m_titleAlignment->currentIndex()));
    // The label is rebuilt with the row index, so clearing the field name brings back the
    // placeholder.
    m_view->topLevelItem(row)->setText(
        0, c.FieldName.isEmpty() ? QStringLiteral("[Column%1]").arg(row) : c.FieldName);
    changedNow();
}

// ---- Entry functions --------------------------------------------------------

bool EditTableFields(QWidget *parent, QList<TTableField> &fields, const DataSetContext &context)
{
    // The form edits its own list. The caller's fields are replaced only when OK is pressed and
    // something changed, which is also the only time this returns true.
    TDBTableFieldsForm form(fields, context, parent);
    if (form.exec() != QDialog::Accepted || !form.changed())
        return false;
    fields = form.fields();
    return true;
}

bool EditSQLParams(QWidget *parent, QList<TSQLParam> &params, const DataSetContext &context)
{
    TSQLParamsForm form(params, context, parent);
    if (form.exec() != QDialog::Accepted || !form.changed())
        return false;
    params = form.params();
    return true;
}

bool EditFieldFormats(QWidget *parent, QList<TFieldFormat> &formats, const DataSetContext &context)
{
    TFieldFormatsForm form(formats, context, parent);
    if (form.exec() != QDialog::Accepted || !form.changed())
        return false;
    formats = form.formats();
    return true;
}

bool EditMask(QWidget *parent, QString &mask)
{
    TMaskForm form(mask, parent);
    // OK with an unchanged mask counts as no change and returns false.
    if (form.exec() != QDialog::Accepted || form.mask() == mask)
        return false;
    mask = form.mask();
    return true;
}

bool SelectFields(QWidget *parent, const QStringList &fields, QStringList &chosen)
{
    TSelectFieldsForm form(fields, parent);
    // Thanks to tryAccept, an accepted dialog always has at least one chosen field.
    if (form.exec() != QDialog::Accepted)
        return false;
    chosen = form.selectedFields();
    return true;
}

bool EditDBGridOptions(QWidget *parent, quint16 &options)
{
    // OK returns true and writes the options back even when no box changed.
    TDBGridOptionsForm form(options, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    options = form.options();
    return true;
}

bool EditDBGridColumns(QWidget *parent, QList<TGridColumn> &columns,
                       const GridDataSetContext &context, std::function<void()> onChange)
{
    TDBGridColumnsForm form(columns, context, parent);
    form.onChange = std::move(onChange);
    // How the dialog closes does not matter. Edits were already applied to the columns as they
    // were made, and onChange was called for each one, so only changed() is reported.
    form.exec();
    return form.changed();
}

} // namespace pw
