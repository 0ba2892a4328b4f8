#pragma once

#include "editors/chartformbase.h"

class QListWidget;

namespace pw {

// "Color:", "Style:" (pen style ordinals 0 to 6) and "Width:".
class TChartPenForm : public QDialog
{
    Q_OBJECT

public:
    TChartPenForm(TColor color, int style, int width, const QString &caption,
                  const ChartEditContext &context, QWidget *parent = nullptr);

    bool Ok = false;
    bool Changed = false;
    TColor color() const { return m_color; }
    int style() const;
    int width() const;

private:
    TColor m_color;
    QComboBox *m_style = nullptr;
    QSpinBox *m_width = nullptr;
};

// "Pattern Style:" (brush style ordinals 0 to 7) and "Pattern Color:".
class TChartBrushForm : public QDialog
{
    Q_OBJECT

public:
    TChartBrushForm(int style, TColor color, const QString &caption,
                    const ChartEditContext &context, QWidget *parent = nullptr);

    bool Ok = false;
    bool Changed = false;
    TColor color() const { return m_color; }
    int style() const;

private:
    TColor m_color;
    QComboBox *m_style = nullptr;
};

// The six series kinds as large icons; a double click is OK.
class TSelectSeriesForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSelectSeriesForm(QWidget *parent = nullptr);

    bool Ok = false;
    QListWidget *list() const { return m_list; }

private:
    QListWidget *m_list = nullptr;
};

// The names of the series kinds, in TSeriesType order.
const QStringList &ChartSeriesKindNames();
QIcon ChartSeriesKindIcon(int kind);

// True only when OK was pressed after a change; the values are written then.
bool EditChartPen(QWidget *parent, TColor &color, int &style, const QString &caption, int &width,
                  const ChartEditContext &context = {});
bool EditChartBrush(QWidget *parent, int &style, TColor &color, const QString &caption,
                    const ChartEditContext &context = {});
// True when OK was pressed with a kind selected.
bool SelectSeriesType(QWidget *parent, TSeriesType &kind);

} // namespace pw
