// Plays arbitrary bytes as a metafile into a small image.
#include "common/metafile.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstddef>
#include <cstdint>

// Each new font name fills fontconfig's caches for good; that is not a leak of ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Text needs fonts, and fonts need an application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_metafile";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    pw::RenderMetafile(bytes, painter, QRectF(0, 0, 48, 48));
    return 0;
}
