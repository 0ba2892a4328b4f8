#pragma once

#include "model/records.h"

#include <QString>

namespace pw {

// The project (with its connection settings and reader positions) and the facts
// of the process that start-up fixes. While sessions run (RunSession) it stays
// unchanged: what a run changes lives in its session. There is one AppState per
// process (App()); functions that can work on any instance take it as a
// parameter so that tests can use their own.
struct AppState
{
    TAutoRunProject Project;

    bool IsDesigner = false;
    QString DataFileName;
    bool ProjectChanged = false;

    // The database connections' stored settings, in project order. The live
    // connections are made from them by the database layer.
    OwnedList<TObjectProps> DBConnections;

    // Where the reader found the global variable count and the database
    // connection count in DataFileName; web sessions re-read from there.
    qint64 VariablesPosition = -1;
    qint64 ConnectionsPosition = -1;

    QString ProgramFolder;     // folder of the running executable, no trailing separator
    QString ProgramFileName;   // file name part of the running executable
    QString SettingsFile;      // designer only
    QString LocalSettingsFile; // designer only: beside the executable
    QString DocumentsFolder;   // designer only
    bool IsWindows8OrLater = false;
    bool OpenedFromCommandLine = false;
    bool NewProjectAtStart = false;

    // Error boxes are shown in the designer and in desktop applications only.
    bool messagesAllowed() const { return IsDesigner || Project.ApplicationType == atNormal; }
};

AppState &App();

} // namespace pw
