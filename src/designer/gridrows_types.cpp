/*
 * Declares, per object type, the rows of the property grid as compact text in the row language
 * described below, and hands them out through AllTypeRows. Each table entry pairs a type with its
 * own row list and with a comma list naming common rows that a web project disables for that type.
 * Groups of rows shared by many types live in macros and are joined by string literal
 * concatenation, so every macro but the fade group ends with ";" and the next row follows
 * directly. The strings are only data here; turning them into GridRow values happens when
 * AllTypeRows is read.
 */
#include "designer/gridrows_p.h"

namespace pw::gridrows {

// Row lists, one entry per row, separated by ";":
//   Name[=binding][{Word:stored,...}][<names>][[min..max]][...][!]
// binding: a property of the block (a path below nested records with "/"),
// or "@key" for values outside the block; without one the row's own name.
// {..}: a fixed list; a word without ":stored" stands for the stored value
// whose name ends in it. <..>: names filled when the list opens. "...": a
// dialog. "!": not supported by the web run time. "#Section" opens a section.

#define PW_F "Font...;FontColor=@fontcolor...;"
// BackColor is shown under its own name but bound to the block property Color, and "..." makes it
// a dialog row; like PW_F before it, the group carries no "!", so a type whose colour row the web
// run time lacks writes the row out with "!" instead, as otDBEdit and otDBCheckBox do.
#define PW_BG "BackColor=Color...;"
// A fixed list whose words map to stored names explicitly: choosing False stores bsNone, True
// stores bsSingle, and the row name Border differs from the bound property BorderStyle; otDBChart
// spells a Border row with numbers 0 and 1 instead, so this macro only fits types that store the
// named values.
#define PW_BD "Border=BorderStyle{False:bsNone,True:bsSingle};"
// Three alignment words, each paired with its stored name because the names do not end in the
// shown word ("Left" against taLeftJustify), so the suffix rule alone would find no match for Left
// or Right.
#define PW_AL3 "Alignment{Left:taLeftJustify,Right:taRightJustify,Center:taCenter};"
// The two-word alignment for controls without a centred choice; the words keep the same stored
// names as PW_AL3, so only the list length differs.
#define PW_AL2 "Alignment{Left:taLeftJustify,Right:taRightJustify};"
// Words without ":stored": each stands for the stored value whose name ends in it, so Top picks
// the value ending in "Top"; no binding is given, so the row reads the property Layout, its own
// name.
#define PW_LAY "Layout{Top,Bottom,Center};"
// Dynamic row named DataSet but bound to DataSetName; "<datasets>" says the list is filled with
// data set names only when it opens, so the names are never fixed in this table.
#define PW_DS "DataSet=DataSetName<datasets>;"
// Dynamic row bound to its own name, DataField, listing field names when it opens; it is meant to
// follow PW_DS, since the field names belong to the chosen data set.
#define PW_DF "DataField<fields>;"
// Four words matched by name suffix against the stored scroll bar values; the row binds to
// ScrollBars itself.
#define PW_SCROLL "ScrollBars{None,Horizontal,Vertical,Both};"
// Case words matched by suffix; the memo and edit types spell this row out with "!" because a
// macro cannot add the web flag.
#define PW_CASE "CharCase{Normal,UpperCase,LowerCase};"
// Opens the Alpha section, so every row after it until the next "#" lands there; that is why it
// always stands last in a type's string and ends without ";". Percent rows carry [0..100], while
// rows without brackets, such as MouseOverAlpha, keep the GridRow default limits of the 32-bit
// range. Paths like FadeParam/Fade reach the Fade property below the nested FadeParam record.
#define PW_FADE                                                                                    \
    "#Alpha;Alpha (%)=FadeParam/NormalAlpha[0..100];Fade=FadeParam/Fade;"                          \
    "FadeInStep (%)=FadeParam/FadeInStep[0..100];FadeOutStep (%)=FadeParam/FadeOutStep[0..100];"   \
    "MouseAlphaEnabled=FadeParam/MouseAlphaEnabled;MouseOverAlpha=FadeParam/MouseOverAlpha;"       \
    "MouseDownAlpha=FadeParam/MouseDownAlpha"
// Opens the FontEffect section and ends with ";", unlike PW_FADE, so the fade rows may follow it,
// as in otLabel and otText. TextAngle allows -360 to 360; the percent rows allow 0 to 100. Noise
// is bound to the key "@noise" rather than a property path, and its [0..100] is the shown percent,
// not the stored scale the header gives for noise. GradientStyle pairs its words with numbers
// rather than stored names. TextureStyle mixes both forms: Tile and Stretch name their stored
// values, while Center and Normal are matched by suffix.
#define PW_EFFECT                                                                                  \
    "#FontEffect;TextAngle=Effect/Angle[-360..360];Spray (%)=Effect/Spray[0..100];"                \
    "Blur (%)=Effect/Blur[0..100];Noise (%)=@noise[0..100];HorzMirror=Effect/HorzMirror;"          \
    "VertMirror=Effect/VertMirror;Outline=Effect/Outline;"                                         \
    "GradientStyle=@effectgradient{None:-1,LeftToRight:0,RightToLeft:1,TopToBottom:2,"             \
    "BottomToTop:3,CenterToLeftRight:4,CenterToTopBottom:5};"                                      \
    "GradientColor=Effect/Gradual.EndColor...;TextureImage=Effect/Texture.Picture...;"             \
    "TextureStyle=Effect/Texture.Mode{Tile:tmTiled,Stretch:tmStretched,Center,Normal};"            \
    "Shadow=Effect/Shadow.Enabled;ShadowColor=Effect/Shadow.Color...;"                             \
    "ShadowAlpha (%)=Effect/Shadow.Alpha[0..100];ShadowBlur (%)=Effect/Shadow.Blur[0..100];"       \
    "ShadowXOff=Effect/Shadow.OffsetX;ShadowYOff=Effect/Shadow.OffsetY;"

namespace {

// One entry per object type, each string starting with Name and listed in fill order. Row names
// may hold blanks, "(%)" and even commas, as in "URL, Folder or File", since only ";" ends a row
// and commas split only inside {} and the webOff list. Keys may carry colon arguments, as in
// @fontcolor:FontOver or @bit:VisibleButtons:0. Explicit pairs appear where the word is not the
// stored name's ending: in otRepSysData, Data maps to qrsDate and DataTime to qrsDateTime, while
// PageNumber is found by suffix. "[0..]" on MaxLength leaves the upper bound empty, and "[..]"
// gives neither bound.
const TypeRows kTypeRows[] = {
    {otPanel,
     "Name;Caption;" PW_F PW_AL3 PW_LAY PW_BG
     "GradientStyle{None,TopBottom,BottomTop,LeftRight,RightLeft,MiddleTopBottom,"
     "TopBottomMiddle,MiddleLeftRight,LeftRightMiddle};GradientColor...;BackImage=Picture...;"
     "BackImageStyle{Normal,Center,Stretch,Tile};"
     "Border=@panelborder{None:0,Standard:-1,Box:1,Frame:2,LeftLine:3,TopLine:4,RightLine:5,"
     "BottomLine:6};BorderStyle=Back/BorderStyle{Flat,Lowered,Raised};"
     "BorderColor=HighlightColor...;ShadowColor...",
     ""},
    {otTabNotebook,
     "Name;AddTabSheet=@addtabsheet...;" PW_F
     "IconWidth;IconHeight;DefaultTabSheet=@defaultsheet<sheets>;TabStop;" PW_BG,
     ""},
    {otTabSheet, "Name;Caption;Icon...", ""},
    {otGroupBox, "Name;Caption;" PW_F PW_BG, ""},
    {otScrollBox, "Name;" PW_F PW_BG PW_BD, ""},
    {otSplitter, "Name;ResizeStyle{Line,Pattern,Update};Beveled;Color...", ""},
    {otStandardButton, "Name;Caption;" PW_F "Default!;Cancel!;TabStop!;WordWrap!", "PopupMenu"},
    {otImageButton,
     "Name;Caption;" PW_F "Image...;MouseOverFont=FontOver...;"
     "MouseOverFontColor=@fontcolor:FontOver...;MouseOverImage=ImageOver...;"
     "ButtonStyle{Normal,NormalFlat,Themes,ThemesFlat,Transparent};Margin;Spacing=Space;"
     "ImageLayout=Layout{Left,Top,Right,Bottom,Center,Stretch:ilCenterStretch};DownSlide=Slide",
     ""},
    {otImage,
     "Name;Image=Picture...;ImageStyle=@imagestyle{Normal,Center,Stretch,Proportional,AutoSize};"
     "Transparent!;WindowTitleBar=@windowtitlebar{False,True}!",
     "PopupMenu"},
    {otSimpleText,
     "Name;Caption;" PW_F PW_AL3 "Layout{Top,Bottom,Center}!;" PW_BG
     "Transparent;WindowTitleBar=@windowtitlebar{False,True}!",
     "PopupMenu,OnClick"},
    {otMemo,
     "Name;Text=Lines...;" PW_F
     "Alignment{Left:taLeftJustify,Right:taRightJustify,Center:taCenter}!;WordWrap!;ReadOnly!;"
     "TabStop!;" PW_SCROLL PW_BG PW_BD,
     "PopupMenu,OnClick,@event0"},
    {otRichText, "Name;RichText...;WordWrap;" PW_SCROLL PW_BG PW_BD, ""},
    {otBevel,
     "Name;Shape{Box,Frame,LeftLine,TopLine,RightLine,BottomLine,Spacer}!;"
     "Style{Lowered,Raised}!",
     "PopupMenu,OnClick"},
    {otDBQuery,
     "Name;Database=DatabaseName<connections>;SQL...;SQLParameters=Params...;"
     "LookupFields=Fields...;CalculatedFields=CalFields...;Active;"
     "LockType{Unspecified,ReadOnly,Pessimistic,Optimistic,BatchOptimistic};FieldFormats...",
     ""},
    {otDBTable,
     "Name;Database=DatabaseName<connections>;TableName<tables>;LookupFields=Fields...;"
     "CalculatedFields=CalFields...;Active;Filter;MasterDataSet=MasterSource<datasets>;"
     "MasterFields<masterfields>;IndexFields=IndexFieldNames<indexfields>;"
     "LockType{Unspecified,ReadOnly,Pessimistic,Optimistic,BatchOptimistic};FieldFormats...",
     ""},
    {otDBNavigator,
     "Name;" PW_DS
     "FirstButton=@bit:VisibleButtons:0{False,True};PriorButton=@bit:VisibleButtons:1{False,True};"
     "NextButton=@bit:VisibleButtons:2{False,True};LastButton=@bit:VisibleButtons:3{False,True};"
     "InsertButton=@bit:VisibleButtons:4{False,True};"
     "DeleteButton=@bit:VisibleButtons:5{False,True};EditButton=@bit:VisibleButtons:6{False,True};"
     "PostButton=@bit:VisibleButtons:7{False,True};CancelButton=@bit:VisibleButtons:8{False,True};"
     "RefreshButton=@bit:VisibleButtons:9{False,True};ButtonHints=Hints...!",
     "Align,Enabled"},
    {otDBGrid,
     "Name;" PW_DS "Columns...;TitleFont...!;TitleFontColor=@fontcolor:TitleFont...!;" PW_F
     "Options...!;ReadOnly!;TabStop!;FixedColor...;" PW_BG
     "Border=BorderStyle{False:bsNone,True:bsSingle}!;"
     "#Web;RowLimit=WebRowLimit;RowCurrentColor=WebRowCurrentColor...;"
     "RowAlternateColor=WebRowAlternateColor...;RollOverColor=WebRollOverColor...;"
     "RowClick=WebRowClick;FromStart=WebFromStart;UseFrame=WebUseFrame;UseSize=WebUseSize;"
     "GridLines=WebGridLines",
     ""},
    {otDBText, "Name;" PW_DS PW_DF PW_F PW_AL3 "WordWrap;" PW_BG "Transparent",
     "PopupMenu,OnClick"},
    {otDBEdit,
     "Name;" PW_DS PW_DF PW_F "AutoHeight=AutoSize;CharCase{Normal,UpperCase,LowerCase}!;"
     "ReadOnly!;TabStop;BackColor=Color...!;Border=BorderStyle{False:bsNone,True:bsSingle}!",
     "PopupMenu,OnClick,@event0"},
    {otDBMemo,
     "Name;" PW_DS PW_DF PW_F
     "Alignment{Left:taLeftJustify,Right:taRightJustify,Center:taCenter}!;AutoDisplay!;"
     "ReadOnly!;TabStop!;" PW_BG PW_BD,
     "PopupMenu,OnClick"},
    {otDBCheckBox,
     "Name;" PW_DS PW_DF "Caption;" PW_F
     "Alignment{Left:taLeftJustify,Right:taRightJustify}!;ReadOnly!;WordWrap!;TabStop!;"
     "BackColor=Color...!;ValueChecked;ValueUnchecked",
     "PopupMenu,OnClick"},
    {otDBListBox,
     "Name;" PW_DS PW_DF "Items...;" PW_F "ReadOnly!;TabStop!;" PW_BG
     "Border=BorderStyle{False:bsNone,True:bsSingle}!",
     "PopupMenu,OnClick"},
    {otDBComboBox,
     "Name;" PW_DS PW_DF "Items...;Style{DropDown,DropDownList}!;" PW_F
     "DropDownCount!;ReadOnly!;TabStop!;" PW_BG,
     "PopupMenu,OnClick"},
    {otDBRadioGroup,
     "Name;" PW_DS PW_DF "Caption!;Items...;Values...;" PW_F
     "ReadOnly!;TabStop!;BackColor=Color...!",
     "PopupMenu,OnClick"},
    {otDBLookupListBox,
     "Name;" PW_DS PW_DF "ListDataSet=ListDataSetName<datasets>;KeyField<listfields>;"
     "ListField<listfields>;ListFieldIndex!;" PW_F "ReadOnly!;TabStop!;" PW_BG
     "Border=BorderStyle{False:bsNone,True:bsSingle}!",
     "PopupMenu,OnClick"},
    {otDBLookupComboBox,
     "Name;" PW_DS PW_DF "ListDataSet=ListDataSetName<datasets>;KeyField<listfields>;"
     "ListField<listfields>;ListFieldIndex!;" PW_F
     "DropDownRows!;DropDownWidth!;ReadOnly!;TabStop!;" PW_BG,
     "PopupMenu,OnClick"},
    {otDBRichText,
     "Name;" PW_DS PW_DF "AutoDisplay;ReadOnly;WordWrap;" PW_SCROLL "TabStop;" PW_BG PW_BD, ""},
    {otDBImage,
     "Name;" PW_DS PW_DF "ImageStyle=@imagestyle{Normal,Center,Stretch}!;AutoDisplay!;"
     "Font...!;FontColor=@fontcolor...!;ReadOnly!;TabStop!;BackColor=Color...!;" PW_BD,
     "PopupMenu,OnClick"},
    {otDBChart,
     "Name;Series...;Title...;Foot...;WallVisible=Walls3D;LeftWall...;BackWall...;"
     "BottomWall...;AxisVisible;LeftAxis...;BottomAxis...;RightAxis...;TopAxis...;Legend...;"
     "3DOptions=@chart3d...;" PW_BG
     "Gradient=@chartgradient{None:-1,TopBottom:0,LeftRight:2,FromCenter:4,FromBottomLeft:6,"
     "FromTopLeft:5};GradientStartColor...;GradientEndColor...;Border=BorderStyle{False:0,True:1}",
     ""},
    {otReport,
     "Name;DetailDataSet=DataSetName<datasets>;AddDetailColumns=@adddetailcolumns...;"
     "PaperSize{Default,A3,A4,A4Small,A5,B4,B5,Letter,LetterSmall,Tabloid,Ledger,Legal,"
     "Statement,Executive,Folio,Quarto,qr10X14,qr11X17,Note,Env9,Env10,Env11,Env12,Env14,"
     "CSheet,DSheet,ESheet,Custom};LeftMargin (mm)=LeftMargin;RightMargin (mm)=RightMargin;"
     "TopMargin (mm)=TopMargin;BottomMargin (mm)=BottomMargin;Frame...",
     ""},
    {otRepBand,
     "Name;BandType{PageHeader,Title,ColumnHeader,Detail,Summary,PageFooter};" PW_BG "Frame...",
     ""},
    {otRepSubDetailBand,
     "Name;" PW_DS "AddColumns=@addcolumns...;Master=MasterBandName<datasets>;" PW_BG "Frame...",
     ""},
    {otRepLabel, "Name;Caption;" PW_F PW_AL3 "AlignToBand;" PW_BG "Frame...;Transparent", ""},
    {otRepDBText, "Name;" PW_DS PW_DF PW_F PW_AL3 "AlignToBand;" PW_BG "Frame...;Transparent", ""},
    {otRepExpr,
     "Name;" PW_DS "DataField=DataFieldName<fields>;" PW_F PW_AL3 "AlignToBand;" PW_BG
     "Frame...;Transparent",
     ""},
    {otRepSysData,
     "Name;DataType=Data{PageNumber,DataTime:qrsDateTime,Data:qrsDate,Time,DetailCount,"
     "DetailNo};" PW_F PW_AL3 "AlignToBand;" PW_BG "Frame...;Transparent",
     ""},
    {otRepShape,
     "Name;Shape{Rectangle,Circle,HorLine,VertLine,RightAndLeft,TopAndBottom};Pen=@pen...;"
     "Brush=@brush...",
     ""},
    {otRepMemo, "Name;Text=Lines...;" PW_F PW_AL3 "WordWrap;" PW_BG "Frame...;Transparent", ""},
    {otRepDBRichText, "Name;" PW_DS PW_DF PW_BG "Frame...", ""},
    {otRepRichText, "Name;RichText=Rtf...;" PW_BG "Frame...", ""},
    {otRepDBImage, "Name;" PW_DS PW_DF "ImageStyle=@imagestyle{Normal,Center,Stretch};Frame...",
     ""},
    {otRepImage, "Name;Image=Picture...;ImageStyle=@imagestyle{Normal,Center,Stretch,AutoSize}",
     ""},
    {otRepContainer, "Name;ContainObject=ContainedObject<repcontainers>", ""},
    {otEdit,
     "Name;Text;" PW_F "AutoHeight=AutoSize;CharCase{Normal,UpperCase,LowerCase}!;"
     "Password=@passwordchar{False,True}!;MaxLength[0..];TabStop!;" PW_BG
     "Border=BorderStyle{False:bsNone,True:bsSingle}!",
     "PopupMenu,OnClick,@event0"},
    {otCheckBox,
     "Name;Caption;" PW_F "Alignment{Left:taLeftJustify,Right:taRightJustify}!;Checked;"
     "WordWrap!;TabStop!;BackColor=Color...!;ValueChecked=CheckedValue;"
     "ValueUnchecked=UncheckedValue",
     "PopupMenu"},
    {otRadioButton,
     "Name;Caption;" PW_F "Alignment{Left:taLeftJustify,Right:taRightJustify}!;Checked;"
     "WordWrap!;TabStop!;BackColor=Color...!;ValueChecked=CheckedValue;"
     "ValueUnchecked=UncheckedValue",
     "PopupMenu"},
    {otListBox,
     "Name;Items...;Values...;" PW_F "SelectedIndex=ItemIndex;TabStop!;" PW_BG
     "Border=BorderStyle{False:bsNone,True:bsSingle}!",
     "PopupMenu,@event0"},
    {otComboBox,
     "Name;Items...;Values...;" PW_F "SelectedIndex=ItemIndex;DropDownCount!;TabStop!;" PW_BG,
     "PopupMenu,@event0"},
    {otMaskEdit,
     "Name;Text;EditMask...;" PW_F "AutoHeight=AutoSize;MaxLength[0..];TabStop;" PW_BG PW_BD, ""},
    {otSpinEdit, "Name;Value;" PW_F "AutoHeight=AutoSize;MaxLength[0..];TabStop;" PW_BG PW_BD, ""},
    {otDateTimePicker,
     "Name;Kind{Date,Time};DateMode{ComboBox,UpDown};DateFormat{Short,Long};" PW_F "TabStop;" PW_BG
     "SetValueNow=SetNow;DateTime...;ValueFormat",
     ""},
    {otColorBox, "Name;" PW_F "ItemHeight;DropDownCount;TabStop", ""},
    {otTrackBar,
     "Name;Kind=Orientation{Horizontal,Vertical};Max;Min;Position;PageSize;LineSize;Frequency;"
     "ThumbLength;TickMarks{BottomRight,TopLeft,Both};TabStop",
     ""},
    {otProgressBar, "Name;Kind=Orientation{Horizontal,Vertical};Max;Min;Position;TabStop", ""},
    {otTreeView,
     "Name;Items=Nodes...;" PW_F "IconWidth;IconHeight;Images=ImageListName<imagelists>;"
     "ShowRoot;ShowButtons;ShowLines;HotTrack;ExpandLevels;AssociatedListView<listviews>;"
     "TabStop;" PW_BG PW_BD,
     ""},
    {otListView,
     "Name;Items...;" PW_F "IconWidth;IconHeight;Images=ImageListName<imagelists>;HotTrack;"
     "ViewStyle{Icon,SmallIcon,List,Report};ReportColumns=Columns...;ReportGridLines=GridLines;"
     "ReportRowSelect=RowSelect;TabStop;" PW_BG PW_BD,
     ""},
    {otWebBrowser, "Name;URL, Folder or File=URL...", ""},
    {otMediaPlayer,
     "Name;FileName=MediaFile...;Play=@autoplay{False,True};Loop=IsRepeat;"
     "ControlBar;Border=@mediaborder{False,True}",
     ""},
    {otImageList,
     "Name;TransparentColor...;ImageWidth;ImageHeight;Images...;#TrayIcon;"
     "SystemTrayIcon=@tray:SystemTrayIcon{False,True};TrayIconIndex=@tray:TrayIconIndex[..];"
     "TrayIconBalloonTitle=@tray:TrayIconBalloonTitle;"
     "TrayIconBalloonHint=@tray:TrayIconBalloonHint;"
     "TrayIconAnimate=@tray:TrayIconAnimate{False,True};"
     "TrayIconAnimateInterval(ms)=@tray:TrayIconAnimateInterval[..]",
     ""},
    {otTimer, "Name;Enabled;Interval", ""},
    {otScrollBar, "Name;Kind{Horizontal,Vertical};Max;Min;LargeChange;SmallChange;Position;TabStop",
     ""},
    {otMonthCalendar, "Name;Date...;TabStop", ""},
    {otLabel,
     "Name;Caption;" PW_F PW_AL3 PW_LAY "Margin=@margin[..];"
     "WindowTitleBar=@windowtitlebar{False,True};" PW_EFFECT PW_FADE,
     ""},
    {otText, "Name;Text=Lines...;" PW_F PW_AL3 "RowPitch;Margin=@margin[..];" PW_EFFECT PW_FADE,
     ""},
    {otFadeButton,
     "Name;Caption;" PW_F "Image=Picture...;ImageLayout=Layout{Left,Top,Right,Bottom,Center};"
     "Spacing=Space;Margin;BackColor...;BorderColor...;" PW_FADE,
     ""},
    {otShape,
     "Name;Text=Caption...;" PW_F PW_AL3 PW_LAY "Margin;#Shape;"
     "Shape{None,Rectangle,RoundRect,Ellipse,Diamond,HorizontalLine,VerticalLine};"
     "PenColor=BorderColor...;PenWidth=BorderWidth;BrushColor=Color...;"
     "BrushStyle=Gradient{Solid:0,Clear:1,GradientTopBottom:2,GradientBottomTop:3,"
     "GradientLeftRight:4,GradientRightLeft:5,GradientMiddleTopBottom:6,"
     "GradientTopBottomMiddle:7,GradientMiddleLeftRight:8,GradientLeftRightMiddle:9};"
     "GradientColor...;Round;Image=Picture...;WindowTitleBar=@windowtitlebar{False,True};" PW_FADE,
     ""},
    {otBalloon,
     "Name;Text=Caption...;" PW_F PW_AL3 PW_LAY "Margin;"
     "Arrow{None,LeftDown,LeftUp,TopLeft,TopRight,RightUp,RightDown,BottomRight,BottomLeft};"
     "BackColor=Color...;BorderColor...;" PW_FADE,
     ""},
    {otNote,
     "Name;Text=Caption...;" PW_F PW_AL3 "Margin;"
     "Graphic{None,Bind,Pad,ArrowLeftBottomCorner,ArrowLeftBottom,ArrowLeftTop,"
     "ArrowLeftTopCorner,ArrowTopLeft,ArrowTopRight,ArrowTopRightCorner,ArrowRightTop,"
     "ArrowRightBottom,ArrowRightBottmCorner,ArrowBottomRight,ArrowBottomLeft};Flat;Shadow;Round;"
     "BackColor...;" PW_FADE,
     ""},
    {otFlashPlayer, "Name;FileName=MovieFile...;Loop;ContextMenu;" PW_BD, ""},
    {otPDFReader, "Name;FileName...;" PW_BD, ""},
    {otSlideShow, "Name;Folder...;Interval (ms)=Interval;Play;Loop;" PW_FADE, ""},
    {otVariableList, "Name", ""},
};

} // namespace

// Returns every entry of the table, in declaration order; callers look up a type by scanning for
// its TObjectType, and a type listed here twice or not at all is not guarded against by this
// function.
std::span<const TypeRows> AllTypeRows()
{
    // The array converts implicitly to a span of its whole length; kTypeRows has static storage,
    // so the returned span stays valid for the whole run and each call yields the same range.
    return kTypeRows;
}

} // namespace pw::gridrows
