#pragma once

#include "model/records.h"

namespace pw {

class HeadlessDatabase;
struct ReportSources;

// The part of a page's binding that report objects keep in their props: a sum
// over a table or query object of the page gets the expression
// "SUM(SET.FIELD)"; a sum naming anything else keeps its expression. Data
// sets themselves are found by name when the report is laid out.
void BindReportObjects(TAuObject &pageRoot, TAppScriptType syntax);

// The report objects of a page, parents before children.
void CollectReports(TAuObject &root, std::vector<TAuObject *> &out);

// A headless page's data sets for the engine (tests, the command-line tool).
ReportSources HeadlessReportSources(HeadlessDatabase &databases);

} // namespace pw
