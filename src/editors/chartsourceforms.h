#pragma once

#include "editors/chartformbase.h"

class QLabel;
class QListWidget;

namespace pw {

// "Calculation": a calculated series' summary notations.
class TChartCalc : public QDialog
{
    Q_OBJECT

public:
    TChartCalc(const QList<ChartFieldInfo> &fields, const QList<ChartFieldInfo> &groupFields,
               const QString &yValueSource, const QString &xLabelsSource,
               QWidget *parent = nullptr);

    bool Ok = false;
    QString yValueSource() const;
    QString xLabelsSource() const;

    QComboBox *calculatedField() const { return m_field; }
    QComboBox *calculate() const { return m_function; }
    QComboBox *groupField() const { return m_group; }
    QComboBox *groupBy() const { return m_period; }
    QComboBox *sort() const { return m_sort; }

private:
    void enableGroup();

    QList<ChartFieldInfo> m_groupFields;
    QComboBox *m_field = nullptr;
    QComboBox *m_function = nullptr;
    QComboBox *m_group = nullptr;
    QComboBox *m_period = nullptr;
    QComboBox *m_sort = nullptr;
    QLabel *m_periodLabel = nullptr;
    QLabel *m_sortLabel = nullptr;
};

// "Single Record Fields": the fields a single-record series shows.
class TChartSingleRecordFieldsForm : public QDialog
{
    Q_OBJECT

public:
    TChartSingleRecordFieldsForm(const QStringList &fields, const QString &fieldString,
                                 QWidget *parent = nullptr);

    bool Ok = false;
    QString fieldString() const;
    QListWidget *available() const { return m_available; }
    QListWidget *selectedList() const { return m_selected; }
    // ">", ">>", "<", "<<".
    void moveRight(bool all);
    void moveLeft(bool all);

private:
    QListWidget *m_available = nullptr;
    QListWidget *m_selected = nullptr;
};

// True only when OK was pressed and either notation changed (both written).
bool GetChartCalc(QWidget *parent, const QList<ChartFieldInfo> &fields, QString &yValueSource,
                  QString &xLabelsSource, const QList<ChartFieldInfo> &groupFields);
// True only when OK was pressed and the field string changed.
bool GetChartSingleRecordFields(QWidget *parent, const QStringList &fields, QString &fieldString);

} // namespace pw
