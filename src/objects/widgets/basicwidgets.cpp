/*
 * Qt widgets that show the stored property objects of buttons, images, text, memos, rich text and
 * bevels. doApply copies the properties into the widget, and where the shown text can change,
 * doStore writes it back, comparing against the value last applied so only a real change is
 * stored. The image button, image and bevel paint themselves; the image button and bevel fall back
 * to a default property object when none is attached. Clicks and text changes are passed on
 * through notify and fireCustomEvent.
 */
#include "objects/widgets/basicwidgets.h"

#include "common/graphics.h"
#include "common/rtf.h"
#include "objects/props/basicprops.h"
#include "objects/widgets/widgetutil.h"

#include <QBuffer>
#include <QMovie>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTextBlock>

namespace pw {

// Values: 1 horizontal only, 2 vertical only, 3 both; 0 and any other value turn both off. Bars
// are always on or always off, never shown only as needed.
void ApplyScrollBars(QAbstractScrollArea *area, quint8 scrollBars)
{
    const bool h = scrollBars == 1 || scrollBars == 3;
    const bool v = scrollBars == 2 || scrollBars == 3;
    area->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

namespace {

void applyFrame(QFrame *frame, quint8 borderStyle)
{
    // Any nonzero border style gives a styled panel frame.
    frame->setFrameShape(borderStyle ? QFrame::StyledPanel : QFrame::NoFrame);
}

void applyTextOption(QTextDocument *doc, quint8 alignment, bool wordWrap)
{
    QTextOption option = doc->defaultTextOption();
    // Only the horizontal part of the alignment is used; the vertical argument is 0.
    option.setAlignment(TextAlignment(alignment, 0) & Qt::AlignHorizontal_Mask);
    // With word wrap on, a word too long for the line may also break anywhere.
    option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    doc->setDefaultTextOption(option);
}

} // namespace

// --- Standard button ----------------------------------------------------------

TAuStandardButton::TAuStandardButton(QWidget *parent) : QPushButton(parent), TAuControl(this)
{
    resize(97, 25);
    connect(this, &QPushButton::clicked, this, [this] { notify(ControlEvent::Click); });
}

void TAuStandardButton::doApply()
{
    auto *p = propsAs<TAuStandardButtonProps>();
    if (!p)
        return;
    setText(p->Caption);
    // The applied caption is kept so doStore can tell an edit from the value set here.
    m_shownCaption = p->Caption;
    ApplyFont(this, p->Font);
    setDefault(p->Default);
    // Without TabStop the button still takes focus on a click but not from the Tab key.
    setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TAuStandardButton::doStore()
{
    if (auto *p = propsAs<TAuStandardButtonProps>())
        StoreIfChanged(p->Caption, text(), m_shownCaption);
}

// --- Image button -------------------------------------------------------------

TAuImageButton::TAuImageButton(QWidget *parent) : QAbstractButton(parent), TAuControl(this)
{
    resize(129, 33);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] { notify(ControlEvent::Click); });
}

void TAuImageButton::doApply()
{
    auto *p = propsAs<TAuImageButtonProps>();
    if (!p)
        return;
    setText(p->Caption);
    m_shownCaption = p->Caption;
    SetControlFont(this, p->Font);
}

void TAuImageButton::doStore()
{
    if (auto *p = propsAs<TAuImageButtonProps>())
        StoreIfChanged(p->Caption, text(), m_shownCaption);
}

void TAuImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TAuImageButtonProps defaults;
    const TAuImageButtonProps *p = propsAs<TAuImageButtonProps>();
    if (!p)
        p = &defaults;
    // Hot means hovered and enabled; it selects the over image and font and lets flat styles show
    // a bevel.
    const bool hot = underMouse() && isEnabled();
    const bool flat = p->ButtonStyle == bsNormalFlat || p->ButtonStyle == bsThemesFlat ||
                      p->ButtonStyle == bsTransparent;
    // A transparent button never draws a bevel; flat styles draw it only when hot or pressed, and
    // then with the Flat feature.
    if (p->ButtonStyle != bsTransparent && (!flat || hot || isDown())) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        if (flat)
            option.features |= QStyleOptionButton::Flat;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    }
    // A latched-down button shows the checker of face and highlight colours.
    if (isChecked() && p->ButtonStyle != bsTransparent) {
        const QPalette &pal = palette();
        painter.fillRect(rect().adjusted(2, 2, -2, -2), pal.color(QPalette::Button));
        painter.fillRect(rect().adjusted(2, 2, -2, -2),
                         QBrush(pal.color(QPalette::Light), Qt::Dense4Pattern));
    }
    const bool down = isDown() || isChecked();
    const QImage &over = m_imageOver.image(p->ImageOver);
    const QImage &normal = m_image.image(p->Image);
    // The over look needs the mouse over, the button not down, and an over image; otherwise the
    // normal image and font are used.
    const bool overLook = hot && !down && !over.isNull();
    const QImage &img = overLook ? over : normal;
    const TFont &font = overLook ? p->FontOver : p->Font;
    // Picture and caption move 2 pixels right and down while pressed.
    if (down && p->Slide)
        painter.translate(2, 2);
    // Positions below use the margin M and the space S between picture and caption. Example, left
    // layout: W 129, H 33, M 4, S 4, a 16 by 16 image and a caption 40 by 15 put the image at (4,
    // 8) and the caption at x min(24, 85) = 24, y 9.
    const int W = width(), H = height(), M = p->Margin, S = p->Space;
    const QFont qf = ToQFont(font);
    const QFontMetrics fm(qf);
    const int tw = fm.horizontalAdvance(text()), th = fm.height();
    const int w = img.isNull() ? 0 : img.width(), h = img.isNull() ? 0 : img.height();
    QPoint ip, tp;
    switch (p->Layout) {
    case ilTop:
        ip = {(W - w) / 2, M};
        // The caption sits below the picture but is held above the bottom margin.
        tp = {(W - tw) / 2, std::min(img.isNull() ? M + S : M + h + S, H - M - th)};
        break;
    case ilRight:
        ip = {W - M - w, (H - h) / 2};
        // The caption sits left of the picture, never left of the margin.
        tp = {std::max(img.isNull() ? W - M - S - tw : ip.x() - tw - S, M), (H - th) / 2};
        break;
    case ilBottom:
        ip = {(W - w) / 2, H - M - h};
        tp = {(W - tw) / 2, std::max(img.isNull() ? H - M - S - th : ip.y() - S - th, M)};
        break;
    case ilCenter:
    case ilCenterStretch:
        ip = {(W - w) / 2, (H - h) / 2};
        // Centre layouts put the caption S below the middle, over the picture.
        tp = {(W - tw) / 2, (H - th) / 2 + S};
        break;
    default:
        ip = {M, (H - h) / 2};
        tp = {std::min(img.isNull() ? M + S : M + w + S, W - M - tw), (H - th) / 2};
        break;
    }
    if (!img.isNull()) {
        // Stretch fills the area inside the margin, ignoring the picture's proportions.
        if (p->Layout == ilCenterStretch)
            painter.drawImage(rect().adjusted(M, M, -M, -M), img);
        else
            painter.drawImage(ip, img);
    }
    painter.setFont(qf);
    painter.setPen(isEnabled() ? ToQColor(font.Color)
                               : palette().color(QPalette::Disabled, QPalette::Text));
    // The clip to the inner area is undone by restore, and the slide translation is reset, so the
    // design frame is drawn unclipped and unshifted.
    painter.save();
    painter.setClipRect(rect().adjusted(M, M, -M, -M));
    painter.drawText(QRect(tp, QSize(tw, th)), Qt::AlignLeft | Qt::AlignTop, text());
    painter.restore();
    painter.resetTransform();
    // In design mode only the flat styles get the design frame.
    if (designMode() && flat)
        DrawDesignFrame(painter, rect());
}

// --- Image --------------------------------------------------------------------

TAuImage::TAuImage(QWidget *parent) : QWidget(parent), TAuControl(this)
{
    resize(193, 193);
}

TAuImage::~TAuImage()
{
    delete m_movie;
}

// A movie is kept only in run mode for a GIF picture that decodes and has more than one frame;
// each call first drops any earlier movie, so doApply and a design-mode switch can both call it.
void TAuImage::startMovie()
{
    delete m_movie;
    m_movie = nullptr;
    auto *p = propsAs<TAuImageProps>();
    if (!p || designMode() ||
        p->Picture.ClassName.compare(QLatin1String("TGIFImage"), Qt::CaseInsensitive) != 0 ||
        m_picture.image(p->Picture).isNull())
        return;
    auto *buffer = new QBuffer;
    buffer->setData(p->Picture.Data);
    buffer->open(QIODevice::ReadOnly);
    m_movie = new QMovie(buffer);
    // The buffer becomes a child of the movie so it is freed with it.
    buffer->setParent(m_movie);
    // Single-frame or invalid GIFs go back to the still picture drawn from m_picture.
    if (m_movie->frameCount() == 1 || !m_movie->isValid()) {
        delete m_movie;
        m_movie = nullptr;
        return;
    }
    // Each new frame repaints the widget.
    connect(m_movie, &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
    m_movie->start();
}

void TAuImage::doApply()
{
    auto *p = propsAs<TAuImageProps>();
    if (!p)
        return;
    const QImage &img = m_picture.image(p->Picture);
    // AutoSize resizes to the picture's pixel size, and only when the picture decodes.
    if (p->AutoSize && !img.isNull())
        resize(img.size());
    startMovie();
}

void TAuImage::designModeChanged()
{
    startMovie();
}

void TAuImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (auto *p = propsAs<TAuImageProps>()) {
        // While a movie runs, its current frame takes the place of the stored picture.
        const QImage img = m_movie ? m_movie->currentImage() : m_picture.image(p->Picture);
        if (!img.isNull()) {
            const QRect place =
                ImagePlacement(rect(), img.size(), p->Stretch, p->Proportional, p->Center);
            // A metafile is drawn anew at the shown size rather than scaled.
            const QImage &sized = !m_movie && IsMetafile(p->Picture) && place.size() != img.size()
                                      ? m_sized.image(p->Picture, place.size())
                                      : img;
            // When the metafile cannot be drawn at the new size, the unsized image is scaled into
            // place instead.
            painter.drawImage(place, sized.isNull() ? img : sized);
        } else if (p->Picture.ClassName.compare(QLatin1String("TMetafile"), Qt::CaseInsensitive) ==
                   0)
            PaintPlaceholder(painter, rect(), QStringLiteral("Metafile"), QString());
    }
    if (designMode())
        DrawDesignFrame(painter, rect());
}

// --- Simple text --------------------------------------------------------------

TAuSimpleText::TAuSimpleText(QWidget *parent) : QLabel(parent), TAuControl(this)
{
    resize(97, 17);
    // Plain text with word wrap, so the caption is never read as markup.
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

void TAuSimpleText::doApply()
{
    auto *p = propsAs<TAuSimpleTextProps>();
    if (!p)
        return;
    setText(p->Caption);
    m_shownCaption = p->Caption;
    ApplyFont(this, p->Font);
    setAlignment(TextAlignment(p->Alignment, p->Layout));
    // Transparent stops filling the background so the parent shows through.
    if (p->Transparent)
        setAutoFillBackground(false);
    else
        ApplyBackground(this, p->Color);
}

void TAuSimpleText::doStore()
{
    if (auto *p = propsAs<TAuSimpleTextProps>())
        StoreIfChanged(p->Caption, text(), m_shownCaption);
}

// --- Memo ---------------------------------------------------------------------

TAuMemo::TAuMemo(QWidget *parent) : QPlainTextEdit(parent), TAuControl(this)
{
    resize(193, 193);
    relayFrom(viewport());
    // Any text change raises OnChange, including the one setPlainText makes in doApply.
    connect(this, &QPlainTextEdit::textChanged, this,
            [this] { fireCustomEvent(QStringLiteral("OnChange")); });
}

void TAuMemo::doApply()
{
    auto *p = propsAs<TAuMemoProps>();
    if (!p)
        return;
    setPlainText(LinesToText(p->Lines));
    // The shown lines are taken back from the widget's text rather than from Lines, so doStore
    // compares like with like and a round trip through the text alone is not stored as a change.
    m_shownLines = TextToLines(toPlainText());
    setReadOnly(p->ReadOnly);
    ApplyFont(this, p->Font);
    applyTextOption(document(), p->Alignment, p->WordWrap);
    setLineWrapMode(p->WordWrap ? LineWrapMode::WidgetWidth : LineWrapMode::NoWrap);
    ApplyScrollBars(this, p->ScrollBars);
    ApplyBackground(this, p->Color, QPalette::Base);
    applyFrame(this, p->BorderStyle);
    setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TAuMemo::doStore()
{
    if (auto *p = propsAs<TAuMemoProps>())
        StoreIfChanged(p->Lines, TextToLines(toPlainText()), m_shownLines);
}

// --- Rich text ----------------------------------------------------------------

TAuRichText::TAuRichText(QWidget *parent) : QTextEdit(parent), TAuControl(this)
{
    resize(193, 193);
    setReadOnly(true);
    setAcceptRichText(false);
    relayFrom(viewport());
    // Any change to the document, from code or from the user, marks it edited.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_edited = true; });
}

void TAuRichText::doApply()
{
    auto *p = propsAs<TAuRichTextProps>();
    if (!p)
        return;
    // Bytes that are not RTF show as they are, as a rich edit control shows them.
    if (!RtfToDocument(p->RichText, *document()))
        setPlainText(QString::fromLatin1(p->RichText));
    ApplyFont(this, p->Font);
    applyTextOption(document(), p->Alignment, p->WordWrap);
    setLineWrapMode(p->WordWrap ? LineWrapMode::WidgetWidth : LineWrapMode::NoWrap);
    ApplyScrollBars(this, p->ScrollBars);
    ApplyBackground(this, p->Color, QPalette::Base);
    applyFrame(this, p->BorderStyle);
    setFocusPolicy(p->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    // Cleared last because loading the text above also sets it; doStore then re-encodes only after
    // a later change and otherwise leaves the stored RTF bytes as they are.
    m_edited = false;
}

void TAuRichText::doStore()
{
    auto *p = propsAs<TAuRichTextProps>();
    if (p && m_edited) {
        p->RichText = DocumentToRtf(*document());
        m_edited = false;
    }
}

// --- Bevel --------------------------------------------------------------------

TAuBevel::TAuBevel(QWidget *parent) : QWidget(parent), TAuControl(this)
{
    resize(193, 193);
}

void TAuBevel::paintEvent(QPaintEvent *)
{
    const TAuBevelProps defaults;
    const TAuBevelProps *p = propsAs<TAuBevelProps>();
    if (!p)
        p = &defaults;
    QPainter painter(this);
    const QColor hi = ToQColor(p->HighlightColor), sh = ToQColor(p->ShadowColor);
    // Style 1 lights the top and left edges with the highlight colour; any other style does the
    // reverse.
    const QColor a = p->Style == 1 ? hi : sh; // top/left for raised: highlight
    const QColor b = p->Style == 1 ? sh : hi;
    const int W = width(), H = height();
    auto line = [&](const QColor &c, int x1, int y1, int x2, int y2) {
        painter.setPen(c);
        painter.drawLine(x1, y1, x2, y2);
    };
    // Shapes: 0 box, 1 double frame, 2 top line, 3 bottom line, 4 left line, 5 right line; each
    // two-pixel line pairs the first colour with the second beside it. Any other shape is a
    // spacer, drawn only as a design frame.
    switch (p->Shape) {
    case 0: // box
        line(a, 0, 0, W - 1, 0);
        line(a, 0, 0, 0, H - 1);
        line(b, W - 1, 0, W - 1, H - 1);
        line(b, 0, H - 1, W - 1, H - 1);
        break;
    case 1: // frame
        // The second-colour rectangle sits one pixel down and right, then the first colour is
        // drawn over it, giving an etched double outline.
        painter.setPen(b);
        painter.drawRect(1, 1, W - 2, H - 2);
        painter.setPen(a);
        painter.drawRect(0, 0, W - 2, H - 2);
        break;
    case 2:
        line(a, 0, 0, W - 1, 0);
        line(b, 0, 1, W - 1, 1);
        break;
    case 3:
        line(a, 0, H - 2, W - 1, H - 2);
        line(b, 0, H - 1, W - 1, H - 1);
        break;
    case 4:
        line(a, 0, 0, 0, H - 1);
        line(b, 1, 0, 1, H - 1);
        break;
    case 5:
        line(a, W - 2, 0, W - 2, H - 1);
        line(b, W - 1, 0, W - 1, H - 1);
        break;
    default: // spacer
        if (designMode())
            DrawDesignFrame(painter, rect());
        break;
    }
}

} // namespace pw
