#pragma once

#include "objects/props/reportprops.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace pw {

// The border of a report item or band: colour, width (1 to 9999 pixels) and
// the four sides drawn. The pen style list is there but hidden, as the
// stored style is kept.
class TReportFrameForm : public QDialog
{
    Q_OBJECT
public:
    explicit TReportFrameForm(QWidget *parent = nullptr);

    void setFrame(const TQRFrame &frame);
    TQRFrame frame() const;

    QComboBox *colorList() const { return m_color; }
    QSpinBox *widthEdit() const { return m_width; }
    QCheckBox *side(const QString &caption) const;

private:
    void selectColor(TColor color);

    QComboBox *m_color = nullptr;
    QComboBox *m_style = nullptr;
    QSpinBox *m_width = nullptr;
    QCheckBox *m_left = nullptr, *m_right = nullptr, *m_top = nullptr, *m_bottom = nullptr;
    TQRFrame m_frame;
};

// Edits a frame in the dialog; true with the edited frame after OK, false and
// the frame untouched after Cancel.
bool EditReportFrame(QWidget *parent, TQRFrame &frame);

} // namespace pw
