#pragma once

#include "methods/methodcatalog.h"

namespace pw::families {

// Each adds the bodies of one group of families to the catalog.
void addStringMethods(MethodCatalog &catalog);   // String, Strings
void addDateTimeMethods(MethodCatalog &catalog); // DateTime
void addColorRandomMethods(MethodCatalog &catalog);
void addFileMethods(MethodCatalog &catalog); // FileAndDir
void addRegistryMethods(MethodCatalog &catalog);
void addSystemMethods(MethodCatalog &catalog);
void addVariableListMethods(MethodCatalog &catalog);
// App, Form, MenuItem, StatusBarPanel, Font and the generic methods.
void addPageMethods(MethodCatalog &catalog);
void addShellMethods(MethodCatalog &catalog);

// The program's folder (the project's in the designer), no trailing separator.
QString ApplicationDirectory();
// Replaces the command line that App's parameter methods read; null restores it.
void SetProgramArgumentsForTesting(const QStringList *arguments);
// A parameter text split as a Windows program splits its command line.
QStringList SplitShellParameters(const QString &text);
// "mailto:" and the percent-encoded address; empty for a text with a line break.
QString EmailAddressUrl(const QString &address);

} // namespace pw::families
