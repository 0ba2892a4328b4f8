#pragma once

#include "model/appstate.h"
#include "model/pagedata.h"

#include <QString>

namespace pw::testing {

// A picture of each of the seven graphic classes, with small made-up bytes.
TPicture samplePicture(int which);

// An action list nested `depth` levels deep through both branches of an
// if-then-else, with pictures, fonts and locals.
void fillActions(TAuActions &list, int depth, int seed);

// A page using every record kind: page variables (with arrays), custom
// methods and events, icon, show and close lists, a main menu with packed
// actions and sub-items, status panels and a tree of panels.
void fillPage(TPageData &page, int index, int objects = 6);

// A project using every record of the body: global variables, application
// groups, web and login settings, version strings, icon, start, exit and
// expiry lists, and `pages` pages stored in memory.
void fillProject(AppState &state, int pages, int objectsPerPage = 6);

// Writes bytes to a file; false when it cannot.
bool writeFile(const QString &fileName, const QByteArray &bytes);
QByteArray readFile(const QString &fileName);

} // namespace pw::testing
