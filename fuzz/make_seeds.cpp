// Writes the seed corpora of the fuzz targets with the project writer.
// Usage: make_seeds FUZZ_CORPUS_FOLDER
#include "fixture.h"

#include "objects/props/objectcodec.h"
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
    return 0;
}
