/*
 * Turns a report's table rows into an XLSX workbook returned as bytes. libxlsxwriter writes only
 * to a file, so the workbook is built in a temporary folder, closed and read back into `out`; the
 * folder and its file go when `dir` is destroyed. Column widths are gathered while cells are
 * written and set after the last row. Every failure sets `*error`, so the pointer must not be
 * null.
 */
#include "reports/reportwriters_p.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <map>

namespace pw {

bool ReportToXlsx(const ReportDocument &doc, QByteArray &out, QString *error)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = QStringLiteral("no temporary folder for the workbook");
        return false;
    }
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("report.xlsx")));
    lxw_workbook *book = workbook_new(path.constData());
    if (!book) {
        *error = QStringLiteral("the workbook could not be made");
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    std::map<int, qreal> widths; // characters per column
    lxw_row_t r = 0;
    for (const auto &row : ReportTableRows(doc)) {
        int prevCol = -1;
        for (const ReportRowCell &c : row) {
            // A cell is pushed right past the previous cell's column, so no two cells share one:
            // columns 3, 3, 2 in a row land in 3, 4, 5.
            const int col = qMax(c.column, prevCol + 1);
            prevCol = col;
            if (col >= LXW_COL_MAX)
                break;
            if (c.item->numeric)
                worksheet_write_number(sheet, r, lxw_col_t(col), c.item->number, nullptr);
            else
                worksheet_write_string(sheet, r, lxw_col_t(col), c.item->text.toUtf8().constData(),
                                       nullptr);
            // The width is the item's rectangle width over 7, capped at 80: a width of 140 gives
            // 20 characters.
            widths[col] = qMax(widths[col], qMin<qreal>(c.item->rect.width() / 7.0, 80));
        }
        if (++r >= LXW_ROW_MAX)
            break;
    }
    for (const auto &[col, w] : widths)
        worksheet_set_column(sheet, lxw_col_t(col), lxw_col_t(col), qMax<qreal>(w, 4), nullptr);
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        *error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    out = f.readAll();
    return true;
}

} // namespace pw
