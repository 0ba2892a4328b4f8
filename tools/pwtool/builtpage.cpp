/*
 * Reads a project file the way a built application does and loads one page into the caller's
 * buffers, returning an empty string on success or a message naming the file or page that failed.
 */
#include "builtpage.h"

#include "model/appstate.h"
#include "storage/projectfile.h"

#include <QFileInfo>

namespace pw {

QString OpenBuiltPage(const QString &file, const QString &pageName, const StorageContext &ctx,
                      TPageData &page, int &pageIndex)
{
    AppState &state = App();
    state.IsDesigner = false;
    if (!ReadProjectFile(file, state, ctx))
        return QStringLiteral("\"%1\" cannot be read").arg(file);
    state.DataFileName = QFileInfo(file).absoluteFilePath();
    state.ProgramFolder = QFileInfo(file).absolutePath();
    pageIndex = -1;
    // The loop runs to the end, so when several page names differ only in letter case the last one
    // wins.
    for (int i = 0; i < state.Project.Forms.count(); ++i)
        if (state.Project.Forms[size_t(i)].FormName.compare(pageName, Qt::CaseInsensitive) == 0)
            pageIndex = i;
    if (pageIndex < 0)
        return QStringLiteral("the project has no page \"%1\"").arg(pageName);
    if (!LoadPage(state.Project.Forms[size_t(pageIndex)], page, state, ctx))
        return QStringLiteral("page \"%1\" cannot be read").arg(pageName);
    return QString();
}

} // namespace pw
