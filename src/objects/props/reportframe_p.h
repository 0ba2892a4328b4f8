#pragma once

#include "objects/props/enumnames.h"
#include "objects/props/propertyinfo.h"
#include "objects/props/reportprops.h"

namespace pw {

// The frame of a report item: 11 bytes inside the block of its item, no
// version word; a failure reports with the item's codes.
extern const RecordInfo QRFrameRecord;

// The block functions of one type over its row of the table `kTypes`.
#define PW_BLOCK_FUNCTIONS(Name, Props, Index)                                                     \
    bool Save##Name(OutStream &s, const Props &p)                                                  \
    {                                                                                              \
        return SaveRecord(s, kTypes[Index].block, static_cast<const TObjectProps *>(&p));          \
    }                                                                                              \
    bool Load##Name(InStream &s, Props &p)                                                         \
    {                                                                                              \
        return LoadRecord(s, kTypes[Index].block, static_cast<TObjectProps *>(&p));                \
    }                                                                                              \
    QJsonObject Describe##Name(const Props &p)                                                     \
    {                                                                                              \
        return DescribeRecord(kTypes[Index].block, static_cast<const TObjectProps *>(&p));         \
    }

} // namespace pw
