#pragma once

#include "reports/chartdata.h"

#include <QSizeF>
#include <QString>

namespace pw {

struct TAuDBChartProps;

// Prints a chart on the default printer, fitted to the page with its
// proportions kept, as vectors (a PDF printer keeps the text as text).
// PAGEWRIGHT_PRINT_TO=FILE.pdf prints to that file instead. False with the
// reason when there is no printer or printing fails.
bool PrintChart(const TAuDBChartProps &chart, const ChartValues &values, QSizeF chartSize,
                const QString &title, QString *error);

} // namespace pw
