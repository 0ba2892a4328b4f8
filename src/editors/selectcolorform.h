#pragma once

#include "model/types.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;

namespace pw {

// The colour chooser: a fixed palette of 10 by 7 swatches, a drop-down of
// named colours, the selected colour with its RGB and hexadecimal values, and
// the system colour dialog behind "Custom...".
class TSelectColorForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSelectColorForm(TColor color, QWidget *parent = nullptr);

    TColor color() const { return m_color; }
    void setColor(TColor color);

    // The palette's colour at a point of the palette widget (its own
    // coordinates, at any scale); nothing on a swatch's outline or between.
    static std::optional<TColor> paletteColorAt(const QPoint &point);
    static TColor paletteColor(int row, int column);

    QWidget *palette() const { return m_palette; }
    QComboBox *names() const { return m_names; }
    QLabel *values() const { return m_values; }

private:
    void chooseCustom();

    TColor m_color;
    QWidget *m_palette = nullptr;
    QWidget *m_swatch = nullptr;
    QComboBox *m_names = nullptr;
    QLabel *m_values = nullptr;
};

// Runs the chooser on color; true only when confirmed with "&OK" and the
// colour changed (color then holds the new one).
bool SelectColor(QWidget *parent, TColor &color);

} // namespace pw
