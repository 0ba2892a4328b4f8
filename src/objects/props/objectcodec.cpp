#include "objects/props/objectcodec.h"

#include "objects/props/typeregistry.h"
#include "platform/system.h"
#include "storage/records.h"

namespace pw {

std::unique_ptr<TObjectProps> ObjectPropsCodec::create(TObjectType type) const
{
    if (const TypeInfo *info = FindTypeInfo(type))
        return info->create();
    return nullptr;
}

bool ObjectPropsCodec::save(OutStream &s, const TObjectProps &props) const
{
    if (const TypeInfo *info = FindTypeInfo(props.objectType()))
        return SaveRecord(s, info->block, &props);
    return WriteFailed(s, place::ObjectWrite);
}

bool ObjectPropsCodec::load(InStream &s, TObjectProps &props) const
{
    if (const TypeInfo *info = FindTypeInfo(props.objectType()))
        return LoadRecord(s, info->block, &props);
    s.fail(platform::ErrorInvalidData());
    return ReadFailed(s, place::ObjectRead);
}

QJsonObject ObjectPropsCodec::describe(const TObjectProps &props) const
{
    if (const TypeInfo *info = FindTypeInfo(props.objectType()))
        return DescribeRecord(info->block, &props);
    return {};
}

const ObjectPropsCodec &ObjectCodec()
{
    static const ObjectPropsCodec codec;
    return codec;
}

StorageContext DefaultStorageContext(ProgressSink *progress)
{
    StorageContext ctx;
    ctx.props = &ObjectCodec();
    ctx.progress = progress;
    return ctx;
}

} // namespace pw
