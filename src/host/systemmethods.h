#pragma once

#include <QString>

namespace pw {

class MethodCatalog;

// The method bodies that need windows: the Dialogs family. Added to the
// catalog of the program's pages once, when it is first asked for.
void AddDesktopSystemMethods(MethodCatalog &catalog);

// A Windows file-dialog filter ("Text|*.txt|All|*.*") as a Qt name filter
// ("Text (*.txt);;All (*)"); "*.*" is every file.
QString DialogNameFilter(const QString &filter);

} // namespace pw
