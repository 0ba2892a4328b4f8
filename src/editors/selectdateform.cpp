/*
 * Converts stored day counts to and from QDateTime against one fixed day zero, and runs two modal
 * pickers over them. SelectDate and SelectDateTime turn the stored value into a QDateTime and show
 * it in a form. On OK they rebuild the value from the part the form edits plus the untouched part
 * of the original. They write it back only when it differs.
 */
#include "editors/selectdateform.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace pw {

namespace {

const QDateTime &dayZero()
{
    // Built once, on the first call, and shared by both conversions.
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}

QDialogButtonBox *okCancel(QDialog *dialog)
{
    // The fixed object names let findChild locate the buttons; accepted and rejected end exec with
    // Accepted or Rejected.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

QDateTime DateTimeOfDays(double days)
{
    // NaN, infinities and magnitudes above 3.0e6 all fall back to day zero itself.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        days = 0.0;
    // Rounded to the nearest millisecond; e.g. 1.5 gives 1899-12-31 12:00 and -0.25 gives
    // 1899-12-29 18:00.
    return dayZero().addMSecs(qint64(std::llround(days * 86400000.0)));
}

double DaysOfDateTime(const QDateTime &when)
{
    // The inverse: 1899-12-31 12:00 is 129600000 ms after day zero, giving 1.5.
    return double(dayZero().msecsTo(when)) / 86400000.0;
}

TSelectDateForm::TSelectDateForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectDateForm"));
    setWindowTitle(QStringLiteral("Select Date"));
    m_calendar = new QCalendarWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar);
    layout->addWidget(okCancel(this));
}

TSelectDateTimeForm::TSelectDateTimeForm(bool dateMode, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectDateTimeForm"));
    setWindowTitle(QStringLiteral("Date Time"));
    m_picker = dateMode ? static_cast<QDateTimeEdit *>(new QDateEdit(this))
                        : static_cast<QDateTimeEdit *>(new QTimeEdit(this));
    m_picker->setCalendarPopup(dateMode);
    m_picker->setDisplayFormat(dateMode ? QStringLiteral("yyyy-MM-dd")
                                        : QStringLiteral("HH:mm:ss"));
    m_label = new QLabel(dateMode ? QStringLiteral("&Date:") : QStringLiteral("&Time:"), this);
    m_label->setBuddy(m_picker);
    auto *row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_picker, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(okCancel(this));
}

bool SelectDate(QWidget *parent, double &date)
{
    TSelectDateForm form(parent);
    const QDateTime before = DateTimeOfDays(date);
    form.calendar()->setSelectedDate(before.date());
    // OK with the same date still returns false and leaves date alone.
    if (form.exec() != QDialog::Accepted || form.calendar()->selectedDate() == before.date())
        return false;
    date = DaysOfDateTime(QDateTime(form.calendar()->selectedDate(), before.time()));
    return true;
}

bool SelectDateTime(QWidget *parent, bool dateMode, double &dateTime)
{
    TSelectDateTimeForm form(dateMode, parent);
    const QDateTime before = DateTimeOfDays(dateTime);
    form.picker()->setDateTime(before);
    if (form.exec() != QDialog::Accepted)
        return false;
    const QDateTime picked = form.picker()->dateTime();
    // The picker edits one part, so only that part is taken from it; in date mode the original
    // time of day is kept whatever time the picker holds.
    const QDateTime after = dateMode ? QDateTime(picked.date(), before.time())
                                     : QDateTime(before.date(), picked.time());
    if (after == before)
        return false;
    dateTime = DaysOfDateTime(after);
    return true;
}

} // namespace pw
