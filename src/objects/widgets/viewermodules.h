#pragma once

#include <QFunctionPointer>
#include <QString>

namespace pw {

// Viewers that bring large libraries (video, PDF, web pages) live in modules
// beside the program, loaded the first time a page shows one: pages without
// them start without those libraries. A module exports one C factory.

// The factory `symbol` of the module, or null when the module or the symbol
// is missing (the object then says what is missing).
QFunctionPointer ViewerFactory(const QString &module, const char *symbol);

// Where a module was looked for last, for the objects' notices.
QString ViewerModuleError(const QString &module);

// Looks in this folder only (a null string: the usual places), so that a
// missing module can be shown.
void SetViewerFolder(const QString &folder);

// Where the objects send users whose program lacks a viewer module.
inline constexpr const char *ViewerHelpUrl = "https://pagewright.example/docs/viewers";

} // namespace pw
