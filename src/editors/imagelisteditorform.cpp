/*
 * Shows an image list's pictures as numbered icons and lets the user add, delete, clear, reorder
 * and export them, handing back BMP data only after OK with changes. m_images is the only record
 * of content and order; each change edits it, sets m_changed and calls renumber, which rebuilds
 * every list item from it. All stored images share one size, m_size, and unused areas are filled
 * with the transparent colour. Drops on the list are caught by eventFilter, so the list widget
 * never reorders items on its own.
 */
#include "editors/imagelisteditorform.h"

#include "common/graphics.h"
#include "editors/imageeditorform.h"
#include "objects/props/listprops.h"
#include "objects/widgets/picture.h"
#include "platform/messagebox.h"

#include <QBuffer>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace pw {

namespace {

QSize boundedSize(qint32 width, qint32 height)
{
    // Each side is clamped to 1..1024, so a width of 0 and a height of 2000 give 1×1024.
    return QSize(std::clamp(width, 1, 1024), std::clamp(height, 1, 1024));
}

QByteArray toBmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // RGB32 drops the alpha channel, so the BMP holds only the colours the image was drawn with.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return bytes;
}

} // namespace

TImageListEditorForm::TImageListEditorForm(const TAuImageListProps &target, QWidget *parent)
    : QDialog(parent), m_size(boundedSize(target.ImageWidth, target.ImageHeight)),
      m_transparent(ToQColor(target.TransparentColor))
{
    setObjectName(QStringLiteral("ImageListEditorForm"));
    setWindowTitle(QStringLiteral("ImageList Editor"));
    m_list = new QListWidget(this);
    m_list->setViewMode(QListView::IconMode);
    // Icons are at least 32×32, so a 16×16 list is still shown at 32×32.
    m_list->setIconSize(m_size.expandedTo(QSize(32, 32)));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setMovement(QListView::Snap);
    // The filter sits on the viewport because drop events reach the viewport, not the list widget
    // itself.
    m_list->viewport()->installEventFilter(this);
    m_add = new QPushButton(QStringLiteral("&Add..."), this);
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_export = new QPushButton(QStringLiteral("Export..."), this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_ok->setDefault(true);
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {m_add, m_delete, m_clear, m_export})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(m_ok);
    side->addWidget(m_cancel);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(side);
    resize(520, 340);
    connect(m_add, &QPushButton::clicked, this, &TImageListEditorForm::AddClick);
    connect(m_delete, &QPushButton::clicked, this, &TImageListEditorForm::DeleteClick);
    connect(m_clear, &QPushButton::clicked, this, &TImageListEditorForm::ClearClick);
    connect(m_export, &QPushButton::clicked, this, &TImageListEditorForm::ExportClick);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    for (const QByteArray &bmp : target.Images) {
        QImage image;
        // A stored entry that fails to decode leaves image null, and onGround turns that into a
        // plain transparent-colour tile, so the count of images is kept.
        image.loadFromData(bmp, "BMP");
        // Stored images are drawn unscaled at the top-left corner, so a larger one is cropped to
        // m_size.
        m_images << onGround(image, false);
    }
    renumber();
}

TImageListEditorForm::~TImageListEditorForm() = default;

QImage TImageListEditorForm::onGround(const QImage &image, bool stretch) const
{
    // The result always has m_size, whatever the size of the source.
    QImage ground(m_size, QImage::Format_RGB32);
    ground.fill(m_transparent);
    if (!image.isNull()) {
        QPainter painter(&ground);
        if (stretch)
            painter.drawImage(QRect(QPoint(0, 0), m_size), image);
        else
            painter.drawImage(0, 0, image);
    }
    return ground;
}

void TImageListEditorForm::renumber()
{
    m_list->clear();
    const QRgb key = m_transparent.rgb();
    for (int i = 0; i < m_images.size(); ++i) {
        // The transparent colour is keyed out only in this display copy; m_images keeps the colour
        // itself.
        QImage shown = m_images[i].convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < shown.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
            for (int x = 0; x < shown.width(); ++x)
                if ((line[x] | 0xFF000000) == key)
                    line[x] = 0;
        }
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(shown)), QString::number(i));
        // The row number is stored as both the icon's text and its UserRole, so both track the
        // image's position after each rebuild.
        item->setData(Qt::UserRole, i);
        m_list->addItem(item);
    }
}

bool TImageListEditorForm::addFiles(const QStringList &paths)
{
    QStringList failed;
    bool added = false;
    for (const QString &path : paths) {
        // A missing path is skipped without being named in the error message.
        if (!QFileInfo::exists(path))
            continue;
        TPicture picture;
        QString error;
        QImage image;
        if (LoadPictureFile(path, picture, error))
            image = DecodePicture(picture);
        if (image.isNull()) {
            failed << QFileInfo(path).fileName();
            continue;
        }
        if (picture.ClassName == QLatin1String("TIcon")) {
            // An icon's own size first, so that its transparent parts take the
            // list's transparent colour before it is stretched.
            QImage ground(image.size(), QImage::Format_RGB32);
            ground.fill(m_transparent);
            QPainter painter(&ground);
            painter.drawImage(0, 0, image);
            painter.end();
            image = ground;
        }
        // Files added here are stretched to fill m_size, whereas stored images are drawn unscaled.
        m_images << onGround(image, true);
        added = true;
    }
    // Nothing changes, not even the change flag, when every file failed.
    if (added) {
        m_changed = true;
        renumber();
    }
    if (!failed.isEmpty())
        platform::ShowMessage(QStringLiteral("These files could not be read as pictures:\n") +
                                  failed.join(QLatin1Char('\n')),
                              QStringLiteral("Error"), platform::MessageIcon::Error);
    return added;
}

void TImageListEditorForm::AddClick()
{
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, QString(), QString(),
        QStringLiteral("All pictures (*.bmp *.ico *.png *.jpg *.jpeg *.gif *.wmf *.emf *.tif "
                       "*.tiff);;All files (*)"));
    addFiles(paths);
}

void TImageListEditorForm::DeleteClick()
{
    QList<int> rows;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            rows << i;
    if (rows.isEmpty())
        return;
    // Rows are collected in ascending order and removed from the highest down, so earlier indices
    // stay valid. For rows {1,3}, 3 is removed first and then 1.
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        m_images.removeAt(rows[i]);
    m_changed = true;
    renumber();
}

void TImageListEditorForm::ClearClick()
{
    // Clearing an empty list leaves the change flag untouched.
    if (m_images.isEmpty())
        return;
    m_images.clear();
    m_changed = true;
    renumber();
}

bool TImageListEditorForm::exportTo(const QString &path)
{
    const int row = m_list->currentRow();
    // With no current row it returns false without a message.
    if (row < 0 || row >= m_images.size())
        return false;
    if (!onGround(m_images[row], false).save(path, "BMP")) {
        platform::ShowMessage(QStringLiteral("Cannot write \"") + path + QLatin1Char('"'),
                              QStringLiteral("Error"), platform::MessageIcon::Error);
        return false;
    }
    return true;
}

void TImageListEditorForm::ExportClick()
{
    if (m_list->currentRow() < 0)
        return;
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Bitmaps (*.bmp)"));
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        exportTo(dialog.selectedFiles().constFirst());
}

void TImageListEditorForm::moveImage(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_images.size() || to >= m_images.size())
        return;
    // For [A,B,C], moving 0 to 2 gives [B,C,A].
    m_images.move(from, to);
    m_changed = true;
    renumber();
    // renumber has just cleared the list, so the moved image is selected again at its new row.
    m_list->setCurrentRow(to);
}

bool TImageListEditorForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        QListWidgetItem *target = m_list->itemAt(drop->position().toPoint());
        if (drop->source() == m_list && target && m_list->currentItem())
            moveImage(m_list->currentRow(), m_list->row(target));
        // IgnoreAction plus accept consumes the drop so QListWidget does not move the items
        // itself. A drop from any other source, or one onto empty space, is also swallowed without
        // any change.
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QList<QByteArray> TImageListEditorForm::storedImages() const
{
    QList<QByteArray> stored;
    for (const QImage &image : m_images)
        stored << toBmp(onGround(image, false));
    return stored;
}

bool EditImageList(QWidget *parent, TAuImageListProps &target)
{
    TImageListEditorForm form(target, parent);
    // On Cancel, or on OK without changes, target.Images is left as it was.
    if (form.exec() != QDialog::Accepted || !form.changed())
        return false;
    target.Images = form.storedImages();
    return true;
}

} // namespace pw
