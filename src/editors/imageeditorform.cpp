/*
 * Loads, previews, saves and clears one picture that is stored as a class name plus the raw file
 * bytes. Free functions classify bytes by their leading signature, load a file into a picture only
 * after it decodes, pick a suffix and filter for saving, and fit a picture into the preview box.
 * TImageEditorForm works on its own copy of the picture, shows it through ImagePreview and
 * showPicture, and sets m_changed on a load or clear. EditImage copies the result back only when
 * the dialog is accepted after such a change.
 */
#include "editors/imageeditorform.h"

#include "common/graphics.h"
#include "objects/widgets/picture.h"
#include "platform/messagebox.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace pw {

namespace {

// Larger files are refused rather than read whole into memory.
constexpr qint64 kMaxPictureFile = 64 * 1024 * 1024;
// Checker squares are 8 pixels, drawn at most 101 per side, which covers the 365 by 246 preview.
constexpr int kSquare = 8;
constexpr int kSquares = 101;

} // namespace

QRect ImagePreviewRect(const QSize &pictureSize, const QSize &boxSize)
{
    // Sizes are widened to qint64 so products like pw * bh cannot overflow int; the box is clamped
    // to at least 1, and a division by ph or pw only happens when that side exceeds the box, so
    // the divisor is never zero.
    const qint64 pw = std::max(pictureSize.width(), 0), ph = std::max(pictureSize.height(), 0);
    const qint64 bw = std::max(boxSize.width(), 1), bh = std::max(boxSize.height(), 1);
    qint64 w = pw, h = ph;
    // Both sides too big: fit the height first, then the width if still too wide. Example: 800x600
    // into 365x246 gives h 246, w 800*246/600 = 328, placed at (18, 0).
    if (pw > bw && ph > bh) {
        h = bh;
        w = pw * bh / ph;
        if (w > bw) {
            w = bw;
            h = ph * bw / pw;
        }
    } else if (pw > bw) {
        w = bw;
        h = ph * bw / pw;
    } else if (ph > bh) {
        h = bh;
        w = pw * bh / ph;
    }
    return QRect(int((bw - w) / 2), int((bh - h) / 2), int(w), int(h));
}

QString PictureClassOfBytes(const QByteArray &bytes)
{
    const auto starts = [&](const char *magic, int size) {
        return bytes.size() >= size && std::memcmp(bytes.constData(), magic, size_t(size)) == 0;
    };
    // Signatures are tested in this order, and each test first checks that enough bytes are
    // present for memcmp; some formats also require a minimum total size.
    if (starts("\xFF\xD8\xFF", 3))
        return QStringLiteral("TJPEGImage");
    if (starts("BM", 2) && bytes.size() >= 26)
        return QStringLiteral("TBitmap");
    if (starts("\x00\x00\x01\x00", 4) && bytes.size() >= 22)
        return QStringLiteral("TIcon");
    if (starts("\xD7\xCD\xC6\x9A", 4) || starts("\x01\x00\x09\x00", 4) ||
        starts("\x02\x00\x09\x00", 4) ||
        (starts("\x01\x00\x00\x00", 4) && bytes.size() >= 44 && bytes.mid(40, 4) == " EMF"))
        return QStringLiteral("TMetafile");
    if (starts("\x89PNG\r\n\x1A\n", 8))
        return QStringLiteral("TPngImage");
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return QStringLiteral("TGIFImage");
    // QBuffer needs a non-const byte array, hence the copy; any other format Qt's image plugins
    // can read and report a valid size for becomes TWICImage.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.canRead() && reader.size().isValid())
        return QStringLiteral("TWICImage");
    return {};
}

bool LoadPictureFile(const QString &path, TPicture &picture, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open file \"") + QFileInfo(path).fileName() +
                QStringLiteral("\". ") + file.errorString();
        return false;
    }
    if (file.size() > kMaxPictureFile) {
        error = QStringLiteral("The file \"") + QFileInfo(path).fileName() +
                QStringLiteral("\" is too large for a picture.");
        return false;
    }
    const QByteArray bytes = file.readAll();
    const QString className = PictureClassOfBytes(bytes);
    TPicture candidate{className, bytes};
    // A recognised signature is not enough: the bytes must also decode to an image.
    if (className.isEmpty() || DecodePicture(candidate).isNull()) {
        error = QStringLiteral("The file \"") + QFileInfo(path).fileName() +
                QStringLiteral("\" is not a picture that can be read.");
        return false;
    }
    // The caller's picture is assigned only on success, so a failed load leaves it as it was.
    picture = std::move(candidate);
    return true;
}

QString PictureFileSuffix(const TPicture &picture)
{
    const QString &c = picture.ClassName;
    if (c == QLatin1String("TJPEGImage"))
        return QStringLiteral("jpg");
    if (c == QLatin1String("TBitmap"))
        return QStringLiteral("bmp");
    if (c == QLatin1String("TIcon"))
        return QStringLiteral("ico");
    // Metafile bytes with the EMF leading bytes save as emf, all others as wmf.
    if (c == QLatin1String("TMetafile"))
        return picture.Data.startsWith("\x01\x00\x00\x00") ? QStringLiteral("emf")
                                                           : QStringLiteral("wmf");
    if (c == QLatin1String("TPngImage"))
        return QStringLiteral("png");
    if (c == QLatin1String("TGIFImage"))
        return QStringLiteral("gif");
    QByteArray copy = picture.Data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // Other classes take the format name the image reader detects, or img when it detects none.
    const QByteArray format = QImageReader(&buffer).format();
    return format.isEmpty() ? QStringLiteral("img") : QString::fromLatin1(format);
}

QString PictureFileFilter(const TPicture &picture)
{
    const QString suffix = PictureFileSuffix(picture);
    // Example: a PNG picture gives its type name followed by " (*.png)".
    return GraphicTypeName(picture) + QStringLiteral(" (*.") + suffix + QLatin1Char(')');
}

// The checkerboard with the picture on it.
class ImagePreview : public QWidget
{
public:
    explicit ImagePreview(QWidget *parent) : QWidget(parent) { setFixedSize(365, 246); }

    void setImage(const QImage &image)
    {
        m_image = image;
        update();
    }
    QRect shownRect() const
    {
        return m_image.isNull() ? QRect() : ImagePreviewRect(m_image.size(), size());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Squares alternate grey and white by the parity of x + y; the image is drawn afterwards,
        // smoothly scaled into shownRect.
        for (int y = 0; y < kSquares && y * kSquare < height(); ++y)
            for (int x = 0; x < kSquares && x * kSquare < width(); ++x)
                painter.fillRect(x * kSquare, y * kSquare, kSquare, kSquare,
                                 (x + y) % 2 ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
        if (!m_image.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(shownRect(), m_image);
        }
    }

private:
    QImage m_image;
};

TImageEditorForm::TImageEditorForm(const TPicture &picture, bool iconOnly, QWidget *parent)
    : QDialog(parent), m_picture(picture), m_iconOnly(iconOnly)
{
    setObjectName(QStringLiteral("ImageEditorForm"));
    setWindowTitle(QStringLiteral("Image Editor"));
    m_preview = new ImagePreview(this);
    m_info = new QLabel(this);
    m_info->setAlignment(Qt::AlignCenter);
    m_load = new QPushButton(QStringLiteral("&Load..."), this);
    m_save = new QPushButton(QStringLiteral("&Save As..."), this);
    m_clear = new QPushButton(QStringLiteral("&Clear"), this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_ok->setDefault(true);
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {m_load, m_save, m_clear})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(m_ok);
    side->addWidget(m_cancel);
    auto *left = new QVBoxLayout;
    left->addWidget(m_preview);
    left->addWidget(m_info);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(side);
    connect(m_load, &QPushButton::clicked, this, &TImageEditorForm::LoadClick);
    connect(m_save, &QPushButton::clicked, this, &TImageEditorForm::SaveAsClick);
    connect(m_clear, &QPushButton::clicked, this, &TImageEditorForm::ClearClick);
    connect(m_ok, &QPushButton::clicked, this, &TImageEditorForm::OkClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last so the preview, info text and button states match the starting picture.
    showPicture();
}

TImageEditorForm::~TImageEditorForm() = default;

QSize TImageEditorForm::boxSize() const
{
    return m_preview->size();
}

QRect TImageEditorForm::shownRect() const
{
    return m_preview->shownRect();
}

void TImageEditorForm::showPicture()
{
    const QImage image = m_picture.isEmpty() ? QImage() : DecodePicture(m_picture);
    m_preview->setImage(image);
    // Reads "[None]" for an empty picture, else the type name with the decoded size, such as "
    // [800 X 600]".
    m_info->setText(m_picture.isEmpty()
                        ? QStringLiteral("[None]")
                        : GraphicTypeName(m_picture) + QStringLiteral("  [") +
                              QString::number(image.width()) + QStringLiteral(" X ") +
                              QString::number(image.height()) + QLatin1Char(']'));
    // Save As and Clear need a picture, so they are disabled for an empty one.
    m_save->setEnabled(!m_picture.isEmpty());
    m_clear->setEnabled(!m_picture.isEmpty());
}

bool TImageEditorForm::loadFile(const QString &path)
{
    QString error;
    // m_picture is passed directly; LoadPictureFile leaves it untouched on failure, so the preview
    // keeps the old picture.
    if (!LoadPictureFile(path, m_picture, error)) {
        platform::ShowMessage(error, QStringLiteral("Error"), platform::MessageIcon::Error);
        return false;
    }
    // Any successful load counts as a change, even a reload of the same file.
    m_changed = true;
    showPicture();
    return true;
}

bool TImageEditorForm::saveFile(const QString &path)
{
    QFile file(path);
    // The stored bytes are written unchanged, not re-encoded; a short write counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(m_picture.Data) != m_picture.Data.size()) {
        platform::ShowMessage(file.errorString(), QStringLiteral("Error"),
                              platform::MessageIcon::Error);
        return false;
    }
    return true;
}

void TImageEditorForm::LoadClick()
{
    // In icon-only mode only .ico files are offered; a picture that is not an icon is still
    // refused later by OkClick.
    const QString filter =
        m_iconOnly ? QStringLiteral("Icons (*.ico)")
                   : QStringLiteral("All pictures (*.bmp *.ico *.png *.jpg *.jpeg *.gif *.wmf "
                                    "*.emf *.tif *.tiff *.webp);;All files (*)");
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    // An empty path means the file dialog was cancelled.
    if (!path.isEmpty())
        loadFile(path);
}

void TImageEditorForm::SaveAsClick()
{
    if (m_picture.isEmpty())
        return;
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(PictureFileFilter(m_picture));
    dialog.setDefaultSuffix(PictureFileSuffix(m_picture));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        saveFile(dialog.selectedFiles().constFirst());
}

void TImageEditorForm::ClearClick()
{
    m_picture = TPicture();
    // Clearing counts as a change, so EditImage hands back an empty picture.
    m_changed = true;
    showPicture();
}

void TImageEditorForm::OkClick()
{
    // An empty picture passes even in icon-only mode; a non-icon keeps the dialog open after the
    // message.
    if (m_iconOnly && !m_picture.isEmpty() && m_picture.ClassName != QLatin1String("TIcon")) {
        platform::ShowMessage(QStringLiteral("The image is not an icon."),
                              QStringLiteral("Information"), platform::MessageIcon::Information);
        return;
    }
    accept();
}

bool EditImage(QWidget *parent, TPicture &picture, bool iconOnly)
{
    TImageEditorForm form(picture, iconOnly, parent);
    // Cancel, or OK with nothing loaded or cleared, leaves the caller's picture as it was.
    if (form.exec() != QDialog::Accepted || !form.changed())
        return false;
    picture = form.picture();
    return true;
}

} // namespace pw
