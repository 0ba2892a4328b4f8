#pragma once

#include "objects/widgets/control.h"

namespace pw {

// Makes the control of an object type under a parent widget; null for a type
// outside the known ones. The control has its values at creation and no record.
TAuControl *CreateControl(int objectType, QWidget *parent);

} // namespace pw
