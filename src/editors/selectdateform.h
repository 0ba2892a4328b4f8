#pragma once

#include <QDateTime>
#include <QDialog>

class QCalendarWidget;
class QDateTimeEdit;
class QLabel;

namespace pw {

// Dates as stored: days since 1899-12-30, the time of day as the fraction.
QDateTime DateTimeOfDays(double days);
double DaysOfDateTime(const QDateTime &when);

// "Select Date": a month calendar.
class TSelectDateForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSelectDateForm(QWidget *parent = nullptr);
    QCalendarWidget *calendar() const { return m_calendar; }

private:
    QCalendarWidget *m_calendar;
};

// "Date Time": one picker, of the date ("Date:") or of the time ("Time:").
class TSelectDateTimeForm : public QDialog
{
    Q_OBJECT

public:
    TSelectDateTimeForm(bool dateMode, QWidget *parent = nullptr);
    QDateTimeEdit *picker() const { return m_picker; }
    QLabel *label() const { return m_label; }

private:
    QDateTimeEdit *m_picker;
    QLabel *m_label;
};

// True only after OK with another date than the one given, which it replaces;
// the time of day stays.
bool SelectDate(QWidget *parent, double &date);
// The date part (dateMode) or the time part of the value; true only after OK
// with another value, which it replaces.
bool SelectDateTime(QWidget *parent, bool dateMode, double &dateTime);

} // namespace pw
