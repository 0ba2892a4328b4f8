/*
 * Creates, writes and reads page template files, and names and lists them in a folder. Writing
 * builds the whole file in memory with a zero thumbnail offset, appends the page block and the BMP
 * thumbnail, then rewrites the fixed-size header with the real offset. After that, QSaveFile
 * stores the file in one step. Reading checks the magic, reads the header, limits the stream to
 * the thumbnail offset while it reads the page, then decodes the thumbnail separately. A bad
 * thumbnail never fails the read.
 */
#include "designer/pagetemplate.h"

#include "common/errorbox.h"
#include "platform/fileaccess.h"
#include "storage/pageblock.h"
#include "storage/streams.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>

namespace pw {

QImage CreateTemplateIcon(const QImage &pagePicture)
{
    QImage icon(TemplateIconWidth, TemplateIconHeight, QImage::Format_RGB32);
    icon.fill(Qt::white);
    QPainter p(&icon);
    p.setPen(QColor(QRgb(TemplateIconFrame)));
    p.drawRect(0, 0, TemplateIconWidth - 1, TemplateIconHeight - 1);
    if (!pagePicture.isNull() && pagePicture.width() > 0 && pagePicture.height() > 0) {
        const QRect inner(1, 1, TemplateIconWidth - 2, TemplateIconHeight - 2);
        // Example: an 800×600 picture inside the 126×94 interior scales to 125×94 and lands at
        // x=1, y=1. expandedTo keeps a very thin picture from reaching a zero size, so 1000×1
        // becomes 126×1 rather than 126×0.
        QSize size = pagePicture.size().scaled(inner.size(), Qt::KeepAspectRatio);
        size = size.expandedTo(QSize(1, 1));
        const QRect target(inner.x() + (inner.width() - size.width()) / 2,
                           inner.y() + (inner.height() - size.height()) / 2, size.width(),
                           size.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, pagePicture);
    }
    return icon;
}

bool WritePageTemplate(const QString &fileName, const PageTemplateKind &kind, const TPageData &page,
                       const QImage &thumbnail, const StorageContext &ctx)
{
    QByteArray bytes;
    OutStream out(&bytes);
    // Writes the 14 header bytes. It is called twice, first with a zero offset and then with the
    // real one.
    auto header = [&](qint32 thumbnailOffset) {
        return out.writeInt32(PageTemplateMagic) && out.writeUInt8(kind.web ? 1 : 0) &&
               out.writeUInt8(quint8(kind.scriptType)) && out.writeInt32(kind.detail) &&
               out.writeInt32(thumbnailOffset);
    };
    if (!header(0) || !WritePageBlock(out, page, ctx)) {
        ReportFileError(place::WriteTemplate, fileName);
        return false;
    }
    // The thumbnail starts right after the page block, so its offset is the stream position at
    // this point.
    const qint32 thumbnailOffset = qint32(out.pos());
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    // A null thumbnail is reported as a thumbnail failure, and no file is written.
    if (thumbnail.isNull() || !thumbnail.save(&buffer, "BMP")) {
        ReportFileError(place::TemplateThumbnail, fileName);
        return false;
    }
    // Then the header again, now with the thumbnail's place.
    if (!out.writeBytes(bitmap) || !out.seek(0) || !header(thumbnailOffset) || !out.flush()) {
        ReportFileError(place::WriteTemplate, fileName);
        return false;
    }

    QSaveFile file(fileName);
    // QSaveFile replaces the target only on commit, so any failure before then leaves an existing
    // file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ReportFileError(place::WriteTemplate, fileName);
        return false;
    }
    return true;
}

TemplateReadResult ReadPageTemplate(const QString &fileName, PageTemplate &t,
                                    const StorageContext &ctx)
{
    // A template holds one page; anything far larger is not one.
    constexpr qint64 maxTemplateSize = 64 * 1024 * 1024;
    QByteArray bytes;
    if (!platform::ReadWholeFile(fileName, maxTemplateSize, bytes)) {
        ReportFileError(place::ReadTemplate, fileName);
        return TemplateReadResult::Unreadable;
    }
    InStream s(bytes);
    qint32 magic = 0;
    quint8 web = 0;
    quint8 script = 0;
    qint32 detail = 0;
    qint32 thumbnailOffset = 0;
    // A wrong magic is returned without reporting an error.
    if (!s.readInt32(magic) || magic != PageTemplateMagic)
        return TemplateReadResult::WrongMagic;
    if (!s.readUInt8(web) || !s.readUInt8(script) || !s.readInt32(detail) ||
        !s.readInt32(thumbnailOffset)) {
        ReportFileErrorCode(place::ReadTemplate, fileName, s.errorCode());
        return TemplateReadResult::Unreadable;
    }
    // The page lies between the header and the thumbnail.
    const bool offsetValid =
        thumbnailOffset >= PageTemplateHeaderSize && thumbnailOffset <= bytes.size();
    if (offsetValid)
        s.setLimit(thumbnailOffset);
    TPageData page;
    if (!ReadPageBlock(s, page, ctx)) {
        ReportFileErrorCode(place::ReadTemplate, fileName, s.errorCode());
        return TemplateReadResult::Unreadable;
    }
    t.kind.web = web != 0;
    // Any nonzero script byte becomes apstScript.
    t.kind.scriptType = script != 0 ? apstScript : apstNone;
    t.kind.detail = detail;
    t.page = std::move(page);
    // QImage::fromData gives a null image for damaged bitmap data.
    t.thumbnail = offsetValid ? QImage::fromData(bytes.mid(thumbnailOffset), "BMP") : QImage();
    return TemplateReadResult::Ok;
}

QStringList TemplateFiles(const QString &folder)
{
    // Only names of exactly three digits count. Sorting by name puts "001" before "010".
    static const QRegularExpression name(QStringLiteral("^[0-9]{3}$"));
    QStringList files;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &info : entries)
        if (name.match(info.fileName()).hasMatch())
            files << info.absoluteFilePath();
    return files;
}

QString NextTemplateName(const QString &folder)
{
    const QDir dir(folder);
    // Tries 001 to 999 in order and takes the first gap. With 001 and 003 present, the result is
    // the path of 002.
    for (int n = 1; n <= 999; ++n) {
        const QString name = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(dir.filePath(name)))
            return dir.filePath(name);
    }
    return {};
}

} // namespace pw
