#pragma once

#include "methods/methodcatalog.h"

namespace pw {

// RepLabel.SetCaption and RepMemo.SetText: they change the element's record,
// which the report reads when it is next laid out.
void AddReportItemMethods(MethodCatalog &catalog);

} // namespace pw
