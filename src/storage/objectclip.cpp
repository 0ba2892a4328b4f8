#include "storage/objectclip.h"

#include "storage/pageblock.h"
#include "storage/streams.h"

namespace pw {

QByteArray WriteObjectList(const std::vector<const TAuObject *> &objects, const StorageContext &ctx)
{
    QByteArray data;
    OutStream out(&data);
    bool ok = out.writeInt32(qint32(objects.size()));
    for (const TAuObject *o : objects)
        ok = ok && WriteObject(out, *o, ctx);
    if (!ok || !out.flush())
        return {};
    return data;
}

std::vector<std::unique_ptr<TAuObject>> ReadObjectList(const QByteArray &data,
                                                       const StorageContext &ctx, bool *complete)
{
    std::vector<std::unique_ptr<TAuObject>> objects;
    InStream in(data);
    qint32 count = 0;
    bool ok = in.readInt32(count) && count >= 0;
    // The count is not trusted for an allocation: records are read one by
    // one until the data or the count runs out.
    for (qint32 i = 0; ok && i < count && i < limit::Objects; ++i) {
        auto object = std::make_unique<TAuObject>();
        ok = ReadObject(in, *object, ctx);
        if (ok)
            objects.push_back(std::move(object));
    }
    if (complete)
        *complete = ok && count <= limit::Objects;
    return objects;
}

} // namespace pw
