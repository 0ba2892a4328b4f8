#pragma once

#include "editors/chartformbase.h"

#include <QComboBox>

class QGroupBox;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;

namespace pw {

class TAuDBChartProps;
struct TAuChartSeriesProps;

// A drop-down list that asks for its items each time it opens.
class TChartRefillCombo : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    void showPopup() override;
};

// The field names of a series' data set after the data source checks, each
// failing one ending with its message; none then. needActive: the data set
// must also be active ("Fields..." and "Calculation...").
std::optional<QList<ChartFieldInfo>> ChartCheckedFields(QWidget *parent,
                                                        const ChartEditContext &context,
                                                        const QString &dataSetName,
                                                        bool needActive);

// "Chart Series": the chart's series, each with its settings and data source.
class TChartSeriesForm : public TChartLiveForm
{
    Q_OBJECT

public:
    TChartSeriesForm(TAuDBChartProps &chart, const ChartEditContext &context,
                     QWidget *parent = nullptr);

    TAuDBChartProps &ChartForEdit;

    QTreeWidget *list() const { return m_list; }
    QTabWidget *tabs() const { return m_tabs; }
    QStackedWidget *pages() const { return m_pages; }
    // The selected series; null with no row selected.
    TAuChartSeriesProps *selected() const;
    int selectedIndex() const;

    // The buttons' actions, as clicked.
    void addSeries();
    void deleteSeries();
    void clearSeries();

private:
    template <class T> Field<T> common(T TChartSeriesCommon::*member);
    template <class S, class T> Field<T> kind(T S::*member);
    template <class T> Field<T> bar(T TBarSeriesProps::*a, T THorizBarSeriesProps::*b);
    template <class T> Field<T> pointer(T TChartPointer::*member);
    void buildGeneral();
    void buildMarks();
    void buildPoint();
    void buildLine();
    void buildBar();
    void buildArea();
    void buildPie();
    void buildDataSource();
    void appendRow(const TAuChartSeriesProps &series);
    void selectionChanged();
    void enableSource();
    void sourceTypeChanged(int index);
    void dataSetNameChanged(const QString &name);
    void fillFields(QComboBox *combo);
    void chooseFields();
    void editData();
    void reloadSelected();

    QTreeWidget *m_list = nullptr;
    QStackedWidget *m_pages = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_tabPage[8] = {};
    QLineEdit *m_title = nullptr;
    QComboBox *m_sourceType = nullptr;
    QPushButton *m_data = nullptr;
    QGroupBox *m_sourceGroup = nullptr;
    TChartRefillCombo *m_dataSet = nullptr;
    TChartRefillCombo *m_fieldCombos[3] = {};
    QWidget *m_sourceWidgets[8] = {};
    QPushButton *m_groupButton = nullptr;
};

// Runs the series dialog; true when anything changed.
bool EditChartSeries(QWidget *parent, TAuDBChartProps &chart, const ChartEditContext &context);

} // namespace pw
