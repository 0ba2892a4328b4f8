#pragma once

#include <QDialog>

class QProgressBar;

namespace pw {

// The progress window of long operations (save, build, disc writing).
class TProgressForm : public QDialog
{
    Q_OBJECT

public:
    explicit TProgressForm(QWidget *parent = nullptr);
    ~TProgressForm() override;

    void start(const QString &caption, int range);
    void setPosition(int position);
    void finish();

private:
    QProgressBar *m_bar = nullptr;
};

} // namespace pw
