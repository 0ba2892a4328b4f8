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

} // namespace pw::families
