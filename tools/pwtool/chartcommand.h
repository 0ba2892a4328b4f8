#pragma once

#include <QStringList>

namespace pw {

// pwtool chart FILE PAGE OBJECT (--out X.png|X.pdf [--size WxH] | --json):
// loads a chart of a page from its sources, as a built application does
// after the page loads, and writes its picture or its points. Returns the
// exit status; the messages the run time would show go to stderr.
int RunChartCommand(const QStringList &args);

} // namespace pw
