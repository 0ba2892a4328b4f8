/*
 * Hosts a viewer module's widget inside a frame with two hidden labels: a clickable message for a
 * missing viewer and a notice for content that cannot be shown. setContent and showMissing switch
 * between the viewer widget and the message, and layoutParts keeps all three inside the contents
 * rectangle after every change and resize. In design mode with no content, painting draws a
 * placeholder with the title and the subclass's note.
 */
#include "objects/widgets/viewerhost.h"

#include "objects/widgets/picture.h"
#include "objects/widgets/viewermodules.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QUrl>

namespace pw {

TAuViewerHost::TAuViewerHost(const QString &title, QWidget *parent)
    : QFrame(parent), TAuControl(this), m_title(title), m_message(new QLabel(this)),
      m_notice(new QLabel(this))
{
    resize(289, 193);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setCursor(Qt::PointingHandCursor);
    m_message->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    m_message->installEventFilter(this);
    m_message->hide();
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->hide();
}

QString TAuViewerHost::messageText() const
{
    // A hidden label reports empty text, so callers see the message only while it is shown.
    return m_message->isHidden() ? QString() : m_message->text();
}

QString TAuViewerHost::noticeText() const
{
    return m_notice->isHidden() ? QString() : m_notice->text();
}

void TAuViewerHost::showMissing(const QString &firstLine)
{
    // Drops the content first; setContent(nullptr) itself leaves the message as it is.
    setContent(nullptr);
    m_message->setText(firstLine + u'\n' + tr("Please click here to get it."));
    m_message->show();
    // The panel frame shrinks contentsRect, so the parts are laid out after it.
    setFrameStyle(QFrame::Panel | QFrame::Plain);
    layoutParts();
}

void TAuViewerHost::showNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
    // Raised so the notice stays above a viewer widget placed later among the children.
    m_notice->raise();
    layoutParts();
}

void TAuViewerHost::setContent(QWidget *content)
{
    m_content = content;
    if (content) {
        // The flat bevel of the message goes with it.
        m_message->hide();
        setFrameStyle(QFrame::NoFrame);
        content->show();
    }
    layoutParts();
    update();
}

void TAuViewerHost::layoutParts()
{
    const QRect area = contentsRect();
    m_message->setGeometry(area.adjusted(8, 8, -8, -8));
    m_notice->setGeometry(area.adjusted(8, 8, -8, -8));
    if (m_content)
        m_content->setGeometry(area);
}

void TAuViewerHost::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layoutParts();
}

bool TAuViewerHost::eventFilter(QObject *watched, QEvent *event)
{
    // Opens the help page on release and consumes the event.
    if (watched == m_message && event->type() == QEvent::MouseButtonRelease) {
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(ViewerHelpUrl)));
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TAuViewerHost::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QColor bg = background();
    painter.fillRect(rect(), bg);
    if (designMode() && !m_content) {
        // The pen contrasts with the background: white on a dark one, black on a light one.
        painter.setPen(bg.lightness() < 128 ? Qt::white : Qt::black);
        PaintPlaceholder(painter, rect(), m_title, designNote());
    }
    // This painter ends before QFrame paints its frame on the same widget.
    painter.end();
    QFrame::paintEvent(event);
}

} // namespace pw
