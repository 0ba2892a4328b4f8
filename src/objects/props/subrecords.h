#pragma once

#include "objects/props/propertyinfo.h"

namespace pw {

// Fade settings of the fading objects. FadeTarget and FadeAlpha are run-time
// state of the objects, not stored.
struct TFadeParam
{
    qint32 NormalAlpha = 100;
    bool MouseAlphaEnabled = false;
    qint32 MouseOverAlpha = 100;
    bool Fade = true;
    qint32 FadeInStep = 10;
    qint32 FadeOutStep = 10;
    qint32 MouseDownAlpha = 50;
};

// The text-effect settings of the effect label and text.
struct TTextEffect
{
    qint32 Alpha = 100;
    qint32 Angle = 0;
    qint32 Blur = 0;
    bool HorzMirror = false;
    qint32 Noise = 0;
    bool Outline = false;
    qint32 Spray = 0;
    bool VertMirror = false;
    bool GradualEnabled = false;
    TColor GradualEndColor = clWhite;
    TColor GradualStartColor = clWindowText; // the font colour at creation
    quint8 GradualStyle = 0;
    qint32 ShadowAlpha = 70;
    qint32 ShadowBlur = 50;
    TColor ShadowColor = clBlack;
    bool ShadowEnabled = true;
    qint32 ShadowOffsetX = 2;
    qint32 ShadowOffsetY = 2;
    bool TextureEnabled = true;
    quint8 TextureMode = 0;
    TPicture TexturePicture;
};

struct TGridColumn
{
    quint8 Alignment = 0;
    TColor Color = clWindow;
    qint32 DropDownRows = 7;
    QString FieldName;
    TFont Font;
    QStringList PickList;
    bool ReadOnly = false;
    qint32 Width = 64;
    quint8 TitleAlignment = 0;
    QString TitleCaption;
    TColor TitleColor = clBtnFace;
    TFont TitleFont;
};

struct TListColumn
{
    quint8 Alignment = 0;
    bool AutoSize = false;
    QString Caption;
    qint32 ImageIndex = -1;
    qint32 MaxWidth = 0;
    qint32 MinWidth = 0;
    qint32 Tag = 0;
    qint32 Width = 50;
};

// One tree-view node: its item record and its child nodes.
struct TTreeNode
{
    TListViewItem Data;
    OwnedList<TTreeNode> Nodes;
};

extern const RecordInfo FadeParamRecord;
extern const RecordInfo TextEffectRecord;
extern const RecordInfo GridColumnRecord;
extern const RecordInfo ListColumnRecord;

// Members of kind Custom: OwnedList<TListViewItem>, OwnedList<TTreeNode>,
// and QList<QByteArray> of BMP files kept as read.
extern const CustomCodec ListItemsCodec;
extern const CustomCodec TreeNodesCodec;
extern const CustomCodec BitmapListCodec;

// The item record of a list-view item or a tree node's data.
bool WriteListItem(OutStream &s, const TListViewItem &item);
bool ReadListItem(InStream &s, TListViewItem &item);
bool WriteTreeNode(OutStream &s, const TTreeNode &node);
bool ReadTreeNode(InStream &s, TTreeNode &node);

namespace place {
constexpr int FadeParamWrite = 5201, FadeParamRead = 5202;
constexpr int TextEffectWrite = 5203, TextEffectRead = 5204;
constexpr int ListItemWrite = 5443, ListItemRead = 5444;
constexpr int ListColumnWrite = 5445, ListColumnRead = 5446;
constexpr int TreeNodeWrite = 5449, TreeNodeRead = 5450;
constexpr int GridColumnWrite = 4055;
} // namespace place

// Item record 1: the image index before the name.
namespace recver {
constexpr qint32 FadeParam = 0;
constexpr qint32 ListColumn = 0;
constexpr qint32 ListItem = 1;
} // namespace recver

} // namespace pw
