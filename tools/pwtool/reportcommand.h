#pragma once

#include <QStringList>

namespace pw {

// pwtool report FILE PAGE OBJECT --format F --out X: lays out a report of a
// page over its data sets, as a built application opens them, and exports it.
// Returns the exit status; messages go to stderr.
int RunReportCommand(const QStringList &args);

} // namespace pw
