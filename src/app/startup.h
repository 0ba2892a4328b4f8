#pragma once

#include "platform/versionblock.h"

#include <QString>

#include <functional>
#include <optional>

namespace pw {

// The mode test: the designer only when the program file bears the
// designer's name and its version block names the designer as its original
// file. The version block is read only when the first test passes.
bool DecideIsDesigner(const QString &programFileName,
                      const std::function<std::optional<platform::VersionInfo>()> &readVersion);

// Where the designer keeps its settings: under the local application-data
// folder when that folder (and our sub-folder) exists or can be made, else
// beside the executable.
QString DesignerSettingsFile(const QString &localAppDataFolder, const QString &programFolder);

// The whole start-up, message loop and shut-down; returns the exit status.
int RunProgram(int argc, char **argv);

} // namespace pw
