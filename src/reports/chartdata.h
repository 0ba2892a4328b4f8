#pragma once

#include "model/types.h"
#include "objects/props/chartseriesprops.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pw {

class DataSet;
struct TAuDBChartProps;

// One point of a series: its values on the two axes and its label.
struct ChartPoint
{
    double x = 0;
    double y = 0;
    QString label;
    TColor color = clNone; // a colour of its own (clNone: the series' colours)

    bool operator==(const ChartPoint &) const = default;
};

// The points each series of a chart shows, in the chart's series order. The
// stored settings stay in the chart's props; this is what its sources gave.
struct ChartValues
{
    QList<QList<ChartPoint>> series;
};

// --- Data strings ---------------------------------------------------------------

// The lines of a text as a text list splits them: CR LF, LF or CR end a line,
// and a final line end makes no empty last line.
QStringList ChartTextLines(const QString &text);

// A number as typed in a data string: the system's number format, and "." as
// the decimal mark always, so a data string typed on one machine reads on any
// other. Infinities and NaN are no numbers.
std::optional<double> ParseChartNumber(const QString &text);

struct ChartDataStringResult
{
    QList<ChartPoint> points; // the points of the lines before the first bad one
    int errorLine = 0;        // 1-based line of the first bad line; 0 when all are good
};

// Lines "x,y" or "x,y,label" (the label untrimmed, commas allowed in it).
ChartDataStringResult ParseChartDataString(const QString &text);
// "Chart data error. (Line n)"
QString ChartDataErrorMessage(int line);

// --- Data sets --------------------------------------------------------------------

// A data-set value as a number: dates and times as day counts since 30
// December 1899, numbers as they are, text when it reads as a number (see
// ParseChartNumber). NULL and anything else: none.
std::optional<double> ChartNumber(const QVariant &value);

// Summary notations of a calculated source: "#SUM#field" and the like, or a
// plain field name (function or period empty).
struct ChartNotation
{
    QString function; // upper case: SUM, COUNT, HIGH, LOW, AVG, HOUR ... YEAR, SORTASC, SORTDES
    QString field;
};
ChartNotation ParseChartNotation(const QString &source);

// The points of a series read from a data set, by its source type: every
// record (dstDataSet), the current record (dstSingleRecord) or the records
// grouped and summed (dstCalculated). The data set's current record stays
// where it was. NULL and values that are no number give no point (a COUNT
// counts records whatever their values).
QList<ChartPoint> ReadChartSeries(DataSet &dataSet, const TAuChartSeriesProps &series);

// The data sets of a page by object name: null for a name that names no
// table or query object.
using ChartDataSets = std::function<DataSet *(const QString &name)>;

// Reloads one series from its source: its data string, or the data set its
// DataSetName names (none: no points). errorLine receives the data string's
// first bad line, 0 when there is none.
QList<ChartPoint> LoadChartSeries(const TAuChartSeriesProps &series, const ChartDataSets &dataSets,
                                  int *errorLine = nullptr);

// --- Point operations (the chart methods of a page) ----------------------------

// The index of the series with that title (any letter case), or -1.
int FindChartSeries(const TAuDBChartProps &chart, const QString &title);
// Each returns false, changing nothing, for an unknown title or a point index
// out of range.
bool AddChartPoint(const TAuDBChartProps &chart, ChartValues &values, const QString &title,
                   double x, double y, const QString &label, TColor color = clNone);
bool DeleteChartPoint(const TAuDBChartProps &chart, ChartValues &values, const QString &title,
                      int index);
bool ClearChartSeries(const TAuDBChartProps &chart, ChartValues &values, const QString &title);
bool SetChartPoint(const TAuDBChartProps &chart, ChartValues &values, const QString &title,
                   int index, double x, double y, const QString &label);

} // namespace pw
