#pragma once

#include "reports/reportexport.h"

#include <QByteArray>

namespace pw {

// The bytes of each format; false with a reason when it cannot be made.
QByteArray ReportToRtf(const ReportDocument &doc);
bool ReportToXls(const ReportDocument &doc, QByteArray &out, QString *error);
bool ReportToXlsx(const ReportDocument &doc, QByteArray &out, QString *error);
QByteArray ReportPageToWmf(const ReportDocument &doc, const ReportPage &page);

} // namespace pw
