/*
 * Lays out a report object as a `ReportDocument`: pages of positioned items plus band runs, all in
 * report pixels. `ReportEngine::run` builds an `Impl` over the report's props and sources.
 * `Impl::run` derives page geometry, sorts bands by role, links child bands and sub-detail
 * masters, and resolves sum expressions before it walks the records. `measure` and `content` turn
 * a band into items, `place` puts them at the running y, `print` adds column and page breaks, and
 * `finishPage` adds footers, overlays and progress. Data sets are reached only through the sources
 * callbacks; their current record is moved during the run and restored afterwards.
 */
#include "reports/reportengine.h"

#include "common/graphics.h"
#include "common/metafile.h"
#include "common/rtf.h"
#include "database/dataset.h"
#include "database/fieldformat.h"
#include "objects/props/reportitemprops.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QTextDocument>

#include <map>
#include <set>

namespace pw {

namespace {

// `kReportDpi` divided by the 25.4 millimetres in an inch.
constexpr qreal kPixelsPerMM = kReportDpi / 25.4;

struct PaperMM
{
    qreal width, height;
};

// Portrait sizes of the paper list, by ordinal (0 is the default, A4).
constexpr PaperMM kPapers[] = {
    {210, 297},     {215.9, 279.4},  {215.9, 279.4},  {279.4, 431.8}, {431.8, 279.4},
    {215.9, 355.6}, {139.7, 215.9},  {184.15, 266.7}, {297, 420},     {210, 297},
    {210, 297},     {148, 210},      {250, 354},      {182, 257},     {215.9, 330.2},
    {215, 275},     {254, 355.6},    {279.4, 431.8},  {215.9, 279.4}, {98.4, 225.4},
    {104.8, 241.3}, {114.3, 263.5},  {120.7, 279.4},  {127, 292.1},   {431.8, 558.8},
    {558.8, 863.6}, {863.6, 1117.6},
};

// Gives null when the object has no props or its props are of another class, because
// `dynamic_cast` of a null pointer is null.
template <class P> P *propsOf(TAuObject &o)
{
    return dynamic_cast<P *>(o.Properties.get());
}

bool isBand(const TAuObject &o)
{
    return o.ObjectType == otRepBand || o.ObjectType == otRepSubDetailBand;
}

// Falls back to `rbSubDetail` when the props are not `TAuRepBandProps`.
TQRBandType bandType(TAuObject &o)
{
    if (auto *b = propsOf<TAuRepBandProps>(o))
        return b->BandType;
    return rbSubDetail;
}

// Size is in points: it is clamped to at least 1, scaled by `kReportDpi / 72` and rounded, and the
// result is at least 1 pixel.
QFont toFont(const TFont &f)
{
    QFont font(f.Name);
    // Pixel sizes keep text the same size on every device the page is drawn on.
    font.setPixelSize(qMax(1, qRound(qMax(1, f.Size) * kReportDpi / 72.0)));
    font.setBold(f.Style & TFont::fsBold);
    font.setItalic(f.Style & TFont::fsItalic);
    font.setUnderline(f.Style & TFont::fsUnderline);
    font.setStrikeOut(f.Style & TFont::fsStrikeOut);
    return font;
}

// Any value other than right or center maps to left, and text is always aligned to the top.
int toAlignment(quint8 a)
{
    const int h = a == kRepAlignRight    ? Qt::AlignRight
                  : a == kRepAlignCenter ? Qt::AlignHCenter
                                         : Qt::AlignLeft;
    return h | Qt::AlignTop;
}

// Values outside 1 to 5, including 0, give a solid line.
Qt::PenStyle toPenStyle(quint8 s)
{
    switch (s) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

// 0 and any value of 8 or more give a solid fill.
Qt::BrushStyle toBrushStyle(quint8 s)
{
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                            Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern};
    return s < 8 ? styles[s] : Qt::SolidPattern;
}

// Metafile data goes straight to `MetafileToImage`. Other data tries Qt's image formats first and
// falls back to metafile decoding only when that fails and `ProbeMetafile` accepts the bytes.
// Empty input gives a null image, which `pictureItem` marks to skip.
QImage decodePicture(const QByteArray &bytes, bool metafile)
{
    if (bytes.isEmpty())
        return {};
    if (metafile)
        return MetafileToImage(bytes);
    QImage image = QImage::fromData(bytes);
    if (image.isNull() && ProbeMetafile(bytes))
        image = MetafileToImage(bytes);
    return image;
}

} // namespace

// Matches "SUM(" case-insensitively after trimming. For " sum(Orders.Lines.Total) " it yields set
// "Orders" and field "Lines.Total"; the field is not trimmed. On a false return the outputs are
// either untouched or partly written.
bool ParseSumExpression(const QString &expression, QString &dataSet, QString &field)
{
    const QString e = expression.trimmed();
    if (!e.startsWith(QLatin1String("SUM("), Qt::CaseInsensitive) || !e.endsWith(u')'))
        return false;
    // The data-set name is an identifier; the field name may hold dots and
    // brackets of its own, so split at the first dot only.
    const QString inner = e.mid(4, e.size() - 5);
    // inner is the text between "SUM(" and the final ")": "SUM(A.B)" has length 8, so mid(4, 3)
    // gives "A.B".
    const int dot = inner.indexOf(u'.');
    // dot <= 0 rejects both a missing dot (-1) and a leading dot; a trailing dot would leave no
    // field.
    if (dot <= 0 || dot == inner.size() - 1)
        return false;
    dataSet = inner.left(dot).trimmed();
    field = inner.mid(dot + 1);
    return !dataSet.isEmpty() && !field.isEmpty();
}

// An ordinal inside `kPapers` picks a stored size; any other ordinal uses `PageWidth` and
// `PageLength` in millimetres.
QSizeF ReportPageSizeMM(const TAuReportProps &r)
{
    QSizeF size;
    const size_t n = sizeof kPapers / sizeof kPapers[0];
    if (r.PaperSize < n)
        size = QSizeF(kPapers[r.PaperSize].width, kPapers[r.PaperSize].height);
    else
        size = QSizeF(r.PageWidth.toDouble(), r.PageLength.toDouble());
    // Written as a negated range test so that a NaN width or length also falls back to 210 by 297.
    if (!(size.width() >= 10 && size.width() <= 5000 && size.height() >= 10 &&
          size.height() <= 5000))
        size = QSizeF(210, 297);
    // Orientation 1 swaps the sides, e.g. 210×297 becomes 297×210.
    if (r.Orientation == 1)
        size.transpose();
    return size;
}

// --- Layout -----------------------------------------------------------------

struct ReportEngine::Impl
{
    // `Impl` lives only inside `ReportEngine::run`, so these references stay valid for the whole
    // layout.
    TAuObject &report;
    TAuReportProps &props;
    ReportSources &sources;
    QDateTime now;
    // Set by run; `page()` needs `startPage` to have added at least one page.
    ReportDocument *doc = nullptr;

    // Page geometry in report pixels.
    qreal pageW = 0, pageH = 0, left = 0, right = 0, top = 0, bottom = 0;
    // Flowing bands go into columns; full-width bands ignore column and span the margins.
    int columns = 1;
    qreal columnW = 0, columnSpace = 0;

    // Bands by role.
    std::vector<TAuObject *> pageHeaders, titles, columnHeaders, groupHeaders, details,
        groupFooters, summaries, pageFooters, overlays, subDetails;
    // Maps a band with `HasChild` to the child band that follows it, so printing the parent also
    // prints the child.
    std::map<TAuObject *, TAuObject *> childOf;
    std::map<TAuObject *, TAuObject *> masterOf; // sub-detail -> master band, null = report
    // Stays null unless the report has a detail band and the sources resolve the report's
    // `DataSetName`.
    DataSet *mainSet = nullptr;

    // Running state.
    int pageNo = 0;
    int column = 0;
    // Top of the next band in report pixels, measured from the page top.
    qreal y = 0;
    qreal columnTop = 0;
    bool bodyEmpty = true; // nothing printed yet below the headers of this column
    bool columnHeaderDone = false;
    // Total stored height of the page footers, kept free at the bottom of every page for flowing
    // bands.
    qreal footerHeight = 0;
    // Shown by system-data items; `detailNo` counts from 1.
    int detailNo = 0;
    int detailCount = 0;
    // Share of records done, reported to the progress callback for pages before the last.
    int percent = 0;
    // Set when the progress callback returns false; print and the record loops stop at once.
    bool cancelled = false;

    // Running total of one expression item; valid only when its SUM names a set the sources know
    // and a field of that set.
    struct Sum
    {
        DataSet *set = nullptr;
        int field = -1;
        double value = 0;
        bool valid = false;
    };
    // Every expression item in the report has an entry, keyed by its object.
    std::map<TAuObject *, Sum> sums;
    // Fonts by item: making a QFont is dear and items print many times.
    std::map<const TFont *, QFont> fonts;

    // Keyed by the `TFont` address, so an entry is reused only for the same props object;
    // `std::map` insertions do not move elements, so returned references stay valid.
    const QFont &fontOf(const TFont &f)
    {
        auto it = fonts.find(&f);
        if (it == fonts.end())
            it = fonts.emplace(&f, toFont(f)).first;
        return it->second;
    }

    Impl(TAuObject &r, TAuReportProps &p, ReportSources &s) : report(r), props(p), sources(s) {}

    // Empty names and sources without a `dataSet` callback give null without calling out.
    DataSet *dataSetNamed(const QString &name) const
    {
        if (name.isEmpty() || !sources.dataSet)
            return nullptr;
        return sources.dataSet(name);
    }

    // The last page started.
    ReportPage &page() { return doc->pages.back(); }

    // Only direct children of the report that are bands with props take part. A band with
    // `HasChild` joins a queue, and each later `rbChild` band becomes the child of the oldest
    // waiting band. A child band with no waiting band is dropped. Sub-detail bands then look for
    // their master among the other sub-detail bands by `ObjectName`, and the last match wins. No
    // match leaves the master null, so the band prints with the main record.
    void collectBands()
    {
        std::vector<TAuObject *> waiting; // bands that want a child
        for (TAuObject &o : report.Objects) {
            if (!isBand(o) || !o.Properties)
                continue;
            if (o.ObjectType == otRepSubDetailBand) {
                subDetails.push_back(&o);
            } else {
                switch (bandType(o)) {
                case rbTitle:
                    titles.push_back(&o);
                    break;
                case rbPageHeader:
                    pageHeaders.push_back(&o);
                    break;
                case rbDetail:
                    details.push_back(&o);
                    break;
                case rbPageFooter:
                    pageFooters.push_back(&o);
                    break;
                case rbSummary:
                    summaries.push_back(&o);
                    break;
                case rbGroupHeader:
                    groupHeaders.push_back(&o);
                    break;
                case rbGroupFooter:
                    groupFooters.push_back(&o);
                    break;
                case rbColumnHeader:
                    columnHeaders.push_back(&o);
                    break;
                case rbOverlay:
                    overlays.push_back(&o);
                    break;
                case rbChild:
                    if (!waiting.empty()) {
                        childOf[waiting.front()] = &o;
                        waiting.erase(waiting.begin());
                    }
                    break;
                default:
                    break;
                }
            }
            bool hasChild = false;
            if (auto *b = propsOf<TAuRepBandProps>(o))
                hasChild = b->HasChild;
            else if (auto *s = propsOf<TAuRepSubDetailBandProps>(o))
                hasChild = s->HasChild;
            if (hasChild)
                waiting.push_back(&o);
        }
        for (TAuObject *s : subDetails) {
            auto *p = propsOf<TAuRepSubDetailBandProps>(*s);
            TAuObject *master = nullptr;
            if (!p->MasterBandName.isEmpty())
                for (TAuObject *other : subDetails)
                    if (other != s && other->ObjectName == p->MasterBandName)
                        master = other;
            masterOf[s] = master;
        }
    }

    // Walks the whole tree under parent, so expression items inside nested bands get a sum too;
    // items that are not a SUM, or name an unknown set or field, get an invalid entry.
    void collectSums(TAuObject &parent)
    {
        for (TAuObject &o : parent.Objects) {
            if (o.ObjectType == otRepExpr) {
                Sum sum;
                QString set, field;
                if (auto *e = propsOf<TAuRepExprProps>(o);
                    e && ParseSumExpression(e->Expression, set, field)) {
                    sum.set = dataSetNamed(set);
                    if (sum.set)
                        sum.field = sum.set->fieldIndex(field);
                    sum.valid = sum.set && sum.field >= 0;
                }
                sums[&o] = sum;
            }
            collectSums(o);
        }
    }

    // Adds the current record's value to each valid sum over this set, skipping nulls and values
    // that do not convert to a number. Callers run it as each record is reached, so a sum in a
    // detail band shows the running total up to and including that record.
    void addToSums(DataSet *set)
    {
        for (auto &[item, sum] : sums)
            if (sum.valid && sum.set == set) {
                const QVariant v = set->value(set->recNo(), sum.field);
                bool ok = false;
                const double d = v.toDouble(&ok);
                if (ok && !v.isNull())
                    sum.value += d;
            }
    }

    // --- Pages ---------------------------------------------------------------

    bool fullWidth(TAuObject *band)
    {
        // Sub-detail, detail, column header, group and child bands run inside the current column;
        // every other band type spans the page between the margins.
        if (band->ObjectType == otRepSubDetailBand)
            return false;
        switch (bandType(*band)) {
        case rbDetail:
        case rbColumnHeader:
        case rbGroupHeader:
        case rbGroupFooter:
        case rbChild:
            return false;
        default:
            return true;
        }
    }

    // Column n starts n × (columnW + columnSpace) right of the left margin, e.g. columnW 300,
    // space 20, column 2 gives left + 640.
    qreal bandX(TAuObject *band) const
    {
        return const_cast<Impl *>(this)->fullWidth(band) ? left
                                                         : left + column * (columnW + columnSpace);
    }

    qreal bandW(TAuObject *band) const
    {
        return const_cast<Impl *>(this)->fullWidth(band) ? pageW - left - right : columnW;
    }

    // Lowest y a flowing band may reach; below it lie the reserved page-footer strip and the
    // bottom margin.
    qreal limit() const { return pageH - bottom - footerHeight; }

    // Page headers print on every page except the first, which gets them only with
    // `qroFirstPageHeader`; titles print only on page 1. Both take their child chains, and the
    // column area starts below them.
    void startPage()
    {
        doc->pages.emplace_back();
        ++pageNo;
        column = 0;
        y = top;
        if (pageNo > 1 || (props.Options & qroFirstPageHeader))
            for (TAuObject *b : pageHeaders)
                placeWithChildren(b, true);
        if (pageNo == 1)
            for (TAuObject *b : titles)
                placeWithChildren(b, false);
        columnTop = y;
        startColumn();
    }

    // Every column on a page starts at the same `columnTop` and repeats the column headers.
    void startColumn()
    {
        y = columnTop;
        for (TAuObject *b : columnHeaders)
            placeWithChildren(b, true);
        bodyEmpty = true;
    }

    // Page footers go into the reserved strip and are left off the last page unless
    // `qroLastPageFooter` is set. Overlays are placed from the top margin after everything else,
    // so they come last in the page's items. The progress callback gets the page count and 100 on
    // the last page; a false return cancels the run.
    void finishPage(bool last)
    {
        if (doc->pages.empty())
            return;
        if (!last || (props.Options & qroLastPageFooter)) {
            y = pageH - bottom - footerHeight;
            for (TAuObject *b : pageFooters)
                place(b, true);
        }
        y = top;
        for (TAuObject *b : overlays)
            place(b, true);
        if (sources.progress && !sources.progress(int(doc->pages.size()), last ? 100 : percent))
            cancelled = true;
    }

    // Uses the next column while one is left; otherwise it closes the page and starts a new one at
    // column 0.
    void newColumnOrPage()
    {
        if (column + 1 < columns) {
            ++column;
            startColumn();
            return;
        }
        finishPage(false);
        startPage();
    }

    // Prints a band that flows with the records: breaks to a new column or
    // page first when it asks for one or does not fit.
    void print(TAuObject *band)
    {
        if (cancelled)
            return;
        bool newPage = false, newColumn = false, alignBottom = false;
        if (auto *b = propsOf<TAuRepBandProps>(*band)) {
            newPage = b->ForceNewPage;
            newColumn = b->ForceNewColumn;
            alignBottom = b->AlignToBottom;
        } else if (auto *s = propsOf<TAuRepSubDetailBandProps>(*band)) {
            newPage = s->ForceNewPage;
            newColumn = s->ForceNewColumn;
            alignBottom = s->AlignToBottom;
        }
        // Forced breaks are ignored while nothing has printed below the headers, so a band that
        // asks for a new page at the top of a fresh one does not leave a blank page.
        if (!bodyEmpty && newPage) {
            finishPage(false);
            startPage();
        } else if (!bodyEmpty && newColumn) {
            newColumnOrPage();
        }
        std::vector<Content> items;
        qreal h = measure(band, items);
        // The `bodyEmpty` test lets a band taller than a whole column be placed, overflowing,
        // instead of breaking again and again.
        if (!bodyEmpty && y + h > limit()) {
            newColumnOrPage();
            h = measure(band, items); // page numbers changed
        }
        // `AlignToBottom` only moves a band down, so that it ends exactly at the limit.
        if (alignBottom && y + h < limit())
            y = limit() - h;
        place(band, false, h, items);
        bodyEmpty = false;
        // The child band flows after its parent and may break to a new column or page on its own.
        if (auto it = childOf.find(band); it != childOf.end())
            print(it->second);
    }

    // --- Items ---------------------------------------------------------------

    struct Content
    {
        ReportItem item;
        qreal height = 0; // stretched height, 0 = as stored
        bool stretch = false;
        // Set for objects without props, unknown types and null images; place leaves such items
        // out.
        bool skip = false;
    };

    // Returns empty text when the set is missing, closed, on no record or lacks the field. numeric
    // and number are written only for a non-null value of a numeric field type, so callers must
    // preset them.
    QString fieldText(DataSet *set, const QString &fieldName, const QString &mask, bool *numeric,
                      double *number)
    {
        if (!set || !set->active() || set->recNo() < 0)
            return {};
        const int f = set->fieldIndex(fieldName);
        if (f < 0)
            return {};
        const int row = set->recNo();
        const QVariant v = set->value(row, f);
        const TFieldType type = set->field(f).type;
        if (IsNumericFieldType(type) && !v.isNull()) {
            *numeric = true;
            *number = v.toDouble();
        }
        if (!mask.isEmpty())
            return FormatFieldText(mask, type, v, set->text(row, f));
        return set->displayText(row, f);
    }

    // Uses the default locale's short formats and the time fixed when the engine was made, so
    // every page shows the same time. The prefix Text goes before the value; an unknown Data
    // leaves only the prefix.
    QString sysText(const TAuRepSysDataProps &p)
    {
        const QLocale locale;
        QString value;
        switch (p.Data) {
        case qrsTime:
            value = locale.toString(now.time(), QLocale::ShortFormat);
            break;
        case qrsDate:
            value = locale.toString(now.date(), QLocale::ShortFormat);
            break;
        case qrsDateTime:
            value = locale.toString(now, QLocale::ShortFormat);
            break;
        case qrsPageNumber:
            value = QString::number(pageNo);
            break;
        case qrsReportTitle:
            value = props.ReportTitle;
            break;
        case qrsDetailCount:
            value = QString::number(detailCount);
            break;
        case qrsDetailNo:
            value = QString::number(detailNo);
            break;
        }
        return p.Text + value;
    }

    // The stretch height is measured at the item's width with unbounded height, so `content` must
    // set the rect first. The result goes to `Content.height`, and place applies it only when it
    // is taller than the stored height.
    void textItem(Content &c, const QString &text, const TFont &font, quint8 align, TColor color,
                  bool transparent, const TQRFrame &frame, bool wrap, bool stretch)
    {
        ReportItem &it = c.item;
        it.kind = ReportItem::Text;
        it.text = text;
        it.font = fontOf(font);
        it.color = ToQColor(font.Color);
        it.background = transparent ? QColor() : ToQColor(color);
        it.alignment = toAlignment(align);
        it.wordWrap = wrap;
        it.frame = frame;
        c.stretch = stretch;
        if (stretch) {
            const QFontMetricsF fm(it.font);
            const QRectF need = fm.boundingRect(QRectF(0, 0, qMax<qreal>(1, it.rect.width()), 1e6),
                                                it.alignment | (wrap ? Qt::TextWordWrap : 0), text);
            c.height = need.height();
        }
    }

    // A null image marks the content to skip, so a missing picture leaves no item and no frame.
    void pictureItem(Content &c, const QImage &image, bool center, bool stretch)
    {
        c.item.kind = ReportItem::Image;
        c.item.image = image;
        c.item.center = center;
        c.item.stretch = stretch;
        c.skip = image.isNull();
    }

    // The item rect is relative to the band and is at least 1 by 1. The props are cast by
    // `ObjectType` alone, so each object type must carry its matching props class.
    Content content(TAuObject &o)
    {
        Content c;
        c.item.rect = QRectF(o.Left, o.Top, qMax(1, o.Width), qMax(1, o.Height));
        TObjectProps *raw = o.Properties.get();
        if (!raw) {
            c.skip = true;
            return c;
        }
        switch (o.ObjectType) {
        case otRepLabel: {
            auto &p = static_cast<TAuRepLabelProps &>(*raw);
            textItem(c, p.Caption, p.Font, p.Alignment, p.Color, p.Transparent, p.Frame, p.WordWrap,
                     p.AutoStretch);
            break;
        }
        case otRepDBText: {
            auto &p = static_cast<TAuRepDBTextProps &>(*raw);
            bool numeric = false;
            double number = 0;
            const QString text =
                fieldText(dataSetNamed(p.DataSetName), p.DataField, p.Mask, &numeric, &number);
            textItem(c, text, p.Font, p.Alignment, p.Color, p.Transparent, p.Frame, p.WordWrap,
                     p.AutoStretch);
            c.item.numeric = numeric;
            c.item.number = number;
            break;
        }
        case otRepSysData: {
            auto &p = static_cast<TAuRepSysDataProps &>(*raw);
            textItem(c, sysText(p), p.Font, p.Alignment, p.Color, p.Transparent, p.Frame, false,
                     false);
            // These count as numbers only without a prefix text, and the number is read back from
            // the formatted text.
            if (p.Data == qrsPageNumber || p.Data == qrsDetailCount || p.Data == qrsDetailNo) {
                c.item.numeric = p.Text.isEmpty();
                c.item.number = c.item.text.toDouble();
            }
            break;
        }
        case otRepExpr: {
            auto &p = static_cast<TAuRepExprProps &>(*raw);
            QString text;
            const auto it = sums.find(&o);
            if (it != sums.end() && it->second.valid) {
                const double v = it->second.value;
                // Without a mask the total prints with up to 15 significant digits, e.g. 0.1 + 0.2
                // shows as 0.3 rather than 0.30000000000000004.
                text = p.Mask.isEmpty() ? QString::number(v, 'g', 15) : FormatFloat(p.Mask, v);
                c.item.numeric = true;
                c.item.number = v;
            }
            const bool numeric = c.item.numeric;
            const double number = c.item.number;
            textItem(c, text, p.Font, p.Alignment, p.Color, p.Transparent, p.Frame, p.WordWrap,
                     p.AutoStretch);
            c.item.numeric = numeric;
            c.item.number = number;
            break;
        }
        case otRepMemo: {
            auto &p = static_cast<TAuRepMemoProps &>(*raw);
            QString text = p.Lines;
            // Line ends stored as CR LF become a single LF before measuring and drawing.
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            textItem(c, text, p.Font, p.Alignment, p.Color, p.Transparent, p.Frame, p.WordWrap,
                     p.AutoStretch);
            break;
        }
        case otRepRichText: {
            auto &p = static_cast<TAuRepRichTextProps &>(*raw);
            richItem(c, p.Rtf, p.Font, p.Alignment, p.Color, p.Frame, p.AutoStretch);
            break;
        }
        case otRepDBRichText: {
            auto &p = static_cast<TAuRepDBRichTextProps &>(*raw);
            QByteArray bytes;
            DataSet *set = dataSetNamed(p.DataSetName);
            if (set && set->active() && set->recNo() >= 0) {
                const int f = set->fieldIndex(p.DataField);
                if (f >= 0) {
                    const QVariant v = set->value(set->recNo(), f);
                    // A byte-array value is used as is; any other value is encoded from its string
                    // form as UTF-8. `richItem` then decides between RTF and plain text.
                    bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray()
                                                                : v.toString().toUtf8();
                }
            }
            richItem(c, bytes, p.Font, p.Alignment, p.Color, p.Frame, p.AutoStretch);
            break;
        }
        case otRepShape: {
            auto &p = static_cast<TAuRepShapeProps &>(*raw);
            ReportItem &it = c.item;
            it.kind = ReportItem::Shape;
            it.shape = p.Shape;
            it.penColor = ToQColor(p.PenColor);
            it.penStyle = toPenStyle(p.PenStyle);
            it.penWidth = qBound(0, p.PenWidth, 100);
            it.brushColor = ToQColor(p.BrushColor);
            it.brushStyle = toBrushStyle(p.BrushStyle);
            it.frame = p.Frame;
            break;
        }
        case otRepImage: {
            auto &p = static_cast<TAuRepImageProps &>(*raw);
            // Only the class name `TMetafile` forces metafile decoding; any other class goes
            // through image detection.
            const bool meta =
                p.Picture.ClassName.compare(QLatin1String("TMetafile"), Qt::CaseInsensitive) == 0;
            pictureItem(c, decodePicture(p.Picture.Data, meta), p.Center, p.Stretch);
            break;
        }
        case otRepDBImage: {
            auto &p = static_cast<TAuRepDBImageProps &>(*raw);
            QImage image;
            DataSet *set = dataSetNamed(p.DataSetName);
            if (set && set->active() && set->recNo() >= 0) {
                const int f = set->fieldIndex(p.DataField);
                if (f >= 0) {
                    const QVariant v = set->value(set->recNo(), f);
                    // Values of other types leave a null image, so the item is skipped.
                    if (v.typeId() == QMetaType::QByteArray)
                        image = decodePicture(v.toByteArray(), false);
                }
            }
            pictureItem(c, image, p.Center, p.Stretch);
            c.item.frame = p.Frame;
            break;
        }
        case otRepContainer: {
            auto &p = static_cast<TAuRepContainerProps &>(*raw);
            QImage image;
            // A snapshot only in reports without a data set; the stored
            // picture of a container is empty.
            if (!mainSet && sources.snapshot && !p.ContainedObject.isEmpty())
                image = sources.snapshot(p.ContainedObject);
            pictureItem(c, image, p.Center, p.Stretch);
            break;
        }
        default:
            c.skip = true;
            break;
        }
        return c;
    }

    // Bytes that start with "{\rtf" and convert become the document; anything else, including RTF
    // that fails to convert, is shown as plain UTF-8 text. The item keeps both HTML and plain
    // text. With stretching, the document's height at the item's width becomes `Content.height`.
    // The background is never transparent here.
    void richItem(Content &c, const QByteArray &bytes, const TFont &font, quint8 align,
                  TColor color, const TQRFrame &frame, bool stretch)
    {
        ReportItem &it = c.item;
        it.kind = ReportItem::Rich;
        it.font = fontOf(font);
        it.color = ToQColor(font.Color);
        it.background = ToQColor(color);
        it.alignment = toAlignment(align);
        it.wordWrap = true;
        it.frame = frame;
        QTextDocument doc;
        doc.setDefaultFont(it.font);
        if (!bytes.startsWith("{\\rtf") || !RtfToDocument(bytes, doc))
            doc.setPlainText(QString::fromUtf8(bytes));
        doc.setTextWidth(it.rect.width());
        it.html = doc.toHtml();
        it.text = doc.toPlainText();
        c.stretch = stretch;
        if (stretch)
            c.height = doc.size().height();
    }

    // The items of a band and its height with its stretching items.
    qreal measure(TAuObject *band, std::vector<Content> &items)
    {
        items.clear();
        // Starts from the stored height. A stretching item can only grow the band, to its top plus
        // its measured height. Nested bands are not turned into items.
        qreal h = qMax(0, band->Height);
        for (TAuObject &o : band->Objects) {
            if (isBand(o))
                continue;
            items.push_back(content(o));
            const Content &c = items.back();
            if (c.stretch && c.height > o.Height)
                h = qMax(h, o.Top + c.height);
        }
        return h;
    }

    // Bands at fixed places (headers, titles) take their children along.
    void placeWithChildren(TAuObject *band, bool repeated)
    {
        // Chains longer than 100 bands are cut off.
        for (int depth = 0; band && depth < 100; ++depth) {
            place(band, repeated);
            const auto it = childOf.find(band);
            band = it == childOf.end() ? nullptr : it->second;
        }
    }

    void place(TAuObject *band, bool repeated)
    {
        std::vector<Content> items;
        const qreal height = measure(band, items);
        place(band, repeated, height, items);
    }

    void place(TAuObject *band, bool repeated, qreal height, std::vector<Content> &items)
    {
        const qreal x = bandX(band), w = bandW(band);
        ReportPage &pg = page();
        ReportBandRun run;
        run.type = band->ObjectType == otRepSubDetailBand ? rbSubDetail : bandType(*band);
        run.subDetail = band->ObjectType == otRepSubDetailBand;
        run.rect = QRectF(x, y, w, height);
        run.repeated = repeated;
        // The run records the range of its items in the page's item list, with the band's
        // background item first.
        run.firstItem = int(pg.items.size());
        // The band's own colour and frame.
        TColor color = clWhite;
        TQRFrame frame;
        if (auto *b = propsOf<TAuRepBandProps>(*band)) {
            color = b->Color;
            frame = b->Frame;
        } else if (auto *s = propsOf<TAuRepSubDetailBandProps>(*band)) {
            color = s->Color;
            frame = s->Frame;
        }
        // The background item is added only for a non-white colour or a drawn frame side, and it
        // is pushed before the band's items.
        if (color != clWhite || frame.DrawBottom || frame.DrawLeft || frame.DrawRight ||
            frame.DrawTop) {
            ReportItem back;
            back.kind = ReportItem::Frame;
            back.rect = run.rect;
            back.background = color == clWhite ? QColor() : ToQColor(color);
            back.frame = frame;
            pg.items.push_back(std::move(back));
        }
        for (Content &c : items) {
            if (c.skip)
                continue;
            // Moves the item from band coordinates to page coordinates.
            c.item.rect.translate(x, y);
            // White on a white band draws nothing visible, but costs in every PDF.
            if (color == clWhite && c.item.background == QColor(Qt::white))
                c.item.background = QColor();
            // Stretching only grows an item; shorter measured text keeps the stored height.
            if (c.stretch && c.height > c.item.rect.height())
                c.item.rect.setHeight(c.height);
            pg.items.push_back(std::move(c.item));
        }
        run.itemCount = int(pg.items.size()) - run.firstItem;
        pg.bands.push_back(run);
        // Moves y down by the measured height, which may be more than the band's stored height.
        y += height;
    }

    // --- Records -------------------------------------------------------------

    void printSubDetails(TAuObject *master, bool before)
    {
        // Prints the sub-detail bands whose master is master and whose `PrintBefore` matches
        // before. Each band recurses with itself as master: its before-children print ahead of
        // each of its records, the rest after.
        for (TAuObject *s : subDetails) {
            if (cancelled)
                return;
            if (masterOf[s] != master)
                continue;
            auto *p = propsOf<TAuRepSubDetailBandProps>(*s);
            if (p->PrintBefore != before)
                continue;
            DataSet *set = dataSetNamed(p->DataSetName);
            // A sub-detail band with no data set prints once, followed only by its after-children.
            if (!set) {
                print(s);
                printSubDetails(s, false);
                continue;
            }
            // A closed set prints nothing, not even the band.
            if (!set->active())
                continue;
            // The position is restored after the loop, so an outer loop over the same set keeps
            // its place. A set that had no current record stays where the loop ended.
            const int saved = set->recNo();
            const int n = set->recordCount();
            for (int i = 0; i < n && !cancelled; ++i) {
                set->moveTo(i);
                // Sums over this set take each record as it is reached, before its bands print.
                addToSums(set);
                printSubDetails(s, true);
                print(s);
                printSubDetails(s, false);
            }
            if (saved >= 0)
                set->moveTo(saved);
        }
    }

    // Top-level sub-details marked to print before come first, then the detail bands, then the
    // rest of the top-level sub-details.
    void printRecord()
    {
        printSubDetails(nullptr, true);
        for (TAuObject *d : details)
            print(d);
        printSubDetails(nullptr, false);
    }

    // `collectBands` must run before `startPage`, because page headers and titles follow
    // `childOf`. mainSet must be known before the first page, because container items check it.
    // `footerHeight` must be summed before any flowing band checks the limit.
    bool run(ReportDocument &out)
    {
        doc = &out;
        out.pages.clear();
        const QSizeF mm = ReportPageSizeMM(props);
        out.pageSizeMM = mm;
        pageW = mm.width() * kPixelsPerMM;
        pageH = mm.height() * kPixelsPerMM;
        out.pageSize = QSizeF(pageW, pageH);
        out.title = props.ReportTitle;
        auto margin = [&](const TExtended &m, qreal size) {
            const double v = m.toDouble();
            // v == v is false only for NaN, which becomes 0. Each margin is clamped to between 0
            // and a third of the page side, e.g. a 100 mm left margin on a 210 mm page is cut to
            // 70 mm.
            return qBound<qreal>(0, v == v ? v * kPixelsPerMM : 0, size / 3);
        };
        left = margin(props.LeftMargin, pageW);
        right = margin(props.RightMargin, pageW);
        top = margin(props.TopMargin, pageH);
        bottom = margin(props.BottomMargin, pageH);
        columns = qBound(1, props.Columns, 20);
        columnSpace = qMax<qreal>(0, margin(props.ColumnSpace, pageW));
        // For example, 3 columns with 1000 px between the margins and 20 px spacing give (1000 −
        // 40) / 3 = 320 px each. Under 10 px the report falls back to one column.
        columnW = (pageW - left - right - (columns - 1) * columnSpace) / columns;
        if (columnW < 10) {
            columns = 1;
            columnSpace = 0;
            columnW = pageW - left - right;
        }

        collectBands();
        // A report without detail bands never gets a main set, even if it names one.
        if (!details.empty())
            mainSet = dataSetNamed(props.DataSetName);
        collectSums(report);
        for (TAuObject *b : pageFooters)
            footerHeight += qMax(0, b->Height);

        startPage();
        const int saved = mainSet ? mainSet->recNo() : -1;
        const bool haveRecords = mainSet && mainSet->active();
        // Without an open set, a report with detail bands counts one detail and a report without
        // them counts none.
        detailCount = haveRecords ? mainSet->recordCount() : (details.empty() ? 0 : 1);
        // Empty means an open set with no records or a named set that is closed; a report with no
        // set is never empty. Page headers and titles already printed in `startPage` either way.
        const bool empty = haveRecords ? detailCount == 0 : !mainSet ? false : true;
        if (!empty || props.PrintIfEmpty) {
            for (TAuObject *g : groupHeaders)
                print(g);
            if (haveRecords) {
                for (int i = 0; i < detailCount && !cancelled; ++i) {
                    mainSet->moveTo(i);
                    detailNo = i + 1;
                    // The 64-bit product keeps i × 100 from overflowing; e.g. record 50 of 200
                    // reports 25.
                    percent = int(qint64(i) * 100 / qMax(1, detailCount));
                    addToSums(mainSet);
                    printRecord();
                }
                // Puts the main set back on the record it was on before the run.
                if (saved >= 0)
                    mainSet->moveTo(saved);
            } else if (!mainSet && !details.empty()) {
                // No data set: the detail part prints once.
                detailNo = 1;
                printRecord();
            }
            for (TAuObject *g : groupFooters)
                print(g);
            for (TAuObject *s : summaries)
                print(s);
        }
        // A cancelled run skips the last page's footers and overlays and returns false, with the
        // pages built so far left in out.
        if (!cancelled)
            finishPage(true);
        return !cancelled;
    }
};

// The time is taken once here, so every run of this engine prints the same date and time.
ReportEngine::ReportEngine(TAuObject &report, ReportSources sources)
    : m_report(report), m_sources(std::move(sources)), m_now(QDateTime::currentDateTime())
{}

// Follows run's choice of main set: only a report with a detail band of type `otRepBand`, a
// `dataSet` callback and a set name gets one.
DataSet *ReportEngine::detailDataSet() const
{
    auto *p = dynamic_cast<TAuReportProps *>(m_report.Properties.get());
    if (!p || !m_sources.dataSet || p->DataSetName.isEmpty())
        return nullptr;
    for (TAuObject &o : m_report.Objects)
        if (o.ObjectType == otRepBand && o.Properties && bandType(o) == rbDetail)
            return m_sources.dataSet(p->DataSetName);
    return nullptr;
}

bool ReportEngine::run(ReportDocument &out)
{
    // An object without report props yields an empty document and false.
    auto *p = dynamic_cast<TAuReportProps *>(m_report.Properties.get());
    if (!p) {
        out = ReportDocument();
        return false;
    }
    Impl impl(m_report, *p, m_sources);
    impl.now = m_now;
    return impl.run(out);
}

} // namespace pw
