/*
 * Writes a laid-out ReportDocument to a file in the format that ExportReport picks from the
 * ReportOutput value, and gives the file-dialog filter for each output number. Every file goes
 * through a QSaveFile, so the target is replaced only when commit succeeds: openSave checks the
 * path before writing, and commit reports the last error. CSV export builds on ReportTableRows,
 * which puts text items into rows by band and into columns by their left edge inside the band.
 * Plain text instead puts items into lines by their top edge on the page. WMF export writes one
 * file per page, named by MetafilePageFiles.
 */
#include "reports/reportexport.h"

#include "reports/reportwriters_p.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <map>

namespace pw {

namespace {

// One file-dialog entry: its label and its wildcard pattern.
struct FilterInfo
{
    const char *name;
    const char *pattern;
};

// The output number is the table index; a number outside the table, or the entry with a null name,
// gives null, and callers then return an empty filter.
const FilterInfo *filterOf(int output)
{
    static const FilterInfo filters[] = {
        {"PDF Files", "*.pdf"},      {nullptr, nullptr},
        {"RichText Files", "*.rtf"}, {"Excel Files", "*.xls"},
        {"Text Files", "*.txt"},     {"WMF Files", "*.wmf"},
        {"CSV Files", "*.csv"},      {"Excel Workbooks", "*.xlsx"},
    };
    if (output < 0 || output >= int(sizeof filters / sizeof filters[0]) || !filters[output].name)
        return nullptr;
    return &filters[output];
}

QString cannotWrite(const QString &file, const QString &reason)
{
    return QStringLiteral("Cannot write \"%1\": %2.").arg(QDir::toNativeSeparators(file), reason);
}

// Opens a file for a complete rewrite; false with the reason in error.
bool openSave(QSaveFile &f, QString *error)
{
    // Checking the folder before opening lets the message name the cause instead of the device's
    // generic error string.
    const QFileInfo info(f.fileName());
    if (info.isDir()) {
        *error = cannotWrite(f.fileName(), QStringLiteral("it is a folder"));
        return false;
    }
    if (!info.absoluteDir().exists()) {
        *error = cannotWrite(f.fileName(), QStringLiteral("the folder does not exist"));
        return false;
    }
    if (!f.open(QIODevice::WriteOnly)) {
        *error = cannotWrite(f.fileName(), f.errorString());
        return false;
    }
    return true;
}

// Commits only when no write error was recorded; on failure the temporary file is dropped and any
// existing file stays as it was.
bool commit(QSaveFile &f, QString *error)
{
    if (f.error() != QFileDevice::NoError || !f.commit()) {
        *error = cannotWrite(f.fileName(), f.errorString());
        f.cancelWriting();
        return false;
    }
    return true;
}

bool writeBytes(const QString &file, const QByteArray &bytes, QString *error)
{
    QSaveFile f(file);
    if (!openSave(f, error))
        return false;
    // A short write counts as a failure, just as an error does.
    if (f.write(bytes) != bytes.size()) {
        *error = cannotWrite(file, f.errorString());
        f.cancelWriting();
        return false;
    }
    return commit(f, error);
}

bool writePdf(const ReportDocument &doc, const QString &file, QString *error)
{
    QSaveFile f(file);
    if (!openSave(f, error))
        return false;
    {
        QPdfWriter pdf(&f);
        pdf.setTitle(doc.title);
        pdf.setCreator(QStringLiteral("Pagewright"));
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(doc.pageSizeMM, QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            *error = cannotWrite(file, QStringLiteral("the PDF writer could not start"));
            f.cancelWriting();
            return false;
        }
        // Pages hold coordinates at kReportDpi; scaling by 600 / kReportDpi maps them to the
        // writer's dots, so at 150 report dpi one report pixel would become 4 dots.
        const qreal scale = pdf.resolution() / kReportDpi;
        for (size_t i = 0; i < doc.pages.size(); ++i) {
            // The writer starts with one page already, so a new page is added only between pages.
            if (i > 0)
                pdf.newPage();
            // Save and restore keep the scale from compounding from page to page.
            painter.save();
            painter.scale(scale, scale);
            PaintReportPage(painter, doc.pages[i]);
            painter.restore();
        }
        painter.end();
    }
    return commit(f, error);
}

// Quotes a field only when it contains a comma, quote, CR or LF, and doubles any inner quotes, so
// a"b becomes "a""b".
QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray toCsv(const ReportDocument &doc)
{
    QString out;
    for (const auto &row : ReportTableRows(doc)) {
        QStringList fields;
        for (const ReportRowCell &cell : row)
            fields << csvField(cell.item->text);
        // Each row is one record ending in CR LF.
        out += fields.join(u',') + QLatin1String("\r\n");
    }
    return out.toUtf8();
}

// Only text and rich items carry exportable text; table rows and plain text skip all other kinds.
bool isText(const ReportItem &it)
{
    return it.kind == ReportItem::Text || it.kind == ReportItem::Rich;
}

} // namespace

// Gives the "label (pattern)|pattern" form, for example "PDF Files (*.pdf)|*.pdf"; empty when the
// number has no entry.
QString ReportExportFilter(int output)
{
    const FilterInfo *f = filterOf(output);
    return f ? QStringLiteral("%1 (%2)|%2").arg(QLatin1String(f->name), QLatin1String(f->pattern))
             : QString();
}

// Same label as ReportExportFilter, but without the trailing "|pattern" part.
QString ReportExportQtFilter(int output)
{
    const FilterInfo *f = filterOf(output);
    return f ? QStringLiteral("%1 (%2)").arg(QLatin1String(f->name), QLatin1String(f->pattern))
             : QString();
}

// The first page keeps the given name, and later pages get _N before the suffix: "out.wmf" with 3
// pages gives out.wmf, out_2.wmf, out_3.wmf, and "out" with no suffix gives out_2.
QStringList MetafilePageFiles(const QString &file, int pages)
{
    QStringList files;
    const QFileInfo info(file);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? file : file.left(file.size() - suffix.size() - 1);
    for (int i = 1; i <= pages; ++i)
        files << (i == 1 ? file
                         : base + u'_' + QString::number(i) +
                               (suffix.isEmpty() ? QString() : u'.' + suffix));
    return files;
}

std::vector<std::vector<ReportRowCell>> ReportTableRows(const ReportDocument &doc)
{
    // Columns: every distinct left edge of a text item in the exported bands.
    std::vector<const ReportBandRun *> runs;
    std::vector<const ReportPage *> runPages;
    bool columnHeaderDone = false;
    for (const ReportPage &page : doc.pages)
        for (const ReportBandRun &run : page.bands) {
            // Page headers, footers and overlays repeat on every page, so they are left out, and
            // only the first column header is kept to give one header row.
            if (run.type == rbPageHeader || run.type == rbPageFooter || run.type == rbOverlay)
                continue;
            if (run.type == rbColumnHeader) {
                if (columnHeaderDone)
                    continue;
                columnHeaderDone = true;
            }
            runs.push_back(&run);
            runPages.push_back(&page);
        }
    // Keys are left offsets rounded relative to the band, and the map sorts them, so indexes run
    // left to right: offsets 120, 10, 60 give columns 2, 0, 1.
    std::map<int, int> columns;
    for (size_t r = 0; r < runs.size(); ++r)
        for (int i = 0; i < runs[r]->itemCount; ++i) {
            const ReportItem &it = runPages[r]->items[size_t(runs[r]->firstItem + i)];
            if (isText(it))
                columns[qRound(it.rect.left() - runs[r]->rect.left())] = 0;
        }
    int n = 0;
    for (auto &[x, index] : columns)
        index = n++;
    std::vector<std::vector<ReportRowCell>> rows;
    for (size_t r = 0; r < runs.size(); ++r) {
        std::vector<ReportRowCell> row;
        for (int i = 0; i < runs[r]->itemCount; ++i) {
            const ReportItem &it = runPages[r]->items[size_t(runs[r]->firstItem + i)];
            if (isText(it))
                row.push_back({&it, columns[qRound(it.rect.left() - runs[r]->rect.left())]});
        }
        // A band run with no text items adds no row.
        if (row.empty())
            continue;
        // Orders cells by column and, within a column, by top; stable sorting keeps band order for
        // ties.
        std::stable_sort(row.begin(), row.end(),
                         [](const ReportRowCell &a, const ReportRowCell &b) {
                             if (a.column != b.column)
                                 return a.column < b.column;
                             return a.item->rect.top() < b.item->rect.top();
                         });
        rows.push_back(std::move(row));
    }
    return rows;
}

QString ReportPlainText(const ReportDocument &doc)
{
    // Converts report pixels to character columns for placing text.
    constexpr qreal kCharWidth = 7.0; // report pixels per character column
    QString out;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        // A form feed separates pages.
        if (p > 0)
            out += u'\f';
        // Lines by the top edge of their text items.
        std::map<int, std::vector<const ReportItem *>> lines;
        for (const ReportItem &it : doc.pages[p].items)
            if (isText(it) && !it.text.isEmpty())
                lines[qRound(it.rect.top())].push_back(&it);
        for (auto &[y, items] : lines) {
            std::sort(items.begin(), items.end(), [](const ReportItem *a, const ReportItem *b) {
                return a->rect.left() < b->rect.left();
            });
            QString line;
            for (const ReportItem *it : items) {
                // An item starts at column left / 7, rounded. A left of 70 gives column 10, so
                // after "Name" six spaces are added; a line already past the column gets one
                // separating space instead.
                const int column = qMax(0, qRound(it->rect.left() / kCharWidth));
                if (line.size() < column)
                    line += QString(column - line.size(), u' ');
                else if (!line.isEmpty())
                    line += u' ';
                QString text = it->text;
                // Line breaks inside an item become spaces so that each line of the output stays
                // one line.
                text.replace(u'\n', u' ');
                text.replace(u'\r', u' ');
                line += text;
            }
            out += line + u'\n';
        }
    }
    return out;
}

bool ExportReport(const ReportDocument &doc, ReportOutput output, const QString &file,
                  QString *error)
{
    // The error pointer is optional; a local string takes the message when none is given.
    QString dummy;
    if (!error)
        error = &dummy;
    error->clear();
    if (file.isEmpty()) {
        *error = QStringLiteral("No file name was given.");
        return false;
    }
    switch (output) {
    case ReportOutput::Pdf:
        return writePdf(doc, file, error);
    case ReportOutput::Csv:
        return writeBytes(file, toCsv(doc), error);
    case ReportOutput::Text:
        return writeBytes(file, ReportPlainText(doc).toUtf8(), error);
    case ReportOutput::Rtf:
        return writeBytes(file, ReportToRtf(doc), error);
    case ReportOutput::Xls: {
        QByteArray bytes;
        // The workbook is built in memory first, so nothing is written when conversion fails.
        return ReportToXls(doc, bytes, error) && writeBytes(file, bytes, error);
    }
    case ReportOutput::Xlsx: {
        QByteArray bytes;
        return ReportToXlsx(doc, bytes, error) && writeBytes(file, bytes, error);
    }
    case ReportOutput::Wmf: {
        // Stops at the first page that fails, leaving the pages before it already written.
        const QStringList files = MetafilePageFiles(file, int(doc.pages.size()));
        for (int i = 0; i < files.size(); ++i)
            if (!writeBytes(files[i], ReportPageToWmf(doc, doc.pages[size_t(i)]), error))
                return false;
        return true;
    }
    // The printer has no file form, so it and any unlisted value end in the error below.
    case ReportOutput::Printer:
        break;
    }
    *error = QStringLiteral("This output is no file format.");
    return false;
}

} // namespace pw
