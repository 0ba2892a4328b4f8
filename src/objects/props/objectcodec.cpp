/*
 * Serves the object-type property blocks to the page readers and writers. Each call looks up the
 * object type's TypeInfo and hands its block table to the generic record codec. load also runs the
 * type's loaded hook once the block is read. ObjectCodec returns one shared stateless instance,
 * and DefaultStorageContext bundles it with the connection codec.
 */
#include "objects/props/objectcodec.h"

#include "objects/props/connectionprops.h"
#include "objects/props/typeregistry.h"
#include "platform/system.h"
#include "storage/records.h"

namespace pw {

std::unique_ptr<TObjectProps> ObjectPropsCodec::create(TObjectType type) const
{
    const TypeInfo *info = FindTypeInfo(type);
    // An unknown object type gives null rather than a props object.
    return info ? info->create() : nullptr;
}

bool ObjectPropsCodec::save(OutStream &s, const TObjectProps &props) const
{
    if (const TypeInfo *info = FindTypeInfo(props.objectType()))
        return SaveRecord(s, info->block, &props);
    // A type with no table writes nothing and reports the failure under the ObjectWrite place.
    return WriteFailed(s, place::ObjectWrite);
}

bool ObjectPropsCodec::load(InStream &s, TObjectProps &props) const
{
    const TypeInfo *info = FindTypeInfo(props.objectType());
    if (!info) {
        // The stream is marked as failed with invalid data before the place is reported, so the
        // caller sees both.
        s.fail(platform::ErrorInvalidData());
        return ReadFailed(s, place::ObjectRead);
    }
    // LoadRecord has already reported its own failure, so nothing more is added here.
    if (!LoadRecord(s, info->block, &props))
        return false;
    // The hook runs only after the whole block was read, so it sees every stored value and the
    // creation values of rows the stored version lacked.
    if (info->loaded)
        info->loaded(props);
    return true;
}

QJsonObject ObjectPropsCodec::describe(const TObjectProps &props) const
{
    return DescribeProps(props);
}

const ObjectPropsCodec &ObjectCodec()
{
    // A function-local static is built once on first use and shared by every caller.
    static const ObjectPropsCodec codec;
    return codec;
}

StorageContext DefaultStorageContext(ProgressSink *progress)
{
    StorageContext ctx;
    ctx.props = &ObjectCodec();
    ctx.connections = &ConnectionCodec();
    ctx.progress = progress;
    return ctx;
}

} // namespace pw
