// Reads arbitrary bytes as an INI file, looks a key up, changes it, saves and
// reads the file again: the changed key must read back as written. The bytes
// go to the same temporary file on every input.
#include "fuzzfile.h"
#include "methods/inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    path = dir.filePath(QStringLiteral("input.ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    pw::fuzzing::writeInputFile(path, data, size);
    pw::IniFile ini(path);
    if (!ini.load())
        std::abort(); // a small plain file always reads
    (void)ini.value(QStringLiteral("Fuzz"), QStringLiteral("Key"));
    (void)ini.value(QString(), QString());
    ini.setValue(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("written"));
    if (!ini.save())
        std::abort();
    pw::IniFile again(path);
    if (!again.load() ||
        again.value(QStringLiteral("Fuzz"), QStringLiteral("Key")) != QStringLiteral("written"))
        std::abort();
    return 0;
}
