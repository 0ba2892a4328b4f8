#pragma once

#include "objects/widgets/control.h"

#include <QFrame>

class QLabel;

namespace pw {

// An object whose content comes from a viewer module (PDF, Flash): a frame
// with a message label for a missing viewer and a notice for content that
// cannot be shown. In the designer outside a preview it stays a frame.
class TAuViewerHost : public QFrame, public TAuControl
{
    Q_OBJECT

public:
    TAuViewerHost(const QString &title, QWidget *parent);

    // The two lines shown while the viewer is missing (empty otherwise).
    QString messageText() const;
    // What the object says about its content (a damaged file), or empty.
    QString noticeText() const;
    // The viewer's widget, or null.
    QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Missing viewer: the label, clickable to the help page, on a flat bevel.
    void showMissing(const QString &firstLine);
    void showNotice(const QString &text);
    void setContent(QWidget *content);
    virtual QString designNote() const = 0;
    virtual QColor background() const = 0;

private:
    void layoutParts();
    QString m_title;
    QLabel *m_message;
    QLabel *m_notice;
    QWidget *m_content = nullptr;
};

} // namespace pw
