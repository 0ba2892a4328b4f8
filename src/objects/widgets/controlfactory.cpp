/*
 * Maps each object type number to a function that creates that type's widget class wrapped in
 * Relayed, so the events of every created control pass through EventRelay before the class handles
 * them. The table is indexed directly by type number. A compile-time check confirms that row i
 * names type i, so adding or reordering a type without matching the table breaks the build.
 * CreateControl checks the range and then calls the row's maker.
 */
#include "objects/widgets/controlfactory.h"

#include "objects/widgets/basicwidgets.h"
#include "objects/widgets/chartwidget.h"
#include "objects/widgets/containers.h"
#include "objects/widgets/dataawarewidgets.h"
#include "objects/widgets/effectwidgets.h"
#include "objects/widgets/imagelist.h"
#include "objects/widgets/inputwidgets.h"
#include "objects/widgets/listwidgets.h"
#include "objects/widgets/mediaplayer.h"
#include "objects/widgets/pdfreader.h"
#include "objects/widgets/placeholders.h"
#include "objects/widgets/variablelistobject.h"
#include "objects/widgets/webwidgets.h"

#include <array>

namespace pw {

namespace {

using Maker = TAuControl *(*)(QWidget *);

template <class C> TAuControl *make(QWidget *parent)
{
    // Relayed<C> takes over C's constructors. With a parent, Qt deletes the control together with
    // the parent; with no parent, the caller owns it.
    return new Relayed<C>(parent);
}

struct MakerRow
{
    // The type this row is for; it is checked against the row's index at compile time.
    TObjectType type;
    Maker make;
};

// Row i makes the class of object type i.
constexpr std::array<MakerRow, ObjectTypeCount> kMakers = {{
    {otPanel, &make<TAuPanel>},
    {otTabNotebook, &make<TAuTabNotebook>},
    {otTabSheet, &make<TAuTabSheet>},
    {otGroupBox, &make<TAuGroupBox>},
    {otScrollBox, &make<TAuScrollBox>},
    {otSplitter, &make<TAuSplitter>},
    {otStandardButton, &make<TAuStandardButton>},
    {otImageButton, &make<TAuImageButton>},
    {otImage, &make<TAuImage>},
    {otSimpleText, &make<TAuSimpleText>},
    {otMemo, &make<TAuMemo>},
    {otRichText, &make<TAuRichText>},
    {otBevel, &make<TAuBevel>},
    {otDBQuery, &make<TAuDBQuery>},
    {otDBTable, &make<TAuDBTable>},
    {otDBNavigator, &make<TAuDBNavigator>},
    {otDBGrid, &make<TAuDBGrid>},
    {otDBText, &make<TAuDBText>},
    {otDBEdit, &make<TAuDBEdit>},
    {otDBMemo, &make<TAuDBMemo>},
    {otDBCheckBox, &make<TAuDBCheckBox>},
    {otDBListBox, &make<TAuDBListBox>},
    {otDBComboBox, &make<TAuDBComboBox>},
    {otDBRadioGroup, &make<TAuDBRadioGroup>},
    {otDBLookupListBox, &make<TAuDBLookupListBox>},
    {otDBLookupComboBox, &make<TAuDBLookupComboBox>},
    {otDBRichText, &make<TAuDBRichText>},
    {otDBImage, &make<TAuDBImage>},
    {otDBChart, &make<TAuDBChart>},
    {otReport, &make<TAuReport>},
    {otRepBand, &make<TAuRepBand>},
    {otRepSubDetailBand, &make<TAuRepSubDetailBand>},
    {otRepLabel, &make<TAuRepLabel>},
    {otRepDBText, &make<TAuRepDBText>},
    {otRepSysData, &make<TAuRepSysData>},
    {otRepShape, &make<TAuRepShape>},
    {otRepExpr, &make<TAuRepExpr>},
    {otRepMemo, &make<TAuRepMemo>},
    {otRepDBRichText, &make<TAuRepDBRichText>},
    {otRepRichText, &make<TAuRepRichText>},
    {otRepDBImage, &make<TAuRepDBImage>},
    {otRepImage, &make<TAuRepImage>},
    {otEdit, &make<TAuEdit>},
    {otCheckBox, &make<TAuCheckBox>},
    {otRadioButton, &make<TAuRadioButton>},
    {otListBox, &make<TAuListBox>},
    {otComboBox, &make<TAuComboBox>},
    {otMaskEdit, &make<TAuMaskEdit>},
    {otSpinEdit, &make<TAuSpinEdit>},
    {otDateTimePicker, &make<TAuDateTimePicker>},
    {otColorBox, &make<TAuColorBox>},
    {otTrackBar, &make<TAuTrackBar>},
    {otProgressBar, &make<TAuProgressBar>},
    {otTreeView, &make<TAuTreeView>},
    {otListView, &make<TAuListView>},
    {otWebBrowser, &make<TAuWebBrowser>},
    {otMediaPlayer, &make<TAuMediaPlayer>},
    {otImageList, &make<TAuImageList>},
    {otTimer, &make<TAuTimer>},
    {otScrollBar, &make<TAuScrollBar>},
    {otMonthCalendar, &make<TAuMonthCalendar>},
    {otLabel, &make<TAuLabel>},
    {otText, &make<TAuText>},
    {otFadeButton, &make<TAuFadeButton>},
    {otShape, &make<TAuShape>},
    {otBalloon, &make<TAuBalloon>},
    {otNote, &make<TAuNote>},
    {otRepContainer, &make<TAuRepContainer>},
    {otFlashPlayer, &make<TAuFlashPlayer>},
    {otPDFReader, &make<TAuPDFReader>},
    {otSlideShow, &make<TAuSlideShow>},
    {otVariableList, &make<TAuVariableList>},
}};

constexpr bool rowsInTypeOrder()
{
    // Runs at compile time over the constexpr table; a row in the wrong place makes the
    // static_assert below fail.
    for (std::size_t i = 0; i < kMakers.size(); ++i)
        if (kMakers[i].type != static_cast<TObjectType>(i))
            return false;
    return true;
}
static_assert(rowsInTypeOrder(), "row i of the makers makes type i");

} // namespace

TAuControl *CreateControl(int objectType, QWidget *parent)
{
    // A negative or too large number gives null instead of reading past the table; e.g. -1 and
    // ObjectTypeCount both return null.
    if (objectType < 0 || objectType >= ObjectTypeCount)
        return nullptr;
    // The size_t cast is used only after the range check above, so it never wraps.
    return kMakers[std::size_t(objectType)].make(parent);
}

} // namespace pw
