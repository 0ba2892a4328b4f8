#pragma once

// The field walkers behind the database, report, chart and connection blocks.
// Each record lists its fields once, in stored order, in a Fields<T>
// specialisation; the writer, the reader and the JSON describer all walk that
// one list, so the three can never disagree about the layout.

#include "model/records.h"
#include "objects/props/reportmeasure.h"
#include "storage/records.h"
#include "storage/streams.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <type_traits>

namespace pw::blockio {

// Specialised per record type:
//   static constexpr qint32 Version;  // -1: no version word, part of the enclosing block
//   static constexpr int SaveCode, LoadCode;  // versioned records only
//   template <class V, class S> static void visit(V &v, S &record);
template <class T> struct Fields
{};

template <class T>
concept Record = requires
{
    Fields<T>::Version;
};

// Smallest stored item of any list in these blocks: a version word or a
// counted string.
constexpr qint64 kMinListItem = 4;

QJsonObject jsonFont(const TFont &font);
QJsonObject jsonPicture(const TPicture &picture);
QJsonArray jsonGroup(const TAuActionsGroup &group);

template <class T> bool writeRecord(OutStream &s, const T &record, int enclosingCode);
template <class T> bool readRecord(InStream &s, T &record, int enclosingCode);
template <class T> QJsonObject describeRecord(const T &record);

class Writer
{
public:
    static constexpr bool Reading = false;

    Writer(OutStream &s, int code) : m_s(s), m_code(code) {}
    bool ok() const { return m_ok; }
    // Every field of the current version is written.
    bool has(qint32) const { return true; }

    template <class T> Writer &operator()(const char *, const T &value)
    {
        if (m_ok)
            m_ok = put(value);
        return *this;
    }
    // A field kept only for the layout: always written as given, skipped on reading.
    Writer &fixed(const char *name, const QString &value) { return (*this)(name, value); }

private:
    bool done(bool ok) { return ok || WriteFailed(m_s, m_code); }
    bool put(bool v) { return done(m_s.writeBool(v)); }
    bool put(quint8 v) { return done(m_s.writeUInt8(v)); }
    bool put(qint16 v) { return done(m_s.writeInt16(v)); }
    bool put(qint32 v) { return done(m_s.writeInt32(v)); }
    bool put(double v) { return done(m_s.writeDouble(v)); }
    template <class E>
    requires std::is_enum_v<E>
    bool put(E v) { return done(m_s.writeUInt8(static_cast<quint8>(v))); }
    bool put(const TExtended &v)
    {
        return done(m_s.writeRaw(reinterpret_cast<const char *>(v.Bytes.data()), 10));
    }
    bool put(const QString &v) { return WriteString(m_s, v); }
    bool put(const TFont &v) { return WriteFont(m_s, v); }
    bool put(const TPicture &v) { return WritePicture(m_s, &v); }
    bool put(const TAuActionsGroup &v) { return WriteActionsGroup(m_s, v); }
    // Raw bytes (rich text): int32 count, then the bytes.
    bool put(const QByteArray &v)
    {
        return done(m_s.writeInt32(static_cast<qint32>(v.size())) && m_s.writeBytes(v));
    }
    template <class T> bool put(const QList<T> &list)
    {
        if (!done(m_s.writeInt32(static_cast<qint32>(list.size()))))
            return false;
        for (const T &item : list)
            if (!put(item))
                return false;
        return true;
    }
    template <Record T> bool put(const T &record) { return writeRecord(m_s, record, m_code); }

    OutStream &m_s;
    int m_code;
    bool m_ok = true;
};

class Reader
{
public:
    static constexpr bool Reading = true;

    Reader(InStream &s, int code, qint32 version) : m_s(s), m_code(code), m_version(version) {}
    bool ok() const { return m_ok; }
    // Fields added by version k are read only from blocks of at least that version.
    bool has(qint32 k) const { return m_version >= k; }

    template <class T> Reader &operator()(const char *, T &value)
    {
        if (m_ok)
            m_ok = get(value);
        return *this;
    }
    Reader &fixed(const char *, const QString &)
    {
        QString ignored;
        if (m_ok)
            m_ok = ReadString(m_s, ignored);
        return *this;
    }
    // Stops the read for invalid data whose message the caller has shown.
    void refuse()
    {
        m_s.fail(invalidData());
        m_ok = false;
    }

private:
    static int invalidData();
    bool done(bool ok) { return ok || ReadFailed(m_s, m_code); }
    bool get(bool &v) { return done(m_s.readBool(v)); }
    bool get(quint8 &v) { return done(m_s.readUInt8(v)); }
    bool get(qint16 &v) { return done(m_s.readInt16(v)); }
    bool get(qint32 &v) { return done(m_s.readInt32(v)); }
    bool get(double &v) { return done(m_s.readDouble(v)); }
    template <class E>
    requires std::is_enum_v<E>
    bool get(E &v)
    {
        quint8 ordinal = 0;
        if (!done(m_s.readUInt8(ordinal)))
            return false;
        v = static_cast<E>(ordinal);
        return true;
    }
    bool get(TExtended &v)
    {
        return done(m_s.readRaw(reinterpret_cast<char *>(v.Bytes.data()), 10));
    }
    bool get(QString &v) { return ReadString(m_s, v); }
    bool get(TFont &v) { return ReadFont(m_s, v); }
    bool get(TPicture &v) { return ReadPicture(m_s, v); }
    bool get(TAuActionsGroup &v) { return ReadActionsGroup(m_s, v); }
    bool get(QByteArray &v)
    {
        qint32 size = 0;
        return done(m_s.readCount(size, 1) && m_s.readBytes(size, v));
    }
    template <class T> bool get(QList<T> &list)
    {
        qint32 count = 0;
        if (!done(m_s.readCount(count, kMinListItem)))
            return false;
        list.clear();
        for (qint32 i = 0; i < count; ++i) {
            T item{};
            if (!get(item))
                return false;
            list.append(std::move(item));
        }
        return true;
    }
    template <Record T> bool get(T &record) { return readRecord(m_s, record, m_code); }

    InStream &m_s;
    int m_code;
    qint32 m_version;
    bool m_ok = true;
};

class Describer
{
public:
    static constexpr bool Reading = false;

    bool ok() const { return true; }
    bool has(qint32) const { return true; }
    template <class T> Describer &operator()(const char *name, const T &value)
    {
        m_object.insert(QLatin1String(name), json(value));
        return *this;
    }
    Describer &fixed(const char *, const QString &) { return *this; }
    QJsonObject result() const { return m_object; }

private:
    static QJsonValue json(bool v) { return v; }
    static QJsonValue json(quint8 v) { return v; }
    static QJsonValue json(qint16 v) { return v; }
    static QJsonValue json(qint32 v) { return v; }
    static QJsonValue json(double v) { return v; }
    template <class E>
    requires std::is_enum_v<E>
    static QJsonValue json(E v) { return static_cast<int>(v); }
    static QJsonValue json(const TExtended &v) { return v.toDouble(); }
    static QJsonValue json(const QString &v) { return v; }
    static QJsonValue json(const TFont &v) { return jsonFont(v); }
    static QJsonValue json(const TPicture &v) { return jsonPicture(v); }
    static QJsonValue json(const TAuActionsGroup &v) { return jsonGroup(v); }
    // Rich text and other raw bytes show as their byte count.
    static QJsonValue json(const QByteArray &v) { return static_cast<qint64>(v.size()); }
    template <class T> static QJsonValue json(const QList<T> &list)
    {
        QJsonArray array;
        for (const T &item : list)
            array.append(json(item));
        return array;
    }
    template <Record T> static QJsonValue json(const T &record) { return describeRecord(record); }

    QJsonObject m_object;
};

template <class T> bool writeRecord(OutStream &s, const T &record, int enclosingCode)
{
    using F = Fields<T>;
    if constexpr (F::Version >= 0) {
        if (!s.writeInt32(F::Version))
            return WriteFailed(s, F::SaveCode);
        Writer w(s, F::SaveCode);
        F::visit(w, record);
        return w.ok();
    } else {
        Writer w(s, enclosingCode);
        F::visit(w, record);
        return w.ok();
    }
}

template <class T> bool readRecord(InStream &s, T &record, int enclosingCode)
{
    using F = Fields<T>;
    if constexpr (F::Version >= 0) {
        qint32 version = 0;
        if (!s.readInt32(version))
            return ReadFailed(s, F::LoadCode);
        if (version < 0 || version > F::Version)
            return VersionRefused(s);
        Reader r(s, F::LoadCode, version);
        F::visit(r, record);
        return r.ok();
    } else {
        Reader r(s, enclosingCode, 0);
        F::visit(r, record);
        return r.ok();
    }
}

template <class T> QJsonObject describeRecord(const T &record)
{
    Describer d;
    Fields<T>::visit(d, record);
    return d.result();
}

} // namespace pw::blockio
