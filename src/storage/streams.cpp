/*
 * Provides bounded little-endian readers and writers over memory or a QIODevice. Both keep
 * absolute positions. The reader checks each read against its end and keeps the first error in a
 * sticky flag that makes later calls fail. It caps nesting depth and total records so hostile
 * counts fail early. Device reads go through a refillable buffer window, and repeated short
 * strings are decoded once and shared. The writer overwrites and appends in memory, or queues
 * device writes until a flush. copyFrom moves byte ranges between streams, through the kernel
 * where possible.
 */
#include "storage/streams.h"

#include "platform/system.h"

#include <QFileDevice>
#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace pw {

namespace {

constexpr qint64 kReadChunk = 64 * 1024;
constexpr qint64 kWriteChunk = 256 * 1024;

} // namespace

// Memory mode: base is the absolute position of data[0], and both the position and the end are
// measured from it.
InStream::InStream(const char *data, qint64 size, qint64 base)
    : m_data(data), m_dataBase(base), m_dataSize(size), m_pos(base), m_end(base + size)
{}

InStream::InStream(const QByteArray &data) : InStream(data.constData(), data.size()) {}

// Device mode starts with an empty window at the device's current position. The end is the
// device's size at construction.
InStream::InStream(QIODevice *device) : m_device(device)
{
    m_pos = device->pos();
    m_end = device->size();
    m_dataBase = m_pos;
}

bool InStream::seek(qint64 position)
{
    if (m_failed)
        return false;
    // Seeking to exactly the end is allowed. The buffer is not touched, and the next read decides
    // whether it needs refilling.
    if (position < 0 || position > m_end) {
        fail(platform::ErrorEndOfData());
        return false;
    }
    m_pos = position;
    return true;
}

void InStream::setLimit(qint64 limit)
{
    // Only ever shrinks the end, and never below the current position. Any other limit is ignored.
    if (limit < m_end && limit >= m_pos)
        m_end = limit;
}

void InStream::fail(int errorCode)
{
    // Only the first error is kept, so the reported code names the first thing that went wrong.
    if (!m_failed) {
        m_failed = true;
        m_errorCode = errorCode;
    }
}

bool InStream::enter()
{
    // Refusing also fails the stream, so a too-deep record stops the whole read.
    if (m_depth >= MaxDepth) {
        fail(platform::ErrorInvalidData());
        return false;
    }
    ++m_depth;
    return true;
}

bool InStream::need(qint64 count)
{
    if (m_failed)
        return false;
    // Bounds are checked against the logical end first. In memory mode that check is all that is
    // needed.
    if (count < 0 || count > m_end - m_pos) {
        fail(platform::ErrorEndOfData());
        return false;
    }
    if (!m_device)
        return true;
    if (m_pos >= m_dataBase && m_pos + count <= m_dataBase + m_dataSize)
        return true;
    // Refill the buffer from the current position.
    const qint64 want = std::min(std::max(count, kReadChunk), m_end - m_pos);
    if (!m_device->seek(m_pos)) {
        fail(platform::ErrorEndOfData());
        return false;
    }
    m_buffer.resize(want);
    const qint64 got = m_device->read(m_buffer.data(), want);
    // Fewer bytes than asked for is a failure. The window is emptied so no stale bytes can be
    // served.
    if (got < count) {
        m_buffer.clear();
        m_dataSize = 0;
        fail(got < 0 ? platform::LastSystemError() : platform::ErrorEndOfData());
        return false;
    }
    m_data = m_buffer.constData();
    m_dataBase = m_pos;
    m_dataSize = got;
    return true;
}

const char *InStream::takeSlow(qint64 count)
{
    if (!need(count))
        return nullptr;
    // The pointer points into the window and stays valid only until the next refill resizes the
    // buffer.
    const char *p = m_data + (m_pos - m_dataBase);
    m_pos += count;
    return p;
}

bool InStream::readUInt32(quint32 &value)
{
    const char *p = take(4);
    if (!p)
        return false;
    value = qFromLittleEndian<quint32>(p);
    return true;
}

bool InStream::readInt16(qint16 &value)
{
    const char *p = take(2);
    if (!p)
        return false;
    value = qFromLittleEndian<qint16>(p);
    return true;
}

bool InStream::readUInt16(quint16 &value)
{
    const char *p = take(2);
    if (!p)
        return false;
    value = qFromLittleEndian<quint16>(p);
    return true;
}

bool InStream::readBool(bool &value)
{
    quint8 b = 0;
    if (!readUInt8(b))
        return false;
    value = b != 0;
    return true;
}

bool InStream::readDouble(double &value)
{
    const char *p = take(8);
    if (!p)
        return false;
    const quint64 bits = qFromLittleEndian<quint64>(p);
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool InStream::readRaw(char *buffer, qint64 count)
{
    // need(0) stops the read if the stream has already failed.
    if (!need(0) || count < 0 || count > m_end - m_pos) {
        fail(platform::ErrorEndOfData());
        return false;
    }
    // Large reads from a device go straight through, past the buffer.
    if (m_device && count > kReadChunk) {
        if (!m_device->seek(m_pos) || m_device->read(buffer, count) != count) {
            fail(platform::ErrorEndOfData());
            return false;
        }
        m_pos += count;
        return true;
    }
    const char *p = take(count);
    if (!p)
        return false;
    if (count > 0)
        std::memcpy(buffer, p, static_cast<std::size_t>(count));
    return true;
}

bool InStream::readBytes(qint64 count, QByteArray &bytes)
{
    if (m_failed)
        return false;
    if (count < 0 || count > m_end - m_pos) {
        fail(platform::ErrorEndOfData());
        return false;
    }
    bytes.resize(count);
    if (!readRaw(bytes.data(), count)) {
        bytes.clear();
        return false;
    }
    return true;
}

bool InStream::skip(qint64 count)
{
    if (!need(0) || count < 0 || count > m_end - m_pos) {
        fail(platform::ErrorEndOfData());
        return false;
    }
    m_pos += count;
    return true;
}

bool InStream::readString(QString &value)
{
    qint32 n = 0;
    if (!readInt32(n))
        return false;
    // The length counts UTF-16 code units at two bytes each. It is checked against the bytes left
    // before any allocation, so a huge length fails at once.
    if (n < 0 || static_cast<qint64>(n) * 2 > m_end - m_pos) {
        fail(platform::ErrorEndOfData());
        return false;
    }
    const char *p = take(static_cast<qint64>(n) * 2);
    if (!p)
        return false;
    if (n == 0) {
        value.clear();
        return true;
    }
    QString *slot = nullptr;
    // Strings up to SharedMaxLength are hashed over their raw bytes into one of SharedSlots slots.
    // If the slot holds the same text, the stored QString is handed out and implicitly shared.
    // Otherwise the new string is decoded and replaces the slot's content.
    if (n <= SharedMaxLength) {
        quint32 hash = 2166136261u; // FNV-1a over the stored bytes
        for (qint32 i = 0; i < 2 * n; ++i)
            hash = (hash ^ static_cast<quint8>(p[i])) * 16777619u;
        slot = &m_shared[hash % SharedSlots];
        if (slot->size() == n) {
            const char16_t *held = reinterpret_cast<const char16_t *>(slot->constData());
            qint32 i = 0;
            while (i < n && held[i] == qFromLittleEndian<quint16>(p + 2 * i))
                ++i;
            if (i == n) {
                value = *slot;
                return true;
            }
        }
    }
    value.resize(n);
    char16_t *out = reinterpret_cast<char16_t *>(value.data());
    for (qint32 i = 0; i < n; ++i)
        out[i] = qFromLittleEndian<quint16>(p + 2 * i);
    if (slot)
        *slot = value;
    return true;
}

bool InStream::readCount(qint32 &count, qint64 minItemBytes)
{
    if (!readInt32(count))
        return false;
    // Each item is assumed to take at least minItemBytes (at least 1). For example, 1000 items of
    // 29 bytes need 29000 bytes left.
    if (count < 0 ||
        static_cast<qint64>(count) * std::max<qint64>(minItemBytes, 1) > m_end - m_pos) {
        fail(platform::ErrorEndOfData());
        return false;
    }
    return true;
}

bool InStream::readRecordCount(qint32 &count, qint64 minItemBytes, qint32 maxCount)
{
    return readCount(count, minItemBytes) && claimRecords(count, maxCount);
}

bool InStream::claimRecords(qint32 count, qint32 maxCount)
{
    if (m_failed)
        return false;
    // Writing the test as count > MaxRecords - m_records keeps the running total from overflowing.
    // A list above its own maxCount fails as invalid data.
    if (count < 0 || count > maxCount || count > MaxRecords - m_records) {
        fail(platform::ErrorInvalidData());
        return false;
    }
    m_records += count;
    return true;
}

OutStream::OutStream(QByteArray *buffer) : m_memory(buffer) {}

OutStream::OutStream(QIODevice *device) : m_device(device)
{
    m_pos = device->pos();
    // Device mode: m_pendingBase is the device offset where the queued bytes start.
    m_pendingBase = m_pos;
}

OutStream::~OutStream()
{
    // Queued bytes are written when the stream is destroyed. A failure at that point goes
    // unreported.
    flush();
}

bool OutStream::flush()
{
    if (!m_device || m_pending.isEmpty())
        return !m_failed;
    if (m_failed)
        return false;
    // The device is re-seeked only if something moved it away from where the queue belongs.
    if (m_device->pos() != m_pendingBase && !m_device->seek(m_pendingBase)) {
        m_failed = true;
        m_errorCode = platform::LastSystemError();
        return false;
    }
    if (m_device->write(m_pending) != m_pending.size()) {
        m_failed = true;
        m_errorCode = platform::LastSystemError();
        return false;
    }
    m_pendingBase += m_pending.size();
    m_pending.clear();
    return true;
}

bool OutStream::seek(qint64 position)
{
    // In memory mode a seek may not pass the current size. On a device the queue is flushed first,
    // and the device itself is positioned at the next flush.
    if (m_failed || position < 0)
        return false;
    if (m_memory) {
        if (position > m_memory->size())
            return false;
        m_pos = position;
        return true;
    }
    if (!flush())
        return false;
    m_pos = position;
    m_pendingBase = position;
    return true;
}

bool OutStream::put(const char *data, qint64 count)
{
    if (m_failed)
        return false;
    if (m_memory) {
        // Overwrites the bytes that already exist from the position onward and appends the rest.
        // With size 10, position 8 and 4 bytes, 2 bytes are overwritten, 2 appended, and the
        // position ends at 12.
        const qint64 overlap = std::min(count, m_memory->size() - m_pos);
        if (overlap > 0)
            std::memcpy(m_memory->data() + m_pos, data, static_cast<std::size_t>(overlap));
        if (count > overlap)
            m_memory->append(data + overlap, count - overlap);
        m_pos += count;
        return true;
    }
    m_pending.append(data, count);
    m_pos += count;
    // Device writes are queued and written out in batches once 256 KiB has built up.
    if (m_pending.size() >= kWriteChunk)
        return flush();
    return true;
}

bool OutStream::writeInt32(qint32 value)
{
    char b[4];
    qToLittleEndian<qint32>(value, b);
    return put(b, 4);
}

bool OutStream::writeUInt32(quint32 value)
{
    char b[4];
    qToLittleEndian<quint32>(value, b);
    return put(b, 4);
}

bool OutStream::writeInt16(qint16 value)
{
    char b[2];
    qToLittleEndian<qint16>(value, b);
    return put(b, 2);
}

bool OutStream::writeUInt16(quint16 value)
{
    char b[2];
    qToLittleEndian<quint16>(value, b);
    return put(b, 2);
}

bool OutStream::writeUInt8(quint8 value)
{
    const char b = static_cast<char>(value);
    return put(&b, 1);
}

bool OutStream::writeDouble(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char b[8];
    qToLittleEndian<quint64>(bits, b);
    return put(b, 8);
}

bool OutStream::writeRaw(const char *data, qint64 count)
{
    return count == 0 || put(data, count);
}

bool OutStream::writeString(const QString &value)
{
    if (!writeInt32(static_cast<qint32>(value.size())))
        return false;
    // On little-endian hosts the string's own UTF-16 storage already has the stored layout and is
    // written as it is. Other hosts convert it unit by unit.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        return writeRaw(reinterpret_cast<const char *>(value.utf16()),
                        static_cast<qint64>(value.size()) * 2);
    QByteArray bytes(value.size() * 2, '\0');
    for (qsizetype i = 0; i < value.size(); ++i)
        qToLittleEndian<quint16>(value[i].unicode(), bytes.data() + 2 * i);
    return writeBytes(bytes);
}

bool OutStream::copyFrom(InStream &source, qint64 position, qint64 count)
{
    if (!source.seek(position))
        return false;
    // Checked after the seek, so count is measured from the copy's start position.
    if (count < 0 || count > source.remaining()) {
        source.fail(platform::ErrorEndOfData());
        return false;
    }
    if (m_memory) {
        QByteArray chunk;
        return source.readBytes(count, chunk) && writeBytes(chunk);
    }
    // Large copies go from the source straight to the device, past the write
    // buffer: inside the kernel between two files where the system can, else
    // in big chunks through memory.
    if (!flush())
        return false;
    auto *fromFile = qobject_cast<QFileDevice *>(source.device());
    auto *toFile = qobject_cast<QFileDevice *>(m_device);
    // Qt's write buffer of the destination is flushed so the kernel copy lands after everything
    // written so far.
    if (fromFile && toFile && toFile->flush()) {
        const qint64 copied = platform::CopyFileRange(fromFile->handle(), position,
                                                      toFile->handle(), m_pendingBase, count);
        if (copied == count) {
            m_pendingBase += count;
            m_pos += count;
            source.skip(count);
            // The destination is re-seeked to the new end so the next write follows the copied
            // bytes.
            if (toFile->seek(m_pendingBase))
                return true;
            m_failed = true;
            m_errorCode = platform::LastSystemError();
            return false;
        }
        // A partial kernel copy keeps the bytes it moved. The source is re-seeked past them and
        // the rest goes through memory.
        if (copied > 0) { // a partial kernel copy: finish through memory
            m_pendingBase += copied;
            m_pos += copied;
            position += copied;
            count -= copied;
            if (!source.seek(position))
                return false;
        }
    }
    constexpr qint64 kChunk = 4 * 1024 * 1024;
    // The chunk is sized to the smaller of the remainder and 4 MiB. Each readRaw of this size
    // bypasses the source's window.
    QByteArray chunk(static_cast<qsizetype>(std::min(count, kChunk)), Qt::Uninitialized);
    while (count > 0) {
        const qint64 n = std::min(count, kChunk);
        if (!source.readRaw(chunk.data(), n))
            return false;
        if ((m_device->pos() != m_pendingBase && !m_device->seek(m_pendingBase)) ||
            m_device->write(chunk.constData(), n) != n) {
            m_failed = true;
            m_errorCode = platform::LastSystemError();
            return false;
        }
        m_pendingBase += n;
        m_pos += n;
        count -= n;
    }
    return true;
}

} // namespace pw
