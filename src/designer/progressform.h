#pragma once

#include <QDialog>

class QLabel;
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
    // A line of text above the bar (the build's steps).
    void setMessage(const QString &text);

private:
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
};

} // namespace pw
