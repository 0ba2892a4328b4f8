// Reads arbitrary bytes as one page block and writes back what was read.
#include "fuzzsupport.h"

#include "storage/pageblock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    pw::fuzzing::silenceMessages();
    const pw::StorageContext ctx = pw::DefaultStorageContext();
    pw::InStream in(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    pw::TPageData page;
    if (pw::ReadPageBlock(in, page, ctx)) {
        QByteArray out;
        pw::OutStream writer(&out);
        pw::WritePageBlock(writer, page, ctx);
    }
    return 0;
}
