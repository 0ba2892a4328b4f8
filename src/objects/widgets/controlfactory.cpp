#include "objects/widgets/controlfactory.h"

#include "objects/widgets/basicwidgets.h"
#include "objects/widgets/containers.h"
#include "objects/widgets/dataawarewidgets.h"
#include "objects/widgets/effectwidgets.h"
#include "objects/widgets/inputwidgets.h"
#include "objects/widgets/listwidgets.h"
#include "objects/widgets/placeholders.h"

#include <array>

namespace pw {

namespace {

using Maker = TAuControl *(*)(QWidget *);

template <class C> TAuControl *make(QWidget *parent)
{
    return new Relayed<C>(parent);
}

// Row i makes the class of object type i.
constexpr std::array<Maker, ObjectTypeCount> kMakers = {
    &make<TAuPanel>,
    &make<TAuTabNotebook>,
    &make<TAuTabSheet>,
    &make<TAuGroupBox>,
    &make<TAuScrollBox>,
    &make<TAuSplitter>,
    &make<TAuStandardButton>,
    &make<TAuImageButton>,
    &make<TAuImage>,
    &make<TAuSimpleText>,
    &make<TAuMemo>,
    &make<TAuRichText>,
    &make<TAuBevel>,
    &make<TAuDBQuery>,
    &make<TAuDBTable>,
    &make<TAuDBNavigator>,
    &make<TAuDBGrid>,
    &make<TAuDBText>,
    &make<TAuDBEdit>,
    &make<TAuDBMemo>,
    &make<TAuDBCheckBox>,
    &make<TAuDBListBox>,
    &make<TAuDBComboBox>,
    &make<TAuDBRadioGroup>,
    &make<TAuDBLookupListBox>,
    &make<TAuDBLookupComboBox>,
    &make<TAuDBRichText>,
    &make<TAuDBImage>,
    &make<TAuDBChart>,
    &make<TAuReport>,
    &make<TAuRepBand>,
    &make<TAuRepSubDetailBand>,
    &make<TAuRepLabel>,
    &make<TAuRepDBText>,
    &make<TAuRepSysData>,
    &make<TAuRepShape>,
    &make<TAuRepExpr>,
    &make<TAuRepMemo>,
    &make<TAuRepDBRichText>,
    &make<TAuRepRichText>,
    &make<TAuRepDBImage>,
    &make<TAuRepImage>,
    &make<TAuEdit>,
    &make<TAuCheckBox>,
    &make<TAuRadioButton>,
    &make<TAuListBox>,
    &make<TAuComboBox>,
    &make<TAuMaskEdit>,
    &make<TAuSpinEdit>,
    &make<TAuDateTimePicker>,
    &make<TAuColorBox>,
    &make<TAuTrackBar>,
    &make<TAuProgressBar>,
    &make<TAuTreeView>,
    &make<TAuListView>,
    &make<TAuWebBrowser>,
    &make<TAuMediaPlayer>,
    &make<TAuImageList>,
    &make<TAuTimer>,
    &make<TAuScrollBar>,
    &make<TAuMonthCalendar>,
    &make<TAuLabel>,
    &make<TAuText>,
    &make<TAuFadeButton>,
    &make<TAuShape>,
    &make<TAuBalloon>,
    &make<TAuNote>,
    &make<TAuRepContainer>,
    &make<TAuFlashPlayer>,
    &make<TAuPDFReader>,
    &make<TAuSlideShow>,
    &make<TAuVariableList>,
};

} // namespace

TAuControl *CreateControl(int objectType, QWidget *parent)
{
    if (objectType < 0 || objectType >= ObjectTypeCount)
        return nullptr;
    return kMakers[objectType](parent);
}

} // namespace pw
