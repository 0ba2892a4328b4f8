/*
 * Fades widgets toward target alpha values and shows the result, either as painted effect text or
 * as a built picture blended in. TFadeObject holds the fade state in m_state, runs the tick timer,
 * and sets targets from enter, leave and press events. Subclasses supply fadeParam, showAlpha and
 * the content text. When the content fades, a new text or slide is held and the object fades out
 * first. applyPendingChange later applies the held change and clears it. The slide show decodes
 * the next file and builds its picture during that fade-out, then swaps it in instead of building
 * again.
 */
#include "objects/widgets/effectwidgets.h"

#include "common/graphics.h"
#include "common/paths.h"
#include "objects/effects/slides.h"
#include "objects/props/effectprops.h"
#include "objects/widgets/widgetutil.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

namespace pw {

namespace {

// Milliseconds between fade ticks, so about 40 ticks a second while a fade runs.
constexpr int kFadeInterval = 25;

// The stored font color goes through ColorToRGB before QColor, so text and captions convert colors
// the same way.
QColor fontColor(const TFont &font)
{
    return ToQColor(ColorToRGB(font.Color));
}

} // namespace

// --- Fading -------------------------------------------------------------------

TFadeObject::TFadeObject(QWidget *parent) : QWidget(parent), TAuControl(this)
{
    resize(193, 193);
    // Parts left unpainted, and a faded picture, let the widgets beneath show through.
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer.setInterval(kFadeInterval);
    connect(&m_timer, &QTimer::timeout, this, &TFadeObject::fadeTick);
    // Our own pointer handling comes before the object's enter and leave
    // lists, which the control's event handling reports.
    installEventFilter(this);
}

// After props are applied, the fade flag and NormalAlpha reset the state, and the resulting alpha
// is shown at once with no tick. Without fade params the state is left as it was, but any running
// fade is still stopped.
void TFadeObject::doApply()
{
    if (const TFadeParam *f = fadeParam()) {
        m_state.setFade(f->Fade);
        m_state.reset(f->NormalAlpha);
    }
    m_timer.stop();
    showAlpha(m_state.fadeAlpha());
}

// A running timer is not started again, because restarting it would push back the next tick.
void TFadeObject::startFade()
{
    if (m_state.fade() && !m_state.atRest() && !m_timer.isActive())
        m_timer.start();
}

// When the state reports a change to the shown alpha, it is painted at once. Otherwise the timer
// carries the alpha toward the new target.
void TFadeObject::setAlpha(int value)
{
    if (m_state.setAlpha(value))
        showAlpha(m_state.fadeAlpha());
    startFade();
}

void TFadeObject::setFade(bool on)
{
    // Setting the same value does nothing, so a repeated call neither stops nor restarts the
    // timer.
    if (m_state.fade() == on)
        return;
    if (m_state.setFade(on))
        showAlpha(m_state.fadeAlpha());
    if (on) {
        startFade();
        return;
    }
    m_timer.stop();
    // Without a fade there is no turning point to wait for.
    if (hasPendingChange())
        emit fadeOver();
}

// Sets the fade direction in the state. Content changes pass false, so the old content fades out
// before it is swapped.
void TFadeObject::doFadeCirculate(bool forward)
{
    m_state.circulate(forward);
    startFade();
}

void TFadeObject::fadeTick()
{
    const TFadeParam *f = fadeParam();
    // Without params both steps are 1. For the text objects, whose painters divide alpha by 100, a
    // step of 5 covers the full range in 20 ticks, which is half a second at 25 ms.
    const FadeTick t = m_state.tick(f ? f->FadeInStep : 1, f ? f->FadeOutStep : 1);
    if (t.changed)
        showAlpha(m_state.fadeAlpha());
    // Ticks at rest change nothing: the timer waits for the next target.
    if (m_state.atRest())
        m_timer.stop();
    // fadeOver is emitted last, after the timer may have stopped, so its handlers see the settled
    // state.
    if (t.fadeOver)
        emit fadeOver();
}

void TFadeObject::setContentText(const QString &text)
{
    // The text is held back only when a fade out would be visible: content fades, fading is on,
    // and alpha is not already 0. A second call before the change is applied replaces the held
    // text.
    if (fadesContent() && m_state.fade() && m_state.fadeAlpha() != 0) {
        m_showText = true;
        m_showTextString = text;
        doFadeCirculate(false);
        return;
    }
    applyText(text);
}

// The file-load flags are cleared here as well. A subclass that uses them must read them before
// calling this.
void TFadeObject::applyPendingChange()
{
    if (m_showText) {
        m_showText = false;
        applyText(std::exchange(m_showTextString, QString()));
    }
    m_loadFile = false;
    m_loadFileName.clear();
}

bool TFadeObject::eventFilter(QObject *watched, QEvent *event)
{
    // In design mode the pointer leaves the alpha alone. The filter never swallows an event: every
    // path returns the base result, so the control's own handling still runs.
    if (watched != this || designMode())
        return QWidget::eventFilter(watched, event);
    const TFadeParam *f = fadeParam();
    const bool mouseAlpha = f && f->MouseAlphaEnabled;
    switch (event->type()) {
    case QEvent::Enter:
        // A disabled object is not marked as under the pointer on enter. Leave still clears the
        // mark, so it can't stay set.
        if (isEnabled()) {
            m_over = true;
            if (mouseAlpha)
                setAlpha(f->MouseOverAlpha);
        }
        break;
    case QEvent::Leave:
        m_over = false;
        if (mouseAlpha)
            setAlpha(f->NormalAlpha);
        break;
    case QEvent::MouseButtonPress:
    // A double click is handled like a press, so the second click also shows MouseDownAlpha.
    case QEvent::MouseButtonDblClick:
        if (mouseAlpha && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            setAlpha(f->MouseDownAlpha);
        break;
    case QEvent::MouseButtonRelease:
        // Releasing outside the object keeps the alpha that Leave already set, instead of
        // returning to MouseOverAlpha.
        if (mouseAlpha && m_over && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            setAlpha(f->MouseOverAlpha);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// --- Text classes -------------------------------------------------------------

TFadeTextObject::TFadeTextObject(QWidget *parent) : TFadeObject(parent) {}

void TFadeTextObject::showAlpha(int alpha)
{
    // Repaints only when the value changes, so repeated ticks at one alpha cost nothing.
    if (alpha != m_shown) {
        m_shown = alpha;
        update();
    }
}

TextEffectLook TFadeTextObject::lookFrom(const TFont &font, const TTextEffect &e) const
{
    TextEffectLook l;
    l.font = ToQFont(font);
    l.color = fontColor(font);
    l.angle = e.Angle;
    l.blur = e.Blur;
    l.noise = e.Noise;
    l.spray = e.Spray;
    l.outline = e.Outline;
    l.horzMirror = e.HorzMirror;
    l.vertMirror = e.VertMirror;
    l.gradual = e.GradualEnabled;
    l.gradualStart = ToQColor(ColorToRGB(e.GradualStartColor));
    l.gradualEnd = ToQColor(ColorToRGB(e.GradualEndColor));
    l.gradualStyle = e.GradualStyle;
    l.shadow = e.ShadowEnabled;
    l.shadowColor = ToQColor(ColorToRGB(e.ShadowColor));
    l.shadowAlpha = e.ShadowAlpha;
    l.shadowBlur = e.ShadowBlur;
    l.shadowX = e.ShadowOffsetX;
    l.shadowY = e.ShadowOffsetY;
    l.texture = e.TextureEnabled;
    l.textureMode = e.TextureMode;
    // The texture image is fetched through m_texture only when textures are on and picture data
    // exists. Otherwise it stays empty.
    if (e.TextureEnabled && !e.TexturePicture.Data.isEmpty())
        l.texturePicture = m_texture.image(e.TexturePicture);
    return l;
}

void TFadeTextObject::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // At alpha 0 nothing of the text is drawn. At 40 the image is drawn at opacity 0.4. The design
    // frame is always drawn fully opaque.
    if (m_shown > 0) {
        const QImage &image = m_cache.image(size(), devicePixelRatioF(), look());
        painter.setOpacity(m_shown / 100.0);
        painter.drawImage(QPointF(0, 0), image);
        painter.setOpacity(1.0);
    }
    if (designMode())
        DrawDesignFrame(painter, rect());
}

TAuLabel::TAuLabel(QWidget *parent) : TFadeTextObject(parent)
{
    // Starting size for a new label.
    resize(97, 17);
}

const TFadeParam *TAuLabel::fadeParam() const
{
    const auto *p = propsAs<TAuLabelProps>();
    return p ? &p->FadeParam : nullptr;
}

QString TAuLabel::contentText() const
{
    const auto *p = propsAs<TAuLabelProps>();
    return p ? p->Caption : QString();
}

// The caption lives in the props, so the next paint's look() picks it up. autoSize then refits the
// widget to the new text.
void TAuLabel::applyText(const QString &text)
{
    if (auto *p = propsAs<TAuLabelProps>()) {
        p->Caption = text;
        autoSize();
        update();
    }
}

TextEffectLook TAuLabel::look() const
{
    const auto *p = propsAs<TAuLabelProps>();
    if (!p)
        return {};
    TextEffectLook l = lookFrom(p->Font, p->Effect);
    l.text = p->Caption;
    l.layout = p->Layout;
    l.alignment = p->Alignment;
    l.border = p->Border;
    return l;
}

void TAuLabel::doApply()
{
    TFadeTextObject::doApply();
    autoSize();
}

// Skipped while props are being applied. doApply calls it once the base apply has finished, so
// sizing uses the final props.
void TAuLabel::autoSize()
{
    const auto *p = propsAs<TAuLabelProps>();
    if (p && p->AutoSize && !applying())
        resize(MeasureTextEffect(look()));
}

TAuText::TAuText(QWidget *parent) : TFadeTextObject(parent) {}

const TFadeParam *TAuText::fadeParam() const
{
    const auto *p = propsAs<TAuTextProps>();
    return p ? &p->FadeParam : nullptr;
}

QString TAuText::contentText() const
{
    const auto *p = propsAs<TAuTextProps>();
    // Lines are joined with newlines here. applyText splits them back with TextToLines, so a round
    // trip keeps the line breaks.
    return p ? p->Lines.join(QLatin1Char('\n')) : QString();
}

void TAuText::applyText(const QString &text)
{
    if (auto *p = propsAs<TAuTextProps>()) {
        p->Lines = TextToLines(text);
        update();
    }
}

TextEffectLook TAuText::look() const
{
    const auto *p = propsAs<TAuTextProps>();
    if (!p)
        return {};
    TextEffectLook l = lookFrom(p->Font, p->Effect);
    l.text = p->Lines.join(QLatin1Char('\n'));
    l.wordWrap = true;
    l.alignment = p->Alignment;
    l.rowPitch = p->RowPitch;
    l.border = p->Border;
    // A transparent text gets no background color, so only the glyphs and their effects are
    // painted.
    if (!p->Transparent)
        l.background = ToQColor(ColorToRGB(p->Color));
    return l;
}

// --- Painted objects ----------------------------------------------------------

TFadePngImage::TFadePngImage(QWidget *parent) : TFadeObject(parent) {}

// Builds the picture at the current widget size and resets the painter's picture state. m_builds
// counts every build or swap.
void TFadePngImage::BuildImage()
{
    m_picture.setSource(buildPicture(size()));
    m_picture.reset();
    ++m_builds;
    update();
}

// Remembers the size at build time, because a picture built for another size must not be swapped
// in.
void TFadePngImage::prepareNext(const QImage &built)
{
    m_prepared = AlphaPicture();
    m_prepared.setSource(built);
    m_preparedSize = size();
}

// Refuses when the widget was resized since prepareNext or nothing was prepared. The caller then
// builds a picture instead.
bool TFadePngImage::usePrepared()
{
    if (m_preparedSize != size() || m_prepared.source().isNull())
        return false;
    // The swap keeps the current blend, so the new picture shows at the alpha the fade has
    // reached.
    const int blend = m_picture.alphaBlend();
    std::swap(m_picture, m_prepared);
    m_picture.setAlphaBlend(blend);
    m_picture.reset();
    m_preparedSize = QSize();
    ++m_builds;
    update();
    // The old full-size picture is let go after this frame, not in it.
    QTimer::singleShot(0, this, [this] {
        if (m_preparedSize.isEmpty())
            m_prepared = AlphaPicture();
    });
    return true;
}

void TFadePngImage::showAlpha(int alpha)
{
    // setAlphaBlend reports whether the blend changed, so an unchanged alpha causes no repaint.
    if (m_picture.setAlphaBlend(alpha))
        update();
}

// m_created marks that props are applied, so resize events before the first apply build nothing.
void TFadePngImage::doApply()
{
    TFadeObject::doApply();
    m_created = true;
    m_oldSizeW = width();
    m_oldSizeH = height();
    BuildImage();
}

void TFadePngImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only a real size change after the first apply rebuilds the picture. Moves and repeated equal
    // sizes do not.
    if (!m_created || (width() == m_oldSizeW && height() == m_oldSizeH))
        return;
    m_oldSizeW = width();
    m_oldSizeH = height();
    BuildImage();
}

void TFadePngImage::paintEvent(QPaintEvent *)
{
    // Moved to a screen of another scale: the picture is made again at its pixels.
    if (m_created && m_picture.source().devicePixelRatio() != devicePixelRatioF())
        BuildImage();
    QPainter painter(this);
    m_picture.paint(painter);
    paintOver(painter);
    if (designMode())
        DrawDesignFrame(painter, rect());
}

CaptionStyle TFadePngImage::captionStyle(const TFont &font) const
{
    return {ToQFont(font), fontColor(font)};
}

// --- Fade button --------------------------------------------------------------

TAuFadeButton::TAuFadeButton(QWidget *parent) : TFadePngImage(parent)
{
    resize(193, 49);
}

const TFadeParam *TAuFadeButton::fadeParam() const
{
    const auto *p = propsAs<TAuFadeButtonProps>();
    return p ? &p->FadeParam : nullptr;
}

QString TAuFadeButton::contentText() const
{
    const auto *p = propsAs<TAuFadeButtonProps>();
    return p ? p->Caption : QString();
}

void TAuFadeButton::applyText(const QString &text)
{
    if (auto *p = propsAs<TAuFadeButtonProps>()) {
        p->Caption = text;
        update();
    }
}

QImage TAuFadeButton::buildPicture(const QSize &size) const
{
    const auto *p = propsAs<TAuFadeButtonProps>();
    // With no props the builder gets fixed default colors, so a bare button still paints
    // something.
    return BuildFadeButtonPicture(size, p ? p->BackColor : 0xFFC080, p ? p->BorderColor : 0xFFEEDD,
                                  devicePixelRatioF());
}

// Places the icon and narrows the caption rectangle by Layout. Example, left layout, 193x49,
// Margin 4, Space 2, 16x16 icon: the icon goes at (4, 16), since (49-16)/2 is 16, and the text
// starts at x 22. Margin and Space are clamped to ±10000 so the width sums can't overflow.
void TAuFadeButton::paintOver(QPainter &painter)
{
    const auto *p = propsAs<TAuFadeButtonProps>();
    if (!p)
        return;
    const QImage &img = m_icon.image(p->Picture);
    const int W = width(), H = height();
    const int M = Bounded(p->Margin, -10000, 10000), S = Bounded(p->Space, -10000, 10000);
    const int w = img.isNull() ? 0 : img.width(), h = img.isNull() ? 0 : img.height();
    QRect text(QPoint(M, M), QPoint(W - M - 1, H - M - 1));
    int align = 2, layout = 1;
    QPoint at;
    switch (p->Layout) {
    case ilTop:
        at = {(W - w) / 2, M};
        text.setTop(img.isNull() ? M : M + h + S);
        layout = 0;
        break;
    case ilRight:
        at = {W - M - w, (H - h) / 2};
        // The text ends Space pixels before the icon, minus one because a QRect's right edge is
        // inclusive.
        text.setRight((img.isNull() ? W - M : at.x() - S) - 1);
        align = 1;
        break;
    case ilBottom:
        at = {(W - w) / 2, H - M - h};
        text.setBottom((img.isNull() ? H - M : at.y() - S) - 1);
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
        // A stretched icon fills the whole area inside the margin, ignoring the computed position.
        if (p->Layout == ilCenterStretch)
            painter.drawImage(QRect(QPoint(M, M), QPoint(W - M - 1, H - M - 1)), img);
        else
            painter.drawImage(at, img);
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawAlignedCaption(painter, p->Caption, text, true, layout, align, captionStyle(p->Font));
}

// --- Shape --------------------------------------------------------------------

TAuShape::TAuShape(QWidget *parent) : TFadePngImage(parent) {}

const TFadeParam *TAuShape::fadeParam() const
{
    const auto *p = propsAs<TAuShapeProps>();
    return p ? &p->FadeParam : nullptr;
}

QString TAuShape::contentText() const
{
    const auto *p = propsAs<TAuShapeProps>();
    return p ? p->Caption : QString();
}

void TAuShape::applyText(const QString &text)
{
    if (auto *p = propsAs<TAuShapeProps>()) {
        p->Caption = text;
        // The shape paints its caption into the built picture, so a new caption needs a rebuild.
        // The button only repaints, because it draws its caption over the picture.
        BuildImage();
    }
}

QImage TAuShape::buildPicture(const QSize &size) const
{
    const auto *p = propsAs<TAuShapeProps>();
    if (!p)
        return BuildShapePicture(size, {}, devicePixelRatioF());
    ShapeLook look{p->Color,
                   p->Gradient,
                   p->GradientColor,
                   p->Round,
                   p->Shape,
                   p->BorderWidth,
                   p->BorderColor,
                   p->Caption,
                   captionStyle(p->Font),
                   p->Alignment,
                   p->Layout,
                   p->Margin,
                   {},
                   false};
    // The picture is used only when it has data. The builder is told the picture has alpha only
    // for the TPngImage class name.
    if (!p->Picture.Data.isEmpty()) {
        look.picture = m_image.image(p->Picture, size);
        look.pictureHasAlpha = p->Picture.ClassName == QLatin1String("TPngImage");
    }
    return BuildShapePicture(size, look, devicePixelRatioF());
}

// --- Balloon and note ---------------------------------------------------------

TAuBalloon::TAuBalloon(QWidget *parent) : TFadePngImage(parent)
{
    resize(193, 65);
    // The balloon can't be shrunk below 40x40.
    setMinimumSize(40, 40);
}

const TFadeParam *TAuBalloon::fadeParam() const
{
    const auto *p = propsAs<TAuBalloonProps>();
    return p ? &p->FadeParam : nullptr;
}

QString TAuBalloon::contentText() const
{
    const auto *p = propsAs<TAuBalloonProps>();
    return p ? p->Caption : QString();
}

void TAuBalloon::applyText(const QString &text)
{
    if (auto *p = propsAs<TAuBalloonProps>()) {
        p->Caption = text;
        BuildImage();
    }
}

QImage TAuBalloon::buildPicture(const QSize &size) const
{
    const auto *p = propsAs<TAuBalloonProps>();
    if (!p)
        return BuildBalloonPicture(size, {}, devicePixelRatioF());
    return BuildBalloonPicture(size,
                               {p->Color, p->BorderColor, p->Arrow, p->Caption,
                                captionStyle(p->Font), p->Alignment, p->Layout, p->Margin},
                               devicePixelRatioF());
}

TAuNote::TAuNote(QWidget *parent) : TFadePngImage(parent) {}

const TFadeParam *TAuNote::fadeParam() const
{
    const auto *p = propsAs<TAuNoteProps>();
    return p ? &p->FadeParam : nullptr;
}

QString TAuNote::contentText() const
{
    const auto *p = propsAs<TAuNoteProps>();
    return p ? p->Caption : QString();
}

void TAuNote::applyText(const QString &text)
{
    if (auto *p = propsAs<TAuNoteProps>()) {
        p->Caption = text;
        BuildImage();
    }
}

QImage TAuNote::buildPicture(const QSize &size) const
{
    const auto *p = propsAs<TAuNoteProps>();
    if (!p)
        return BuildNotePicture(size, {}, devicePixelRatioF());
    return BuildNotePicture(size,
                            {p->BackColor, p->Round, p->Flat, p->Shadow, p->Graphic, p->Caption,
                             captionStyle(p->Font), p->Alignment, p->Margin},
                            devicePixelRatioF());
}

// --- Slide show ---------------------------------------------------------------

TAuSlideShow::TAuSlideShow(QWidget *parent) : TFadePngImage(parent)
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
    TFadePngImage::doApply();
    DoFileList();
    restartTimer();
}

void TAuSlideShow::DoFileList()
{
    // Clears the list, index and path before any early return, so an empty or missing folder
    // leaves no stale slides.
    m_files.clear();
    m_index = -1;
    m_folderPath.clear();
    const auto *p = propsAs<TAuSlideShowProps>();
    if (!p || p->Folder.isEmpty())
        return;
    m_folderPath = ResolvePath(p->Folder, QStringLiteral("SlideShow"), false);
    // Trailing separators are stripped because setIndex adds one. The size check keeps a lone root
    // separator.
    while (m_folderPath.size() > 1 &&
           (m_folderPath.endsWith(QLatin1Char('\\')) || m_folderPath.endsWith(QLatin1Char('/'))))
        m_folderPath.chop(1);
    m_files = SlideFileList(m_folderPath);
}

void TAuSlideShow::designModeChanged()
{
    restartTimer();
}

void TAuSlideShow::restartTimer()
{
    // Stopped first, so design mode, Play off or a bad interval always leaves it stopped.
    m_timer.stop();
    const auto *p = propsAs<TAuSlideShowProps>();
    // An interval of 0 or less shows no next slide rather than spinning.
    if (p && !designMode() && p->Play && p->Interval > 0)
        m_timer.start(p->Interval);
}

QString TAuSlideShow::folder() const
{
    const auto *p = propsAs<TAuSlideShowProps>();
    return p ? p->Folder : QString();
}

void TAuSlideShow::setFolder(const QString &folder)
{
    if (auto *p = propsAs<TAuSlideShowProps>()) {
        p->Folder = folder;
        DoFileList();
    }
}

int TAuSlideShow::interval() const
{
    const auto *p = propsAs<TAuSlideShowProps>();
    return p ? p->Interval : 0;
}

void TAuSlideShow::setInterval(int milliseconds)
{
    if (auto *p = propsAs<TAuSlideShowProps>()) {
        p->Interval = milliseconds;
        // A positive interval only restarts a timer that is already running. It never starts a
        // stopped one.
        if (milliseconds <= 0)
            m_timer.stop();
        else if (m_timer.isActive())
            m_timer.start(milliseconds);
    }
}

void TAuSlideShow::doPlay()
{
    if (const auto *p = propsAs<TAuSlideShowProps>(); p && p->Interval > 0)
        m_timer.start(p->Interval);
}

void TAuSlideShow::doStop()
{
    m_timer.stop();
}

void TAuSlideShow::setIndex(int index)
{
    // The same index, or one outside the list, is ignored, so it neither reloads the slide nor
    // fires OnChange.
    if (index == m_index || index < 0 || index >= m_files.size())
        return;
    m_index = index;
    changeFile(m_folderPath + QDir::separator() + m_files[index]);
}

void TAuSlideShow::loadImageFile(const QString &fileName)
{
    changeFile(fileName);
}

void TAuSlideShow::changeFile(const QString &fileName)
{
    // While the slide is visible with a fade, the file is decoded and its picture built now, and
    // the old slide fades out. A failed decode still fades out, but applyPendingChange then keeps
    // the old image.
    if (fade() && picture().alphaBlend() != 0) {
        // Decoded now, while the old picture fades out, not at the turning point.
        m_pendingDecoded = decode(fileName, m_pendingImage, m_pendingHasAlpha);
        if (m_pendingDecoded)
            prepareNext(slidePicture(size(), m_pendingImage, m_pendingHasAlpha));
        m_loadFile = true;
        m_loadFileName = fileName;
        doFadeCirculate(false);
        return;
    }
    QImage image;
    bool alpha = false;
    // Without a fade, a file that can't be decoded changes nothing and fires no OnChange.
    if (!decode(fileName, image, alpha))
        return;
    m_image = image;
    m_imageHasAlpha = alpha;
    BuildImage();
    fireCustomEvent(QStringLiteral("OnChange"));
}

void TAuSlideShow::applyPendingChange()
{
    // The flags are read before the base call clears them.
    const bool load = m_loadFile;
    const bool decoded = m_pendingDecoded;
    if (load && decoded) {
        m_image = std::exchange(m_pendingImage, QImage());
        m_imageHasAlpha = m_pendingHasAlpha;
    }
    m_pendingDecoded = false;
    const bool text = m_showText;
    TFadePngImage::applyPendingChange();
    // The picture built while the old one faded out is shown as it is.
    if (load && decoded && !text && !usePrepared())
        BuildImage();
    if (load && decoded)
        fireCustomEvent(QStringLiteral("OnChange"));
}

bool TAuSlideShow::decode(const QString &fileName, QImage &image, bool &hasAlpha)
{
    // Pictures too large to show are refused like damaged ones.
    constexpr qint64 kMaxBytes = 256 * 1024 * 1024;
    constexpr int kMaxSide = 16384;
    const QFileInfo info(fileName);
    // Files over 256 MiB are refused before any decoding.
    if (!info.isFile() || info.size() > kMaxBytes)
        return false;
    QImageReader reader(fileName);
    const QSize s = reader.size();
    // The side limit is checked only when the reader reports a size. Otherwise the full read
    // decides.
    if (s.isValid() && (s.width() > kMaxSide || s.height() > kMaxSide))
        return false;
    QImage read = reader.read();
    if (read.isNull())
        return false;
    // Only pictures the reader read as PNG are treated as having alpha.
    hasAlpha = reader.format() == "png";
    image = std::move(read);
    return true;
}

void TAuSlideShow::applyText(const QString &text)
{
    m_caption = text;
    BuildImage();
}

void TAuSlideShow::doNext()
{
    const auto *p = propsAs<TAuSlideShowProps>();
    // Moving on needs a resolved folder. NextSlide gets the current index, which is -1 after a new
    // list, plus the count and the Loop flag.
    if (!p || m_files.isEmpty() || m_folderPath.isEmpty())
        return;
    setIndex(NextSlide(m_index, int(m_files.size()), p->Loop));
}

void TAuSlideShow::doPrior()
{
    const auto *p = propsAs<TAuSlideShowProps>();
    if (!p || m_files.isEmpty())
        return;
    setIndex(PriorSlide(m_index, int(m_files.size()), p->Loop));
}

void TAuSlideShow::doFirst()
{
    if (!m_files.isEmpty() && !m_folderPath.isEmpty())
        setIndex(0);
}

void TAuSlideShow::doLast()
{
    if (!m_files.isEmpty())
        setIndex(int(m_files.size()) - 1);
}

QImage TAuSlideShow::buildPicture(const QSize &size) const
{
    return slidePicture(size, m_image, m_imageHasAlpha);
}

QImage TAuSlideShow::slidePicture(const QSize &size, const QImage &image, bool hasAlpha) const
{
    // Slides use a fixed look: shape -1, no border, and the slide picture with the caption set by
    // applyText.
    ShapeLook look;
    look.color = 0x00FFFF;
    look.gradient = 1001;
    look.shape = -1;
    look.borderWidth = 0;
    look.caption = m_caption;
    look.picture = image;
    look.pictureHasAlpha = hasAlpha;
    return BuildShapePicture(size, look, devicePixelRatioF());
}

void TAuSlideShow::paintOver(QPainter &painter)
{
    // The placeholder appears only in design mode while no image is loaded, and shows how many
    // files the folder gave.
    if (m_image.isNull() && designMode())
        PaintPlaceholder(painter, rect(), QStringLiteral("Slide show"),
                         m_files.isEmpty() ? QStringLiteral("No pictures in the folder")
                                           : QStringLiteral("%1 pictures").arg(m_files.size()));
}

} // namespace pw
