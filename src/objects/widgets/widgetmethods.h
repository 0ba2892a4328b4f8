#pragma once

#include <functional>

namespace pw {

class MethodCatalog;
class MethodContext;

// The bodies of the object families whose objects are widgets: the controls,
// and the list items and tree nodes the views hand out.
void AddWidgetMethods(MethodCatalog &catalog);

// In a web project a call on a placed object goes to the web widget that
// mirrors it; the web host installs the handler. Without one such calls do
// nothing.
using WebWidgetMethodHandler = std::function<void(MethodContext &, int familyCode)>;
void SetWebWidgetMethodHandler(WebWidgetMethodHandler handler);

} // namespace pw
