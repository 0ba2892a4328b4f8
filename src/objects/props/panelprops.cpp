#include "objects/props/panelprops.h"

#include "storage/records.h"

namespace pw {

namespace {

constexpr int kPanelBackSave = 4087, kPanelBackLoad = 4088;
constexpr int kPanelSave = 4089, kPanelLoad = 4090;
constexpr qint32 kPanelBackVersion = 0;
constexpr qint32 kPanelVersion = 0;

QJsonObject describePicture(const TPicture &p);
QJsonObject describeFont(const TFont &f);

} // namespace

bool SavePanelBack(OutStream &s, const TPanelBackProps &b)
{
    if (!s.writeInt32(kPanelBackVersion))
        return WriteFailed(s, kPanelBackSave);
    if (!WritePicture(s, &b.Picture) || !WriteString(s, b.Caption))
        return false;
    const bool ok = s.writeUInt8(b.Alignment) && s.writeUInt8(b.Layout) &&
                    s.writeUInt8(b.BackImageStyle) && s.writeUInt8(b.GradientStyle) &&
                    s.writeInt32(b.GradientColor) && s.writeUInt8(b.Border) &&
                    s.writeUInt8(b.BorderStyle) && s.writeInt32(b.HighlightColor) &&
                    s.writeInt32(b.ShadowColor);
    return ok || WriteFailed(s, kPanelBackSave);
}

bool LoadPanelBack(InStream &s, TPanelBackProps &b)
{
    qint32 version = 0;
    if (!s.readInt32(version))
        return ReadFailed(s, kPanelBackLoad);
    if (version < 0 || version > kPanelBackVersion)
        return VersionRefused(s);
    if (!ReadPicture(s, b.Picture) || !ReadString(s, b.Caption))
        return false;
    quint8 imageStyle = 0, gradient = 0, border = 0, borderStyle = 0;
    const bool ok = s.readUInt8(b.Alignment) && s.readUInt8(b.Layout) && s.readUInt8(imageStyle) &&
                    s.readUInt8(gradient) && s.readInt32(b.GradientColor) && s.readUInt8(border) &&
                    s.readUInt8(borderStyle) && s.readInt32(b.HighlightColor) &&
                    s.readInt32(b.ShadowColor);
    if (!ok)
        return ReadFailed(s, kPanelBackLoad);
    b.BackImageStyle = static_cast<TPictureStyle>(imageStyle);
    b.GradientStyle = static_cast<TGradientStyle>(gradient);
    b.Border = static_cast<TPanelBackBorder>(border);
    b.BorderStyle = static_cast<TPanelBackBorderStyle>(borderStyle);
    return true;
}

bool SavePanel(OutStream &s, const TAuPanelProps &p)
{
    if (!s.writeInt32(kPanelVersion))
        return WriteFailed(s, kPanelSave);
    if (!SavePanelBack(s, p.Back))
        return false;
    if (!s.writeInt32(p.Color) || !s.writeUInt8(p.BorderStyle))
        return WriteFailed(s, kPanelSave);
    return WriteFont(s, p.Font);
}

bool LoadPanel(InStream &s, TAuPanelProps &p)
{
    qint32 version = 0;
    if (!s.readInt32(version))
        return ReadFailed(s, kPanelLoad);
    if (version < 0 || version > kPanelVersion)
        return VersionRefused(s);
    if (!LoadPanelBack(s, p.Back))
        return false;
    if (!s.readInt32(p.Color) || !s.readUInt8(p.BorderStyle))
        return ReadFailed(s, kPanelLoad);
    return ReadFont(s, p.Font);
}

namespace {

QJsonObject describePicture(const TPicture &p)
{
    QJsonObject o;
    o[QStringLiteral("class")] = p.ClassName;
    o[QStringLiteral("bytes")] = static_cast<qint64>(p.Data.size());
    return o;
}

QJsonObject describeFont(const TFont &f)
{
    QJsonObject o;
    o[QStringLiteral("Name")] = f.Name;
    o[QStringLiteral("Color")] = f.Color;
    o[QStringLiteral("Size")] = f.Size;
    o[QStringLiteral("Charset")] = f.Charset;
    o[QStringLiteral("Style")] = f.Style;
    return o;
}

} // namespace

QJsonObject DescribePanel(const TAuPanelProps &p)
{
    QJsonObject o;
    o[QStringLiteral("Picture")] = describePicture(p.Back.Picture);
    o[QStringLiteral("Caption")] = p.Back.Caption;
    o[QStringLiteral("Alignment")] = p.Back.Alignment;
    o[QStringLiteral("Layout")] = p.Back.Layout;
    o[QStringLiteral("BackImageStyle")] = p.Back.BackImageStyle;
    o[QStringLiteral("GradientStyle")] = p.Back.GradientStyle;
    o[QStringLiteral("GradientColor")] = p.Back.GradientColor;
    o[QStringLiteral("Border")] = p.Back.Border;
    o[QStringLiteral("BackBorderStyle")] = p.Back.BorderStyle;
    o[QStringLiteral("HighlightColor")] = p.Back.HighlightColor;
    o[QStringLiteral("ShadowColor")] = p.Back.ShadowColor;
    o[QStringLiteral("Color")] = p.Color;
    o[QStringLiteral("BorderStyle")] = p.BorderStyle;
    o[QStringLiteral("Font")] = describeFont(p.Font);
    return o;
}

} // namespace pw
