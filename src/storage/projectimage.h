#pragma once

#include "model/appstate.h"
#include "storage/propertyblock.h"

#include <QString>

namespace pw {

// Magic of the block a build appends to the executable.
constexpr qint32 ProjectImageMagic = 563489;

// Reads the project appended to an executable into the process-wide project.
bool ReadProjectImage(const QString &executableFileName, AppState &state,
                      const StorageContext &ctx);

} // namespace pw
