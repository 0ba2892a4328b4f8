/*
 * Paints every report object the way the report designer shows it, choosing by the object type of
 * its properties and casting them to the matching property class. The page, bands and shapes draw
 * themselves and return; other items set a text that is drawn word-wrapped with small corner
 * ticks. Image items decode through the member LazyPicture, so repaints reuse the decoded image
 * until the stored bytes change.
 */
#include "objects/widgets/placeholders.h"

#include "common/graphics.h"
#include "common/rtf.h"
#include "objects/props/containerprops.h"
#include "objects/props/reportitemprops.h"
#include "objects/widgets/widgetutil.h"

#include <QPainter>
#include <QTextDocument>

namespace pw {

// --- Report objects -----------------------------------------------------------

TAuReportItem::TAuReportItem(QWidget *parent) : QFrame(parent), TAuControl(this)
{
    resize(100, 17);
}

void TAuReportItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TObjectProps *props = AuObject ? AuObject->Properties.get() : nullptr;
    const TObjectType type = props ? props->objectType() : otRepLabel;
    QString text;
    TColor color = clWhite;
    switch (type) {
    case otReport:
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QColor(0xA0, 0xA0, 0xA0));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    case otRepBand:
    case otRepSubDetailBand: {
        static const char *bands[] = {"Title",        "Page header", "Detail",
                                      "Page footer",  "Summary",     "Group header",
                                      "Group footer", "Sub detail",  "Column header",
                                      "Overlay",      "Wild",        "Child"};
        // Index of "Sub detail": sub-detail bands have no BandType of their own.
        int band = 7;
        if (type == otRepBand)
            band = static_cast<const TAuRepBandProps *>(props)->BandType;
        color = type == otRepBand ? static_cast<const TAuRepBandProps *>(props)->Color
                                  : static_cast<const TAuRepSubDetailBandProps *>(props)->Color;
        painter.fillRect(rect(), ToQColor(color));
        painter.setPen(QColor(0x80, 0x80, 0xC0));
        // A line on the bottom row marks where the band ends.
        painter.drawLine(0, height() - 1, width(), height() - 1);
        painter.drawText(rect().adjusted(2, 0, -2, -2), Qt::AlignLeft | Qt::AlignBottom,
                         QString::fromLatin1(band < 12 ? bands[band] : "Band"));
        return;
    }
    case otRepLabel:
        text = static_cast<const TAuRepLabelProps *>(props)->Caption;
        break;
    case otRepDBText:
        text = static_cast<const TAuRepDBTextProps *>(props)->DataField;
        break;
    case otRepSysData:
        text = static_cast<const TAuRepSysDataProps *>(props)->Text + QStringLiteral("(System)");
        break;
    case otRepExpr:
        text = static_cast<const TAuRepExprProps *>(props)->Expression;
        break;
    case otRepMemo:
        text = static_cast<const TAuRepMemoProps *>(props)->Lines;
        break;
    case otRepShape:
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    case otRepImage: {
        const QImage &img = m_picture.image(static_cast<const TAuRepImageProps *>(props)->Picture);
        // Stretched over the whole item; a picture that fails to decode leaves the item blank
        // under its text.
        if (!img.isNull())
            painter.drawImage(rect(), img);
        break;
    }
    case otRepContainer:
        text = static_cast<const TAuRepContainerProps *>(props)->ContainedObject;
        break;
    case otRepRichText: {
        // The stored rich text itself, clipped to the item as the report prints it.
        const auto *p = static_cast<const TAuRepRichTextProps *>(props);
        QTextDocument doc;
        doc.setDefaultFont(ToQFont(p->Font));
        // Unreadable or empty rich text falls back to the plain "RichText" label.
        if (RtfToDocument(p->Rtf, doc) && !doc.isEmpty()) {
            // Wrapped at the item's width and clipped to it, so longer text is cut off as on the
            // printed page.
            doc.setTextWidth(width());
            doc.drawContents(&painter, rect());
        } else {
            text = QStringLiteral("RichText");
        }
        break;
    }
    default:
        // Other items show their Qt class name with the first five characters dropped.
        text = QString::fromLatin1(metaObject()->className()).mid(5);
        break;
    }
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    // Corner ticks as the report designer shows its items.
    painter.setPen(Qt::black);
    // r and b are the last pixel column and row; each corner gets two 3-pixel strokes.
    const int r = width() - 1, b = height() - 1;
    painter.drawLine(0, 0, 3, 0);
    painter.drawLine(0, 0, 0, 3);
    painter.drawLine(r, 0, r - 3, 0);
    painter.drawLine(r, 0, r, 3);
    painter.drawLine(0, b, 3, b);
    painter.drawLine(0, b, 0, b - 3);
    painter.drawLine(r, b, r - 3, b);
    painter.drawLine(r, b, r, b - 3);
}

} // namespace pw
