#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace pw::platform {

// The executable's version information: one fixed-size block with a magic at
// each end, compiled into the program. A build patches the copy's block in
// place; start-up and GetFileVersionText read a file's block.
//
// Layout (little-endian): begin magic (16 bytes), uint32 layout version,
// CompanyName, FileDescription, LegalCopyright (100 UTF-16 units each, space
// filled), OriginalFilename (14 UTF-16 units), FileVersion (4 x uint16),
// uint32 icon size, icon bytes (IconCapacity), end magic (16 bytes).
// Version 1: the layout above.
struct VersionInfo
{
    static constexpr int TextLength = 100;
    static constexpr int OriginalFilenameLength = 14;
    static constexpr int IconCapacity = 256 * 1024;

    QString CompanyName;
    QString FileDescription;
    QString LegalCopyright;
    QString OriginalFilename;
    std::array<quint16, 4> FileVersion{0, 0, 0, 0};
    QByteArray Icon; // .ico bytes; empty = none

    // "1.0.0.0"
    QString fileVersionText() const;
};

constexpr int VersionBlockLayoutVersion = 1;
constexpr int VersionBlockSize =
    16 + 4 + 2 * (3 * VersionInfo::TextLength + VersionInfo::OriginalFilenameLength) + 8 + 4 +
    VersionInfo::IconCapacity + 16;

// The block compiled into this program.
const VersionInfo &BuiltInVersionInfo();

// Encodes a block. Texts are padded with spaces (or cut) to their fixed length;
// an icon larger than the capacity makes the encoding fail.
std::optional<QByteArray> EncodeVersionBlock(const VersionInfo &info);
std::optional<VersionInfo> DecodeVersionBlock(const QByteArray &block);

// Offset of the version block inside the data, or -1.
qint64 FindVersionBlock(const char *data, qint64 size);

// Reads the block of an executable file; nothing when the file or the block is missing.
std::optional<VersionInfo> ReadVersionInfo(const QString &fileName);

// Replaces the block of an executable file in place.
bool WriteVersionInfo(const QString &fileName, const VersionInfo &info, QString *error = nullptr);

} // namespace pw::platform
