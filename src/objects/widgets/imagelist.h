#pragma once

#include "objects/widgets/containers.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>

class QSystemTrayIcon;

namespace pw {

// A list of images (BMP files, one colour transparent) that list and tree
// views show by index, and the notification-area icon it can put up.
class TAuImageList : public TAuMarker
{
    Q_OBJECT

public:
    explicit TAuImageList(QWidget *parent = nullptr);
    ~TAuImageList() override;

    // Decoded once per apply; an image that does not read is an empty pixmap,
    // so that the indexes of the others stay.
    const QList<QPixmap> &images() const { return m_images; }

    // The tray settings: each stores the value and passes it to the icon
    // while the icon exists.
    void TraySetVisible(bool visible);
    void TraySetIconIndex(int index);
    void TraySetAnimate(bool animate);
    void TraySetAnimateInterval(int ms);
    void TraySetBalloonHint(const QString &hint);
    void TraySetBalloonTitle(const QString &title);
    void TrayShowBalloonHint();

    // After a page is loaded at run time or in a preview.
    void afterLoad();

    // Null unless visible.
    QSystemTrayIcon *trayIcon() const { return m_tray; }
    bool animating() const { return m_animation.isActive(); }
    // The image the icon shows now (-1: the application's icon).
    int shownIndex() const { return m_shown; }
    QString balloonTitle() const;
    QString balloonHint() const;

protected:
    void doApply() override;

private:
    void showImage(int index);
    void updateAnimation();
    QList<QPixmap> m_images;
    QSystemTrayIcon *m_tray = nullptr;
    QTimer m_animation;
    int m_shown = -1;
    bool m_still = false; // an animation interval of 0 or less was set
};

// Decodes a stored BMP image with one colour made transparent.
QPixmap DecodeListImage(const QByteArray &bmp, const QColor &transparent);

} // namespace pw
