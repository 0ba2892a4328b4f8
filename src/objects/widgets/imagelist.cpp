/*
 * Decodes the stored BMP images into pixmaps on apply and drives the notification-area icon from
 * the tray properties. The TraySet methods write each value back into the properties and then
 * reapply it to the live icon, which exists only while Tray_Visible is on. showImage is the one
 * place the icon's picture is set, either from the list or from the fallback icon. updateAnimation
 * decides whether the cycling timer runs, and afterLoad puts the icon and its balloon up once a
 * page has loaded, outside design mode.
 */
#include "objects/widgets/imagelist.h"

#include "common/graphics.h"
#include "objects/props/listprops.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QSystemTrayIcon>

namespace pw {

QPixmap DecodeListImage(const QByteArray &bmp, const QColor &transparent)
{
    QImage image;
    if (!image.loadFromData(bmp, "BMP"))
        return {};
    // The conversion gives every pixel a known 32-bit layout, so that the scan lines can be read
    // as QRgb arrays.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // rgb() carries full alpha, so each pixel is also ORed with full alpha before the comparison,
    // which then ignores the pixel's own alpha.
    const QRgb key = transparent.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000) == key)
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

TAuImageList::TAuImageList(QWidget *parent) : TAuMarker(QStringLiteral("IMG"), parent)
{
    // Steps to the next image and wraps at the end: with 3 images and 2 shown, the next is 0. From
    // -1 (the application icon) the next is 0.
    connect(&m_animation, &QTimer::timeout, this, [this] {
        if (!m_images.isEmpty())
            showImage((m_shown + 1) % int(m_images.size()));
    });
}

TAuImageList::~TAuImageList()
{
    delete m_tray;
}

void TAuImageList::doApply()
{
    auto *p = propsAs<TAuImageListProps>();
    // Cleared even when there are no properties, so a stale list never outlives an apply. A BMP
    // that fails to decode adds an empty pixmap, so the indexes that follow keep their place.
    m_images.clear();
    if (!p)
        return;
    const QColor transparent = ToQColor(p->TransparentColor);
    for (const QByteArray &bmp : std::as_const(p->Images))
        m_images.append(DecodeListImage(bmp, transparent));
}

void TAuImageList::afterLoad()
{
    auto *p = propsAs<TAuImageListProps>();
    // In design mode no icon or balloon is put up.
    if (!p || designMode())
        return;
    TraySetVisible(p->Tray_Visible);
    TrayShowBalloonHint();
}

QString TAuImageList::balloonTitle() const
{
    auto *p = propsAs<TAuImageListProps>();
    return p && !p->Tray_BalloonTitle.isEmpty() ? p->Tray_BalloonTitle
                                                : QApplication::applicationDisplayName();
}

QString TAuImageList::balloonHint() const
{
    auto *p = propsAs<TAuImageListProps>();
    return p && !p->Tray_BalloonHint.isEmpty() ? p->Tray_BalloonHint
                                               : QApplication::applicationDisplayName();
}

void TAuImageList::showImage(int index)
{
    // Without an icon there is nothing to show, and m_shown keeps its value.
    if (!m_tray)
        return;
    if (index >= 0 && index < m_images.size()) {
        m_shown = index;
        m_tray->setIcon(QIcon(m_images[index]));
    } else {
        m_shown = -1;
        // An index outside the list shows the window icon, or the style's computer icon when there
        // is none.
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull())
            icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
        m_tray->setIcon(icon);
    }
}

void TAuImageList::updateAnimation()
{
    auto *p = propsAs<TAuImageListProps>();
    // The timer is stopped first so that a new interval or a lost condition takes effect. It runs
    // only with an icon, animation on, no still request, and at least two images to cycle.
    m_animation.stop();
    if (m_tray && p && p->Tray_Animate && !m_still && m_images.size() > 1)
        m_animation.start(std::max(p->Tray_AnimateInterval, 1));
}

void TAuImageList::TraySetVisible(bool visible)
{
    auto *p = propsAs<TAuImageListProps>();
    if (!p)
        return;
    p->Tray_Visible = visible;
    // Hiding destroys the icon, so trayIcon() is null and the timer stops.
    if (!visible) {
        m_animation.stop();
        delete m_tray;
        m_tray = nullptr;
        m_shown = -1;
        return;
    }
    if (!m_tray) {
        // Without a notification area the icon simply stays unseen.
        m_tray = new QSystemTrayIcon(this);
        connect(m_tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger)
                        notify(ControlEvent::Click);
                    else if (reason == QSystemTrayIcon::DoubleClick)
                        notify(ControlEvent::DblClick);
                });
    }
    // In the order the settings build on each other: the icon before the
    // animation that cycles it.
    if (!m_images.isEmpty()) {
        const int index = p->Tray_IconIndex;
        // An out-of-range stored index falls back to the first image.
        showImage(index >= 0 && index < m_images.size() ? index : 0);
    } else {
        showImage(-1);
    }
    updateAnimation();
    const QString hint = AuObject ? AuObject->Hint : QString();
    m_tray->setToolTip(hint.isEmpty() ? QApplication::applicationDisplayName() : hint);
    m_tray->show();
}

void TAuImageList::TraySetIconIndex(int index)
{
    auto *p = propsAs<TAuImageListProps>();
    if (!p)
        return;
    // The index is stored even when it is out of range, but only a valid one changes the icon.
    p->Tray_IconIndex = index;
    if (m_tray && index >= 0 && index < m_images.size())
        showImage(index);
}

void TAuImageList::TraySetAnimate(bool animate)
{
    if (auto *p = propsAs<TAuImageListProps>()) {
        p->Tray_Animate = animate;
        updateAnimation();
    }
}

void TAuImageList::TraySetAnimateInterval(int ms)
{
    if (auto *p = propsAs<TAuImageListProps>()) {
        // An interval of 0 or less keeps the icon still; the stored value
        // stays one the property grid accepts.
        p->Tray_AnimateInterval = std::max(ms, 1);
        // Example: ms = 0 stores 1 and sets m_still, so updateAnimation stops the cycling.
        m_still = ms <= 0;
        updateAnimation();
    }
}

void TAuImageList::TraySetBalloonHint(const QString &hint)
{
    if (auto *p = propsAs<TAuImageListProps>())
        p->Tray_BalloonHint = hint;
}

void TAuImageList::TraySetBalloonTitle(const QString &title)
{
    if (auto *p = propsAs<TAuImageListProps>())
        p->Tray_BalloonTitle = title;
}

void TAuImageList::TrayShowBalloonHint()
{
    auto *p = propsAs<TAuImageListProps>();
    // Needs a live icon and platform support for messages. A negative timeout is passed as 0.
    if (m_tray && p && QSystemTrayIcon::supportsMessages())
        m_tray->showMessage(balloonTitle(), balloonHint(), QSystemTrayIcon::Information,
                            std::max(p->Tray_BalloonTimeout, 0));
}

} // namespace pw
