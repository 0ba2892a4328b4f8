/*
 * Declares the property classes for the containers and embedded-content objects. Each class
 * derives from TypedProps with its object type as the template argument, so the type travels with
 * the class. The field initialisers are the defaults a newly constructed object has. The tables in
 * containerprops.cpp read and write these fields by member pointer.
 */
#pragma once

#include "objects/props/propertyinfo.h"

namespace pw {

class TAuTabNotebookProps : public TypedProps<otTabNotebook>
{
public:
    TFont Font; // of the page control
    TColor Color = clBtnFace;
    qint32 IconWidth = 16; // of the tab icon list
    qint32 IconHeight = 16;
    qint32 DefaultActivePageIndex = 0;
    bool TabStop = false;
};

class TAuTabSheetProps : public TypedProps<otTabSheet>
{
public:
    QString Caption;
    TPicture Icon;
};

class TAuGroupBoxProps : public TypedProps<otGroupBox>
{
public:
    QString Caption;
    TFont Font;
    TColor Color = clBtnFace;
};

class TAuScrollBoxProps : public TypedProps<otScrollBox>
{
public:
    TColor Color = clBtnFace;
    // BorderStyle holds an index into the border style names. The default 1 is shared by the flash
    // player and PDF reader.
    quint8 BorderStyle = 1; // bsSingle
    TFont Font;
};

class TAuSplitterProps : public TypedProps<otSplitter>
{
public:
    bool AutoSnap = true;
    bool Beveled = false;
    TColor Color = clBtnFace;
    qint32 MinSize = 1;
    // This is an index into names::ResizeStyle.
    quint8 ResizeStyle = 2; // rsUpdate
};

class TAuWebBrowserProps : public TypedProps<otWebBrowser>
{
public:
    QString URL;
};

class TAuMediaPlayerProps : public TypedProps<otMediaPlayer>
{
public:
    bool Active = true;
    bool ControlBar = true;
    bool Border = true;
    bool IsRepeat = true;
    QString MediaFile;
};

class TAuFlashPlayerProps : public TypedProps<otFlashPlayer>
{
public:
    // The flash player and PDF reader default to clWhite, while the other containers default to
    // clBtnFace.
    TColor Color = clWhite;
    quint8 BorderStyle = 1;
    bool Loop = true;
    bool ContextMenu = true;
    QString MovieFile;
};

class TAuPDFReaderProps : public TypedProps<otPDFReader>
{
public:
    TColor Color = clWhite;
    quint8 BorderStyle = 1;
    QString FileName;
};

// The list's values live only while the page runs; the block is the version word.
class TAuVariableListProps : public TypedProps<otVariableList>
{};

} // namespace pw
