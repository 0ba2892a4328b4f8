#pragma once

#include "model/pagedata.h"
#include "storage/streams.h"

#include <QString>

namespace pw {

struct StorageContext;

// Reads the project as a built application does (no designer, the project's
// folder as the program's, so that relative connection strings find their
// files) and loads the named page (letter case ignored). Empty on success,
// else what went wrong.
QString OpenBuiltPage(const QString &file, const QString &pageName, const StorageContext &ctx,
                      TPageData &page, int &pageIndex);

} // namespace pw
