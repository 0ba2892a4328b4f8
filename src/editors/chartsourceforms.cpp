/*
 * Two modal dialogs that edit a chart series' data-source strings, and the wrappers that run them.
 * TChartCalc splits the stored Y-value and X-label strings with splitNotation into combo choices,
 * and rebuilds them from those choices in yValueSource and xLabelsSource. enableGroup decides
 * whether the group part uses a period or a sort order, depending on whether the chosen group
 * field is date/time. TChartSingleRecordFieldsForm moves field names between two lists and joins
 * the selected ones with semicolons. Each Get function runs its dialog with RunChartDialog, and
 * writes back and returns true only when OK was pressed and the text differs.
 */
#include "editors/chartsourceforms.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pw {

namespace {

// Only the OK path sets ok; Cancel just rejects and leaves ok as it was. The lambda keeps a
// reference to ok, so ok must live as long as the dialog; both callers pass the dialog's own Ok
// member.
QDialogButtonBox *okCancel(QDialog *dialog, bool &ok)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *okButton = buttons->addButton(QObject::tr("&OK"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("ok"));
    okButton->setDefault(true);
    buttons->addButton(QObject::tr("&Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, &ok] {
        ok = true;
        dialog->accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// "#prefix#field" → (prefix, field); "#x" without a second sign → both
// empty; any other text is a field alone.
std::pair<QString, QString> splitNotation(const QString &text)
{
    if (!text.startsWith(QLatin1Char('#')))
        return {QString(), text};
    const int second = text.indexOf(QLatin1Char('#'), 1);
    if (second < 0)
        return {};
    // Example: "#SUM#Price" gives second = 4, so the prefix is mid(1, 3) = "SUM" and the field is
    // mid(5) = "Price".
    return {text.mid(1, second - 1), text.mid(second + 1)};
}

// Every combo starts with an empty entry: "nothing chosen".
QComboBox *listOf(QDialog *dialog, const QStringList &items)
{
    auto *combo = new QComboBox(dialog);
    combo->addItem(QString());
    combo->addItems(items);
    return combo;
}

// Empty text, or text with no exact case-sensitive match, falls back to index 0, which is the
// blank entry that listOf always adds.
void select(QComboBox *combo, const QString &text)
{
    const int i =
        text.isEmpty() ? 0 : combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(i < 0 ? 0 : i);
}

QStringList names(const QList<ChartFieldInfo> &fields)
{
    QStringList list;
    for (const ChartFieldInfo &f : fields)
        list << f.name;
    return list;
}

} // namespace

TChartCalc::TChartCalc(const QList<ChartFieldInfo> &fields,
                       const QList<ChartFieldInfo> &groupFields, const QString &yValueSource,
                       const QString &xLabelsSource, QWidget *parent)
    : QDialog(parent), m_groupFields(groupFields)
{
    setWindowTitle(tr("Calculation"));
    m_field = listOf(this, names(fields));
    m_function =
        listOf(this, {QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("HIGH"),
                      QStringLiteral("LOW"), QStringLiteral("AVG")});
    m_group = listOf(this, names(groupFields));
    m_period = listOf(this, {QStringLiteral("HOUR"), QStringLiteral("DAY"), QStringLiteral("WEEK"),
                             QStringLiteral("WEEKDAY"), QStringLiteral("MONTH"),
                             QStringLiteral("QUARTER"), QStringLiteral("YEAR")});
    m_sort = new QComboBox(this);
    m_sort->addItems({tr("None"), tr("Ascending"), tr("Descending")});
    auto *form = new QFormLayout;
    form->addRow(tr("Calculated &Field:"), m_field);
    form->addRow(tr("Calc&ulate:"), m_function);
    form->addRow(tr("&Group Field:"), m_group);
    m_periodLabel = new QLabel(tr("Group &By:"), this);
    m_periodLabel->setBuddy(m_period);
    form->addRow(m_periodLabel, m_period);
    m_sortLabel = new QLabel(tr("&Sort:"), this);
    m_sortLabel->setBuddy(m_sort);
    form->addRow(m_sortLabel, m_sort);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this, Ok));

    // The function is shown only when a field is present. For example, "#SUM#Price" selects SUM
    // and Price, while a plain "Price" selects Price with a blank function.
    const auto [function, field] = splitNotation(yValueSource);
    select(m_field, field);
    select(m_function, field.isEmpty() ? QString() : function);
    const auto [prefix, group] = splitNotation(xLabelsSource);
    select(m_group, group);
    // One prefix serves both roles: "DAY" means a period for a date/time group, and "SORTASC"
    // means a sort order for any other group. A prefix that matches no period item falls back to
    // blank through select.
    select(m_period, group.isEmpty() ? QString() : prefix);
    // Sort is set from the prefix whatever the field type; enableGroup then disables the control
    // that does not apply.
    m_sort->setCurrentIndex(prefix == QLatin1String("SORTASC")   ? 1
                            : prefix == QLatin1String("SORTDES") ? 2
                                                                 : 0);
    // This is called once before connecting, so the enabled state matches the group that was
    // loaded from xLabelsSource.
    enableGroup();
    connect(m_group, &QComboBox::currentIndexChanged, this, &TChartCalc::enableGroup);
}

void TChartCalc::enableGroup()
{
    // The offset of 1 skips the blank entry. Index 0 gives i = -1, so nothing is chosen and both
    // period and sort are disabled.
    const int i = m_group->currentIndex() - 1;
    const bool chosen = i >= 0 && i < m_groupFields.size();
    const bool dated = chosen && m_groupFields[i].dateTime;
    m_period->setEnabled(dated);
    m_periodLabel->setEnabled(dated);
    m_sort->setEnabled(chosen && !dated);
    m_sortLabel->setEnabled(chosen && !dated);
}

// An empty field yields an empty string even if a function is chosen. A blank function yields the
// bare field name.
QString TChartCalc::yValueSource() const
{
    const QString field = m_field->currentText();
    if (field.isEmpty())
        return QString();
    const QString function = m_function->currentText();
    return function.isEmpty() ? field : QLatin1Char('#') + function + QLatin1Char('#') + field;
}

// The result depends on which control is enabled, not only on what is selected. With no group
// chosen, both controls are disabled and the result is empty. Example: dated group "OrderDate"
// with period "MONTH" gives "#MONTH#OrderDate".
QString TChartCalc::xLabelsSource() const
{
    const QString group = m_group->currentText();
    if (m_period->isEnabled()) {
        const QString period = m_period->currentText();
        return period.isEmpty() ? group : QLatin1Char('#') + period + QLatin1Char('#') + group;
    }
    if (m_sort->isEnabled()) {
        switch (m_sort->currentIndex()) {
        case 1:
            return QStringLiteral("#SORTASC#") + group;
        case 2:
            return QStringLiteral("#SORTDES#") + group;
        default:
            return group;
        }
    }
    return QString();
}

TChartSingleRecordFieldsForm::TChartSingleRecordFieldsForm(const QStringList &fields,
                                                           const QString &fieldString,
                                                           QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Single Record Fields"));
    m_available = new QListWidget(this);
    m_selected = new QListWidget(this);
    m_available->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_selected->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Stored names are kept in their stored order, and only if they are in fields; names no longer
    // present are dropped. Every other field starts on the available side.
    QStringList chosen;
    for (const QString &part : fieldString.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (fields.contains(part))
            chosen << part;
    for (const QString &f : fields)
        if (!chosen.contains(f))
            m_available->addItem(f);
    m_selected->addItems(chosen);

    auto *grid = new QGridLayout;
    auto *availableLabel = new QLabel(tr("A&vailable:"), this);
    availableLabel->setBuddy(m_available);
    auto *selectedLabel = new QLabel(tr("S&elected:"), this);
    selectedLabel->setBuddy(m_selected);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(selectedLabel, 0, 2);
    grid->addWidget(m_available, 1, 0);
    grid->addWidget(m_selected, 1, 2);
    auto *buttons = new QVBoxLayout;
    // Each std::function is copied into its connection, so the local array may go out of scope
    // after the loop.
    const std::pair<const char *, std::function<void()>> actions[] = {
        {">", [this] { moveRight(false); }},
        {">>", [this] { moveRight(true); }},
        {"<", [this] { moveLeft(false); }},
        {"<<", [this] { moveLeft(true); }}};
    buttons->addStretch();
    for (const auto &[text, action] : actions) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(okCancel(this, Ok));
}

namespace {

void moveItems(QListWidget *from, QListWidget *to, bool all)
{
    // The index advances only when an item stays, because takeItem shifts the following rows up
    // into position i.
    for (int i = 0; i < from->count();) {
        if (all || from->item(i)->isSelected())
            to->addItem(from->takeItem(i));
        else
            ++i;
    }
}

} // namespace

void TChartSingleRecordFieldsForm::moveRight(bool all)
{
    moveItems(m_available, m_selected, all);
}

void TChartSingleRecordFieldsForm::moveLeft(bool all)
{
    moveItems(m_selected, m_available, all);
}

QString TChartSingleRecordFieldsForm::fieldString() const
{
    QStringList parts;
    for (int i = 0; i < m_selected->count(); ++i)
        parts << m_selected->item(i)->text();
    return parts.join(QLatin1Char(';'));
}

bool GetChartCalc(QWidget *parent, const QList<ChartFieldInfo> &fields, QString &yValueSource,
                  QString &xLabelsSource, const QList<ChartFieldInfo> &groupFields)
{
    // The dialog starts from the caller's strings, so pressing OK without changes rebuilds the
    // same text and returns false.
    TChartCalc form(fields, groupFields, yValueSource, xLabelsSource, parent);
    RunChartDialog(form);
    if (!form.Ok)
        return false;
    const QString y = form.yValueSource();
    const QString x = form.xLabelsSource();
    // A normalised result can still differ from the input, for example a "#SORTASC#" prefix on a
    // date/time group becomes a plain group name.
    if (y == yValueSource && x == xLabelsSource)
        return false;
    yValueSource = y;
    xLabelsSource = x;
    return true;
}

bool GetChartSingleRecordFields(QWidget *parent, const QStringList &fields, QString &fieldString)
{
    TChartSingleRecordFieldsForm form(fields, fieldString, parent);
    RunChartDialog(form);
    // Selecting the same names in the same order counts as no change, even after items were moved
    // back and forth.
    if (!form.Ok || form.fieldString() == fieldString)
        return false;
    fieldString = form.fieldString();
    return true;
}

} // namespace pw
