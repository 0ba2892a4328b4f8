#pragma once

#include "storage/propertyblock.h"

namespace pw {

// The property blocks of the object types, for the readers and writers of
// pages. One instance serves the whole program; it holds no state.
class ObjectPropsCodec : public PropertyBlockCodec
{
public:
    std::unique_ptr<TObjectProps> create(TObjectType type) const override;
    bool save(OutStream &s, const TObjectProps &props) const override;
    bool load(InStream &s, TObjectProps &props) const override;
    QJsonObject describe(const TObjectProps &props) const override;
};

const ObjectPropsCodec &ObjectCodec();

// The codecs the page and project readers use, bundled for callers.
StorageContext DefaultStorageContext(ProgressSink *progress = nullptr);

} // namespace pw
