/*
 * Builds the live edit dialogs for a chart's title, wall, axis, legend and 3D view, and the
 * functions that open them. Each form holds a reference to the element it edits and changes that
 * element in place. Most controls are bound through getters made by at; the title's text box and
 * the 3D sliders are wired by hand. Those hand-wired handlers skip updates while Showing is set,
 * then call beforeChange, write the field and call applied. Each form sets m_capture to a callback
 * that copies its element and returns a step that writes the copy back. Each Edit function builds
 * its form on the stack, runs it with RunChartDialog and returns the form's Changed flag.
 */
#include "editors/chartelementforms.h"

#include "common/graphics.h"
#include "objects/props/chartprops.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QVBoxLayout>

namespace pw {

namespace {

// Returns a getter rather than a pointer, so a control reaches the member of the referenced
// element each time it runs. For example, at(Title, &TChartTitle::Font) yields a function that
// returns &Title.Font.
template <class E, class T> std::function<T *()> at(E &element, T E::*member)
{
    // Captures the element by reference, so the element must outlive every control bound through
    // this getter.
    return [&element, member] { return &(element.*member); };
}

} // namespace

TChartTitleForm::TChartTitleForm(TChartTitle &title, const QString &caption,
                                 const ChartEditContext &context, QWidget *parent)
    : TChartLiveForm(caption, context, parent), Title(title)
{
    // Each call copies Title as it is at that moment and returns a step that assigns that copy
    // back, restoring the whole title to its state before a change.
    m_capture = [this] { return [this, copy = Title] { Title = copy; }; };
    auto *box = new QVBoxLayout(this);
    auto *textLabel = new QLabel(tr("&Text:"), this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("text"));
    textLabel->setBuddy(m_text);
    m_text->setTabChangesFocus(true);
    box->addWidget(textLabel);
    box->addWidget(m_text);
    onLoad([this] {
        // The stored text uses CR LF line breaks and the editor uses LF, so "A\r\nB" is shown as
        // "A\nB".
        m_text->setPlainText(
            QString(Title.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        styleText();
    });
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        // Text set by the form itself, such as the setPlainText in the load callback, is not
        // written back into Title while Showing is set.
        if (Showing)
            return;
        beforeChange();
        // Converts back to CR LF, so typed "A\nB" is stored as "A\r\nB".
        Title.Text = m_text->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        applied();
    });
    auto *form = new QFormLayout;
    box->addLayout(form);
    // The stored values 0, 2, 1 go with Left, Center, Right in that order, so Center is stored as
    // 2 and Right as 1.
    addCombo(form, tr("&Alignment:"), {tr("Left"), tr("Center"), tr("Right")},
             at(Title, &TChartTitle::Alignment), {0, 2, 1});
    addSpin(form, tr("Shadow &Size:"), 0, 9999, at(Title, &TChartTitle::ShadowSize));
    addCheck(box, tr("Trans&parent"), at(Title, &TChartTitle::Transparent));
    addCheck(box, tr("Ad&just Frame"), at(Title, &TChartTitle::AdjustFrame));
    auto *buttons = new QHBoxLayout;
    box->addLayout(buttons);
    addFont(buttons, tr("&Font..."), at(Title, &TChartTitle::Font));
    addColor(buttons, tr("&Back Color..."), at(Title, &TChartTitle::Color));
    addPen(buttons, tr("Bo&rder..."), tr("Border"), at(Title, &TChartTitle::Pen));
    addBrush(buttons, tr("Patter&n..."), tr("Pattern"), at(Title, &TChartTitle::Brush));
    addColor(buttons, tr("Shado&w Color..."), at(Title, &TChartTitle::ShadowColor));
    addCloseButton(box);
    loadControls();
}

void TChartTitleForm::styleText()
{
    // A font size of zero or less falls back to 8, so a title with Size 0 is shown in 8 point.
    QFont f(Title.Font.Name, Title.Font.Size > 0 ? Title.Font.Size : 8);
    f.setBold(Title.Font.Style & TFont::fsBold);
    f.setItalic(Title.Font.Style & TFont::fsItalic);
    m_text->setFont(f);
    QPalette p = m_text->palette();
    // The back color and the font color are applied to the editor, so the text is shown in the
    // title's own colors.
    p.setColor(QPalette::Base, ToQColor(Title.Color));
    p.setColor(QPalette::Text, ToQColor(Title.Font.Color));
    m_text->setPalette(p);
}

// Restyles the text box after each applied change, so a font or color picked with the buttons
// shows at once. It then hands on to the base class.
void TChartTitleForm::applied()
{
    styleText();
    TChartLiveForm::applied();
}

TChartWallForm::TChartWallForm(TChartWall &wall, const QString &caption,
                               const ChartEditContext &context, QWidget *parent)
    : TChartLiveForm(caption, context, parent), Wall(wall)
{
    m_capture = [this] { return [this, copy = Wall] { Wall = copy; }; };
    auto *box = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    box->addLayout(form);
    addSpin(form, tr("&Size:"), 0, 9999, at(Wall, &TChartWall::Size));
    addCheck(box, tr("&Dark 3D"), at(Wall, &TChartWall::Dark3D));
    addCheck(box, tr("&Transparent"), at(Wall, &TChartWall::Transparent));
    auto *buttons = new QHBoxLayout;
    box->addLayout(buttons);
    addColor(buttons, tr("&Color..."), at(Wall, &TChartWall::Color));
    addPen(buttons, tr("Bo&rder..."), tr("Wall Border"), at(Wall, &TChartWall::Pen));
    addBrush(buttons, tr("&Pattern..."), tr("Pattern"), at(Wall, &TChartWall::Brush));
    addCloseButton(box);
    loadControls();
}

TChartAxisForm::TChartAxisForm(TChartAxis &axis, const QString &caption,
                               const ChartEditContext &context, QWidget *parent)
    : TChartLiveForm(caption, context, parent), Axis(axis)
{
    m_capture = [this] { return [this, copy = Axis] { Axis = copy; }; };
    auto *box = new QVBoxLayout(this);
    addCheck(box, tr("A&xis Visible"), at(Axis, &TChartAxis::Visible));
    auto *groups = new QHBoxLayout;
    box->addLayout(groups);

    auto *title = new QGroupBox(tr("Title"), this);
    auto *titleBox = new QVBoxLayout(title);
    auto *titleForm = new QFormLayout;
    titleBox->addLayout(titleForm);
    addLine(titleForm, tr("&Text:"), at(Axis, &TChartAxis::TitleCaption));
    addSpin(titleForm, tr("&Angle:"), 0, 359, at(Axis, &TChartAxis::TitleAngle));
    addSpin(titleForm, tr("Si&ze:"), 0, 9999, at(Axis, &TChartAxis::TitleSize));
    addFont(titleBox, tr("&Font..."), at(Axis, &TChartAxis::TitleFont));
    titleBox->addStretch();
    groups->addWidget(title);

    auto *labels = new QGroupBox(tr("Labels"), this);
    auto *labelsBox = new QVBoxLayout(labels);
    auto *labelsForm = new QFormLayout;
    labelsBox->addLayout(labelsForm);
    addCombo(labelsForm, tr("St&yle:"),
             {tr("Auto"), tr("None"), tr("Value"), tr("Mark"), tr("Text")},
             at(Axis, &TChartAxis::LabelStyle));
    // One text for the values and the date-times.
    QLineEdit *format =
        addLine(labelsForm, tr("&Values Format:"), at(Axis, &TChartAxis::ValuesFormat));
    // textEdited fires only on edits made by the user. DateTimeFormat therefore takes the typed
    // text, but loading the controls fills the box from ValuesFormat alone.
    connect(format, &QLineEdit::textEdited, this,
            [this](const QString &text) { Axis.DateTimeFormat = text; });
    addSpin(labelsForm, tr("An&gle:"), 0, 359, at(Axis, &TChartAxis::LabelsAngle));
    addSpin(labelsForm, tr("Siz&e:"), 0, 9999, at(Axis, &TChartAxis::LabelsSize));
    addSpin(labelsForm, tr("Se&paration (%):"), 0, 9999, at(Axis, &TChartAxis::LabelsSeparation));
    addFont(labelsBox, tr("F&ont..."), at(Axis, &TChartAxis::LabelsFont));
    addCheck(labelsBox, tr("V&isible"), at(Axis, &TChartAxis::Labels));
    addCheck(labelsBox, tr("O&n Axis"), at(Axis, &TChartAxis::LabelsOnAxis));
    addCheck(labelsBox, tr("&Multi line"), at(Axis, &TChartAxis::LabelsMultiLine));
    addCheck(labelsBox, tr("&Round First"), at(Axis, &TChartAxis::RoundFirstLabel));
    groups->addWidget(labels);

    auto *ticks = new QGroupBox(tr("Ticks"), this);
    auto *ticksBox = new QVBoxLayout(ticks);
    addPen(ticksBox, tr("Axis..."), tr("Chart Axis"), at(Axis, &TChartAxis::AxisPen));
    addPen(ticksBox, tr("Grid..."), tr("Chart Grid"), at(Axis, &TChartAxis::GridPen));
    addPen(ticksBox, tr("Ticks..."), tr("Chart Ticks"), at(Axis, &TChartAxis::TicksPen));
    addPen(ticksBox, tr("Inner..."), tr("Chart Ticks Inner"), at(Axis, &TChartAxis::InnerTicksPen));
    addPen(ticksBox, tr("Minor Ticks..."), tr("Chart Minor Ticks"),
           at(Axis, &TChartAxis::MinorTicksPen));
    addPen(ticksBox, tr("Minor Grid..."), tr("Chart Minor Grid"),
           at(Axis, &TChartAxis::MinorGridPen));
    addCheck(ticksBox, tr("Grid Centered"), at(Axis, &TChartAxis::GridCentered));
    addCheck(ticksBox, tr("Tick on labels only"), at(Axis, &TChartAxis::TicksOnLabelsOnly));
    auto *ticksForm = new QFormLayout;
    ticksBox->addLayout(ticksForm);
    addSpin(ticksForm, tr("Tick Length:"), 0, 9999, at(Axis, &TChartAxis::TickLength));
    addSpin(ticksForm, tr("Inner Length:"), 0, 9999, at(Axis, &TChartAxis::InnerTickLength));
    addSpin(ticksForm, tr("Minor Length:"), 0, 9999, at(Axis, &TChartAxis::MinorTickLength));
    addSpin(ticksForm, tr("Minor Count:"), 0, 9999, at(Axis, &TChartAxis::MinorTickCount));
    groups->addWidget(ticks);

    auto *position = new QGroupBox(tr("Position (%)"), this);
    auto *positionForm = new QFormLayout(position);
    addRoundedSpin(positionForm, tr("Pos:"), -100, 100, at(Axis, &TChartAxis::PositionPercent));
    addRoundedSpin(positionForm, tr("Start:"), 0, 99, at(Axis, &TChartAxis::StartPosition));
    addRoundedSpin(positionForm, tr("End:"), 1, 100, at(Axis, &TChartAxis::EndPosition));
    box->addWidget(position);
    addCloseButton(box);
    loadControls();
}

TChartLegendForm::TChartLegendForm(TChartLegend &legend, const ChartEditContext &context,
                                   QWidget *parent)
    : TChartLiveForm(tr("Chart Legend"), context, parent), ChartLegend(legend)
{
    m_capture = [this] { return [this, copy = ChartLegend] { ChartLegend = copy; }; };
    auto *box = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    box->addLayout(form);
    addCombo(form, tr("Legend &Style:"),
             {tr("Automatic"), tr("Series Names"), tr("Series Values"), tr("Last Values")},
             at(ChartLegend, &TChartLegend::LegendStyle));
    addCombo(form, tr("&Text Style:"),
             {tr("Plain"), tr("Left Value"), tr("Right Value"), tr("Left Percent"),
              tr("Right Percent"), tr("X Value")},
             at(ChartLegend, &TChartLegend::TextStyle));
    addCombo(form, tr("&Position:"), {tr("Left"), tr("Right"), tr("Top"), tr("Bottom")},
             at(ChartLegend, &TChartLegend::Alignment));
    addSpin(form, tr("Top P&osition (%):"), 0, 100, at(ChartLegend, &TChartLegend::TopPosition));
    addSpin(form, tr("&Margin:"), 0, 9999, at(ChartLegend, &TChartLegend::HorizMargin));
    addSpin(form, tr("Color &Width (%):"), 0, 100, at(ChartLegend, &TChartLegend::ColorWidth));
    addSpin(form, tr("S&hadow Size:"), 0, 9999, at(ChartLegend, &TChartLegend::ShadowSize));
    addCheck(box, tr("&Visible"), at(ChartLegend, &TChartLegend::Visible));
    addCheck(box, tr("&Resize Chart"), at(ChartLegend, &TChartLegend::ResizeChart));
    addCheck(box, tr("&Inverted"), at(ChartLegend, &TChartLegend::Inverted));
    auto *buttons = new QHBoxLayout;
    box->addLayout(buttons);
    addFont(buttons, tr("&Font..."), at(ChartLegend, &TChartLegend::Font));
    addPen(buttons, tr("Fr&ame..."), tr("Legend Frame"), at(ChartLegend, &TChartLegend::Pen));
    addPen(buttons, tr("&Dividing Lines..."), tr("Legend Dividing Lines"),
           at(ChartLegend, &TChartLegend::DividingLines));
    addColor(buttons, tr("&Back Color..."), at(ChartLegend, &TChartLegend::Color));
    addColor(buttons, tr("Sha&dow Color..."), at(ChartLegend, &TChartLegend::ShadowColor));
    addCloseButton(box);
    loadControls();
}

TChart3DForm::TChart3DForm(TAuDBChartProps &chart, const ChartEditContext &context, QWidget *parent)
    : TChartLiveForm(tr("Chart 3D Options"), context, parent), Chart(chart)
{
    // Copies the whole chart but restores only the ten 3D fields, so undoing a 3D change leaves
    // every other chart property as it is.
    m_capture = [this] {
        return [this, c = Chart] {
            Chart.View3D = c.View3D;
            Chart.Orthogonal = c.Orthogonal;
            Chart.ZoomText = c.ZoomText;
            Chart.Chart3DPercent = c.Chart3DPercent;
            Chart.Zoom = c.Zoom;
            Chart.Rotation = c.Rotation;
            Chart.Elevation = c.Elevation;
            Chart.HorizOffset = c.HorizOffset;
            Chart.VertOffset = c.VertOffset;
            Chart.Perspective = c.Perspective;
        };
    };
    auto *box = new QVBoxLayout(this);
    // The element type is given explicitly, so E comes from the template argument and not from
    // deduction against the member pointer.
    addCheck(box, tr("&3D"), at<TAuDBChartProps>(Chart, &TAuDBChartProps::View3D));
    addCheck(box, tr("&Orthogonal"), at<TAuDBChartProps>(Chart, &TAuDBChartProps::Orthogonal))
        ->setObjectName(QStringLiteral("orthogonal"));
    addCheck(box, tr("&Zoom Text"), at<TAuDBChartProps>(Chart, &TAuDBChartProps::ZoomText));
    auto *form = new QFormLayout;
    box->addLayout(form);
    struct Slider
    {
        const char *label;
        int min, max;
        qint32 TAuDBChartProps::*field;
        bool angle;
    };
    // Rotation, Elevation and Perspective are flagged as angles. Their label, slider and value
    // label are collected so they can be disabled while the view is orthogonal.
    const Slider sliders[] = {
        {"3D &Percent:", 1, 100, &TAuDBChartProps::Chart3DPercent, false},
        {"Zoo&m:", 1, 500, &TAuDBChartProps::Zoom, false},
        {"&Rotation:", 270, 360, &TAuDBChartProps::Rotation, true},
        {"&Elevation:", 270, 360, &TAuDBChartProps::Elevation, true},
        {"&Horiz Offset:", -1500, 1500, &TAuDBChartProps::HorizOffset, false},
        {"&Vert Offset:", -1500, 1500, &TAuDBChartProps::VertOffset, false},
        {"Pe&rspective:", 0, 100, &TAuDBChartProps::Perspective, true},
    };
    for (const Slider &s : sliders) {
        auto *slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(s.min, s.max);
        auto *value = new QLabel(this);
        value->setMinimumWidth(40);
        auto *row = new QHBoxLayout;
        row->addWidget(slider, 1);
        row->addWidget(value);
        auto *label = new QLabel(tr(s.label), this);
        label->setBuddy(slider);
        form->addRow(label, row);
        if (s.angle)
            m_angles << label << slider << value;
        // Copies the member pointer out of s because sliders is a local array that is gone once
        // the constructor returns. The lambdas below live on after that.
        qint32 TAuDBChartProps::*field = s.field;
        onLoad([this, slider, value, field] {
            // setValue clamps to the slider's range, but the label is set afterwards from the
            // stored field. A Rotation of 0 therefore leaves the slider at 270 while the label
            // shows 0.
            slider->setValue(Chart.*field);
            value->setNum(int(Chart.*field));
        });
        connect(slider, &QSlider::valueChanged, this, [this, value, field](int v) {
            // The value label follows every slider move, including moves made while loading,
            // because it is updated before the Showing check.
            value->setNum(v);
            if (Showing)
                return;
            beforeChange();
            Chart.*field = v;
            applied();
        });
    }
    addCloseButton(box);
    loadControls();
    // Runs after loadControls, so the angle widgets start out matching the loaded Orthogonal flag.
    enableAngles();
}

void TChart3DForm::enableAngles()
{
    // One flag governs all nine angle widgets (three rows of label, slider and value): they are
    // enabled only while Orthogonal is false.
    for (QWidget *w : std::as_const(m_angles))
        w->setEnabled(!Chart.Orthogonal);
}

void TChart3DForm::applied()
{
    // Re-evaluates the angle widgets after each change that reaches applied, so a new Orthogonal
    // value takes effect at once.
    enableAngles();
    TChartLiveForm::applied();
}

// The form lives on the stack for the whole run of the dialog. Arguments are forwarded in
// constructor order, which puts parent last. The result is the Changed flag left by the form.
template <class Form, class... Args> bool runLive(Args &&...args)
{
    Form form(std::forward<Args>(args)...);
    RunChartDialog(form);
    return form.Changed;
}

bool EditChartTitle(QWidget *parent, TChartTitle &title, const QString &caption,
                    const ChartEditContext &context)
{
    return runLive<TChartTitleForm>(title, caption, context, parent);
}

bool EditChartWall(QWidget *parent, TChartWall &wall, const QString &caption,
                   const ChartEditContext &context)
{
    return runLive<TChartWallForm>(wall, caption, context, parent);
}

bool EditChartAxis(QWidget *parent, TChartAxis &axis, const QString &caption,
                   const ChartEditContext &context)
{
    return runLive<TChartAxisForm>(axis, caption, context, parent);
}

bool EditChartLegend(QWidget *parent, TChartLegend &legend, const ChartEditContext &context)
{
    // The legend form takes no caption; its constructor always uses "Chart Legend".
    return runLive<TChartLegendForm>(legend, context, parent);
}

bool EditChart3D(QWidget *parent, TAuDBChartProps &chart, const ChartEditContext &context)
{
    return runLive<TChart3DForm>(chart, context, parent);
}

} // namespace pw
