#pragma once

#include "model/records.h"

#include <QString>

namespace pw {

// The project as the designer edits it and a run reads it: shared by every
// session and unchanged while they run.
struct ProjectState
{
    TAutoRunProject Project;

    QString DataFileName;
    bool ProjectChanged = false;

    // The database connections' stored settings, in project order. The live
    // connections are made from them by the database layer.
    OwnedList<TObjectProps> DBConnections;

    // Where the reader found the global variable count and the database
    // connection count in DataFileName; web sessions re-read from there.
    qint64 VariablesPosition = -1;
    qint64 ConnectionsPosition = -1;
};

// What start-up finds out about the process.
struct ProcessFacts
{
    bool IsDesigner = false;
    QString ProgramFolder;     // folder of the running executable, no trailing separator
    QString ProgramFileName;   // file name part of the running executable
    QString SettingsFile;      // designer only
    QString LocalSettingsFile; // designer only: beside the executable
    QString DocumentsFolder;   // designer only
    bool IsWindows8OrLater = false;
    bool OpenedFromCommandLine = false;
    bool NewProjectAtStart = false;
};

// The project with the facts of the process. What a run changes (the stop
// flag, the variables, where its errors go) is not here but in its
// RunSession. There is one AppState per process (App()); functions that can
// work on any instance take it as a parameter so that tests can use their own.
struct AppState : ProjectState, ProcessFacts
{
    // Error boxes are shown in the designer and in desktop applications only.
    bool messagesAllowed() const { return IsDesigner || Project.ApplicationType == atNormal; }
};

AppState &App();

} // namespace pw
