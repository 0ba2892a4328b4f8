#pragma once

#include "reports/reportpages.h"

#include <QString>
#include <QStringList>

namespace pw {

// The outputs of a report, numbered as the print command's options are.
enum class ReportOutput
{
    Pdf = 0,
    Printer = 1,
    Rtf = 2,
    Xls = 3,
    Text = 4,
    Wmf = 5,
    Csv = 6,
    Xlsx = 7 // offered beside the older spreadsheet format
};

// The save dialog's filter of an export ("PDF Files (*.pdf)|*.pdf"); empty
// for the printer and unknown outputs.
QString ReportExportFilter(int output);
// The same filter in Qt's form ("PDF Files (*.pdf)").
QString ReportExportQtFilter(int output);

// Writes the laid-out report to a file. Every file is written to a temporary
// file first and renamed over the target only when complete, so an older file
// of that name survives a failure. On failure `error` says which file and why.
// A metafile export writes one file per page: the first page under the given
// name, page n as the name with "_n" before its extension.
bool ExportReport(const ReportDocument &doc, ReportOutput output, const QString &file,
                  QString *error);

// The file names a metafile export writes for that many pages.
QStringList MetafilePageFiles(const QString &file, int pages);

// The rows that the table exports (CSV and spreadsheets) write: the bands
// that are printed once (titles, records, group bands, summaries) plus the
// first column header; each row holds its text items from left to right.
struct ReportRowCell
{
    const ReportItem *item;
    int column; // spreadsheet column, from the item's left edge
};
std::vector<std::vector<ReportRowCell>> ReportTableRows(const ReportDocument &doc);

// Plain text of the pages: items placed in character columns from their
// positions, pages separated by a form feed.
QString ReportPlainText(const ReportDocument &doc);

} // namespace pw
