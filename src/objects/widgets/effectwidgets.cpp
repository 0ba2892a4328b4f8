#include "objects/widgets/effectwidgets.h"

#include "common/graphics.h"
#include "common/paths.h"
#include "objects/props/effectprops.h"
#include "objects/widgets/widgetutil.h"

#include <QDir>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace pw {

namespace {

QColor tint(const QColor &c, int percent)
{
    auto ch = [percent](int v) { return std::clamp(v + percent * (255 - v) / 100, 0, 255); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

} // namespace

// --- Shared base --------------------------------------------------------------

TAuEffectControl::TAuEffectControl(QWidget *parent) : QWidget(parent), TAuControl(this)
{
    resize(193, 193);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TAuEffectControl::doApply()
{
    // At rest the object shows its normal opacity.
    if (const TFadeParam *f = fadeParam())
        m_alpha = std::clamp(f->NormalAlpha, 0, 100);
}

void TAuEffectControl::setAlpha(int alpha)
{
    alpha = std::clamp(alpha, 0, 100);
    if (alpha != m_alpha) {
        m_alpha = alpha;
        update();
    }
}

void TAuEffectControl::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    const TFadeParam *f = fadeParam();
    if (f && f->MouseAlphaEnabled && isEnabled()) {
        m_over = true;
        setAlpha(f->MouseOverAlpha);
    }
}

void TAuEffectControl::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    const TFadeParam *f = fadeParam();
    m_over = false;
    if (f && f->MouseAlphaEnabled)
        setAlpha(f->NormalAlpha);
}

void TAuEffectControl::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    const TFadeParam *f = fadeParam();
    if (f && f->MouseAlphaEnabled && event->button() == Qt::LeftButton)
        setAlpha(f->MouseDownAlpha);
}

void TAuEffectControl::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    const TFadeParam *f = fadeParam();
    if (f && f->MouseAlphaEnabled && event->button() == Qt::LeftButton)
        setAlpha(m_over ? f->MouseOverAlpha : f->NormalAlpha);
}

void TAuEffectControl::paintEvent(QPaintEvent *)
{
    QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        paintContent(p);
    }
    QPainter painter(this);
    painter.setOpacity(m_alpha / 100.0);
    painter.drawImage(0, 0, picture);
    painter.setOpacity(1.0);
    if (designMode())
        DrawDesignFrame(painter, rect());
}

// --- Label and text -----------------------------------------------------------

namespace {

void paintEffectText(QPainter &p, const QString &text, const QRect &r, bool wrap, quint8 layout,
                     quint8 alignment, const TFont &font, const TTextEffect &effect)
{
    if (effect.ShadowEnabled) {
        TFont shadow = font;
        shadow.Color = effect.ShadowColor;
        p.save();
        p.setOpacity(std::clamp(effect.ShadowAlpha, 0, 100) / 100.0);
        DrawAlignedText(p, text,
                        r.translated(effect.ShadowOffsetX % 100, effect.ShadowOffsetY % 100), wrap,
                        layout, alignment, shadow);
        p.restore();
    }
    DrawAlignedText(p, text, r, wrap, layout, alignment, font);
}

} // namespace

TAuLabel::TAuLabel(QWidget *parent) : TAuEffectControl(parent)
{
    resize(97, 17);
}

const TFadeParam *TAuLabel::fadeParam() const
{
    const auto *p = propsAs<TAuLabelProps>();
    return p ? &p->FadeParam : nullptr;
}

void TAuLabel::paintContent(QPainter &painter)
{
    if (const auto *p = propsAs<TAuLabelProps>())
        paintEffectText(painter, p->Caption,
                        rect().adjusted(p->Border, p->Border, -p->Border, -p->Border), false,
                        p->Layout, p->Alignment, p->Font, p->Effect);
}

TAuText::TAuText(QWidget *parent) : TAuEffectControl(parent) {}

const TFadeParam *TAuText::fadeParam() const
{
    const auto *p = propsAs<TAuTextProps>();
    return p ? &p->FadeParam : nullptr;
}

void TAuText::paintContent(QPainter &painter)
{
    const auto *p = propsAs<TAuTextProps>();
    if (!p)
        return;
    if (!p->Transparent)
        painter.fillRect(rect(), ToQColor(p->Color));
    const QRect r = rect().adjusted(p->Border, p->Border, -p->Border, -p->Border);
    paintEffectText(painter, p->Lines.join(QLatin1Char('\n')), r, true, 0, p->Alignment, p->Font,
                    p->Effect);
}

// --- Fade button --------------------------------------------------------------

TAuFadeButton::TAuFadeButton(QWidget *parent) : TAuEffectControl(parent)
{
    resize(193, 49);
}

const TFadeParam *TAuFadeButton::fadeParam() const
{
    const auto *p = propsAs<TAuFadeButtonProps>();
    return p ? &p->FadeParam : nullptr;
}

void TAuFadeButton::paintContent(QPainter &painter)
{
    const auto *p = propsAs<TAuFadeButtonProps>();
    if (!p)
        return;
    const QColor back = ToQColor(p->BackColor);
    painter.setPen(QPen(ToQColor(p->BorderColor), 1));
    painter.setBrush(back);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const QImage &img = m_picture.image(p->Picture);
    const int W = width(), H = height(), M = p->Margin, S = p->Space;
    const int w = img.isNull() ? 0 : img.width(), h = img.isNull() ? 0 : img.height();
    QRect text = rect().adjusted(M, M, -M, -M);
    quint8 align = 2, layout = 1;
    QPoint at;
    switch (p->Layout) {
    case ilTop:
        at = {(W - w) / 2, M};
        text.setTop(img.isNull() ? M : M + h + S);
        layout = 0;
        break;
    case ilRight:
        at = {W - M - w, (H - h) / 2};
        text.setRight(img.isNull() ? W - M : at.x() - S);
        align = 1;
        break;
    case ilBottom:
        at = {(W - w) / 2, H - M - h};
        text.setBottom(img.isNull() ? H - M : at.y() - S);
        layout = 2;
        break;
    case ilCenter:
    case ilCenterStretch:
        at = {(W - w) / 2, (H - h) / 2};
        break;
    default:
        at = {M, (H - h) / 2};
        text.setLeft(img.isNull() ? M : M + w + S);
        align = 0;
        break;
    }
    if (!img.isNull()) {
        if (p->Layout == ilCenterStretch)
            painter.drawImage(rect().adjusted(M, M, -M, -M), img);
        else
            painter.drawImage(at, img);
    }
    DrawAlignedText(painter, p->Caption, text, true, layout, align, p->Font);
}

// --- Shape --------------------------------------------------------------------

namespace {

// The outline and fill of the shape codes that draw one (-1 and the others
// leave the object transparent, caption included).
bool shapePath(int shape, int W, int H, int borderWidth, int round, QPainterPath &path)
{
    const int h = borderWidth / 2;
    const QRectF box(QPointF(h + 1, h + 1), QPointF(W - h - 1, H - h - 1));
    switch (shape) {
    case 0:
        path.addRect(box);
        return true;
    case 1:
        path.addRoundedRect(box, round / 2.0, round / 2.0);
        return true;
    case 2:
        path.addEllipse(box);
        return true;
    case 3:
        path.moveTo(h, H / 2);
        path.lineTo(W / 2, h);
        path.lineTo(W - h - 1, H / 2);
        path.lineTo(W / 2, H - h - 1);
        path.closeSubpath();
        return true;
    case 34:
        path.moveTo(h, H / 2);
        path.lineTo(W - h, H / 2);
        return true;
    case 35:
        path.moveTo(W / 2, h);
        path.lineTo(W / 2, H - h);
        return true;
    default:
        return false;
    }
}

struct ShapeLook
{
    TColor color;
    qint32 gradient;
    TColor gradientColor;
    qint32 round;
    qint32 shape;
    qint32 borderWidth;
    TColor borderColor;
};

bool paintShape(QPainter &painter, const QSize &size, const ShapeLook &s)
{
    QPainterPath path;
    const int bw = std::clamp(s.borderWidth, 0, 1000);
    if (!shapePath(s.shape, size.width(), size.height(), bw, std::clamp(s.round, 0, 10000), path))
        return false;
    if (s.gradient >= 1 && s.gradient <= 8) {
        QImage fill(size, QImage::Format_ARGB32_Premultiplied);
        fill.fill(Qt::transparent);
        QPainter fp(&fill);
        PaintGradient(fp, static_cast<TGradientStyle>(s.gradient), s.color, QRect(QPoint(), size),
                      s.gradientColor);
        fp.end();
        painter.save();
        painter.setClipPath(path);
        painter.drawImage(0, 0, fill);
        painter.restore();
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setBrush(s.gradient == 1001 ? QBrush(Qt::NoBrush) : QBrush(ToQColor(s.color)));
    }
    painter.setPen(bw > 0 ? QPen(ToQColor(s.borderColor), bw) : QPen(Qt::NoPen));
    painter.drawPath(path);
    return true;
}

} // namespace

TAuShape::TAuShape(QWidget *parent) : TAuEffectControl(parent) {}

const TFadeParam *TAuShape::fadeParam() const
{
    const auto *p = propsAs<TAuShapeProps>();
    return p ? &p->FadeParam : nullptr;
}

void TAuShape::paintContent(QPainter &painter)
{
    const auto *p = propsAs<TAuShapeProps>();
    if (!p)
        return;
    const QImage &img = m_picture.image(p->Picture);
    const bool drawn = paintShape(painter, size(),
                                  {p->Color, p->Gradient, p->GradientColor, p->Round, p->Shape,
                                   p->BorderWidth, p->BorderColor});
    if (!drawn && p->Shape != -1)
        return;
    if (!img.isNull())
        painter.drawImage(ImagePlacement(rect(), img.size(), false, true, true), img);
    DrawAlignedText(painter, p->Caption,
                    rect().adjusted(p->Margin, p->Margin, -p->Margin, -p->Margin), true, p->Layout,
                    p->Alignment, p->Font);
}

// --- Balloon and note ---------------------------------------------------------

TAuBalloon::TAuBalloon(QWidget *parent) : TAuEffectControl(parent)
{
    resize(193, 65);
    setMinimumSize(40, 40);
}

const TFadeParam *TAuBalloon::fadeParam() const
{
    const auto *p = propsAs<TAuBalloonProps>();
    return p ? &p->FadeParam : nullptr;
}

void TAuBalloon::paintContent(QPainter &painter)
{
    const auto *p = propsAs<TAuBalloonProps>();
    if (!p)
        return;
    const int W = width(), H = height();
    QRect body(0, 0, W - 1, H - 1);
    const int arrow = p->Arrow;
    if (arrow == 3 || arrow == 4)
        body.setTop(18);
    else if (arrow == 5 || arrow == 6)
        body.setRight(W - 19);
    else if (arrow == 7 || arrow == 8)
        body.setBottom(H - 19);
    else if (arrow == 1 || arrow == 2)
        body.setLeft(18);
    QPainterPath path;
    path.addRoundedRect(body, 10, 10);
    QPolygon tip;
    const int L = body.left(), T = body.top(), R = body.right(), B = body.bottom();
    switch (arrow) {
    case 1:
        tip << QPoint(L, B - 30) << QPoint(0, B - 4) << QPoint(L, B - 14);
        break;
    case 2:
        tip << QPoint(L, T + 14) << QPoint(0, T + 4) << QPoint(L, T + 30);
        break;
    case 3:
        tip << QPoint(L + 14, T) << QPoint(L + 4, 0) << QPoint(L + 30, T);
        break;
    case 4:
        tip << QPoint(R - 30, T) << QPoint(R - 4, 0) << QPoint(R - 14, T);
        break;
    case 5:
        tip << QPoint(R, T + 14) << QPoint(W - 1, T + 4) << QPoint(R, T + 30);
        break;
    case 6:
        tip << QPoint(R, B - 30) << QPoint(W - 1, B - 4) << QPoint(R, B - 14);
        break;
    case 7:
        tip << QPoint(R - 30, B) << QPoint(R - 4, H - 1) << QPoint(R - 14, B);
        break;
    case 8:
        tip << QPoint(L + 14, B) << QPoint(L + 4, H - 1) << QPoint(L + 30, B);
        break;
    default:
        break;
    }
    if (!tip.isEmpty()) {
        QPainterPath t;
        t.addPolygon(tip);
        t.closeSubpath();
        path = path.united(t);
    }
    painter.setPen(QPen(ToQColor(p->BorderColor), 1));
    painter.setBrush(ToQColor(p->Color));
    painter.drawPath(path);
    const int m = std::clamp(p->Margin, 0, 1000);
    DrawAlignedText(painter, p->Caption, body.adjusted(m, m, -m, -m), true, p->Layout, p->Alignment,
                    p->Font);
}

TAuNote::TAuNote(QWidget *parent) : TAuEffectControl(parent) {}

const TFadeParam *TAuNote::fadeParam() const
{
    const auto *p = propsAs<TAuNoteProps>();
    return p ? &p->FadeParam : nullptr;
}

void TAuNote::paintContent(QPainter &painter)
{
    const auto *p = propsAs<TAuNoteProps>();
    if (!p)
        return;
    const int g = p->Graphic;
    const bool left = g >= 0 && g <= 3, top = (g >= 3 && g <= 6) || g == 13 || g == 14;
    const bool right = g >= 6 && g <= 9, bottom = g == 0 || (g >= 9 && g <= 11);
    const QRect body(QPoint(left ? 22 : 5, top ? 22 : 5),
                     QPoint(width() - (right ? 22 : 5) - 1, height() - (bottom ? 22 : 5) - 1));
    const qreal round = std::clamp(p->Round, 0, 1000);
    const QColor c = ToQColor(p->BackColor);
    painter.setPen(Qt::NoPen);
    if (p->Shadow) {
        painter.setBrush(QColor(0, 0, 0, 60));
        painter.drawRoundedRect(body.translated(4, 4), round, round);
    }
    if (!p->Flat) {
        painter.setBrush(tint(c, -10));
        painter.drawRoundedRect(body, round, round);
        painter.setBrush(tint(c, 50));
        painter.drawRoundedRect(body.adjusted(1, 1, -1, -1), round, round);
        painter.setBrush(tint(c, 25));
        painter.drawRoundedRect(body.adjusted(2, 2, -2, -2), round, round);
        painter.setBrush(c);
        painter.drawRoundedRect(body.adjusted(3, 3, -3, -3), round, round);
    } else {
        painter.setBrush(c);
        painter.drawRoundedRect(body, round, round);
    }
    if (g == 13 || g == 14) { // a binding at the top
        painter.setBrush(QColor(0x60, 0x60, 0x60));
        const int w = g == 13 ? 60 : 70;
        painter.drawRect((width() - w) / 2, 8, w, 10);
    }
    const int m = std::clamp(p->Margin, 0, 1000);
    QRect text = rect().adjusted(m, m, -m, -m);
    if (left)
        text.setLeft(text.left() + 17);
    if (top)
        text.setTop(text.top() + 17);
    if (right)
        text.setRight(text.right() - 17);
    if (bottom)
        text.setBottom(text.bottom() - 17);
    DrawAlignedText(painter, p->Caption, text, true, 0, p->Alignment, p->Font);
}

// --- Slide show ---------------------------------------------------------------

TAuSlideShow::TAuSlideShow(QWidget *parent) : TAuEffectControl(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &TAuSlideShow::doNext);
}

const TFadeParam *TAuSlideShow::fadeParam() const
{
    const auto *p = propsAs<TAuSlideShowProps>();
    return p ? &p->FadeParam : nullptr;
}

void TAuSlideShow::doApply()
{
    TAuEffectControl::doApply();
    m_files.clear();
    m_index = -1;
    m_image = QImage();
    m_folder.clear();
    const auto *p = propsAs<TAuSlideShowProps>();
    if (p && !p->Folder.isEmpty()) {
        m_folder = ResolvePath(p->Folder, QStringLiteral("SlideShow"), false);
        static const QStringList kinds = {"*.gif", "*.png",  "*.jpg", "*.jpeg", "*.bmp",
                                          "*.tif", "*.tiff", "*.ico", "*.emf",  "*.wmf"};
        m_files = QDir(m_folder).entryList(kinds, QDir::Files);
    }
    restartTimer();
}

void TAuSlideShow::designModeChanged()
{
    restartTimer();
}

void TAuSlideShow::restartTimer()
{
    m_timer.stop();
    const auto *p = propsAs<TAuSlideShowProps>();
    if (p && !designMode() && p->Play && p->Interval > 0)
        m_timer.start(p->Interval);
}

void TAuSlideShow::setIndex(int index)
{
    if (index == m_index || index < 0 || index >= m_files.size())
        return;
    m_index = index;
    QImageReader reader(QDir(m_folder).filePath(m_files[index]));
    const QSize s = reader.size();
    m_image = s.isValid() && s.width() <= 16384 && s.height() <= 16384 ? reader.read() : QImage();
    update();
    fireCustomEvent(QStringLiteral("OnChange"));
}

void TAuSlideShow::doNext()
{
    const auto *p = propsAs<TAuSlideShowProps>();
    if (!p || m_files.isEmpty())
        return;
    if (m_index == int(m_files.size()) - 1)
        setIndex(p->Loop ? 0 : m_index);
    else
        setIndex(m_index + 1);
}

void TAuSlideShow::paintContent(QPainter &painter)
{
    if (!m_image.isNull())
        painter.drawImage(ImagePlacement(rect(), m_image.size(), false, true, true), m_image);
    else if (designMode())
        PaintPlaceholder(painter, rect(), QStringLiteral("Slide show"),
                         m_files.isEmpty() ? QStringLiteral("No pictures in the folder")
                                           : QStringLiteral("%1 pictures").arg(m_files.size()));
}

} // namespace pw
