// Reads arbitrary bytes as RTF, writes the document back and reads that.
#include "common/rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Documents measure text with fonts, which need a GUI application.
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char *argv[] = {name, nullptr};
    static const bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    (void)platform;

    const QByteArray rtf =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QTextDocument doc;
    if (pw::RtfToDocument(rtf, doc)) {
        QTextDocument again;
        pw::RtfToDocument(pw::DocumentToRtf(doc), again);
    }
    return 0;
}
