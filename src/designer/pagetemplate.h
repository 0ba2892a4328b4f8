#pragma once

#include "model/pagedata.h"
#include "storage/propertyblock.h"

#include <QImage>
#include <QString>

namespace pw {

// Page template file: one page with a thumbnail, little-endian.
//   0  int32  magic
//   4  uint8  1 when made in a web project
//   5  uint8  the project's script type
//   6  int32  the project's type detail
//  10  int32  offset of the thumbnail from the start of the file
//  14  ...    the page block
//  ..  ...    the thumbnail as a Windows bitmap
// Version 1: the layout above (there is no version field; the magic is it).
constexpr qint32 PageTemplateMagic = 0x0DFB3A27;
constexpr qint32 PageTemplateHeaderSize = 14;

// The thumbnail's size and the grey of its frame.
constexpr int TemplateIconWidth = 128;
constexpr int TemplateIconHeight = 96;
constexpr quint32 TemplateIconFrame = 0xE6E6E6;

// The kind of project a template was made in.
struct PageTemplateKind
{
    bool web = false;
    TAppScriptType scriptType = apstNone;
    qint32 detail = 0;
};

struct PageTemplate
{
    PageTemplateKind kind;
    TPageData page;
    QImage thumbnail;
};

// Error place codes of template files.
namespace place {
constexpr int WriteTemplate = 109;
constexpr int ReadTemplate = 110;
constexpr int TemplateThumbnail = 111;
} // namespace place

// The thumbnail: white, a light grey frame, the page picture scaled to fit
// inside keeping its aspect ratio.
QImage CreateTemplateIcon(const QImage &pagePicture);

// Writes a template file in one step; a failure is reported (place 109) and
// leaves an existing file as it was.
bool WritePageTemplate(const QString &fileName, const PageTemplateKind &kind, const TPageData &page,
                       const QImage &thumbnail, const StorageContext &ctx);

enum class TemplateReadResult
{
    Ok,
    WrongMagic, // not a template file
    Unreadable, // the file cannot be opened or its page block is damaged
};
// Reads a template. The thumbnail may be missing or damaged; the page may not.
TemplateReadResult ReadPageTemplate(const QString &fileName, PageTemplate &t,
                                    const StorageContext &ctx);

// The first free three-digit name ("001", "002", ...) in the folder; empty
// when all 999 are taken.
QString NextTemplateName(const QString &folder);

// The template files of a folder in name order (three-digit names only).
QStringList TemplateFiles(const QString &folder);

} // namespace pw
