/*
 * Plain data classes for four object types: tree view, list view, image list and timer. Each
 * derives from TypedProps with its own object type, so objectType() reports that type without
 * further code. The member initialisers are the values a new object starts with. Each class that
 * has CustomEvents starts it with one named action list.
 */
#pragma once

#include "objects/props/subrecords.h"

namespace pw {

class TAuTreeViewProps : public TypedProps<otTreeView>
{
public:
    QString ImageListName; // a TAuImageList whose images replace the own icons
    quint8 SortType = 0;
    // NamedLists gives a new tree view one action list, its StringParam set to "OnChange".
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
    TFont Font;
    quint8 BorderStyle = 1;
    TColor Color = clWindow;
    qint32 IconWidth = 18;
    qint32 IconHeight = 18;
    bool HotTrack = true;
    bool ShowRoot = true;
    bool ShowButtons = true;
    bool ShowLines = true;
    bool TabStop = true;
    // The node depth expanded at creation; a new tree view starts at 1.
    qint32 ExpandLevels = 1;
    QString AssociatedListView;
    OwnedList<TTreeNode> Nodes; // the top-level nodes
};

class TAuListViewProps : public TypedProps<otListView>
{
public:
    QString ImageListName;
    bool Checkboxes = false;
    // A new list view starts with the single named action list "OnChange", as the tree view does.
    TAuActionsGroup CustomEvents = NamedLists({"OnChange"});
    TFont Font;
    quint8 BorderStyle = 1;
    TColor Color = clWindow;
    qint32 IconWidth = 32;
    qint32 IconHeight = 32;
    bool HotTrack = false;
    quint8 HotTrackStyles = 0x05; // hand point, underline hot
    // Columns is a plain list, while Items is an OwnedList.
    QList<TListColumn> Columns;
    OwnedList<TListViewItem> Items;
    bool ColumnClick = false;
    bool GridLines = false;
    bool HideSelection = false;
    bool RowSelect = false;
    bool ShowColumnHeaders = true;
    quint8 SortType = 0;
    quint8 ViewStyle = 0;
    bool TabStop = true;
};

class TAuImageListProps : public TypedProps<otImageList>
{
public:
    bool Tray_Animate = true;
    qint32 Tray_AnimateInterval = 1000;
    QString Tray_BalloonHint;
    qint32 Tray_BalloonTimeout = 10000;
    QString Tray_BalloonTitle;
    qint32 Tray_IconIndex = 0;
    bool Tray_Visible = false;
    TColor TransparentColor = clWhite;
    qint32 ImageWidth = 16;
    qint32 ImageHeight = 16;
    QList<QByteArray> Images; // each a whole BMP file, kept as read
};

class TAuTimerProps : public TypedProps<otTimer>
{
public:
    qint32 Interval = 1000;
    bool Enabled = true;
    // A new timer starts with one action list, "OnTimer".
    TAuActionsGroup CustomEvents = NamedLists({"OnTimer"});
};

} // namespace pw
