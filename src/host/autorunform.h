#pragma once

#include <QWidget>

namespace pw {

// A page host: one window that shows one page of the project. The designer
// keeps one to hold the page being edited; a desktop application's main
// window is one.
class TAutoRunForm : public QWidget
{
    Q_OBJECT

public:
    explicit TAutoRunForm(QWidget *parent = nullptr);
    ~TAutoRunForm() override;

    bool isChanged() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

private:
    bool m_changed = false;
};

} // namespace pw
