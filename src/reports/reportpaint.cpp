/*
 * Renders one laid-out report page with a QPainter. PaintReportPage walks the page's items in
 * order. For each item it fills the background, draws the item by kind, using the helpers for
 * shapes and images, then draws its frame lines. It caches the last font and pen so that
 * consecutive text items set them only on a change. Painter state is saved on entry and restored
 * on exit, so the caller's pen, font and transform survive.
 */
#include "reports/reportpages.h"

#include "common/graphics.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace pw {

namespace {

// Draws each selected side as a line on the rectangle's edge, square-capped so the corners close.
// Nothing is drawn when no side is selected or the style value is 5. Otherwise the pen is solid
// whatever the style, and its width is clamped to 1..100, so a width of 0 still draws 1 pixel
// wide.
void paintFrame(QPainter &p, const ReportItem &it)
{
    const TQRFrame &f = it.frame;
    if (!(f.DrawBottom || f.DrawLeft || f.DrawRight || f.DrawTop) || f.Style == 5)
        return;
    const QColor color = ToQColor(f.Color);
    p.setPen(QPen(color, qBound(1, f.Width, 100), Qt::SolidLine, Qt::SquareCap));
    const QRectF r = it.rect;
    if (f.DrawTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (f.DrawBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
    if (f.DrawLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (f.DrawRight)
        p.drawLine(r.topRight(), r.bottomRight());
}

// Insets the rectangle by half the pen width so the stroke, which is centred on the outline, stays
// inside the item: a 4-pixel pen on a 100 by 50 rect draws a 96 by 46 rect from (2,2). A width of
// 0 or less turns the pen off, and the brush is reset to none on return.
void paintShape(QPainter &p, const ReportItem &it)
{
    QPen pen(it.penColor, it.penWidth, it.penStyle);
    p.setPen(it.penWidth > 0 ? pen : QPen(Qt::NoPen));
    p.setBrush(QBrush(it.brushColor, it.brushStyle));
    const qreal inset = it.penWidth / 2.0;
    const QRectF r = it.rect.adjusted(inset, inset, -inset, -inset);
    switch (it.shape) {
    case qrsRectangle:
        p.drawRect(r);
        break;
    case qrsCircle:
        p.drawEllipse(r);
        break;
    case qrsVertLine:
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    case qrsHorLine:
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case qrsTopAndBottom:
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        break;
    case qrsRightAndLeft:
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.drawLine(r.topRight(), r.bottomRight());
        break;
    case qrsRoundRect:
        // Radii are 12.5 percent of half the width and height, so a 200-wide rectangle gets
        // 12.5-pixel corners horizontally.
        p.drawRoundedRect(r, 12.5, 12.5, Qt::RelativeSize);
        break;
    case qrsLeftDiagonal:
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    case qrsRightDiagonal:
        p.drawLine(r.topRight(), r.bottomLeft());
        break;
    }
    p.setBrush(Qt::NoBrush);
}

// With stretch the image fills the whole rectangle; otherwise it keeps its natural size, either at
// the top-left or centred. The clip, intersected with any clip already set, keeps an oversized
// image inside the item.
void paintImage(QPainter &p, const ReportItem &it)
{
    const QRectF r = it.rect;
    QRectF target;
    if (it.stretch) {
        target = r;
    } else {
        QSizeF size = it.image.size();
        target = QRectF(r.topLeft(), size);
        if (it.center)
            target.moveCenter(r.center());
    }
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.drawImage(target, it.image);
    p.restore();
}

} // namespace

void PaintReportPage(QPainter &p, const ReportPage &page)
{
    // Saved so the font, pen and clip changes below stay local to this call.
    p.save();
    // Font and pen change only where they differ: every change is a command
    // in a PDF.
    QFont font = p.font();
    QColor color;
    bool first = true;
    for (const ReportItem &it : page.items) {
        // Shapes paint their own area with the brush, so their background fill is skipped.
        if (it.background.isValid() && it.kind != ReportItem::Shape)
            p.fillRect(it.rect, it.background);
        switch (it.kind) {
        case ReportItem::Text:
            if (it.text.isEmpty())
                break;
            if (first || it.font != font) {
                font = it.font;
                p.setFont(font);
            }
            // Also resets when the current pen is dashed or wider than 1, as a shape or frame
            // drawn earlier may have left it.
            if (first || it.color != color || p.pen().style() != Qt::SolidLine ||
                p.pen().widthF() > 1) {
                color = it.color;
                p.setPen(color);
            }
            first = false;
            // drawText clips to the rectangle only when the text overflows it.
            p.drawText(it.rect, it.alignment | (it.wordWrap ? Qt::TextWordWrap : 0), it.text);
            break;
        // Laid out afresh for each item at the item's width and drawn from its top-left; the
        // rectangle passed to drawContents limits it to the item's height.
        case ReportItem::Rich: {
            QTextDocument doc;
            doc.setDefaultFont(it.font);
            doc.setHtml(it.html);
            doc.setTextWidth(it.rect.width());
            p.save();
            p.translate(it.rect.topLeft());
            doc.drawContents(&p, QRectF(QPointF(0, 0), it.rect.size()));
            p.restore();
            break;
        }
        case ReportItem::Shape:
            paintShape(p, it);
            break;
        case ReportItem::Image:
            paintImage(p, it);
            break;
        // Frame items draw nothing here; their lines come from the frame step after the switch.
        case ReportItem::Frame:
            break;
        }
        // Every non-text item goes through paintFrame even with no side set, where it returns
        // early. first is raised so the next text item sets font and pen again instead of trusting
        // the cached values.
        if (it.frame.DrawBottom || it.frame.DrawLeft || it.frame.DrawRight || it.frame.DrawTop ||
            it.kind != ReportItem::Text) {
            paintFrame(p, it);
            first = true; // pen and font may have changed
        }
    }
    p.restore();
}

} // namespace pw
