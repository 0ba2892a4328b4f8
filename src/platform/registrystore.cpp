/*
 * Stores registry-style keys and named values, one JSON file per hive, in a configurable folder.
 * Each public operation first normalizes and checks the key path. Then, under one lock, it loads
 * the hive file afresh, changes the in-memory map and saves it through a temporary file that
 * replaces the original, so nothing is cached between calls. Keys are looked up by lower-case
 * path, while the spelling first written is kept for saving. A hive file that exists but cannot be
 * read or parsed loads as empty and read-only: reads find nothing and changes fail rather than
 * overwrite it.
 */
#include "platform/registrystore.h"

#include "platform/fileaccess.h"
#include "platform/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <array>
#include <mutex>

namespace pw::platform {

namespace {

// The index in this array is the RegistryHive value, in both directions, so the order must match
// the enum.
constexpr std::array<const char *, 7> hiveNames{
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};

// This lock guards only the folder. Inside operations it is taken through fileOf while g_changes
// is already held.
std::mutex g_mutex; // the folder
QString g_folder;
// Every operation loads, changes and saves under this lock.
std::mutex g_changes;

struct Key
{
    // createKey inserts only missing keys, so a later spelling with different case keeps the
    // first.
    QString path; // as first written
    // Each entry is an object with "name", "type" and "data".
    QJsonArray values;
};

// One hive as read from its file. A file that cannot be parsed is never
// overwritten: the store then refuses changes to that hive.
struct Hive
{
    QMap<QString, Key> keys; // by lower-case path
    // load clears this for a file it could not read or parse, and save then refuses.
    bool writable = true;
};

QString fileOf(RegistryHive hive)
{
    // Example: HKEY_CURRENT_USER is stored in HKEY_CURRENT_USER.json inside the folder.
    return QDir(RegistryStore::folder()).filePath(RegistryHiveName(hive) + QStringLiteral(".json"));
}

// "\Software\Maker" and "Software\Maker\" are the same key; empty when no name is left.
QString normalized(const QString &key)
{
    QStringList parts;
    for (const QString &part : key.split(u'\\', Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            parts.append(t);
    }
    return parts.join(u'\\');
}

// Whether a normalized path keeps within the limits. Counted without
// splitting: a hostile path may hold a great many names.
bool withinLimits(const QString &path)
{
    // A name counts toward depth when its first character is seen. "A\BC" has depth 2, and its
    // longest name is 2 characters. An empty path passes.
    int depth = 0;
    qsizetype nameLength = 0;
    for (const QChar c : path) {
        if (c == u'\\') {
            nameLength = 0;
            continue;
        }
        if (nameLength == 0 && ++depth > kMaxRegistryKeyDepth)
            return false;
        if (++nameLength > kMaxRegistryNameLength)
            return false;
    }
    return true;
}

// A normalized path within the limits; empty for any other.
QString checkedPath(const QString &key)
{
    const QString path = normalized(key);
    return withinLimits(path) ? path : QString();
}

enum class HiveFile
{
    Missing,
    Read,
    Unreadable // not a regular file, too large, or an error
};

// The bytes of a hive file: only a regular file of at most the hive limit
// (a FIFO or a device would block or never end).
HiveFile readHiveFile(const QString &path, QByteArray &bytes)
{
    if (ReadWholeFile(path, kMaxRegistryHiveBytes, bytes))
        return HiveFile::Read;
    // After a failed read, existence decides the case: a folder, pipe or oversize file is
    // Unreadable, and an absent file is Missing.
    return QFileInfo::exists(path) ? HiveFile::Unreadable : HiveFile::Missing;
}

Hive load(RegistryHive which)
{
    Hive hive;
    QByteArray bytes;
    switch (readHiveFile(fileOf(which), bytes)) {
    case HiveFile::Missing:
        // A missing file gives an empty hive that can still be written, so the first change
        // creates the file.
        return hive;
    case HiveFile::Unreadable:
        hive.writable = false;
        return hive;
    case HiveFile::Read:
        break;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        hive.writable = false;
        return hive;
    }
    // Entries with empty or oversized paths are dropped. If two paths differ only in case, the
    // later one wins.
    for (const QJsonValue &k : doc.object().value(QLatin1String("keys")).toArray()) {
        const QJsonObject o = k.toObject();
        const QString path = normalized(o.value(QLatin1String("path")).toString());
        if (!path.isEmpty() && withinLimits(path))
            hive.keys.insert(path.toLower(), {path, o.value(QLatin1String("values")).toArray()});
    }
    return hive;
}

bool save(RegistryHive which, const Hive &hive)
{
    if (!hive.writable)
        return false;
    QJsonArray keys;
    for (const Key &k : hive.keys)
        keys.append(
            QJsonObject{{QStringLiteral("path"), k.path}, {QStringLiteral("values"), k.values}});
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("keys"), keys}})
            .toJson(QJsonDocument::Indented);
    // What would exceed the size load accepts is never written.
    if (bytes.size() > kMaxRegistryHiveBytes)
        return false;

    const QString target = fileOf(which);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    // The temporary file sits beside the target, so the replacement stays within one folder. If
    // any step fails, the destructor removes it.
    QTemporaryFile temp(target + QStringLiteral(".XXXXXX"));
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush() ||
        !SyncFile(temp.handle()))
        return false;
    temp.close();
    if (!ReplaceFile(temp.fileName(), target))
        return false;
    // The file has been moved onto the target, so the object must not try to remove it.
    temp.setAutoRemove(false);
    return true;
}

qsizetype findValue(const QJsonArray &values, const QString &name)
{
    // Value names match case-insensitively, and the first match is taken.
    for (qsizetype i = 0; i < values.size(); ++i)
        if (values.at(i)
                .toObject()
                .value(QLatin1String("name"))
                .toString()
                .compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

std::optional<RegistryHive> RegistryHiveFromName(const QString &name)
{
    // Hive names match case-insensitively.
    const QString upper = name.toUpper();
    for (std::size_t i = 0; i < hiveNames.size(); ++i)
        if (upper == QLatin1String(hiveNames[i]))
            return RegistryHive(i);
    return std::nullopt;
}

QString RegistryHiveName(RegistryHive hive)
{
    // hive must be one of the enum's values, since it indexes the array directly.
    return QString::fromLatin1(hiveNames[std::size_t(hive)]);
}

QString RegistryStore::folder()
{
    const std::lock_guard lock(g_mutex);
    if (!g_folder.isEmpty())
        return g_folder;
    // By default this is a fixed folder under the user's generic configuration location, ending in
    // a slash.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Veltrane/Pagewright/registry/");
}

void RegistryStore::setFolder(const QString &folder)
{
    const std::lock_guard lock(g_mutex);
    g_folder = folder;
}

bool RegistryStore::isValidKey(const QString &key)
{
    return withinLimits(normalized(key));
}

bool RegistryStore::createKey(RegistryHive hive, const QString &key)
{
    // An empty path or one beyond the limits is refused before any file is touched.
    const QString path = checkedPath(key);
    if (path.isEmpty())
        return false;
    const std::lock_guard lock(g_changes);
    Hive h = load(hive);
    const QStringList parts = path.split(u'\\');
    bool changed = false;
    // Each ancestor is created too: "Software\Maker\Tool" inserts Software, Software\Maker and
    // Software\Maker\Tool, each only if missing.
    for (qsizetype n = 1; n <= parts.size(); ++n) {
        const QString p = parts.mid(0, n).join(u'\\');
        if (!h.keys.contains(p.toLower())) {
            h.keys.insert(p.toLower(), {p, {}});
            changed = true;
        }
    }
    // When nothing is new, the call succeeds without saving, even for a read-only hive.
    return !changed || save(hive, h);
}

bool RegistryStore::deleteKey(RegistryHive hive, const QString &key)
{
    const QString path = checkedPath(key).toLower();
    if (path.isEmpty())
        return false;
    const std::lock_guard lock(g_changes);
    Hive h = load(hive);
    if (!h.keys.contains(path))
        return false;
    for (auto it = h.keys.begin(); it != h.keys.end();) {
        // The added backslash keeps deleting "soft" from also removing "software".
        if (it.key() == path || it.key().startsWith(path + u'\\'))
            it = h.keys.erase(it);
        else
            ++it;
    }
    return save(hive, h);
}

bool RegistryStore::keyExists(RegistryHive hive, const QString &key) const
{
    const QString path = checkedPath(key).toLower();
    const std::lock_guard lock(g_changes);
    // An empty path answers false without loading the file.
    return !path.isEmpty() && load(hive).keys.contains(path);
}

std::optional<RegistryValue> RegistryStore::readValue(RegistryHive hive, const QString &key,
                                                      const QString &name) const
{
    const QString path = checkedPath(key).toLower();
    const std::lock_guard lock(g_changes);
    const Hive h = load(hive);
    const auto it = h.keys.constFind(path);
    if (path.isEmpty() || it == h.keys.cend())
        return std::nullopt;
    const qsizetype at = findValue(it->values, name);
    if (at < 0)
        return std::nullopt;
    const QJsonObject o = it->values.at(at).toObject();
    const QString type = o.value(QLatin1String("type")).toString();
    const QJsonValue data = o.value(QLatin1String("data"));
    RegistryValue v;
    // A missing or unknown type reads as a string. Integer data is narrowed to 32 bits, and binary
    // data is decoded from base64.
    if (type == QLatin1String("integer")) {
        v.kind = RegistryValue::Kind::Integer;
        v.integer = qint32(data.toInteger());
    } else if (type == QLatin1String("binary")) {
        v.kind = RegistryValue::Kind::Binary;
        v.binary = QByteArray::fromBase64(data.toString().toLatin1());
    } else {
        v.kind = RegistryValue::Kind::String;
        v.text = data.toString();
    }
    return v;
}

bool RegistryStore::writeValue(RegistryHive hive, const QString &key, const QString &name,
                               const RegistryValue &value)
{
    const QString path = checkedPath(key).toLower();
    const std::lock_guard lock(g_changes);
    Hive h = load(hive);
    const auto it = h.keys.find(path);
    // The key must already exist; writeValue never creates it.
    if (path.isEmpty() || it == h.keys.end())
        return false;
    QJsonObject o{{QStringLiteral("name"), name}};
    switch (value.kind) {
    case RegistryValue::Kind::String:
        o.insert(QStringLiteral("type"), QStringLiteral("string"));
        o.insert(QStringLiteral("data"), value.text);
        break;
    case RegistryValue::Kind::Integer:
        o.insert(QStringLiteral("type"), QStringLiteral("integer"));
        o.insert(QStringLiteral("data"), value.integer);
        break;
    case RegistryValue::Kind::Binary:
        o.insert(QStringLiteral("type"), QStringLiteral("binary"));
        o.insert(QStringLiteral("data"), QString::fromLatin1(value.binary.toBase64()));
        break;
    }
    // An existing value with a case-insensitively equal name is replaced in place, keeping its
    // position but taking the new spelling.
    const qsizetype at = findValue(it->values, name);
    if (at >= 0)
        it->values.replace(at, o);
    else
        it->values.append(o);
    return save(hive, h);
}

bool RegistryStore::deleteValue(RegistryHive hive, const QString &key, const QString &name)
{
    const QString path = checkedPath(key).toLower();
    const std::lock_guard lock(g_changes);
    Hive h = load(hive);
    const auto it = h.keys.find(path);
    if (path.isEmpty() || it == h.keys.end())
        return false;
    const qsizetype at = findValue(it->values, name);
    if (at < 0)
        return false;
    it->values.removeAt(at);
    return save(hive, h);
}

bool RegistryStore::valueExists(RegistryHive hive, const QString &key, const QString &name) const
{
    // This loads and parses the whole hive, just as a full read does.
    return readValue(hive, key, name).has_value();
}

} // namespace pw::platform
