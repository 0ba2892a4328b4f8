#pragma once

#include "objects/effects/gridpicture.h"
#include "objects/widgets/control.h"
#include "objects/widgets/picture.h"

#include <QFrame>
#include <QGroupBox>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

class QTabWidget;

namespace pw {

// A panel paints its own background: colour or gradient, picture, caption, border.
class TAuPanel : public QWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuPanel(QWidget *parent = nullptr);

    // Grid mode of the design surface: background and grid from a cached
    // bitmap, no caption and no border.
    void setPaintGrid(bool on, const QSize &spacing);
    bool paintGrid() const { return m_paintGrid; }
    // While set (selecting, dragging) the cached bitmap is drawn as it is.
    void setQuickRefresh(bool quick) { m_quickRefresh = quick; }
    const GridPicture &gridPicture() const { return m_grid; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void doApply() override;

private:
    void paintBackground(QPainter &painter, const QRect &r);

    LazyPicture m_picture;
    LazyPicture m_sized; // a metafile drawn at the size it is shown
    GridPicture m_grid;
    QSize m_gridSpacing;
    bool m_paintGrid = false;
    bool m_quickRefresh = false;
};

class TAuTabSheet;

class TAuTabNotebook : public QWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuTabNotebook(QWidget *parent = nullptr);

    QTabWidget *pageControl() const { return m_pages; }
    void addSheet(TAuTabSheet *sheet);
    // After a load: page 0, then page 1 when there are two or more, then the default.
    void activateDefaultPage();

protected:
    void doApply() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QTabWidget *m_pages;
};

class TAuTabSheet : public QWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuTabSheet(QWidget *parent = nullptr);

    QTabWidget *pageControl() const;

protected:
    void doApply() override;
    void doStore() override;

private:
    QString m_shownCaption;
};

class TAuGroupBox : public QGroupBox, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuGroupBox(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void doStore() override;

private:
    QString m_shownCaption;
};

// Child objects live on the inner widget, which grows with them.
class TAuScrollBox : public QScrollArea, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuScrollBox(QWidget *parent = nullptr);

    QWidget *childParent() override { return m_inner; }
    void updateContentSize();

protected:
    void doApply() override;
    void designModeChanged() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_inner;
};

class TAuSplitter : public QFrame, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuSplitter(QWidget *parent = nullptr);

    // The docked sibling that this splitter resizes: the one aligned to the
    // same side whose edge touches the splitter; null when there is none.
    QWidget *neighbour() const;

protected:
    void doApply() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    TAlign align() const;
    bool horizontal() const; // resizes widths (docked left or right)
    int sizeFor(QPoint globalPos) const;
    void applySize(int size);

    QPointer<QWidget> m_neighbour;
    QPoint m_pressPos;
    int m_startSize = 0;
    int m_maxSize = 0;
    QWidget *m_line = nullptr; // the drag line of the line and pattern styles
};

// The 24 x 24 markers of objects without a look of their own: shown on the
// design surface only.
class TAuMarker : public QFrame, public TAuControl
{
    Q_OBJECT

public:
    TAuMarker(const QString &letters, QWidget *parent);
    bool isMarker() const override { return true; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_letters;
};

class TAuDBQuery : public TAuMarker
{
    Q_OBJECT

public:
    explicit TAuDBQuery(QWidget *parent = nullptr) : TAuMarker(QStringLiteral("SQL"), parent) {}
};

class TAuDBTable : public TAuMarker
{
    Q_OBJECT

public:
    explicit TAuDBTable(QWidget *parent = nullptr) : TAuMarker(QStringLiteral("TBL"), parent) {}
};

// Raises "OnTimer" on each tick, never on the design surface.
class TAuTimer : public TAuMarker
{
    Q_OBJECT

public:
    explicit TAuTimer(QWidget *parent = nullptr);
    QTimer *timer() { return &m_timer; }

protected:
    void doApply() override;
    void designModeChanged() override;

private:
    void restart();
    QTimer m_timer;
    bool m_ticking = false; // a tick's list runs (and may wait for the user)
};

} // namespace pw
