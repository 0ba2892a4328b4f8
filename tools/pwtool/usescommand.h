#pragma once

#include <QStringList>

namespace pw {

// pwtool uses FILE NAME [--page PAGE]: one line per action that uses the
// variable or custom method NAME of the project (or of the page PAGE): the
// list's path, the action's position and the command, separated by tabs.
// Returns the exit status: 0 with uses, 1 without (or when the file or a page
// cannot be read), 2 for wrong arguments.
int RunUsesCommand(const QStringList &args);

} // namespace pw
