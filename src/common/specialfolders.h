#pragma once

#include <QString>

namespace pw {

// The shell's special folders, by the names used in the bracketed notation
// ("[MyDocuments]\\file.txt").
enum TSpecialFolder : quint8
{
    sfDesktop,
    sfInternet,
    sfPrograms,
    sfControls,
    sfPrinters,
    sfPersonal,
    sfFavorites,
    sfStartup,
    sfRecent,
    sfSendTo,
    sfBitBucket,
    sfStartMenu,
    sfMyDocuments,
    sfMyMusic,
    sfMyVideo,
    sfDesktopDirectory,
    sfDrives,
    sfNetwork,
    sfNethood,
    sfFonts,
    sfTemplates,
    sfCommonStartMenu,
    sfCommonPrograms,
    sfCommonStartup,
    sfCommonDesktopDirectory,
    sfAppData,
    sfPrinthood,
    sfLocalAppData,
    sfALTStartup,
    sfCommonALTStartup,
    sfCommonFavorites,
    sfInternetCache,
    sfCookies,
    sfHistory,
    sfCommonAppData,
    sfWindows,
    sfSystem,
    sfProgramFiles,
    sfMyPictures,
    sfProfile,
    sfSystemX86,
    sfProgramFilesX86,
    sfProgramFilesCommon,
    sfProgramFilesCommonX86,
    sfCommonTemplates,
    sfCommonDocuments,
    sfCommonAdminTools,
    sfAdminTools,
    sfConnections,
    sfCommonMusic,
    sfCommonPictures,
    sfCommonVideo,
    sfResources,
    sfResourcesLocalized,
    sfCommonOEMLinks,
    sfCDBurnArea,
    sfComputersNearMe,
};
constexpr int SpecialFolderCount = 57;

struct TSpecialFolderInfo
{
    TSpecialFolder FolderId;
    const char *FolderName; // empty for a folder without a name
    int Csidl;              // the shell folder id
};

const TSpecialFolderInfo &specialFolderInfo(TSpecialFolder folder);

// The folder's path on this system, empty when it has none.
QString SpecialFolderPath(TSpecialFolder folder);

// "[Name]" with a folder name of the table (letter case counts) gives that
// folder's path; any other text gives an empty path.
QString ResolveFolderName(const QString &text);

} // namespace pw
