#pragma once

#include <QString>

#include <vector>

namespace pw::catalog {

// How a method or family takes part in the two kinds of project.
enum MethodFlag : unsigned
{
    DesktopOnly = 1, // not listed and does nothing in a web project
    WebOnly = 2,     // not listed and does nothing in a desktop project
    Unlisted = 4,    // callable and described, but not offered by ListMethods
};

// A descriptor row may carry a web variant after "||"; "%CURSORS%",
// "%FOLDERS%" and "%SHELLOPS%" expand to lists that depend on the project and
// the machine.
struct MethodSpec
{
    const char *name;
    std::vector<const char *> args;
    unsigned flags = 0;
    // Entries the call needs, object row included; 0: up to the last required row.
    int minEntries = 0;
    // Rows used in a web project instead of args, when not empty.
    std::vector<const char *> webArgs = {};
};

struct FamilySpec
{
    int code;
    const char *objectRow; // null for system families without an object row
    unsigned flags;        // DesktopOnly for families that do nothing on the web
    std::vector<MethodSpec> methods;
};

// Every family with methods of its own, in no particular order.
const std::vector<FamilySpec> &families();
const FamilySpec *findFamily(int code);

} // namespace pw::catalog
