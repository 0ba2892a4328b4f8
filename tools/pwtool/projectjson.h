#pragma once

#include "model/appstate.h"
#include "model/pagedata.h"
#include "storage/propertyblock.h"

#include <QJsonObject>

namespace pw {

// The deterministic JSON form of a project: every field, pages with their
// objects and properties, action lists nested, pictures as class name, byte
// count and SHA-256. Keys are sorted and each value sits on its own line, so a
// one-property change is a one-line diff.
QJsonObject ProjectToJson(const AppState &state, const std::vector<const TPageData *> &pages,
                          const StorageContext &ctx);

} // namespace pw
