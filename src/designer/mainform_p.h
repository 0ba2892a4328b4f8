#pragma once

#include <Qt>

namespace pw {

// What the project tree's nodes carry: their kind and, for the objects of
// the loaded page, the object.
constexpr int KindRole = Qt::UserRole;
constexpr int ObjectRole = Qt::UserRole + 1;
enum NodeKind
{
    RootNode,
    PageNode,
    ObjectNode
};

} // namespace pw
