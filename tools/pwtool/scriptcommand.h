#pragma once

#include <QStringList>

namespace pw {

// pwtool script FILE: every non-empty action list of a script project as
// script text, each after a line "`@ PATH" (the path of
// objects/props/actionlists.h). A list without a script form keeps only its
// path line; its message goes to stderr and the exit status is 3.
//
// pwtool unscript FILE SCRIPT [OUT]: reads such a text back into the lists it
// names (other lists stay) and saves to OUT, or over FILE. Any error prints the
// path, the message and " Line " n (n counted in SCRIPT) and writes nothing.
//
// Both take args as main() has them (args[1] is the command) and return the
// exit status.
int RunScriptCommand(const QStringList &args);
int RunUnscriptCommand(const QStringList &args);

} // namespace pw
