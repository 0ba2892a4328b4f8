#pragma once

#include "objects/widgets/containers.h"

#include <memory>

namespace pw {

class TSubVariableList;

// Holds the values of a variable list while the page runs. The methods find
// the list through the object: it is registered under the object's widget.
class TAuVariableList : public TAuMarker
{
    Q_OBJECT

public:
    explicit TAuVariableList(QWidget *parent = nullptr);
    ~TAuVariableList() override;

    TSubVariableList &VariableList() { return *m_list; }

private:
    std::unique_ptr<TSubVariableList> m_list;
};

} // namespace pw
