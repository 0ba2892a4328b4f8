/*
 * Implements the live "Chart Series" editor. A tree lists the chart's series, and tabbed pages
 * edit the selected one through Field getters (common, kind, bar, pointer) that look up the
 * selection anew each time. Selecting a series shows the tabs that fit its kind, reloads every
 * bound control and fills the data-source controls by hand. Every edit runs beforeChange, whose
 * capture copies the whole series list with the selected row, so Ctrl+Z rebuilds the tree and
 * reloads every series. Data-source edits clear dependent field names and ask the context to
 * reload the series. ChartCheckedFields checks data set, database and connection before offering
 * field names.
 */
#include "editors/chartseriesform.h"

#include "editors/chartpenbrushforms.h"
#include "editors/chartsourceforms.h"
#include "objects/props/chartprops.h"
#include "platform/messagebox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pw {

namespace {

// Values are tab indices: they must follow the order of the names array in the constructor, which
// adds one page per name.
enum Tab
{
    tabGeneral,
    tabMarks,
    tabPoint,
    tabLine,
    tabBar,
    tabArea,
    tabPie,
    tabDataSource
};

// The "DataSource Type:" list's order differs from the stored one.
constexpr TDataSourceType kSourceOrder[] = {dstDataSet, dstSingleRecord, dstCalculated,
                                            dstDataString};

void information(const QString &text)
{
    platform::ShowMessage(text, QStringLiteral("Information"), platform::MessageIcon::Information);
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QVBoxLayout *column(QWidget *page)
{
    return new QVBoxLayout(page);
}

} // namespace

// The list is refilled just before it opens, so it reflects the page's current data sets or
// fields.
void TChartRefillCombo::showPopup()
{
    if (beforePopup)
        beforePopup();
    QComboBox::showPopup();
}

// Walks data set, database, connection and active state, showing a message at most failures. A
// found object that is not a table or query returns none without a message, as does declining to
// open the connection. With no fields function in the context it returns an empty list. needActive
// is false for the field popups and true for the Fields/Calculation dialog.
std::optional<QList<ChartFieldInfo>> ChartCheckedFields(QWidget *parent,
                                                        const ChartEditContext &context,
                                                        const QString &dataSetName, bool needActive)
{
    if (dataSetName.isEmpty()) {
        information(QStringLiteral("DataSet property is missing."));
        return std::nullopt;
    }
    const ChartDataSetInfo info =
        context.dataSet ? context.dataSet(dataSetName) : ChartDataSetInfo{};
    if (!info.found) {
        information(QStringLiteral("DataSet ") + quoted(dataSetName) +
                    QStringLiteral(" can not be found."));
        return std::nullopt;
    }
    if (!info.isDataSet)
        return std::nullopt;
    if (info.databaseName.isEmpty()) {
        information(QStringLiteral("Database property of the DataSet is missing."));
        return std::nullopt;
    }
    // An unset connectionConnected reads as "no such connection", so a missing function stops here
    // with the not-found message.
    const std::optional<bool> connected =
        context.connectionConnected ? context.connectionConnected(info.databaseName) : std::nullopt;
    if (!connected) {
        information(QStringLiteral("Database connection ") + quoted(info.databaseName) +
                    QStringLiteral(" can not be found."));
        return std::nullopt;
    }
    if (!*connected) {
        platform::MessageRequest question;
        question.text = QStringLiteral("The database connection ") + quoted(info.databaseName) +
                        QStringLiteral(" is not connected. Open it?");
        question.caption = QStringLiteral("Confirm");
        question.icon = platform::MessageIcon::Question;
        question.buttons = platform::MessageButtons::YesNo;
        if (platform::ShowMessage(question) != platform::MessageResult::Yes)
            return std::nullopt;
        if (context.openConnection)
            context.openConnection(info.databaseName);
        // Asked again after opening, since openConnection reports nothing back; anything but a
        // plain true stops without a further message.
        if (context.connectionConnected(info.databaseName) != std::optional<bool>(true))
            return std::nullopt;
    }
    if (needActive && !(context.dataSetActive && context.dataSetActive(dataSetName))) {
        information(QStringLiteral("The dataset is not active."));
        return std::nullopt;
    }
    Q_UNUSED(parent);
    return context.fields ? context.fields(dataSetName) : QList<ChartFieldInfo>{};
}

// The pointer returned is into the selected series and is valid only until the series list
// changes, which is why every handler calls the getter afresh.
template <class T> auto TChartSeriesForm::common(T TChartSeriesCommon::*member) -> Field<T>
{
    return [this, member]() -> T * {
        TAuChartSeriesProps *s = selected();
        return s ? &(s->common().*member) : nullptr;
    };
}

// None when the selected series holds a different settings kind. For example, the pie spins do
// nothing while a line series is selected.
template <class S, class T> auto TChartSeriesForm::kind(T S::*member) -> Field<T>
{
    return [this, member]() -> T * {
        TAuChartSeriesProps *s = selected();
        S *k = s ? std::get_if<S>(&s->Settings) : nullptr;
        return k ? &(k->*member) : nullptr;
    };
}

// Bar and horizontal bar settings are separate types with like-named fields, so one control on the
// Bar tab edits whichever the series holds.
template <class T>
auto TChartSeriesForm::bar(T TBarSeriesProps::*a, T THorizBarSeriesProps::*b) -> Field<T>
{
    return [this, a, b]() -> T * {
        TAuChartSeriesProps *s = selected();
        if (!s)
            return nullptr;
        if (auto *v = std::get_if<TBarSeriesProps>(&s->Settings))
            return &(v->*a);
        if (auto *h = std::get_if<THorizBarSeriesProps>(&s->Settings))
            return &(h->*b);
        return nullptr;
    };
}

// Line, area and point series each hold a TChartPointer, so one Point tab serves all three; other
// kinds get none.
template <class T> auto TChartSeriesForm::pointer(T TChartPointer::*member) -> Field<T>
{
    return [this, member]() -> T * {
        TAuChartSeriesProps *s = selected();
        if (!s)
            return nullptr;
        TChartPointer *p = nullptr;
        if (auto *l = std::get_if<TLineSeriesProps>(&s->Settings))
            p = &l->Pointer;
        else if (auto *a = std::get_if<TAreaSeriesProps>(&s->Settings))
            p = &a->Pointer;
        else if (auto *pt = std::get_if<TPointSeriesProps>(&s->Settings))
            p = &pt->Pointer;
        return p ? &(p->*member) : nullptr;
    };
}

TChartSeriesForm::TChartSeriesForm(TAuDBChartProps &chart, const ChartEditContext &context,
                                   QWidget *parent)
    : TChartLiveForm(tr("Chart Series"), context, parent), ChartForEdit(chart)
{
    // Ctrl+Z takes back the series list as a whole, the selection with it.
    m_capture = [this] {
        // A copy of each series, not a shared list: the handlers write
        // through pointers into the chart's list right after this.
        QList<TAuChartSeriesProps> copy;
        // Copied one by one into a fresh list that the restore closure then owns.
        for (const TAuChartSeriesProps &one : std::as_const(ChartForEdit.Series))
            copy.append(one);
        // row is the selection when the change was made; -1 (nothing selected) restores no
        // selection.
        return [this, series = std::move(copy), row = selectedIndex()] {
            ChartForEdit.Series = series;
            const bool was = Showing;
            Showing = true;
            m_list->clear();
            for (const TAuChartSeriesProps &s : std::as_const(ChartForEdit.Series))
                appendRow(s);
            if (row >= 0 && row < m_list->topLevelItemCount())
                m_list->setCurrentItem(m_list->topLevelItem(row));
            Showing = was;
            selectionChanged();
            // The whole list was replaced, so every series is reloaded from its source, not just
            // the selected one.
            for (int i = 0; i < ChartForEdit.Series.size(); ++i)
                if (m_context.reloadSeries)
                    m_context.reloadSeries(i);
        };
    };
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("series"));
    m_list->setHeaderLabels({tr("Title"), tr("Series Type")});
    m_list->setColumnWidth(0, 180);
    m_list->setColumnWidth(1, 100);
    m_list->setRootIsDecorated(false);
    m_list->setMinimumWidth(300);
    auto *add = new QPushButton(tr("&Add..."), this);
    auto *del = new QPushButton(tr("&Delete"), this);
    auto *clear = new QPushButton(tr("C&lear"), this);
    add->setObjectName(QStringLiteral("add"));
    del->setObjectName(QStringLiteral("delete"));
    clear->setObjectName(QStringLiteral("clear"));
    connect(add, &QPushButton::clicked, this, &TChartSeriesForm::addSeries);
    connect(del, &QPushButton::clicked, this, &TChartSeriesForm::deleteSeries);
    connect(clear, &QPushButton::clicked, this, &TChartSeriesForm::clearSeries);

    m_tabs = new QTabWidget(this);
    const char *names[] = {"General",   "Marks",      "Point",     "LineSeries",
                           "BarSeries", "AreaSeries", "PieSeries", "DataSource"};
    // 8 is the number of names, one per Tab value.
    for (int i = 0; i < 8; ++i) {
        m_tabPage[i] = new QWidget;
        m_tabs->addTab(m_tabPage[i], tr(names[i]));
    }
    buildGeneral();
    buildMarks();
    buildPoint();
    buildLine();
    buildBar();
    buildArea();
    buildPie();
    buildDataSource();

    // With no series selected an empty framed area stands in for the tabs.
    m_pages = new QStackedWidget(this);
    // Page 0 is this empty frame and page 1 the tabs; selectionChanged picks between them.
    auto *empty = new QFrame;
    empty->setFrameShape(QFrame::StyledPanel);
    m_pages->addWidget(empty);
    m_pages->addWidget(m_tabs);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addWidget(clear);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(m_list);
    left->addLayout(buttons);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(m_pages, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    addCloseButton(layout);

    // One row per series in list order, so tree row i always stands for Series[i], which
    // selectedIndex relies on.
    for (const TAuChartSeriesProps &s : std::as_const(ChartForEdit.Series))
        appendRow(s);
    // Both signals are needed because the current item and the selection can change apart, and
    // selectedIndex requires both.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &TChartSeriesForm::selectionChanged);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TChartSeriesForm::selectionChanged);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    selectionChanged();
}

// Worked example: a current item in row 2 that the user has deselected gives -1, as does a row at
// or beyond the series count.
int TChartSeriesForm::selectedIndex() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item || !item->isSelected())
        return -1;
    const int i = m_list->indexOfTopLevelItem(item);
    return i >= 0 && i < ChartForEdit.Series.size() ? i : -1;
}

TAuChartSeriesProps *TChartSeriesForm::selected() const
{
    const int i = selectedIndex();
    return i < 0 ? nullptr : &ChartForEdit.Series[i];
}

void TChartSeriesForm::appendRow(const TAuChartSeriesProps &series)
{
    auto *item = new QTreeWidgetItem(m_list);
    item->setText(0, series.common().Title);
    // value() gives an empty name for a type outside the list instead of indexing past it.
    item->setText(1, ChartSeriesKindNames().value(series.seriesType()));
    item->setIcon(1, ChartSeriesKindIcon(series.seriesType()));
}

void TChartSeriesForm::selectionChanged()
{
    const TAuChartSeriesProps *s = selected();
    // Worked example: for stBar the Bar tab shows and the Point, Line, Area and Pie tabs hide.
    // General, Marks and DataSource are never hidden here. Switching to General keeps the current
    // tab from being a hidden one.
    m_pages->setCurrentIndex(s ? 1 : 0);
    if (!s)
        return;
    const TSeriesType t = s->seriesType();
    m_tabs->setTabVisible(tabPoint, t == stLine || t == stArea || t == stPoint);
    m_tabs->setTabVisible(tabLine, t == stLine);
    m_tabs->setTabVisible(tabBar, t == stBar || t == stHBar);
    m_tabs->setTabVisible(tabArea, t == stArea);
    m_tabs->setTabVisible(tabPie, t == stPie);
    m_tabs->setCurrentIndex(tabGeneral);
    loadControls();
    // The source controls have no loaders, so they are filled here under Showing, which keeps
    // their signals from writing back or recording undo steps.
    Showing = true;
    // Maps the stored type to its list row. A type not in kSourceOrder leaves the combo on its
    // previous row.
    for (int i = 0; i < 4; ++i)
        if (kSourceOrder[i] == s->DataSourceType)
            m_sourceType->setCurrentIndex(i);
    m_dataSet->setEditText(s->DataSetName);
    m_fieldCombos[0]->setEditText(s->common().XLabelsSource);
    m_fieldCombos[1]->setEditText(s->common().XValueSource);
    m_fieldCombos[2]->setEditText(s->common().YValueSource);
    Showing = false;
    enableSource();
}

void TChartSeriesForm::reloadSelected()
{
    if (m_context.reloadSeries && selectedIndex() >= 0)
        m_context.reloadSeries(selectedIndex());
}

void TChartSeriesForm::addSeries()
{
    // Only a starting value; SelectSeriesType overwrites it only when a kind is confirmed.
    TSeriesType type = stLine;
    if (!SelectSeriesType(this, type))
        return;
    beforeChange();
    const TAuChartSeriesProps *s = AddChartSeries(ChartForEdit, type);
    if (!s)
        return;
    appendRow(*s);
    // Making the new row current fires selectionChanged, which loads its tabs.
    m_list->setCurrentItem(m_list->topLevelItem(m_list->topLevelItemCount() - 1));
    applied();
}

void TChartSeriesForm::deleteSeries()
{
    const int i = selectedIndex();
    if (i < 0)
        return;
    beforeChange();
    // The series and its tree row go at the same index so that row i still matches Series[i].
    ChartForEdit.Series.removeAt(i);
    delete m_list->takeTopLevelItem(i);
    selectionChanged();
    applied();
}

void TChartSeriesForm::clearSeries()
{
    // An empty list asks nothing and records no undo step.
    if (ChartForEdit.Series.isEmpty())
        return;
    platform::MessageRequest question;
    question.text = QStringLiteral("Are you sure you want to delete all the series?");
    question.caption = QStringLiteral("Confirm");
    question.icon = platform::MessageIcon::Question;
    question.buttons = platform::MessageButtons::YesNo;
    if (platform::ShowMessage(question) != platform::MessageResult::Yes)
        return;
    beforeChange();
    m_list->clear();
    while (!ChartForEdit.Series.isEmpty())
        ChartForEdit.Series.removeLast();
    selectionChanged();
    applied();
}

void TChartSeriesForm::buildGeneral()
{
    auto *box = column(m_tabPage[tabGeneral]);
    auto *form = new QFormLayout;
    box->addLayout(form);
    m_title = addLine(form, tr("&Title:"), common(&TChartSeriesCommon::Title));
    // A second handler on the same signal: addLine's handler writes the title, and this one keeps
    // the tree's Title column in step as the user types.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (QTreeWidgetItem *item = selectedIndex() >= 0 ? m_list->currentItem() : nullptr)
            item->setText(0, text);
    });
    addCheck(box, tr("Show In &Legend"), common(&TChartSeriesCommon::ShowInLegend));

    // The cursor is stored as a signed ordinal; choosing one is a change
    // that draws nothing.
    static const QList<std::pair<const char *, int>> cursors = {
        {"Default", 0},     {"None", -1},     {"Arrow", -2},    {"Cross", -3},     {"IBeam", -4},
        {"SizeNESW", -6},   {"SizeNS", -7},   {"SizeNWSE", -8}, {"SizeWE", -9},    {"UpArrow", -10},
        {"HourGlass", -11}, {"Drag", -12},    {"NoDrop", -13},  {"HSplit", -14},   {"VSplit", -15},
        {"MultiDrag", -16}, {"SQLWait", -17}, {"No", -18},      {"AppStart", -19}, {"Help", -20},
        {"HandPoint", -21}, {"Size", -22}};
    auto *cursor = new QComboBox(this);
    for (const auto &[name, value] : cursors)
        cursor->addItem(QString::fromLatin1(name), value);
    form->addRow(tr("C&ursor:"), cursor);
    // Cursor is a signed 16-bit ordinal that no add* helper handles, so it is bound by hand. A
    // stored value missing from the list shows blank.
    onLoad([this, cursor] {
        const TAuChartSeriesProps *s = selected();
        cursor->setCurrentIndex(s ? cursor->findData(int(s->common().Cursor)) : -1);
    });
    connect(cursor, &QComboBox::activated, this, [this, cursor](int index) {
        TAuChartSeriesProps *s = Showing ? nullptr : selected();
        if (!s || index < 0)
            return;
        beforeChange();
        s->common().Cursor = qint16(cursor->itemData(index).toInt());
        Changed = true;
    });
    addLine(form, tr("&Values:"), common(&TChartSeriesCommon::ValueFormat));
    addLine(form, tr("&Percents:"), common(&TChartSeriesCommon::PercentFormat));
    addCombo(form, tr("&Horizontal Axis:"), {tr("Top"), tr("Bottom"), tr("Both")},
             common(&TChartSeriesCommon::HorizAxis));
    // The same flag is also bound to a check on the DataSource tab; loaders keep both in step.
    addCheck(box, tr("X &DataTime"), common(&TChartSeriesCommon::XDateTime));
    addCombo(form, tr("V&ertical Axis:"), {tr("Left"), tr("Right"), tr("Both")},
             common(&TChartSeriesCommon::VertAxis));
    addCheck(box, tr("Y D&ataTime"), common(&TChartSeriesCommon::YDateTime));
    box->addStretch();
}

void TChartSeriesForm::buildMarks()
{
    auto *box = column(m_tabPage[tabMarks]);
    addCheck(box, tr("&Visible"), common(&TChartSeriesCommon::MarksVisible));
    addCheck(box, tr("&Transparent"), common(&TChartSeriesCommon::MarksTransparent));
    addCheck(box, tr("Cl&ipped"), common(&TChartSeriesCommon::MarksClip));
    auto *form = new QFormLayout;
    box->addLayout(form);
    addCombo(form, tr("&Style:"),
             {tr("Value"), tr("Percent"), tr("Label"), tr("Label and Percent"),
              tr("Label and Value"), tr("Legend"), tr("Percent Total"),
              tr("Label and Percent Total"), tr("X Value")},
             common(&TChartSeriesCommon::MarksStyle));
    addSpin(form, tr("Arrow &Length:"), -9999, 9999, common(&TChartSeriesCommon::MarksArrowLength));
    auto *buttons = new QHBoxLayout;
    box->addLayout(buttons);
    addColor(buttons, tr("&Back Color..."), common(&TChartSeriesCommon::MarksBackColor));
    addFont(buttons, tr("&Font..."), common(&TChartSeriesCommon::MarksFont));
    addPen(buttons, tr("Bo&rder..."), tr("Marks Border"), common(&TChartSeriesCommon::MarksFrame));
    addPen(buttons, tr("&Arrow..."), tr("Marks Arrow"), common(&TChartSeriesCommon::MarksArrow));
    box->addStretch();
}

void TChartSeriesForm::buildPoint()
{
    auto *box = column(m_tabPage[tabPoint]);
    auto *form = new QFormLayout;
    box->addLayout(form);
    addCombo(form, tr("&Style:"),
             {tr("Square"), tr("Circle"), tr("Triangle"), tr("Down Triangle"), tr("Cross"),
              tr("Diagonal Cross"), tr("Star"), tr("Diamond"), tr("Small Dot")},
             pointer(&TChartPointer::Style));
    addSpin(form, tr("&Width:"), 1, 9999, pointer(&TChartPointer::HorizSize));
    addSpin(form, tr("&Height:"), 1, 9999, pointer(&TChartPointer::VertSize));
    addCheck(box, tr("&Visible"), pointer(&TChartPointer::Visible));
    addCheck(box, tr("&3D"), pointer(&TChartPointer::Draw3D));
    addCheck(box, tr("&Inflate Margins"), pointer(&TChartPointer::InflateMargins));
    addCheck(box, tr("&Dark 3D"), pointer(&TChartPointer::Dark3D));
    auto *buttons = new QHBoxLayout;
    box->addLayout(buttons);
    Field<TChartBrush> brush = pointer(&TChartPointer::Brush);
    // Only the brush's colour is offered here, through a getter nested in the pointer getter.
    addColor(buttons, tr("&Color..."), [brush]() -> TColor * {
        TChartBrush *b = brush();
        return b ? &b->Color : nullptr;
    });
    addPen(buttons, tr("Bo&rder..."), tr("Point Border"), pointer(&TChartPointer::Pen));
    box->addStretch();
}

void TChartSeriesForm::buildLine()
{
    auto *box = column(m_tabPage[tabLine]);
    addCheck(box, tr("&Dark 3D"), kind(&TLineSeriesProps::Dark3D));
    addCheck(box, tr("&Color Each Point"), common(&TChartSeriesCommon::ColorEachPoint));
    addCheck(box, tr("&Stairs"), kind(&TLineSeriesProps::Stairs));
    addCheck(box, tr("&Inverted Stairs"), kind(&TLineSeriesProps::InvertedStairs));
    auto *buttons = new QHBoxLayout;
    box->addLayout(buttons);
    addPen(buttons, tr("Bo&rder..."), tr("Line series"), kind(&TLineSeriesProps::LinePen));
    auto *pattern = new QPushButton(tr("&Pattern..."), this);
    buttons->addWidget(pattern);
    // One brush dialog edits the line's brush style together with the series colour, and both are
    // written as a single undo step.
    connect(pattern, &QPushButton::clicked, this, [this] {
        TAuChartSeriesProps *s = selected();
        auto *line = s ? std::get_if<TLineSeriesProps>(&s->Settings) : nullptr;
        if (!line)
            return;
        int style = line->LineBrushStyle;
        TColor color = line->Common.SeriesColor;
        if (!EditChartBrush(this, style, color, tr("Line series"), m_context))
            return;
        beforeChange();
        line->LineBrushStyle = quint8(style);
        line->Common.SeriesColor = color;
        applied();
    });
    box->addStretch();
}

void TChartSeriesForm::buildBar()
{
    auto *box = column(m_tabPage[tabBar]);
    auto *form = new QFormLayout;
    box->addLayout(form);
    // "Rect Gradient" comes second in the list but is stored as 6.
    addCombo(form, tr("&Style:"),
             {tr("Rectangle"), tr("Rect Gradient"), tr("Pyramid"), tr("Invert Pyramid"),
              tr("Cilinder"), tr("Ellipse"), tr("Arrow")},
             bar(&TBarSeriesProps::BarStyle, &THorizBarSeriesProps::BarStyle),
             {0, 6, 1, 2, 3, 4, 5})
        ->setObjectName(QStringLiteral("barStyle"));
    addCombo(form, tr("&Multiple Bar:"),
             {tr("None"), tr("Side"), tr("Stacked"), tr("Stacked 100%")},
             bar(&TBarSeriesProps::MultiBar, &THorizBarSeriesProps::MultiBar));
    // Stored as a double; shown rounded and written back whole only on a user edit.
    addRoundedSpin(form, tr("&Origin:"), -2147483647, 2147483647,
                   bar(&TBarSeriesProps::YOrigin, &THorizBarSeriesProps::YOrigin))
        ->setObjectName(QStringLiteral("origin"));
    addSpin(form, tr("Bar &Width (%):"), 1, 100,
            bar(&TBarSeriesProps::BarWidthPercent, &THorizBarSeriesProps::BarWidthPercent));
    addSpin(form, tr("Bar O&ffset (%):"), -100, 100,
            bar(&TBarSeriesProps::OffsetPercent, &THorizBarSeriesProps::OffsetPercent));
    addCheck(box, tr("Color &Each Point"), common(&TChartSeriesCommon::ColorEachPoint));
    addCheck(box, tr("&Use Origin"),
             bar(&TBarSeriesProps::UseYOrigin, &THorizBarSeriesProps::UseYOrigin));
    addCheck(box, tr("&Dark 3D"), bar(&TBarSeriesProps::Dark3D, &THorizBarSeriesProps::Dark3D));
    addCheck(box, tr("Bar Side Mar&gins"),
             bar(&TBarSeriesProps::SideMargins, &THorizBarSeriesProps::SideMargins));
    // Kept hidden but still loaded and bound like the others.
    addCheck(box, tr("Auto Mark Position"),
             bar(&TBarSeriesProps::AutoMarkPosition, &THorizBarSeriesProps::AutoMarkPosition))
        ->hide();
    auto *buttons = new QHBoxLayout;
    box->addLayout(buttons);
    // The series colour is shared with the Line and Area pattern dialogs, which edit SeriesColor
    // too.
    addColor(buttons, tr("&Color..."), common(&TChartSeriesCommon::SeriesColor));
    addPen(buttons, tr("Bo&rder..."), tr("Bar series border"),
           bar(&TBarSeriesProps::BarPen, &THorizBarSeriesProps::BarPen));
    addBrush(buttons, tr("&Pattern..."), tr("Bar series pattern"),
             bar(&TBarSeriesProps::BarBrush, &THorizBarSeriesProps::BarBrush));
    box->addStretch();
}

void TChartSeriesForm::buildArea()
{
    auto *box = column(m_tabPage[tabArea]);
    auto *form = new QFormLayout;
    box->addLayout(form);
    addCombo(form, tr("&Multiple Area:"), {tr("None"), tr("Stacked"), tr("Stacked 100%")},
             kind(&TAreaSeriesProps::MultiArea));
    addCheck(box, tr("&Color Each Point"), common(&TChartSeriesCommon::ColorEachPoint));
    addCheck(box, tr("&Stairs"), kind(&TAreaSeriesProps::Stairs));
    addCheck(box, tr("&Inverted Stairs"), kind(&TAreaSeriesProps::InvertedStairs));
    auto *buttons = new QHBoxLayout;
    box->addLayout(buttons);
    addPen(buttons, tr("Bo&rder..."), tr("Area series border"), kind(&TAreaSeriesProps::LinePen));
    auto *pattern = new QPushButton(tr("&Pattern..."), this);
    buttons->addWidget(pattern);
    // Same as the line pattern: style and series colour together, one undo step.
    connect(pattern, &QPushButton::clicked, this, [this] {
        TAuChartSeriesProps *s = selected();
        auto *area = s ? std::get_if<TAreaSeriesProps>(&s->Settings) : nullptr;
        if (!area)
            return;
        int style = area->AreaBrushStyle;
        TColor color = area->Common.SeriesColor;
        if (!EditChartBrush(this, style, color, tr("Area series"), m_context))
            return;
        beforeChange();
        area->AreaBrushStyle = quint8(style);
        area->Common.SeriesColor = color;
        applied();
    });
    addPen(buttons, tr("L&ine..."), tr("Area series lines"), kind(&TAreaSeriesProps::AreaLinesPen));
    box->addStretch();
}

void TChartSeriesForm::buildPie()
{
    auto *box = column(m_tabPage[tabPie]);
    auto *form = new QFormLayout;
    box->addLayout(form);
    addSpin(form, tr("&Explode Biggest:"), 0, 100, kind(&TPieSeriesProps::ExplodeBiggest));
    addSpin(form, tr("&Rotation:"), 0, 359, kind(&TPieSeriesProps::RotationAngle));
    addSpin(form, tr("&X Radius (0-auto):"), 0, 9999, kind(&TPieSeriesProps::CustomXRadius));
    addSpin(form, tr("&Y Radius (0-auto):"), 0, 9999, kind(&TPieSeriesProps::CustomYRadius));
    addCombo(form, tr("&Group Slices:"), {tr("None"), tr("Below Percent"), tr("Below Value")},
             kind(&TPieSeriesProps::OtherSliceStyle));
    // Range as for the bar origin: the double shows rounded and is written whole only when edited.
    addRoundedSpin(form, tr("Group Slices &Value:"), -2147483647, 2147483647,
                   kind(&TPieSeriesProps::OtherSliceValue))
        ->setObjectName(QStringLiteral("otherValue"));
    addLine(form, tr("Group Slices &Label:"), kind(&TPieSeriesProps::OtherSliceText));
    addCheck(box, tr("&Circled Pie"), kind(&TPieSeriesProps::Circled));
    addCheck(box, tr("&Dark 3D"), kind(&TPieSeriesProps::Dark3D));
    auto *buttons = new QHBoxLayout;
    box->addLayout(buttons);
    addPen(buttons, tr("Bo&rder..."), tr("Pie series"), kind(&TPieSeriesProps::PiePen));
    box->addStretch();
}

void TChartSeriesForm::buildDataSource()
{
    auto *box = column(m_tabPage[tabDataSource]);
    auto *top = new QHBoxLayout;
    box->addLayout(top);
    m_sourceType = new QComboBox(this);
    m_sourceType->setObjectName(QStringLiteral("sourceType"));
    m_sourceType->addItems({tr("DataSet"), tr("SingleRecord"), tr("Calculated"), tr("Data")});
    auto *typeLabel = new QLabel(tr("DataSource &Type:"), this);
    typeLabel->setBuddy(m_sourceType);
    top->addWidget(typeLabel);
    top->addWidget(m_sourceType, 1);
    m_data = new QPushButton(tr("D&ata..."), this);
    m_data->setObjectName(QStringLiteral("data"));
    top->addWidget(m_data);

    m_sourceGroup = new QGroupBox(tr("DataSet and Fields"), this);
    box->addWidget(m_sourceGroup);
    auto *grid = new QGridLayout(m_sourceGroup);
    m_dataSet = new TChartRefillCombo(this);
    m_dataSet->setObjectName(QStringLiteral("dataSet"));
    m_dataSet->setEditable(true);
    // Rebuilds the list of data sets while keeping the typed text. Showing is set so nothing the
    // refill triggers is taken as a user edit.
    m_dataSet->beforePopup = [this] {
        const QString text = m_dataSet->currentText();
        const bool was = Showing;
        Showing = true;
        m_dataSet->clear();
        m_dataSet->addItems(m_context.dataSetNames ? m_context.dataSetNames() : QStringList());
        m_dataSet->setEditText(text);
        Showing = was;
    };
    auto *dataSetLabel = new QLabel(tr("Data&Set:"), this);
    dataSetLabel->setBuddy(m_dataSet);
    grid->addWidget(dataSetLabel, 0, 0);
    grid->addWidget(m_dataSet, 0, 1);
    const QString labels[3] = {tr("&Labels Field:"), tr("&X Field:"), tr("&Y Field:")};
    QString TChartSeriesCommon::*sources[3] = {&TChartSeriesCommon::XLabelsSource,
                                               &TChartSeriesCommon::XValueSource,
                                               &TChartSeriesCommon::YValueSource};
    // Fills m_sourceWidgets in order with each label and combo, then the two DataTime checks, so
    // enableSource can switch them together.
    QWidget **w = m_sourceWidgets;
    for (int i = 0; i < 3; ++i) {
        auto *combo = new TChartRefillCombo(this);
        combo->setObjectName(QStringLiteral("field%1").arg(i));
        combo->setEditable(true);
        combo->beforePopup = [this, combo] { fillFields(combo); };
        auto *label = new QLabel(labels[i], this);
        label->setBuddy(combo);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(combo, i + 1, 1);
        *w++ = label;
        *w++ = combo;
        m_fieldCombos[i] = combo;
        Field<QString> field = common(sources[i]);
        // Shared by choosing from the list and by typing, so both write the field name and make
        // one undo step per event.
        auto set = [this, field](const QString &text) {
            QString *v = Showing ? nullptr : field();
            if (!v)
                return;
            beforeChange();
            *v = text;
            applied();
        };
        connect(combo, &QComboBox::textActivated, this, set);
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, set);
    }
    // No box: the checks go into the grid beside the X and Y field rows.
    QCheckBox *x = addCheck(nullptr, tr("DataTime"), common(&TChartSeriesCommon::XDateTime));
    QCheckBox *y = addCheck(nullptr, tr("DataTime"), common(&TChartSeriesCommon::YDateTime));
    grid->addWidget(x, 2, 2);
    grid->addWidget(y, 3, 2);
    *w++ = x;
    *w++ = y;
    m_groupButton = new QPushButton(tr("&Fields..."), this);
    m_groupButton->setObjectName(QStringLiteral("groupButton"));
    grid->addWidget(m_groupButton, 4, 1);
    box->addStretch();

    connect(m_sourceType, &QComboBox::activated, this, &TChartSeriesForm::sourceTypeChanged);
    connect(m_dataSet, &QComboBox::textActivated, this, &TChartSeriesForm::dataSetNameChanged);
    connect(m_dataSet->lineEdit(), &QLineEdit::textEdited, this,
            &TChartSeriesForm::dataSetNameChanged);
    connect(m_groupButton, &QPushButton::clicked, this, &TChartSeriesForm::chooseFields);
    connect(m_data, &QPushButton::clicked, this, &TChartSeriesForm::editData);
}

void TChartSeriesForm::enableSource()
{
    const TAuChartSeriesProps *s = selected();
    // With nothing selected the source controls are set as for a data string.
    const TDataSourceType t = s ? s->DataSourceType : dstDataString;
    // Worked example: for dstCalculated the Data button is off, the group is on but its data-set
    // and field widgets are off, and the group button is on and reads "Calculation...".
    const bool dataSet = t == dstDataSet;
    const bool grouped = t == dstSingleRecord || t == dstCalculated;
    m_data->setEnabled(t == dstDataString);
    m_sourceGroup->setEnabled(t != dstDataString);
    for (QWidget *w : m_sourceWidgets)
        if (w)
            w->setEnabled(dataSet);
    m_groupButton->setEnabled(grouped);
    m_groupButton->setText(t == dstCalculated ? tr("&Calculation...") : tr("&Fields..."));
}

void TChartSeriesForm::sourceTypeChanged(int index)
{
    // index maps through kSourceOrder. Choosing any entry, the current one included, clears the
    // data string, file name and the three field names so settings of the old type do not carry
    // over.
    TAuChartSeriesProps *s = Showing || index < 0 || index > 3 ? nullptr : selected();
    if (!s)
        return;
    beforeChange();
    s->DataSourceType = kSourceOrder[index];
    s->DataString.clear();
    s->DataFileName.clear();
    s->common().XLabelsSource.clear();
    s->common().XValueSource.clear();
    s->common().YValueSource.clear();
    Showing = true;
    for (QComboBox *c : m_fieldCombos)
        c->setEditText(QString());
    Showing = false;
    enableSource();
    reloadSelected();
    applied();
}

// The field names belong to the old data set, so they are cleared first. Each keystroke is its own
// change and reload.
void TChartSeriesForm::dataSetNameChanged(const QString &name)
{
    TAuChartSeriesProps *s = Showing ? nullptr : selected();
    if (!s)
        return;
    beforeChange();
    s->common().XLabelsSource.clear();
    s->common().XValueSource.clear();
    s->common().YValueSource.clear();
    Showing = true;
    for (QComboBox *c : m_fieldCombos)
        c->setEditText(QString());
    Showing = false;
    s->DataSetName = name;
    reloadSelected();
    applied();
}

// No selection leaves the list as it was. A failed check empties the list but keeps the typed
// text; its messages show as the popup opens.
void TChartSeriesForm::fillFields(QComboBox *combo)
{
    const TAuChartSeriesProps *s = selected();
    if (!s)
        return;
    const QString text = combo->currentText();
    const bool was = Showing;
    Showing = true;
    combo->clear();
    if (const auto fields = ChartCheckedFields(this, m_context, s->DataSetName, false))
        for (const ChartFieldInfo &f : *fields)
            combo->addItem(f.name);
    combo->setEditText(text);
    Showing = was;
}

void TChartSeriesForm::chooseFields()
{
    TAuChartSeriesProps *s = selected();
    if (!s)
        return;
    // The data set must be active here, unlike for the field popups.
    const auto fields = ChartCheckedFields(this, m_context, s->DataSetName, true);
    if (!fields)
        return;
    TChartSeriesCommon &c = s->common();
    const TChartSeriesCommon before = c;
    // DataSet and data-string sources have nothing to choose and return early; enableSource
    // disables the button for them anyway.
    if (s->DataSourceType == dstSingleRecord) {
        QStringList names;
        for (const ChartFieldInfo &f : *fields)
            names << f.name;
        if (!GetChartSingleRecordFields(this, names, c.YValueSource))
            return;
    } else if (s->DataSourceType == dstCalculated) {
        // These dialogs write straight into c, so c is put back to its old value for beforeChange
        // and then given the new one, as addPen does.
        if (!GetChartCalc(this, *fields, c.YValueSource, c.XLabelsSource, *fields))
            return;
    } else {
        return;
    }
    {
        const TChartSeriesCommon after = c;
        c = before;
        beforeChange();
        c = after;
    }
    // Only the Labels and Y combos are refreshed, since these two dialogs write only those names.
    Showing = true;
    m_fieldCombos[0]->setEditText(c.XLabelsSource);
    m_fieldCombos[2]->setEditText(c.YValueSource);
    Showing = false;
    applied();
}

void TChartSeriesForm::editData()
{
    TAuChartSeriesProps *s = selected();
    // Nothing happens for other source types or when the context has no text editor.
    if (!s || s->DataSourceType != dstDataString || !m_context.editText)
        return;
    QString text = s->DataString;
    if (!m_context.editText(this, text))
        return;
    beforeChange();
    s->DataString = text;
    reloadSelected();
    applied();
}

bool EditChartSeries(QWidget *parent, TAuDBChartProps &chart, const ChartEditContext &context)
{
    TChartSeriesForm form(chart, context, parent);
    RunChartDialog(form);
    // True once any change was applied, even if it was later undone: undo calls applied() and sets
    // Changed again.
    return form.Changed;
}

} // namespace pw
