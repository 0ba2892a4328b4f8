// Writes the seed corpora of the fuzz targets with the project writer.
// Usage: make_seeds FUZZ_CORPUS_FOLDER
#include "fixture.h"

#include "objects/props/objectcodec.h"
#include "storage/objectclip.h"
#include "storage/pageblock.h"
#include "storage/projectfile.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace pw;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: make_seeds FUZZ_CORPUS_FOLDER\n", stderr);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    root.mkpath("project");
    root.mkpath("pageblock");
    root.mkpath("props");
    root.mkpath("objectlist");
    const StorageContext ctx = DefaultStorageContext();
    for (int pages : {0, 1, 2}) {
        AppState state;
        testing::fillProject(state, pages, 2);
        if (!SaveProjectFile(state, root.filePath(QStringLiteral("project/seed%1.pwp").arg(pages)),
                             {}, ctx))
            return 1;
    }
    for (int objects : {0, 3}) {
        TPageData page;
        testing::fillPage(page, objects, objects);
        QByteArray block;
        OutStream out(&block);
        if (!WritePageBlock(out, page, ctx) ||
            !testing::writeFile(root.filePath(QStringLiteral("pageblock/seed%1.bin").arg(objects)),
                                block))
            return 1;
    }
    // Copied objects: a whole list, and the same list cut short inside its
    // second record (the reader keeps the first).
    {
        TPageData page;
        testing::fillPage(page, 3, 3);
        std::vector<const TAuObject *> objects;
        for (const TAuObject &o : page.PanelObject->Objects)
            objects.push_back(&o);
        const QByteArray list = WriteObjectList(objects, ctx);
        const QByteArray one = WriteObjectList({objects.front()}, ctx);
        QByteArray cut = list.left(one.size() + 20);
        if (list.isEmpty() || !testing::writeFile(root.filePath("objectlist/seed3.bin"), list) ||
            !testing::writeFile(root.filePath("objectlist/cut.bin"), cut))
            return 1;
    }
    // One block of every type with its values at creation, the type in the first byte.
    for (int t = 0; t < ObjectTypeCount; ++t) {
        const std::unique_ptr<TObjectProps> props = ctx.props->create(static_cast<TObjectType>(t));
        QByteArray block(1, static_cast<char>(t));
        OutStream out(&block);
        out.seek(1);
        if (!props || !ctx.props->save(out, *props) ||
            !testing::writeFile(root.filePath(QStringLiteral("props/type%1.bin").arg(t)), block))
            return 1;
    }
    return 0;
}
