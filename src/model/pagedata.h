#pragma once

#include "model/records.h"

#include <memory>

namespace pw {

// The stored content of one page: the window settings, the page's variables,
// lists and menus, and its root panel with every object of the page. The page
// host turns it into a window; the designer and tools read and write it
// without any window.
struct TPageData
{
    enum BorderIcon : quint8
    {
        biSystemMenu = 1,
        biMinimize = 2,
        biMaximize = 4,
        biHelp = 8
    };

    qint32 Version = 1; // as read; the writer always writes the current version
    OwnedList<TVariable> Variables;
    TAuActionsGroup CustomMethods;
    TAuActionsGroup CustomEvents;
    QString Caption;
    quint8 BorderIcons = biSystemMenu | biMinimize | biMaximize;
    quint8 BorderStyle = 2; // none, single, sizeable, dialog, tool window, sizeable tool window
    TFormPositionType FormPositionType = fptScreen;
    qint32 FormPositionMargin = 0;
    TFormPosition FormPosition = fpCenter;
    quint8 FormWindowState = 0; // normal, minimised, maximised
    quint8 FormStyle = 0;       // normal, MDI child, MDI form, stay on top
    bool TransparentColor = false;
    TColor TransparentColorValue = clBlack;
    qint32 FormAlpha = 100;
    bool FormFade = true;
    qint32 FormFadeInStep = 10;
    qint32 FormFadeOutStep = 10;
    TPicture Icon;
    TAuActions OnShowActions;
    TAuActions OnCloseActions;
    OwnedList<TMenuItemData> MainMenu;
    qint32 StatusBarHeight = 19;
    TFont StatusBarFont;
    OwnedList<TStatusPanelData> StatusPanels;
    qint32 FormPositionX = 0;
    qint32 FormPositionY = 0;
    qint32 Width = 696;
    qint32 Height = 480;
    std::unique_ptr<TAuObject> PanelObject = std::make_unique<TAuObject>();
};

} // namespace pw
