#pragma once

#include "objects/widgets/control.h"
#include "objects/widgets/picture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

class QMovie;

namespace pw {

class TAuStandardButton : public QPushButton, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuStandardButton(QWidget *parent = nullptr);
    bool ownClick() const override { return true; }

protected:
    void doApply() override;
    void doStore() override;

private:
    QString m_shownCaption;
};

class TAuImageButton : public QAbstractButton, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuImageButton(QWidget *parent = nullptr);
    bool ownClick() const override { return true; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void doApply() override;
    void doStore() override;

private:
    LazyPicture m_image, m_imageOver;
    QString m_shownCaption;
};

// The image painter: placement by stretch, proportional and centre; GIFs
// animate at run time.
class TAuImage : public QWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuImage(QWidget *parent = nullptr);
    ~TAuImage() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void doApply() override;
    void designModeChanged() override;

private:
    void startMovie();
    LazyPicture m_picture;
    LazyPicture m_sized; // a metafile drawn at the size it is shown
    QMovie *m_movie = nullptr;
};

class TAuSimpleText : public QLabel, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuSimpleText(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void doStore() override;

private:
    QString m_shownCaption;
};

class TAuMemo : public QPlainTextEdit, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuMemo(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void doStore() override;

private:
    QStringList m_shownLines;
};

// Shows the stored RTF; the stored bytes stay as read unless the document is
// edited.
class TAuRichText : public QTextEdit, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuRichText(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void doStore() override;

private:
    bool m_edited = false; // the document differs from the stored bytes
};

class TAuBevel : public QWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuBevel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Shared by the memo-like controls: scroll bar byte, alignment, word wrap.
void ApplyScrollBars(QAbstractScrollArea *area, quint8 scrollBars);

} // namespace pw
