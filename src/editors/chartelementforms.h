/*
 * Declares the live chart element dialogs and the functions that open them. Each form exposes a
 * public reference to the element it edits and changes it in place. The title and 3D forms
 * override applied to refresh their own widgets after each change.
 */
#pragma once

#include "editors/chartformbase.h"

class QPlainTextEdit;
class QSlider;

namespace pw {

class TAuDBChartProps;
struct TChartAxis;
struct TChartLegend;
struct TChartTitle;
struct TChartWall;

// The title or the foot of a chart.
class TChartTitleForm : public TChartLiveForm
{
    Q_OBJECT

public:
    TChartTitleForm(TChartTitle &title, const QString &caption, const ChartEditContext &context,
                    QWidget *parent = nullptr);
    // Bound to the caller's title for the life of the form; edits are written here directly.
    TChartTitle &Title;

protected:
    // Restyles the text box from the title's font and colors, then runs the base handler.
    void applied() override;

private:
    void styleText();
    QPlainTextEdit *m_text = nullptr;
};

class TChartWallForm : public TChartLiveForm
{
    Q_OBJECT

public:
    TChartWallForm(TChartWall &wall, const QString &caption, const ChartEditContext &context,
                   QWidget *parent = nullptr);
    TChartWall &Wall;
};

class TChartAxisForm : public TChartLiveForm
{
    Q_OBJECT

public:
    TChartAxisForm(TChartAxis &axis, const QString &caption, const ChartEditContext &context,
                   QWidget *parent = nullptr);
    TChartAxis &Axis;
};

class TChartLegendForm : public TChartLiveForm
{
    Q_OBJECT

public:
    TChartLegendForm(TChartLegend &legend, const ChartEditContext &context,
                     QWidget *parent = nullptr);
    TChartLegend &ChartLegend;
};

// "Chart 3D Options": rotation, elevation and perspective only while the
// view is not orthogonal.
class TChart3DForm : public TChartLiveForm
{
    Q_OBJECT

public:
    TChart3DForm(TAuDBChartProps &chart, const ChartEditContext &context,
                 QWidget *parent = nullptr);
    // Only the 3D fields of this chart are edited here and restored by its capture step.
    TAuDBChartProps &Chart;

protected:
    void applied() override;

private:
    void enableAngles();
    // The label, slider and value label of each angle row, enabled only while Chart.Orthogonal is
    // false.
    QList<QWidget *> m_angles;
};

// Each of these returns the form's Changed flag once the dialog has run.
bool EditChartTitle(QWidget *parent, TChartTitle &title, const QString &caption,
                    const ChartEditContext &context);
bool EditChartWall(QWidget *parent, TChartWall &wall, const QString &caption,
                   const ChartEditContext &context);
bool EditChartAxis(QWidget *parent, TChartAxis &axis, const QString &caption,
                   const ChartEditContext &context);
bool EditChartLegend(QWidget *parent, TChartLegend &legend, const ChartEditContext &context);
bool EditChart3D(QWidget *parent, TAuDBChartProps &chart, const ChartEditContext &context);

} // namespace pw
