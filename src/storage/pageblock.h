#pragma once

#include "model/pagedata.h"
#include "storage/propertyblock.h"
#include "storage/records.h"

namespace pw {

// An object record with its subtree. For a page's root panel the writer
// reports, through childCountPos, where the child count was written.
bool WriteObject(OutStream &s, const TAuObject &object, const StorageContext &ctx,
                 qint64 *childCountPos = nullptr);
bool ReadObject(InStream &s, TAuObject &object, const StorageContext &ctx);

// Positions the page writer notes inside the block (relative to its start).
struct PageBlockPositions
{
    qint32 dataPosition = 0;    // just past the version: the page variable count
    qint32 objectsPosition = 0; // the root panel's child count
};

bool WritePageBlock(OutStream &s, const TPageData &page, const StorageContext &ctx,
                    PageBlockPositions *positions = nullptr);
bool ReadPageBlock(InStream &s, TPageData &page, const StorageContext &ctx);

bool WritePageEntry(OutStream &s, const TFormData &page);
bool ReadPageEntry(InStream &s, TFormData &page);

} // namespace pw
