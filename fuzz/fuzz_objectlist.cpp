// Reads arbitrary bytes as pasted objects and writes back what was read.
#include "fuzzsupport.h"

#include "model/records.h"
#include "objects/props/objectcodec.h"
#include "storage/objectclip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    pw::fuzzing::silenceMessages();
    const pw::StorageContext ctx = pw::DefaultStorageContext();
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto objects = pw::ReadObjectList(bytes, ctx);
    // The writer takes plain pointers; each one borrows from objects, which owns them and stays
    // alive until the write below returns.
    std::vector<const pw::TAuObject *> read;
    for (const auto &o : objects)
        read.push_back(o.get());
    // The written bytes are dropped; the write runs only so that every object that was read is
    // also written.
    pw::WriteObjectList(read, ctx);
    return 0;
}
