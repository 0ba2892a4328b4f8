/*
 * A modal dialog with a caption, a message label and a progress bar, for work that runs on the GUI
 * thread. Call start first, then setPosition or setMessage as the work goes on, then finish. Each
 * update processes pending events except user input, so the dialog repaints while the user cannot
 * act.
 */
#include "designer/progressform.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pw {

TProgressForm::TProgressForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    layout->addWidget(m_label);
    m_bar = new QProgressBar(this);
    layout->addWidget(m_bar);
    resize(360, 60);
}

TProgressForm::~TProgressForm() = default;

void TProgressForm::start(const QString &caption, int range)
{
    setWindowTitle(caption);
    m_bar->setRange(0, range);
    m_bar->setValue(0);
    show();
    // Repaints the newly shown dialog before control returns to the long-running work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TProgressForm::setPosition(int position)
{
    m_bar->setValue(position);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TProgressForm::finish()
{
    hide();
}

} // namespace pw

namespace pw {

void TProgressForm::setMessage(const QString &text)
{
    m_label->setText(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace pw
