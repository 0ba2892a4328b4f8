#pragma once

#include "methods/methodcatalog.h"

namespace pw {

class DataSetObject;

// The data set a DBQuery or DBTable method is called on: the record of the
// call's target, or the object a variable holds, as long as that data set is
// alive and of the family's kind; null otherwise.
DataSetObject *MethodDataSet(MethodContext &context, int familyCode);

// The DBQuery and DBTable methods, on desktop pages and headless hosts alike.
void AddDataSetMethods(MethodCatalog &catalog);

} // namespace pw
