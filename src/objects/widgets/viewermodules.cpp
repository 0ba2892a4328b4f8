#include "objects/widgets/viewermodules.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <map>
#include <memory>

namespace pw {

namespace {

struct Loaded
{
    // Never unloaded (freeing a QLibrary leaves the module in): widgets
    // made by it may live until the end.
    std::unique_ptr<QLibrary> library;
    QString error;
};

std::map<QString, Loaded> &modules()
{
    static std::map<QString, Loaded> loaded;
    return loaded;
}

QString g_onlyFolder;

QStringList searchFolders()
{
    if (!g_onlyFolder.isNull())
        return {g_onlyFolder};
    QStringList folders{QCoreApplication::applicationDirPath()};
#ifdef PW_VIEWER_DIR
    // Programs of the build tree (tests, benchmarks) find the modules built beside the product.
    folders << QStringLiteral(PW_VIEWER_DIR);
#endif
    return folders;
}

} // namespace

QFunctionPointer ViewerFactory(const QString &module, const char *symbol)
{
    Loaded &entry = modules()[searchFolders().join(u'|') + u'|' + module];
    if (!entry.library) {
        for (const QString &folder : searchFolders()) {
            auto library = std::make_unique<QLibrary>(QDir(folder).filePath(module));
            if (library->load()) {
                entry.library = std::move(library);
                break;
            }
            entry.error = library->errorString();
        }
        if (!entry.library)
            return nullptr;
    }
    return entry.library->resolve(symbol);
}

QString ViewerModuleError(const QString &module)
{
    const auto it = modules().find(searchFolders().join(u'|') + u'|' + module);
    return it == modules().end() ? QString() : it->second.error;
}

void SetViewerFolder(const QString &folder)
{
    g_onlyFolder = folder;
}

} // namespace pw
