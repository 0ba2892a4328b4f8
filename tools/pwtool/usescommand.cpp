/*
 * Implements the uses command. It reads a project in designer mode and builds a name target from
 * NAME, limited to one page's scope when --page is given. It prints each use FindNameUses finds as
 * a tab-separated line, then reports any page that could not be read.
 */
#include "usescommand.h"

#include "engine/nameuses.h"
#include "model/appstate.h"
#include "objects/props/objectcodec.h"
#include "storage/projectfile.h"

#include <QFileInfo>

#include <cstdio>

namespace pw {

int RunUsesCommand(const QStringList &args)
{
    // Only two shapes are accepted: FILE NAME, or FILE NAME --page PAGE.
    if (args.size() != 4 && !(args.size() == 6 && args.at(4) == QLatin1String("--page")))
        return 2;
    const StorageContext ctx = DefaultStorageContext();
    AppState &state = App();
    state.IsDesigner = true;
    if (!ReadProjectFile(args.at(2), state, ctx))
        return 1;
    state.DataFileName = QFileInfo(args.at(2)).absoluteFilePath();

    NameTarget target;
    // The Either kind lets NAME match either kind of name the search knows.
    target.kind = NameTarget::Either;
    target.name = args.at(3);
    if (args.size() == 6) {
        target.scope = VariableScope::Page;
        // An unknown page name gives a negative index and is treated as an argument error (2), not
        // a read error.
        target.page = state.Project.pageIndex(args.at(5));
        if (target.page < 0) {
            std::fprintf(stderr, "pwtool: no page \"%s\"\n", qPrintable(args.at(5)));
            return 2;
        }
    }
    UsesSource source;
    source.storage = &ctx;
    const UsesResult result = FindNameUses(state, target, source);
    for (const NameUse &use : result.uses)
        std::printf("%s\t%s\t%s\n", qPrintable(use.path), qPrintable(use.position),
                    qPrintable(UseCommandName(use.command)));
    for (const QString &page : result.unreadPages)
        std::fprintf(stderr, "pwtool: page \"%s\" cannot be read\n", qPrintable(page));
    // Status 1 when nothing was found or any page was unreadable, even if uses were printed.
    return result.uses.isEmpty() || !result.unreadPages.isEmpty() ? 1 : 0;
}

} // namespace pw
