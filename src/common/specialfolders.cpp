/*
 * Maps the shell's special folders to their table entries and paths, and expands a bracketed
 * folder name into that folder's path. The table is indexed by TSpecialFolder value, so its rows
 * keep the enum's order. Each row carries the shell folder id that is passed to
 * platform::ShellFolderPath.
 */
#include "common/specialfolders.h"

#include "platform/system.h"

#include <array>

namespace pw {

namespace {

// Row i describes enum value i. From sfDesktopDirectory on, the Csidl column differs from the enum
// value (15 carries 0x10), so callers must always read ids through this table. sfComputersNearMe
// has no name and so can never be reached through ResolveFolderName.
constexpr std::array<TSpecialFolderInfo, SpecialFolderCount> kFolders = {{
    {sfDesktop, "Desktop", 0x00},
    {sfInternet, "Internet", 0x01},
    {sfPrograms, "Programs", 0x02},
    {sfControls, "Controls", 0x03},
    {sfPrinters, "Printers", 0x04},
    {sfPersonal, "Personal", 0x05},
    {sfFavorites, "Favorites", 0x06},
    {sfStartup, "Startup", 0x07},
    {sfRecent, "Recent", 0x08},
    {sfSendTo, "SendTo", 0x09},
    {sfBitBucket, "BitBucket", 0x0A},
    {sfStartMenu, "StartMenu", 0x0B},
    {sfMyDocuments, "MyDocuments", 0x0C},
    {sfMyMusic, "MyMusic", 0x0D},
    {sfMyVideo, "MyVideo", 0x0E},
    {sfDesktopDirectory, "DesktopDirectory", 0x10},
    {sfDrives, "Drives", 0x11},
    {sfNetwork, "Network", 0x12},
    {sfNethood, "Nethood", 0x13},
    {sfFonts, "Fonts", 0x14},
    {sfTemplates, "Templates", 0x15},
    {sfCommonStartMenu, "CommonStartMenu", 0x16},
    {sfCommonPrograms, "CommonPrograms", 0x17},
    {sfCommonStartup, "CommonStartup", 0x18},
    {sfCommonDesktopDirectory, "CommonDesktopDirectory", 0x19},
    {sfAppData, "AppData", 0x1A},
    {sfPrinthood, "Printhood", 0x1B},
    {sfLocalAppData, "LocalAppData", 0x1C},
    {sfALTStartup, "ALTStartup", 0x1D},
    {sfCommonALTStartup, "CommonALTStartup", 0x1E},
    {sfCommonFavorites, "CommonFavorites", 0x1F},
    {sfInternetCache, "InternetCache", 0x20},
    {sfCookies, "Cookies", 0x21},
    {sfHistory, "History", 0x22},
    {sfCommonAppData, "CommonAppData", 0x23},
    {sfWindows, "Windows", 0x24},
    {sfSystem, "System", 0x25},
    {sfProgramFiles, "ProgramFiles", 0x26},
    {sfMyPictures, "MyPictures", 0x27},
    {sfProfile, "Profile", 0x28},
    {sfSystemX86, "SystemX86", 0x29},
    {sfProgramFilesX86, "ProgramFilesX86", 0x2A},
    {sfProgramFilesCommon, "ProgramFilesCommon", 0x2B},
    {sfProgramFilesCommonX86, "ProgramFilesCommonX86", 0x2C},
    {sfCommonTemplates, "CommonTemplates", 0x2D},
    {sfCommonDocuments, "CommonDocuments", 0x2E},
    {sfCommonAdminTools, "CommonAdminTools", 0x2F},
    {sfAdminTools, "AdminTools", 0x30},
    {sfConnections, "Connections", 0x31},
    {sfCommonMusic, "CommonMusic", 0x35},
    {sfCommonPictures, "CommonPictures", 0x36},
    {sfCommonVideo, "CommonVideo", 0x37},
    {sfResources, "Resources", 0x38},
    {sfResourcesLocalized, "ResourcesLocalized", 0x39},
    {sfCommonOEMLinks, "CommonOEMLinks", 0x3A},
    {sfCDBurnArea, "CDBurnArea", 0x3B},
    {sfComputersNearMe, "", 0x3D},
}};

} // namespace

// An out-of-range value falls back to the first row, sfDesktop, instead of reading past the array.
const TSpecialFolderInfo &specialFolderInfo(TSpecialFolder folder)
{
    return kFolders[folder < SpecialFolderCount ? folder : 0];
}

QString SpecialFolderPath(TSpecialFolder folder)
{
    return platform::ShellFolderPath(specialFolderInfo(folder).Csidl);
}

QString ResolveFolderName(const QString &text)
{
    // At least one character must sit between the brackets, so "[]" and "[" give an empty path.
    // Example: "[Fonts]" yields the name "Fonts", which selects sfFonts and its path.
    if (text.size() <= 2 || !text.startsWith(QLatin1Char('[')) || !text.endsWith(QLatin1Char(']')))
        return QString();
    const QString name = text.mid(1, text.size() - 2);
    // Rows with an empty name are skipped, so no text can select them.
    for (const TSpecialFolderInfo &info : kFolders)
        if (info.FolderName[0] != '\0' && name == QLatin1String(info.FolderName))
            return SpecialFolderPath(info.FolderId);
    return QString();
}

} // namespace pw
