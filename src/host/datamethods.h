#pragma once

#include "methods/methodcatalog.h"

namespace pw {

// The methods of the data families on desktop pages: data sets, the grid's
// focus, chart points, reports and their labels and memos.
void AddPageDataMethods(MethodCatalog &catalog);

} // namespace pw
