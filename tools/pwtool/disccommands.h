#pragma once

#include <QStringList>

// pwtool iso / drives / burn: the designer's disc engine without a window.
int RunDiscCommand(const QStringList &args);
