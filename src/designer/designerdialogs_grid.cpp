// The property grid's editors as the designer shows them; tests substitute
// DesignerDialogs.

#include "common/graphics.h"
#include "designer/designerdialogs_db.h"
#include "designer/designerdialogs_p.h"
#include "designer/designsurface.h"
#include "designer/mainform.h"
#include "designer/texteditorform.h"
#include "editors/chartpenbrushforms.h"
#include "objects/props/reportitemprops.h"
#include "objects/props/reportprops.h"
#include "platform/messagebox.h"
#include "reports/reportframeform.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QVBoxLayout>

namespace pw {

namespace {

// The summary, when given, comes first, then a blank line, then the notice. The result is always
// false, so editors can return it directly as "nothing changed".
bool notAvailable(const QString &summary)
{
    platform::ShowMessage((summary.isEmpty() ? QString() : summary + QStringLiteral("\n\n")) +
                              QStringLiteral("This editor is not available yet."),
                          QStringLiteral("Information"), platform::MessageIcon::Information);
    return false;
}

} // namespace

bool DesignerDialogs::editText(QWidget *parent, const QString &rowName, QStringList &lines)
{
    // The form works on the lines it is given. The caller's list is replaced only when the dialog
    // is accepted, so Cancel leaves it untouched.
    TTextEditorForm form(rowName, lines, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    lines = form.lines();
    return true;
}

std::optional<TFont> DesignerDialogs::font(QWidget *parent, const TFont &current)
{
    // Builds the dialog's starting font from the name, the point size and each of the four style
    // bits in turn.
    QFont initial(current.Name, current.Size);
    initial.setBold(current.Style & TFont::fsBold);
    initial.setItalic(current.Style & TFont::fsItalic);
    initial.setUnderline(current.Style & TFont::fsUnderline);
    initial.setStrikeOut(current.Style & TFont::fsStrikeOut);
    bool ok = false;
    // ok stays false when the dialog is cancelled, and then nothing is returned.
    const QFont f = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    // Starting from a copy of current keeps any TFont fields this dialog does not edit.
    TFont result = current;
    result.Name = f.family();
    // QFont::pointSize returns -1 for a font sized in pixels, in which case the current size is
    // kept.
    result.Size = f.pointSize() > 0 ? f.pointSize() : current.Size;
    // Style is rebuilt from the four flags alone, not merged with the old value.
    result.Style =
        quint8((f.bold() ? TFont::fsBold : 0) | (f.italic() ? TFont::fsItalic : 0) |
               (f.underline() ? TFont::fsUnderline : 0) | (f.strikeOut() ? TFont::fsStrikeOut : 0));
    return result;
}

QString DesignerDialogs::openFile(QWidget *parent, const QString &filter)
{
    // Qt's dialog returns an empty string on Cancel, and so does this method.
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QString DesignerDialogs::folder(QWidget *parent, const QString &current)
{
    // Opens at the current folder; an empty string means the user cancelled.
    return QFileDialog::getExistingDirectory(parent, QString(), current);
}

namespace {

// The border of a report, band or printed item; null for other objects.
template <class... Props> TQRFrame *frameIn(TObjectProps *props)
{
    // The comma fold tries each Props type from left to right with dynamic_cast. Once one matches,
    // the ternary keeps that frame, so the first matching type in the list wins. The result is
    // null when none match or props is null.
    TQRFrame *frame = nullptr;
    ((frame = frame                          ? frame
              : dynamic_cast<Props *>(props) ? &static_cast<Props *>(props)->Frame
                                             : nullptr),
     ...);
    return frame;
}

} // namespace

bool DesignerDialogs::editReport(QWidget *parent, TAuObject &object, const QString &rowName,
                                 const QString &summary)
{
    // Report columns are tried first; any value returned means that editor handled the row.
    if (const std::optional<bool> added = AddReportColumns(parent, object, rowName))
        return *added;
    // A printed shape's pen and brush: the chart's choosers, with no
    // visibility of their own.
    if (auto *shape = dynamic_cast<TAuRepShapeProps *>(object.Properties.get())) {
        if (rowName == QLatin1String("Pen")) {
            // The fields are copied into locals because the chart editor takes int references.
            // They are written back only when it succeeds, with the style narrowed to quint8.
            TColor color = shape->PenColor;
            int style = shape->PenStyle;
            int width = shape->PenWidth;
            if (!EditChartPen(parent, color, style, QStringLiteral("Pen"), width))
                return false;
            shape->PenColor = color;
            shape->PenStyle = quint8(style);
            shape->PenWidth = width;
            return true;
        }
        if (rowName == QLatin1String("Brush")) {
            TColor color = shape->BrushColor;
            int style = shape->BrushStyle;
            // Note that the brush chooser takes style before colour, unlike the pen chooser.
            if (!EditChartBrush(parent, style, color, QStringLiteral("Brush")))
                return false;
            shape->BrushColor = color;
            shape->BrushStyle = quint8(style);
            return true;
        }
    }
    // Only the listed property types have a Frame. For other objects frameIn gives null and the
    // row falls through to the notice.
    if (rowName == QLatin1String("Frame")) {
        if (TQRFrame *frame =
                frameIn<TAuReportProps, TAuRepBandProps, TAuRepSubDetailBandProps, TAuRepLabelProps,
                        TAuRepDBTextProps, TAuRepSysDataProps, TAuRepShapeProps, TAuRepExprProps,
                        TAuRepMemoProps, TAuRepDBRichTextProps, TAuRepRichTextProps,
                        TAuRepDBImageProps>(object.Properties.get()))
            return EditReportFrame(parent, *frame);
    }
    return notAvailable(summary);
}

bool DesignerDialogs::editItems(QWidget *parent, TAuObject &object, const QString &rowName,
                                const QString &summary)
{
    // List and tree items, columns, image lists and rich text.
    if (std::optional<bool> done = EditItemRow(parent, object, rowName))
        return *done;
    // The database editors are tried only when no item editor took the row; whichever answers
    // first decides the result.
    if (const std::optional<bool> changed = EditDatabaseRow(parent, object, rowName))
        return *changed;
    return notAvailable(summary);
}

} // namespace pw
