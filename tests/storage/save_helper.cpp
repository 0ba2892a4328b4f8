// A second program for the save tests: saves run in processes of their own,
// as two designers or a designer and a script would run them.
//   save_helper loop FILE TITLE ROUNDS   saves a project ROUNDS times, reading
//                                        the file back after every save
//   save_helper hold FILE                opens FILE, says "ready", and on a
//                                        line from standard input saves it
// Exit 0 when every save and read succeeded; messages go to standard error.
#include "fixture.h"

#include "objects/props/objectcodec.h"
#include "platform/messagebox.h"
#include "storage/pageblock.h"
#include "storage/projectfile.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

using namespace pw;
using namespace pw::testing;

namespace {

// Reads the project and every page from one snapshot of the file, so that a
// save by the other program in between cannot mix two files.
bool readsWhole(const QString &fileName, const StorageContext &ctx)
{
    const QByteArray bytes = readFile(fileName);
    InStream s(bytes);
    AppState state;
    state.IsDesigner = true;
    if (!ReadProjectStream(s, state, ctx))
        return false;
    for (const TFormData &form : state.Project.Forms) {
        InStream page(bytes);
        TPageData data;
        if (form.Position < 0 || form.Length < 0 || form.Position > bytes.size() ||
            form.Length > bytes.size() - form.Position || !page.seek(form.Position))
            return false;
        page.setLimit(static_cast<qint64>(form.Position) + form.Length);
        if (!ReadPageBlock(page, data, ctx))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::SetMessageHandler([](const platform::MessageRequest &r) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(r.caption), qPrintable(r.text));
        return platform::MessageResult::Ok;
    });
    App().IsDesigner = true;
    const QStringList args = QCoreApplication::arguments();
    const StorageContext ctx = DefaultStorageContext();

    if (args.size() == 5 && args[1] == "loop") {
        const QString file = args[2];
        const int rounds = args[4].toInt();
        for (int i = 0; i < rounds; ++i) {
            // Every round from memory: the pages are never copied from a file
            // the other program may have replaced.
            AppState state;
            fillProject(state, 1 + args[3].size() % 3, 2 + args[3].size() % 4);
            state.Project.AppTitle = args[3] + QString::number(i);
            if (!SaveProjectFile(state, file, {}, ctx)) {
                std::fprintf(stderr, "round %d: the save failed\n", i);
                return 1;
            }
            if (!readsWhole(file, ctx)) {
                std::fprintf(stderr, "round %d: the file does not read\n", i);
                return 1;
            }
        }
        return 0;
    }
    if (args.size() == 3 && args[1] == "hold") {
        AppState &state = App();
        if (!ReadProjectFile(args[2], state, ctx))
            return 2;
        state.DataFileName = args[2];
        std::puts("ready");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        state.Project.AppTitle = QStringLiteral("Saved by the holder");
        return SaveProjectFile(state, args[2], {}, ctx) ? 0 : 1;
    }
    std::fputs("usage: save_helper loop FILE TITLE ROUNDS | hold FILE\n", stderr);
    return 2;
}
