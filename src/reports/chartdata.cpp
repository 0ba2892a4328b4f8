/*
 * Turns the sources of a chart's series into lists of ChartPoint. Data strings are parsed line by
 * line; data-set records give one point per row, one point per field of the current record, or
 * points grouped and summarised by label or date period. LoadChartSeries chooses between the data
 * string and a data set looked up by name through the caller's ChartDataSets function, and
 * ReadChartSeries dispatches on the source type. The point operations edit the ChartValues list of
 * a series found by title, indexed like the chart's Series.
 */
#include "reports/chartdata.h"

#include "database/dataset.h"
#include "objects/props/chartprops.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <map>

namespace pw {

// --- Data strings ---------------------------------------------------------------

QStringList ChartTextLines(const QString &text)
{
    // Cuts the text at each CR or LF and treats CR LF as one break. For example, "a" CR LF "b" LF
    // gives a and b, while "a" LF LF gives a and one empty line, because only an empty remainder
    // after the last break is dropped.
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

std::optional<double> ParseChartNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // "." first: in a locale with a decimal comma "." groups thousands, and
    // "2.5" must not read as 25.
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    // When the C locale rejects the text, the system locale gets it, so "2,5" reads as 2.5 where
    // the comma is the decimal mark.
    if (!ok)
        v = QLocale().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace {

// Splits at the first comma into x and the rest, then at the next comma into y and a label, so
// "1,2,a,b" gives x 1, y 2 and label "a,b".
std::optional<ChartPoint> parseLine(const QString &line)
{
    const qsizetype first = line.indexOf(u',');
    // Rejects both a line without a comma and one that starts with a comma: ",5" and an empty line
    // both fail here.
    if (first < 1)
        return std::nullopt;
    const std::optional<double> x = ParseChartNumber(line.left(first));
    if (!x)
        return std::nullopt;
    const qsizetype second = line.indexOf(u',', first + 1);
    ChartPoint p;
    p.x = *x;
    QString y;
    if (second < 0) {
        y = line.mid(first + 1);
    } else {
        y = line.mid(first + 1, second - first - 1);
        p.label = line.mid(second + 1);
    }
    const std::optional<double> v = ParseChartNumber(y);
    if (!v)
        return std::nullopt;
    p.y = *v;
    return p;
}

} // namespace

// Stops at the first line that fails to parse and keeps the points before it. For example, "1,2"
// LF LF "3,4" yields one point and errorLine 2, since the empty line has no comma.
ChartDataStringResult ParseChartDataString(const QString &text)
{
    ChartDataStringResult result;
    const QStringList lines = ChartTextLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const std::optional<ChartPoint> p = parseLine(lines.at(i));
        if (!p) {
            result.errorLine = i + 1;
            break;
        }
        result.points << *p;
    }
    return result;
}

QString ChartDataErrorMessage(int line)
{
    return QStringLiteral("Chart data error. (Line %1)").arg(line);
}

// --- Data sets --------------------------------------------------------------------

namespace {

const QDate kDayZero(1899, 12, 30);

// Counts whole days from kDayZero and adds the time of day as a fraction: two days after day zero
// at 18:00 gives 2.75.
double dayCount(const QDateTime &dt)
{
    return double(kDayZero.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// A value read as a moment: dates and times, and text in ISO form (SQLite
// keeps dates as text).
std::optional<QDateTime> momentOf(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
    case QMetaType::QString: {
        QString s = value.toString().trimmed();
        // Text with a space after a ten-character date gets the ISO 'T' there, so Qt::ISODate
        // accepts it; text that is only a date falls back to midnight UTC below.
        if (s.size() > 10 && s.at(10) == u' ')
            s[10] = u'T';
        QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(s, Qt::ISODate);
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0), Qt::UTC);
        }
        if (dt.isValid())
            return dt;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<double> ChartNumber(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return dayCount(*momentOf(value));
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return ParseChartNumber(value.toString());
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    default: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return std::nullopt;
        return v;
    }
    }
}

// "#SUM#Amount" gives function SUM and field Amount. A source without a second '#', such as
// "#Amount", is kept whole, trimmed, as the field name.
ChartNotation ParseChartNotation(const QString &source)
{
    ChartNotation n;
    if (source.startsWith(u'#')) {
        const qsizetype end = source.indexOf(u'#', 1);
        if (end > 0) {
            n.function = source.mid(1, end - 1).trimmed().toUpper();
            n.field = source.mid(end + 1).trimmed();
            return n;
        }
    }
    n.field = source.trimmed();
    return n;
}

namespace {

// Gives one point per record. A missing Y field gives no points, and records whose Y value, or X
// value when an X field is set, is no number are skipped.
QList<ChartPoint> readAllRecords(DataSet &ds, const TChartSeriesCommon &c)
{
    QList<ChartPoint> points;
    const int yField = ds.fieldIndex(c.YValueSource.trimmed());
    if (yField < 0)
        return points;
    const int xField = c.XValueSource.trimmed().isEmpty() ? -1 : ds.fieldIndex(c.XValueSource);
    const int labelField =
        c.XLabelsSource.trimmed().isEmpty() ? -1 : ds.fieldIndex(c.XLabelsSource.trimmed());
    const int n = ds.recordCount();
    points.reserve(n);
    for (int row = 0; row < n; ++row) {
        const std::optional<double> y = ChartNumber(ds.value(row, yField));
        if (!y)
            continue;
        // Without an X field, each point's x is its row index, so skipped rows leave gaps: x runs
        // 0, 2, 3 when row 1 has no number.
        std::optional<double> x = double(row);
        if (xField >= 0)
            x = ChartNumber(ds.value(row, xField));
        if (!x)
            continue;
        points.append({*x, *y, labelField >= 0 ? ds.text(row, labelField) : QString()});
    }
    return points;
}

// Gives one point per field named in YValueSource (names separated by ';'), taken from the current
// record; an empty data set or no current record gives none.
QList<ChartPoint> readCurrentRecord(DataSet &ds, const TChartSeriesCommon &c)
{
    QList<ChartPoint> points;
    const int row = ds.recNo();
    if (row < 0 || ds.isEmpty())
        return points;
    const QStringList names = c.YValueSource.split(u';');
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i).trimmed();
        const int f = name.isEmpty() ? -1 : ds.fieldIndex(name);
        if (f < 0)
            continue;
        if (const std::optional<double> y = ChartNumber(ds.value(row, f)))
            points.append({double(i), *y, name});
    }
    return points;
}

// The group of one record under a period: an ordering key and its label.
std::optional<std::pair<double, QString>> periodOf(const QString &period, const QDateTime &t)
{
    // Keys grow with time, so sorting by key orders periods chronologically: MONTH is
    // year*12+month and QUARTER is year*4+quarter, where month 5 gives (5-1)/3+1 = 2.
    const QDate d = t.date();
    if (period == u"HOUR")
        return std::pair(double(d.toJulianDay()) * 24 + t.time().hour(),
                         d.toString(Qt::ISODate) +
                             QStringLiteral(" %1:00").arg(t.time().hour(), 2, 10, QChar(u'0')));
    if (period == u"DAY")
        return std::pair(double(d.toJulianDay()), d.toString(Qt::ISODate));
    if (period == u"WEEK") {
        int year = 0;
        // weekNumber gives the ISO week and sets year to that week's year, so days near a year
        // boundary can group with the neighbouring year's week. Multiplying the year by 100 leaves
        // room for weeks up to 53.
        const int week = d.weekNumber(&year);
        return std::pair(double(year) * 100 + week,
                         QStringLiteral("%1-W%2").arg(year).arg(week, 2, 10, QChar(u'0')));
    }
    if (period == u"WEEKDAY")
        return std::pair(double(d.dayOfWeek()),
                         QLocale::c().dayName(d.dayOfWeek(), QLocale::LongFormat));
    if (period == u"MONTH")
        return std::pair(double(d.year()) * 12 + d.month(),
                         QStringLiteral("%1-%2").arg(d.year()).arg(d.month(), 2, 10, QChar(u'0')));
    if (period == u"QUARTER") {
        const int q = (d.month() - 1) / 3 + 1;
        return std::pair(double(d.year()) * 4 + q, QStringLiteral("%1 Q%2").arg(d.year()).arg(q));
    }
    if (period == u"YEAR")
        return std::pair(double(d.year()), QString::number(d.year()));
    return std::nullopt;
}

bool isPeriod(const QString &f)
{
    static const QStringList periods = {"HOUR",  "DAY",     "WEEK", "WEEKDAY",
                                        "MONTH", "QUARTER", "YEAR"};
    return periods.contains(f);
}

// Running totals for one group. records counts every record in the group; values counts only those
// whose Y read as a number, which SUM, HIGH, LOW and AVG use.
struct Group
{
    QString label;
    std::optional<double> number; // for sorting by value
    int records = 0;
    int values = 0;
    double sum = 0, high = 0, low = 0;
};

// Groups the records by the label source's value or date period and reduces each group's Y values
// with the YValueSource function. An unknown function or field, or a missing Y field for anything
// but COUNT, gives no points.
QList<ChartPoint> readCalculated(DataSet &ds, const TChartSeriesCommon &c)
{
    QList<ChartPoint> points;
    const ChartNotation y = ParseChartNotation(c.YValueSource);
    const QString function = y.function.isEmpty() ? QStringLiteral("SUM") : y.function;
    static const QStringList functions = {"SUM", "COUNT", "HIGH", "LOW", "AVG"};
    if (!functions.contains(function))
        return points;
    const int yField = y.field.isEmpty() ? -1 : ds.fieldIndex(y.field);
    if (yField < 0 && function != u"COUNT")
        return points;
    const ChartNotation x = ParseChartNotation(c.XLabelsSource);
    const bool byPeriod = isPeriod(x.function);
    const bool sorted = x.function == u"SORTASC" || x.function == u"SORTDES";
    if (!x.function.isEmpty() && !byPeriod && !sorted)
        return points;
    const int xField = x.field.isEmpty() ? -1 : ds.fieldIndex(x.field);
    if (!x.field.isEmpty() && xField < 0)
        return points;

    // Groups keyed by their label, in order of first appearance; periods
    // also carry their ordering key.
    QList<Group> groups;
    QHash<QString, int> index;
    std::map<double, int> periodOrder;
    const int n = ds.recordCount();
    for (int row = 0; row < n; ++row) {
        QString label;
        std::optional<double> key;
        // Without a label field, every record falls into one group with an empty label.
        if (xField >= 0) {
            const QVariant v = ds.value(row, xField);
            if (byPeriod) {
                const std::optional<QDateTime> t = momentOf(v);
                const auto p = t ? periodOf(x.function, *t) : std::nullopt;
                if (!p)
                    continue; // no date: the record belongs to no period
                key = p->first;
                label = p->second;
            } else {
                label = ds.text(row, xField);
                key = ChartNumber(v);
            }
        }
        auto it = index.find(label);
        if (it == index.end()) {
            it = index.insert(label, int(groups.size()));
            groups.append(Group{label, key});
            // A period label is made from its key alone, so each key maps to one group, and the
            // map lists the groups in key order.
            if (byPeriod)
                periodOrder[*key] = *it;
        }
        Group &g = groups[*it];
        ++g.records;
        if (yField < 0)
            continue;
        const std::optional<double> v = ChartNumber(ds.value(row, yField));
        if (!v)
            continue;
        // The first numeric value sets both high and low; later values widen them.
        g.high = g.values ? std::max(g.high, *v) : *v;
        g.low = g.values ? std::min(g.low, *v) : *v;
        g.sum += *v;
        ++g.values;
    }

    QList<int> order;
    if (byPeriod) {
        for (const auto &[key, i] : periodOrder)
            order << i;
    } else {
        for (int i = 0; i < groups.size(); ++i)
            order << i;
        // SORTASC and SORTDES compare numerically when both labels read as numbers and otherwise
        // by case-insensitive text. stable_sort keeps first-appearance order among equal groups,
        // and SORTDES flips the comparison.
        if (sorted) {
            const bool asc = x.function == u"SORTASC";
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                const Group &ga = groups[a], &gb = groups[b];
                int cmp = 0;
                if (ga.number && gb.number)
                    cmp = *ga.number < *gb.number ? -1 : (*ga.number > *gb.number ? 1 : 0);
                else
                    cmp = ga.label.compare(gb.label, Qt::CaseInsensitive);
                return asc ? cmp < 0 : cmp > 0;
            });
        }
    }
    // COUNT counts records whatever their Y; the other functions skip groups with no numeric
    // value. x is the point's position among the emitted points, so skipped groups leave no gap.
    for (int i : order) {
        const Group &g = groups[i];
        double v = 0;
        if (function == u"COUNT")
            v = g.records;
        else if (!g.values)
            continue; // nothing numeric to sum up
        else if (function == u"SUM")
            v = g.sum;
        else if (function == u"HIGH")
            v = g.high;
        else if (function == u"LOW")
            v = g.low;
        else
            v = g.sum / g.values;
        points.append({double(points.size()), v, g.label});
    }
    return points;
}

} // namespace

QList<ChartPoint> ReadChartSeries(DataSet &dataSet, const TAuChartSeriesProps &series)
{
    // An inactive data set gives no points, and so does an unknown source type.
    if (!dataSet.active())
        return {};
    switch (series.DataSourceType) {
    case dstDataSet:
        return readAllRecords(dataSet, series.common());
    case dstSingleRecord:
        return readCurrentRecord(dataSet, series.common());
    case dstCalculated:
        return readCalculated(dataSet, series.common());
    default:
        return {};
    }
}

QList<ChartPoint> LoadChartSeries(const TAuChartSeriesProps &series, const ChartDataSets &dataSets,
                                  int *errorLine)
{
    // errorLine is reset first, so it reads 0 for every source other than a failing data string.
    if (errorLine)
        *errorLine = 0;
    if (series.DataSourceType == dstDataString) {
        ChartDataStringResult r = ParseChartDataString(series.DataString);
        if (errorLine)
            *errorLine = r.errorLine;
        return r.points;
    }
    // No lookup function, no DataSetName, or a name the function does not resolve gives no points.
    DataSet *ds =
        dataSets && !series.DataSetName.isEmpty() ? dataSets(series.DataSetName) : nullptr;
    return ds ? ReadChartSeries(*ds, series) : QList<ChartPoint>();
}

// --- Point operations -----------------------------------------------------------

int FindChartSeries(const TAuDBChartProps &chart, const QString &title)
{
    // Returns the first series whose title matches ignoring case, so only the first of several
    // same-titled series can be reached.
    for (int i = 0; i < chart.Series.size(); ++i)
        if (chart.Series[i].common().Title.compare(title, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// Grows values.series to the chart's series count when it holds fewer lists, so the index found in
// the chart is always in range.
QList<ChartPoint> *pointsOf(const TAuDBChartProps &chart, ChartValues &values, const QString &title)
{
    const int i = FindChartSeries(chart, title);
    if (i < 0)
        return nullptr;
    if (values.series.size() < chart.Series.size())
        values.series.resize(chart.Series.size());
    return &values.series[i];
}

} // namespace

bool AddChartPoint(const TAuDBChartProps &chart, ChartValues &values, const QString &title,
                   double x, double y, const QString &label, TColor color)
{
    QList<ChartPoint> *p = pointsOf(chart, values, title);
    if (!p || !std::isfinite(x) || !std::isfinite(y))
        return false;
    p->append({x, y, label, color});
    return true;
}

bool DeleteChartPoint(const TAuDBChartProps &chart, ChartValues &values, const QString &title,
                      int index)
{
    QList<ChartPoint> *p = pointsOf(chart, values, title);
    if (!p || index < 0 || index >= p->size())
        return false;
    p->removeAt(index);
    return true;
}

bool ClearChartSeries(const TAuDBChartProps &chart, ChartValues &values, const QString &title)
{
    QList<ChartPoint> *p = pointsOf(chart, values, title);
    if (!p)
        return false;
    p->clear();
    return true;
}

bool SetChartPoint(const TAuDBChartProps &chart, ChartValues &values, const QString &title,
                   int index, double x, double y, const QString &label)
{
    QList<ChartPoint> *p = pointsOf(chart, values, title);
    if (!p || index < 0 || index >= p->size() || !std::isfinite(x) || !std::isfinite(y))
        return false;
    (*p)[index] = {x, y, label, (*p)[index].color};
    return true;
}

} // namespace pw
