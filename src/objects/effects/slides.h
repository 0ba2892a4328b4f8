#pragma once

#include <QStringList>

namespace pw {

// The picture files directly in a folder, by name with letter case ignored
// (folders are listed in no fixed order on some systems).
QStringList SlideFileList(const QString &folder);

// The index the slide buttons move to; the same index means "stay".
int NextSlide(int index, int count, bool loop);
int PriorSlide(int index, int count, bool loop);

} // namespace pw
