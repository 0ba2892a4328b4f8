// Reads arbitrary bytes as a project file, then every page block it points to.
#include "fuzzsupport.h"

#include "storage/pageblock.h"
#include "storage/projectfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    pw::fuzzing::silenceMessages();
    const pw::StorageContext ctx = pw::DefaultStorageContext();
    pw::AppState state;
    state.IsDesigner = true;
    const char *bytes = reinterpret_cast<const char *>(data);
    pw::InStream in(bytes, static_cast<qint64>(size));
    if (!pw::ReadProjectStream(in, state, ctx))
        return 0;
    // Position and Length come from the input, so a block is read only when it lies wholly inside
    // the bytes. Widening to qint64 keeps the sum from overflowing: size 100, Position 90, Length
    // 20 gives 110, and that block is skipped.
    for (const pw::TFormData &form : state.Project.Forms) {
        if (form.Position < 0 || form.Length < 0 ||
            static_cast<qint64>(form.Position) + form.Length > static_cast<qint64>(size))
            continue;
        pw::InStream block(bytes + form.Position, form.Length, form.Position);
        pw::TPageData page;
        pw::ReadPageBlock(block, page, ctx);
    }
    return 0;
}
