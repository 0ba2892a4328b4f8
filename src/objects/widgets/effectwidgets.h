#pragma once

#include "objects/effects/alphapicture.h"
#include "objects/effects/fade.h"
#include "objects/effects/painters.h"
#include "objects/effects/texteffects.h"
#include "objects/widgets/control.h"
#include "objects/widgets/picture.h"

#include <QTimer>
#include <QWidget>

namespace pw {

struct TFadeParam;
struct TTextEffect;

// The fading objects: they rest at Alpha and, with Fade set, move their shown
// opacity toward it in steps every 25 ms. A caption, text or slide change
// while the object is visible waits for the darkest point of a fade-out; the
// fade raises fadeOver() there and the page host applies the pending change.
class TFadeObject : public QWidget, public TAuControl
{
    Q_OBJECT
    Q_PROPERTY(QString text READ contentText WRITE setContentText)

public:
    explicit TFadeObject(QWidget *parent);

    int alpha() const { return m_state.alpha(); }
    void setAlpha(int value);
    bool fade() const { return m_state.fade(); }
    void setFade(bool on);
    int fadeTarget() const { return m_state.fadeTarget(); }
    int fadeAlpha() const { return m_state.fadeAlpha(); }
    void doFadeCirculate(bool forward);
    bool isMouseOver() const { return m_over; }

    // The caption or text, and a change of it through the fade.
    virtual QString contentText() const = 0;
    void setContentText(const QString &text);

    bool hasPendingChange() const { return m_showText || m_loadFile; }
    QString pendingText() const { return m_showText ? m_showTextString : QString(); }
    // Applies and clears the pending change (the page host, at fadeOver()).
    virtual void applyPendingChange();

    // One step of the fade timer (the timer calls it; tests step with it).
    void fadeTick();
    bool fadeTimerActive() const { return m_timer.isActive(); }

signals:
    void fadeOver();

protected:
    virtual const TFadeParam *fadeParam() const = 0;
    // Puts a content change into effect at once.
    virtual void applyText(const QString &text) = 0;
    // The shown opacity changed.
    virtual void showAlpha(int alpha) = 0;
    // No fade through a content change (the fade button).
    virtual bool fadesContent() const { return true; }

    void doApply() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void startFade();

    bool m_showText = false;
    QString m_showTextString;
    bool m_loadFile = false;
    QString m_loadFileName;

private:
    FadeState m_state;
    QTimer m_timer;
    bool m_over = false;
};

// The text classes: their opacity is that of the text effect.
class TFadeTextObject : public TFadeObject
{
    Q_OBJECT

public:
    explicit TFadeTextObject(QWidget *parent);
    // How many times the text was rendered (a fade only repaints).
    int renders() const { return m_cache.renders(); }

protected:
    virtual TextEffectLook look() const = 0;
    void showAlpha(int alpha) override;
    void paintEvent(QPaintEvent *event) override;
    TextEffectLook lookFrom(const TFont &font, const TTextEffect &effect) const;

private:
    mutable LazyPicture m_texture;
    TextEffectCache m_cache;
    int m_shown = 100;
};

class TAuLabel : public TFadeTextObject
{
    Q_OBJECT

public:
    explicit TAuLabel(QWidget *parent = nullptr);
    QString contentText() const override;

protected:
    const TFadeParam *fadeParam() const override;
    void applyText(const QString &text) override;
    TextEffectLook look() const override;
    void doApply() override;

private:
    void autoSize();
};

class TAuText : public TFadeTextObject
{
    Q_OBJECT

public:
    explicit TAuText(QWidget *parent = nullptr);
    QString contentText() const override;

protected:
    const TFadeParam *fadeParam() const override;
    void applyText(const QString &text) override;
    TextEffectLook look() const override;
};

// The painted objects: a picture built from the properties (rebuilt only on a
// real change) shown through AlphaPicture at the fading opacity.
class TFadePngImage : public TFadeObject
{
    Q_OBJECT

public:
    explicit TFadePngImage(QWidget *parent);
    void BuildImage();
    const AlphaPicture &picture() const { return m_picture; }
    int builds() const { return m_builds; }

protected:
    virtual QImage buildPicture(const QSize &size) const = 0;
    // Painted over the picture, not faded (the fade button's icon and caption).
    virtual void paintOver(QPainter &) {}
    void showAlpha(int alpha) override;
    void doApply() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    CaptionStyle captionStyle(const TFont &font) const;
    // Builds the picture to come now, to be shown later by usePrepared()
    // (false when the object's size changed meanwhile).
    void prepareNext(const QImage &built);
    bool usePrepared();

private:
    AlphaPicture m_picture;
    AlphaPicture m_prepared;
    QSize m_preparedSize;
    bool m_created = false;
    int m_oldSizeW = 0;
    int m_oldSizeH = 0;
    int m_builds = 0;
};

class TAuFadeButton : public TFadePngImage
{
    Q_OBJECT

public:
    explicit TAuFadeButton(QWidget *parent = nullptr);
    QString contentText() const override;

protected:
    const TFadeParam *fadeParam() const override;
    void applyText(const QString &text) override;
    bool fadesContent() const override { return false; }
    QImage buildPicture(const QSize &size) const override;
    void paintOver(QPainter &painter) override;

private:
    LazyPicture m_icon;
};

class TAuShape : public TFadePngImage
{
    Q_OBJECT

public:
    explicit TAuShape(QWidget *parent = nullptr);
    QString contentText() const override;

protected:
    const TFadeParam *fadeParam() const override;
    void applyText(const QString &text) override;
    QImage buildPicture(const QSize &size) const override;

private:
    mutable LazyPicture m_image;
};

class TAuBalloon : public TFadePngImage
{
    Q_OBJECT

public:
    explicit TAuBalloon(QWidget *parent = nullptr);
    QString contentText() const override;

protected:
    const TFadeParam *fadeParam() const override;
    void applyText(const QString &text) override;
    QImage buildPicture(const QSize &size) const override;
};

class TAuNote : public TFadePngImage
{
    Q_OBJECT

public:
    explicit TAuNote(QWidget *parent = nullptr);
    QString contentText() const override;

protected:
    const TFadeParam *fadeParam() const override;
    void applyText(const QString &text) override;
    QImage buildPicture(const QSize &size) const override;
};

// Shows the pictures of a folder one after the other (the slide timer runs at
// run time and in a preview). A file that cannot be read keeps the picture
// shown; the show goes on.
class TAuSlideShow : public TFadePngImage
{
    Q_OBJECT

public:
    explicit TAuSlideShow(QWidget *parent = nullptr);
    QString contentText() const override { return m_caption; }

    const QStringList &fileList() const { return m_files; }
    QString folderPath() const { return m_folderPath; }
    int index() const { return m_index; }
    void DoFileList();
    void setIndex(int index);
    void doNext();
    void doPrior();
    void doFirst();
    void doLast();
    void doPlay();
    void doStop();
    bool playing() const { return m_timer.isActive(); }
    QString folder() const;
    void setFolder(const QString &folder);
    int interval() const;
    void setInterval(int milliseconds);
    // A picture file shown through the fade, as a slide is.
    void loadImageFile(const QString &fileName);

    void applyPendingChange() override;

protected:
    const TFadeParam *fadeParam() const override;
    void applyText(const QString &text) override;
    QImage buildPicture(const QSize &size) const override;
    void doApply() override;
    void designModeChanged() override;
    void paintOver(QPainter &painter) override;

private:
    void restartTimer();
    void changeFile(const QString &fileName);
    // Decodes a slide; false (and nothing changed) when it cannot be read.
    static bool decode(const QString &fileName, QImage &image, bool &hasAlpha);
    QImage slidePicture(const QSize &size, const QImage &image, bool hasAlpha) const;

    QTimer m_timer;
    QStringList m_files;
    QString m_folderPath;
    QString m_caption;
    int m_index = -1;
    QImage m_image;
    bool m_imageHasAlpha = false;
    // The next picture, decoded while the old one fades out.
    QImage m_pendingImage;
    bool m_pendingHasAlpha = false;
    bool m_pendingDecoded = false;
};

} // namespace pw
