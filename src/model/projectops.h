#pragma once

#include "model/appstate.h"
#include "model/records.h"

#include <functional>
#include <memory>
#include <vector>

namespace pw {

// A new object name: the type's stem followed by the first free number. With
// scripts a number is free when no object of the page (root's descendants, any
// depth, letter case ignored) bears the name; without scripts when no child of
// the parent bears it exactly. Without scripts and without a parent the name
// is "UnKnowObject".
QString NewObjectName(const TAuObject *pageRoot, const TAuObject *parent, TObjectType type,
                      TAppScriptType scriptType);

// Whether an object below the page root (any depth) bears the name, letter
// case ignored.
bool NameUsedOnPage(const TAuObject &pageRoot, const QString &name);

// Gives pasted objects names that do not clash on the page (see the naming rule).
void NamePastedObjects(TAuObject &pageRoot, TAuObject &parent,
                       const std::vector<TAuObject *> &pasted, TAppScriptType scriptType);

struct GridSnap
{
    bool enabled = false;
    int gx = 8;
    int gy = 8;
};

// x <- ((x + gx div 2) div gx) * gx with division truncating toward zero.
int SnapToGrid(int value, int grid);

// The steps of object creation that need the object library: creating the
// widget under the parent's widget, and the initial content of a new object.
struct ObjectCreationHooks
{
    std::function<bool(TAuObject &parent, TAuObject &object)> createWidget;
    std::function<void(TAuObject &object)> initialContent;
};

// Creates an object of the type in the parent, names it, places it at (x, y)
// (snapped when the grid is on) and gives it its initial content.
TAuObject *CreateObjectInParent(TAuObject &parent, TObjectType type, int x, int y,
                                TAuObject &pageRoot, TAppScriptType scriptType,
                                const GridSnap &snap, const ObjectCreationHooks &hooks = {});

// Makes the summary tree mirror the object tree.
void SummarisePage(const TAuObject &root, TObjectInfo &info);

// The steps of a project reset that belong to other layers.
struct ResetHooks
{
    // Deactivates every data set of every connection, closes and frees them.
    std::function<void()> releaseConnections;
    // Prepares the page host for the new first page and stores the empty page
    // into the page's block.
    std::function<void(TFormData &page)> prepareFirstPage;
};

// Puts the process-wide state into the state of a new project.
void ResetProject(AppState &state, bool createPage, TApplicationType applicationType,
                  TAppScriptType scriptType, int detail, const ResetHooks &hooks = {});

// The application title a new project of the kind gets.
QString DefaultAppTitle(TApplicationType applicationType, int detail);

// Now as a day count since 30 December 1899.
double NowAsDateTime();

} // namespace pw
