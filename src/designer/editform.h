#pragma once

#include <QWidget>

namespace pw {

// The design surface: draws the page being edited and turns mouse and
// keyboard input into editing operations.
class TEditForm : public QWidget
{
    Q_OBJECT

public:
    explicit TEditForm(QWidget *parent = nullptr);
    ~TEditForm() override;
};

} // namespace pw
