#pragma once

#include "objects/props/reportprops.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

namespace pw {

// One thing drawn on a laid-out page. Positions are in report pixels (1/96
// inch) from the page's top-left corner.
struct ReportItem
{
    enum Kind
    {
        Text,
        Rich,  // text holds the plain text, html the formatted document
        Shape, // shape, pen and brush below
        Image,
        Frame // only the frame lines
    };
    Kind kind = Text;
    QRectF rect;
    QString text;
    QString html;
    QFont font;
    QColor color = Qt::black;
    QColor background; // invalid = transparent
    int alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    // A value that spreadsheet exports keep as a number.
    bool numeric = false;
    double number = 0;
    TQRFrame frame;
    // Shapes.
    TQRShapeType shape = qrsRectangle;
    QColor penColor = Qt::black;
    Qt::PenStyle penStyle = Qt::SolidLine;
    qreal penWidth = 1;
    QColor brushColor = Qt::white;
    Qt::BrushStyle brushStyle = Qt::SolidPattern;
    // Pictures.
    QImage image;
    bool stretch = false;
    bool center = false;
};

// One printed band: where it stands and which of the page's items it drew.
struct ReportBandRun
{
    TQRBandType type = rbDetail;
    bool subDetail = false;
    QRectF rect;
    int firstItem = 0;
    int itemCount = 0;
    bool repeated = false; // printed on every page or column (headers, footers)
};

struct ReportPage
{
    std::vector<ReportItem> items;
    std::vector<ReportBandRun> bands;
};

// The laid-out report.
struct ReportDocument
{
    QSizeF pageSize{794, 1123};  // report pixels
    QSizeF pageSizeMM{210, 297}; // the same in millimetres
    QString title;
    std::vector<ReportPage> pages;
};

// Report pixels per inch.
constexpr qreal kReportDpi = 96.0;

// Draws one page with the painter's coordinates in report pixels.
void PaintReportPage(QPainter &painter, const ReportPage &page);

} // namespace pw
