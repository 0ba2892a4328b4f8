#pragma once

#include "storage/propertyblock.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace pw {

struct TAuObject;

// The stream of copied objects: a 32-bit count, then the object records as a
// page stores them.
QByteArray WriteObjectList(const std::vector<const TAuObject *> &objects,
                           const StorageContext &ctx);

// Reads the objects of such a stream. The bytes come from the clipboard,
// which any program may fill: a count beyond the data, a short block or a
// damaged record ends the list, and only the records read whole are
// returned. complete is false when the list ended early.
std::vector<std::unique_ptr<TAuObject>>
ReadObjectList(const QByteArray &data, const StorageContext &ctx, bool *complete = nullptr);

} // namespace pw
