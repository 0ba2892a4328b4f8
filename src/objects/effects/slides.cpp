/*
 * Lists the picture files of a folder in a fixed order and steps a slide index forward or back
 * through such a list, wrapping round at the ends only when asked.
 */
#include "objects/effects/slides.h"

#include "common/fileutil.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace pw {

QStringList SlideFileList(const QString &folder)
{
    static const QStringList kinds = {"gif", "png",  "jpg", "jpeg", "bmp",
                                      "tif", "tiff", "ico", "emf",  "wmf"};
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    QStringList names = ListFolder(folder, false, true);
    names.removeIf([](const QString &name) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // Names with no dot, or whose text after the last dot is not one of the kinds in any
        // letter case, are dropped; "a.b.PNG" stays.
        return dot < 0 || !kinds.contains(name.mid(dot + 1).toLower());
    });
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names equal but for letter case fall back to a case-sensitive compare, so the order does
        // not depend on how the folder was listed.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

int NextSlide(int index, int count, bool loop)
{
    if (count <= 0)
        return index;
    if (index == count - 1)
        return loop ? 0 : index;
    if (index < 0)
        return 0;
    return index + 1;
}

int PriorSlide(int index, int count, bool loop)
{
    if (count <= 0)
        return index;
    if (index == 0)
        return loop ? count - 1 : index;
    if (index > 0)
        return index - 1;
    // A negative index steps back to the last slide.
    return count - 1;
}

} // namespace pw
