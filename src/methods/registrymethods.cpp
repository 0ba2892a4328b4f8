/*
 * Registers the Registry family, where each method works on a key given in argument 0 as a hive
 * name, a backslash and a path. readKey splits and checks that text and raises an error for a key
 * beyond the store's limits. Each call then opens a fresh RegistryStore for a single operation.
 * Values are stored according to the type of the script variable in argument 2: strings as text,
 * integers, colors and booleans as integers, and floats and date-times as eight little-endian
 * bytes. ReadValue requires the stored kind to match that variable's type.
 */
#include "methods/catalog.h"
#include "methods/families_p.h"
#include "platform/registrystore.h"

#include <QtEndian>

namespace pw::families {

namespace {

using platform::RegistryHive;
using platform::RegistryStore;
using platform::RegistryValue;

// path keeps its leading backslash: "HKEY_CURRENT_USER\Software\Maker" gives the HKEY_CURRENT_USER
// hive and "\Software\Maker".
struct KeyPath
{
    RegistryHive hive;
    QString path;
};

// "HKEY_CURRENT_USER\Software\Maker": a root name up to the first backslash,
// then a path that, trimmed, is longer than the backslash alone, so that no
// call can work on a whole hive. A key beyond the store's limits is reported.
std::optional<KeyPath> readKey(MethodContext &c)
{
    QString text;
    if (!c.readString(0, text))
        return std::nullopt;
    const qsizetype slash = text.indexOf(u'\\');
    // Text without a backslash names no key and is ignored silently, as is an unknown hive name.
    if (slash < 0)
        return std::nullopt;
    const auto hive = platform::RegistryHiveFromName(text.left(slash));
    const QString rest = text.mid(slash).trimmed();
    if (!hive || rest.size() <= 1)
        return std::nullopt;
    if (!RegistryStore::isValidKey(rest)) {
        // The key may be very long: its start is enough to find it.
        constexpr qsizetype shown = 80;
        c.raise(QStringLiteral("Invalid registry key (at most %1 levels and %2 characters a "
                               "name): \"")
                    .arg(platform::kMaxRegistryKeyDepth)
                    .arg(platform::kMaxRegistryNameLength) +
                (text.size() > shown ? text.left(shown) + QStringLiteral("...") : text) +
                QStringLiteral("\"."));
        return std::nullopt;
    }
    return KeyPath{*hive, rest};
}

QByteArray doubleBytes(double value)
{
    // Always little-endian, whatever the machine's byte order, matching the qFromLittleEndian
    // reads in readValue.
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

void readValue(MethodContext &c)
{
    const auto key = readKey(c);
    QString name;
    // Argument 2 must be a variable, and its declared type selects the stored kind that is
    // expected. A value that does not exist leaves the variable unchanged.
    TVariable *target = c.variable(2);
    if (!key || !c.readString(1, name) || !target)
        return;
    const auto value = RegistryStore().readValue(key->hive, key->path, name);
    if (!value)
        return;
    const auto mismatch = [&] {
        c.raise(QStringLiteral("Invalid registry data type: \"") + name + QStringLiteral("\"."));
    };
    switch (target->VarType) {
    case vtString:
        if (value->kind != RegistryValue::Kind::String)
            return mismatch();
        c.writeString(2, value->text);
        break;
    // Integers, colors and booleans share the integer kind; a boolean reads as true for any
    // non-zero value.
    case vtInteger:
    case vtColor:
    case vtBoolean:
        if (value->kind != RegistryValue::Kind::Integer)
            return mismatch();
        if (target->VarType == vtInteger)
            c.writeInteger(2, value->integer);
        else if (target->VarType == vtColor)
            c.writeColor(2, value->integer);
        else
            c.writeBoolean(2, value->integer != 0);
        break;
    case vtFloat:
    case vtDateTime:
        // Floats and date-times both need exactly eight bytes, read as a little-endian double.
        if (value->kind != RegistryValue::Kind::Binary || value->binary.size() != 8)
            return mismatch();
        if (target->VarType == vtFloat)
            c.writeFloat(2, qFromLittleEndian<double>(value->binary.constData()));
        else
            c.writeDateTime(2, qFromLittleEndian<double>(value->binary.constData()));
        break;
    default:
        // Other variable types have no registry form, so they raise a type error naming the
        // variable.
        c.raiseTypeError(target->VarName);
        break;
    }
}

void writeValue(MethodContext &c)
{
    const auto key = readKey(c);
    QString name;
    const TVariable *source = c.variable(2);
    if (!key || !c.readString(1, name) || !source)
        return;
    RegistryValue value;
    switch (source->VarType) {
    case vtString:
        value.kind = RegistryValue::Kind::String;
        value.text = source->StringValue;
        break;
    case vtInteger:
    case vtColor:
        value.kind = RegistryValue::Kind::Integer;
        value.integer = source->IntValue;
        break;
    case vtBoolean:
        value.kind = RegistryValue::Kind::Integer;
        // Booleans are stored as 1 or 0, so any non-zero IntValue gives 1.
        value.integer = source->IntValue != 0 ? 1 : 0;
        break;
    case vtFloat:
    case vtDateTime:
        value.kind = RegistryValue::Kind::Binary;
        value.binary = doubleBytes(source->FloatValue);
        break;
    default:
        // Types without a registry form raise and return before anything is written.
        c.raiseTypeError(source->VarName);
        return;
    }
    RegistryStore().writeValue(key->hive, key->path, name, value);
}

} // namespace

void addRegistryMethods(MethodCatalog &catalog)
{
    const auto add = [&](const char *name, MethodCatalog::Body body) {
        catalog.setBody(mfRegistry, QString::fromLatin1(name), std::move(body));
    };
    add("CreateKey", [](MethodContext &c) {
        if (const auto key = readKey(c))
            RegistryStore().createKey(key->hive, key->path);
    });
    add("DeleteKey", [](MethodContext &c) {
        if (const auto key = readKey(c))
            RegistryStore().deleteKey(key->hive, key->path);
    });
    add("KeyExists", [](MethodContext &c) {
        // An invalid key writes nothing to argument 1.
        if (const auto key = readKey(c))
            c.writeBoolean(1, RegistryStore().keyExists(key->hive, key->path));
    });
    add("ReadValue", readValue);
    add("WriteValue", writeValue);
    add("DeleteValue", [](MethodContext &c) {
        const auto key = readKey(c);
        QString name;
        if (key && c.readString(1, name))
            RegistryStore().deleteValue(key->hive, key->path, name);
    });
    add("ValueExists", [](MethodContext &c) {
        const auto key = readKey(c);
        QString name;
        if (key && c.readString(1, name))
            c.writeBoolean(2, RegistryStore().valueExists(key->hive, key->path, name));
    });
}

} // namespace pw::families
