#include "objects/widgets/variablelistobject.h"

#include "methods/objectregistry.h"
#include "methods/variablelist.h"

namespace pw {

TAuVariableList::TAuVariableList(QWidget *parent)
    : TAuMarker(QStringLiteral("VAR"), parent), m_list(std::make_unique<TSubVariableList>())
{
    // An object variable holding this object refers to its widget.
    RegisterMethodObject(static_cast<QObject *>(this), MethodObjectKind::VariableList,
                         m_list.get());
}

TAuVariableList::~TAuVariableList()
{
    UnregisterMethodObject(static_cast<QObject *>(this));
}

} // namespace pw
