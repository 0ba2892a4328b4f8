#pragma once

#include "objects/widgets/control.h"
#include "objects/widgets/picture.h"

#include <QTimer>
#include <QWidget>

namespace pw {

struct TFadeParam;

// The painted objects: each draws its content into a transparent picture that
// is shown at the object's opacity. The pointer changes the opacity when the
// fade settings ask for it; animated fades come with the effects layer.
class TAuEffectControl : public QWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuEffectControl(QWidget *parent);
    int alpha() const { return m_alpha; }

protected:
    virtual void paintContent(QPainter &painter) = 0;
    virtual const TFadeParam *fadeParam() const = 0;

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void doApply() override;

private:
    void setAlpha(int alpha);
    int m_alpha = 100;
    bool m_over = false;
};

class TAuLabel : public TAuEffectControl
{
    Q_OBJECT

public:
    explicit TAuLabel(QWidget *parent = nullptr);

protected:
    void paintContent(QPainter &painter) override;
    const TFadeParam *fadeParam() const override;
};

class TAuText : public TAuEffectControl
{
    Q_OBJECT

public:
    explicit TAuText(QWidget *parent = nullptr);

protected:
    void paintContent(QPainter &painter) override;
    const TFadeParam *fadeParam() const override;
};

class TAuFadeButton : public TAuEffectControl
{
    Q_OBJECT

public:
    explicit TAuFadeButton(QWidget *parent = nullptr);

protected:
    void paintContent(QPainter &painter) override;
    const TFadeParam *fadeParam() const override;

private:
    LazyPicture m_picture;
};

class TAuShape : public TAuEffectControl
{
    Q_OBJECT

public:
    explicit TAuShape(QWidget *parent = nullptr);

protected:
    void paintContent(QPainter &painter) override;
    const TFadeParam *fadeParam() const override;

private:
    LazyPicture m_picture;
};

class TAuBalloon : public TAuEffectControl
{
    Q_OBJECT

public:
    explicit TAuBalloon(QWidget *parent = nullptr);

protected:
    void paintContent(QPainter &painter) override;
    const TFadeParam *fadeParam() const override;
};

class TAuNote : public TAuEffectControl
{
    Q_OBJECT

public:
    explicit TAuNote(QWidget *parent = nullptr);

protected:
    void paintContent(QPainter &painter) override;
    const TFadeParam *fadeParam() const override;
};

// Shows the pictures of a folder one after the other (at run time).
class TAuSlideShow : public TAuEffectControl
{
    Q_OBJECT

public:
    explicit TAuSlideShow(QWidget *parent = nullptr);
    const QStringList &fileList() const { return m_files; }
    int index() const { return m_index; }
    void setIndex(int index);
    void doNext();

protected:
    void paintContent(QPainter &painter) override;
    const TFadeParam *fadeParam() const override;
    void doApply() override;
    void designModeChanged() override;

private:
    void restartTimer();
    QTimer m_timer;
    QStringList m_files;
    QString m_folder;
    int m_index = -1;
    QImage m_image;
};

} // namespace pw
