/*
 * Registers the system-family script methods, which report the running operating system's version.
 * currentVersion picks the numbers, from Qt's Windows version or else from the kernel version
 * string, and both the release checks and GetOSVersion call it afresh on every use.
 */
#include "methods/catalog.h"
#include "methods/families_p.h"

#include <QOperatingSystemVersion>
#include <QSysInfo>

namespace pw::families {

namespace {

struct Version
{
    int major = 0;
    int minor = 0;
    int build = 0;
};

// On Windows the system's own numbers; elsewhere the kernel's, which is the
// nearest this platform has to an operating-system version.
Version currentVersion()
{
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    if (os.type() == QOperatingSystemVersion::Windows)
        return {os.majorVersion(), qMax(0, os.minorVersion()), qMax(0, os.microVersion())};
    Version v;
    const QStringList parts = QSysInfo::kernelVersion().split(u'.');
    // A missing part reads as an empty string and so 0: a kernel version of "6.1" yields build 0.
    v.major = parts.value(0).toInt();
    v.minor = parts.value(1).toInt();
    // "0-13-amd64": the leading number.
    const QString third = parts.value(2);
    qsizetype digits = 0;
    while (digits < third.size() && third.at(digits).isDigit())
        ++digits;
    v.build = third.left(digits).toInt();
    return v;
}

// Windows releases by version number; no other system is any of them.
void isWindows(MethodContext &c, int major, int minor)
{
    // The type check matters because a kernel version with matching first numbers on another
    // system would otherwise pass as one of these releases.
    const bool windows =
        QOperatingSystemVersion::current().type() == QOperatingSystemVersion::Windows;
    const Version v = currentVersion();
    c.writeBoolean(0, windows && v.major == major && v.minor == minor);
}

} // namespace

void addSystemMethods(MethodCatalog &catalog)
{
    const auto add = [&](const char *name, MethodCatalog::Body body) {
        catalog.setBody(mfSystem, QString::fromLatin1(name), std::move(body));
    };
    add("Is2000", [](MethodContext &c) { isWindows(c, 5, 0); });
    add("IsXP", [](MethodContext &c) { isWindows(c, 5, 1); });
    add("Is2003", [](MethodContext &c) { isWindows(c, 5, 2); });
    add("IsVista", [](MethodContext &c) { isWindows(c, 6, 0); });
    add("IsWin7", [](MethodContext &c) { isWindows(c, 6, 1); });
    add("GetOSVersion", [](MethodContext &c) {
        const Version v = currentVersion();
        c.writeInteger(0, v.major);
        // Minor and build go out only to the positions the call supplies.
        if (c.present(1))
            c.writeInteger(1, v.minor);
        if (c.present(2))
            c.writeInteger(2, v.build);
    });
}

} // namespace pw::families
