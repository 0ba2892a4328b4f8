// Reads arbitrary bytes as one object's property block, the type picked by
// the first byte, and writes back what was read: the rewrite must read again.
#include "fuzzsupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    pw::fuzzing::silenceMessages();
    const pw::PropertyBlockCodec &codec = pw::ObjectCodec();
    const auto type = static_cast<pw::TObjectType>(data[0] % pw::ObjectTypeCount);
    std::unique_ptr<pw::TObjectProps> props = codec.create(type);
    if (!props)
        return 0;
    pw::InStream in(reinterpret_cast<const char *>(data + 1), static_cast<qint64>(size - 1));
    if (!codec.load(in, *props))
        return 0;
    QByteArray out;
    pw::OutStream writer(&out);
    if (!codec.save(writer, *props))
        std::abort();
    std::unique_ptr<pw::TObjectProps> again = codec.create(type);
    pw::InStream reread(out);
    if (!codec.load(reread, *again) || reread.remaining() != 0)
        std::abort();
    (void)codec.describe(*again);
    return 0;
}
