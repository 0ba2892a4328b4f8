#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <array>

class QIODevice;

namespace pw {

// A bounded little-endian reader over memory or over a random-access device.
// A read past the end, or a count that does not fit the bytes left, fails and
// leaves the stream failed; nothing outside the data is ever read and no
// allocation is larger than the data that remains.
class InStream
{
public:
    // Memory: the data must outlive the stream. base is the absolute position
    // of data[0], so that positions match those of a file the data came from.
    InStream(const char *data, qint64 size, qint64 base = 0);
    explicit InStream(const QByteArray &data);
    InStream(QByteArray &&) = delete; // the data must outlive the stream
    // A device that supports seeking; read through a buffer of its own.
    explicit InStream(QIODevice *device);

    InStream(const InStream &) = delete;
    InStream &operator=(const InStream &) = delete;

    qint64 pos() const { return m_pos; }
    qint64 end() const { return m_end; }
    qint64 remaining() const { return m_end - m_pos; }
    bool seek(qint64 position);
    // Restricts reading to [pos, limit); used to keep a page block's reader
    // inside the block.
    void setLimit(qint64 limit);

    bool failed() const { return m_failed; }
    int errorCode() const { return m_errorCode; }
    // Marks the stream failed with an error number (invalid data found by a reader).
    void fail(int errorCode);

    bool readInt32(qint32 &value)
    {
        const char *p = take(4);
        if (!p)
            return false;
        value = qFromLittleEndian<qint32>(p);
        return true;
    }
    bool readUInt32(quint32 &value);
    bool readInt16(qint16 &value);
    bool readUInt16(quint16 &value);
    bool readUInt8(quint8 &value)
    {
        const char *p = take(1);
        if (!p)
            return false;
        value = static_cast<quint8>(*p);
        return true;
    }
    bool readBool(bool &value); // any non-zero byte is true
    bool readDouble(double &value);
    bool readBytes(qint64 count, QByteArray &bytes);
    bool readRaw(char *buffer, qint64 count);
    bool skip(qint64 count);
    // A counted UTF-16 string.
    bool readString(QString &value);
    // An int32 count of items each at least minItemBytes long; fails when
    // negative or when that many items cannot fit the bytes left.
    bool readCount(qint32 &count, qint64 minItemBytes);
    // A count of records: as readCount, and also at most maxCount, and all
    // the record counts of one stream together at most MaxRecords. The bytes
    // left do not bound memory on their own: a sparse file's hole reads as
    // zeros, and a record of zeros is a valid empty record.
    static constexpr qint32 MaxListItems = 1 << 20;
    static constexpr qint64 MaxRecords = 1 << 21;
    bool readRecordCount(qint32 &count, qint64 minItemBytes, qint32 maxCount = MaxListItems);
    // The same limits for a count a reader has checked against the bytes itself.
    bool claimRecords(qint32 count, qint32 maxCount = MaxListItems);

    // The file behind the stream, when it reads a file.
    QIODevice *device() const { return m_device; }

    // Nesting depth of records being read; readers refuse absurd depths so
    // that crafted data cannot exhaust the stack.
    static constexpr int MaxDepth = 200;
    bool enter();
    void leave() { --m_depth; }

private:
    bool need(qint64 count);
    // The next `count` bytes, or null (the stream has failed). The common
    // case, bytes already in memory, is inline: readers call it per field.
    const char *take(qint64 count)
    {
        if (!m_failed && count >= 0 && count <= m_end - m_pos &&
            (!m_device || (m_pos >= m_dataBase && m_pos + count <= m_dataBase + m_dataSize))) {
            const char *p = m_data + (m_pos - m_dataBase);
            m_pos += count;
            return p;
        }
        return takeSlow(count);
    }
    const char *takeSlow(qint64 count);

    const char *m_data = nullptr; // memory, or the device buffer
    qint64 m_dataBase = 0;        // absolute position of m_data[0]
    qint64 m_dataSize = 0;
    qint64 m_pos = 0;
    qint64 m_end = 0;
    QIODevice *m_device = nullptr;
    QByteArray m_buffer;
    bool m_failed = false;
    int m_errorCode = 0;
    int m_depth = 0;
    qint64 m_records = 0; // records announced by the counts read so far
    // Short strings recur from record to record (font names, captions, field
    // names): an equal one read before lends its buffer instead of a new one.
    static constexpr int SharedSlots = 64;
    static constexpr qint32 SharedMaxLength = 32;
    std::array<QString, SharedSlots> m_shared;
};

// Keeps a reader's nesting depth for one record.
class DepthGuard
{
public:
    explicit DepthGuard(InStream &s) : m_s(s), m_ok(s.enter()) {}
    ~DepthGuard()
    {
        if (m_ok)
            m_s.leave();
    }
    explicit operator bool() const { return m_ok; }

private:
    InStream &m_s;
    bool m_ok;
};

// A little-endian writer into memory or onto a device, with seeking so that a
// table written early can be rewritten once the positions are known.
class OutStream
{
public:
    explicit OutStream(QByteArray *buffer);
    explicit OutStream(QIODevice *device);
    ~OutStream();

    OutStream(const OutStream &) = delete;
    OutStream &operator=(const OutStream &) = delete;

    qint64 pos() const { return m_pos; }
    bool seek(qint64 position);
    // Writes what is buffered to the device.
    bool flush();

    bool failed() const { return m_failed; }
    int errorCode() const { return m_errorCode; }

    bool writeInt32(qint32 value);
    bool writeUInt32(quint32 value);
    bool writeInt16(qint16 value);
    bool writeUInt16(quint16 value);
    bool writeUInt8(quint8 value);
    bool writeBool(bool value) { return writeUInt8(value ? 1 : 0); }
    bool writeDouble(double value);
    bool writeRaw(const char *data, qint64 count);
    bool writeBytes(const QByteArray &bytes) { return writeRaw(bytes.constData(), bytes.size()); }
    bool writeString(const QString &value);
    // Copies count bytes of a source, from its absolute position, to here.
    bool copyFrom(InStream &source, qint64 position, qint64 count);

private:
    bool put(const char *data, qint64 count);

    QByteArray *m_memory = nullptr;
    QIODevice *m_device = nullptr;
    QByteArray m_pending;     // bytes not yet written to the device
    qint64 m_pendingBase = 0; // device position of m_pending[0]
    qint64 m_pos = 0;
    bool m_failed = false;
    int m_errorCode = 0;
};

} // namespace pw
