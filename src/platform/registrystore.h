#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pw::platform {

// The registry of our scripts, kept in files: one file per hive in a folder
// of the user's configuration. Keys are paths of names separated by "\";
// key and value names keep their letter case but compare without it, as the
// names of a registry do. Every change rewrites the hive's file through a
// temporary file that replaces it, so a crash leaves the old or the new file.
// Keys have at most kMaxRegistryKeyDepth names of at most
// kMaxRegistryNameLength characters each; a hive file is read only when it is
// a regular file of at most kMaxRegistryHiveBytes, and a change that would
// make it larger is refused.
constexpr int kMaxRegistryKeyDepth = 512;
constexpr int kMaxRegistryNameLength = 255;
constexpr qint64 kMaxRegistryHiveBytes = 64 * 1024 * 1024;

enum class RegistryHive
{
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    PerformanceData,
    CurrentConfig,
    DynData,
};

// "HKEY_CURRENT_USER" and the other root names, compared in upper case.
std::optional<RegistryHive> RegistryHiveFromName(const QString &name);
QString RegistryHiveName(RegistryHive hive);

struct RegistryValue
{
    enum class Kind
    {
        String,
        Integer, // 32-bit
        Binary,
    };
    Kind kind = Kind::String;
    QString text;
    qint32 integer = 0;
    QByteArray binary;
};

class RegistryStore
{
public:
    // The folder of the hive files: the user's configuration folder +
    // "/Veltrane/Pagewright/registry/" unless a folder was set.
    static QString folder();
    // Points every store at another folder (tests); an empty text restores the default.
    static void setFolder(const QString &folder);
    // Whether a key path keeps within the depth and name-length limits (an
    // empty path does too); the operations fail on any other key.
    static bool isValidKey(const QString &key);

    bool createKey(RegistryHive hive, const QString &key);
    // Deletes the key with all its sub-keys.
    bool deleteKey(RegistryHive hive, const QString &key);
    bool keyExists(RegistryHive hive, const QString &key) const;

    std::optional<RegistryValue> readValue(RegistryHive hive, const QString &key,
                                           const QString &name) const;
    // The key must exist.
    bool writeValue(RegistryHive hive, const QString &key, const QString &name,
                    const RegistryValue &value);
    bool deleteValue(RegistryHive hive, const QString &key, const QString &name);
    bool valueExists(RegistryHive hive, const QString &key, const QString &name) const;
};

} // namespace pw::platform
