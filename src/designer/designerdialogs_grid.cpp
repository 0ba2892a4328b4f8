// The property grid's editors as the designer shows them; tests substitute
// DesignerDialogs.

#include "common/graphics.h"
#include "designer/designsurface.h"
#include "designer/mainform.h"
#include "designer/texteditorform.h"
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
    TTextEditorForm form(rowName, lines, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    lines = form.lines();
    return true;
}

std::optional<TFont> DesignerDialogs::font(QWidget *parent, const TFont &current)
{
    QFont initial(current.Name, current.Size);
    initial.setBold(current.Style & TFont::fsBold);
    initial.setItalic(current.Style & TFont::fsItalic);
    initial.setUnderline(current.Style & TFont::fsUnderline);
    initial.setStrikeOut(current.Style & TFont::fsStrikeOut);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    TFont result = current;
    result.Name = f.family();
    result.Size = f.pointSize() > 0 ? f.pointSize() : current.Size;
    result.Style =
        quint8((f.bold() ? TFont::fsBold : 0) | (f.italic() ? TFont::fsItalic : 0) |
               (f.underline() ? TFont::fsUnderline : 0) | (f.strikeOut() ? TFont::fsStrikeOut : 0));
    return result;
}

QString DesignerDialogs::openFile(QWidget *parent, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QString DesignerDialogs::folder(QWidget *parent, const QString &current)
{
    return QFileDialog::getExistingDirectory(parent, QString(), current);
}

bool DesignerDialogs::editPicture(QWidget *parent, TPicture &picture)
{
    const QString file = openFile(
        parent, QStringLiteral("Pictures (*.bmp *.ico *.png *.jpg *.jpeg *.gif *.wmf *.emf)"));
    const QString className = PictureClassForFile(file);
    if (file.isEmpty() || className.isEmpty())
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        platform::ShowMessage(f.errorString(), QStringLiteral("Error"),
                              platform::MessageIcon::Error);
        return false;
    }
    picture.ClassName = className;
    picture.Data = f.readAll();
    return true;
}

std::optional<double> DesignerDialogs::dateTime(QWidget *parent, double current, bool withTime)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(withTime ? QStringLiteral("Date and Time") : QStringLiteral("Date"));
    auto *edit = new QDateTimeEdit(&dialog);
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    edit->setDateTime(base.addMSecs(qint64(current * 86400000.0)));
    edit->setCalendarPopup(true);
    if (!withTime)
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const double days = double(base.msecsTo(edit->dateTime())) / 86400000.0;
    return withTime ? days : std::floor(days);
}

bool DesignerDialogs::tableNames(QWidget *, const QString &, QStringList &)
{
    return notAvailable(QString());
}

bool DesignerDialogs::editMenu(QWidget *, OwnedList<TMenuItemData> &, const QString &summary)
{
    return notAvailable(summary);
}

bool DesignerDialogs::editStatusBar(QWidget *, TPageData &, const QString &summary)
{
    return notAvailable(summary);
}

bool DesignerDialogs::editDatabase(QWidget *, const QString &summary)
{
    return notAvailable(summary);
}

namespace {

// The border of a report, band or printed item; null for other objects.
template <class... Props> TQRFrame *frameIn(TObjectProps *props)
{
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

bool DesignerDialogs::editItems(QWidget *, TAuObject &, const QString &, const QString &summary)
{
    return notAvailable(summary);
}

} // namespace pw
