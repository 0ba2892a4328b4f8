#pragma once

#include "model/appstate.h"
#include "storage/propertyblock.h"

#include <QString>

namespace pw {

// The block a build appends behind the executable: magic 563489 (bytes
// 21 99 08 00), 4 reserved bytes, the build time, the project body, and last
// the block's start offset.
constexpr qint32 ProjectImageMagic = 563489;

// Reads the project appended to an executable into the process-wide project.
bool ReadProjectImage(const QString &executableFileName, AppState &state,
                      const StorageContext &ctx);

} // namespace pw
