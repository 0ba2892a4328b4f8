/*
 * Assembles little-endian metafile bytes for tests. rec appends one record, sized in 16-bit words,
 * to records. bytes() then optionally writes the placeable header with its XOR checksum, writes
 * the 9-word standard header sized to cover records and the end record, and closes with that end
 * record.
 */
#pragma once

// Builds Windows metafiles record by record for tests.

#include <QByteArray>
#include <QtEndian>

#include <initializer_list>

namespace wmftest {

inline void put16(QByteArray &b, quint16 v)
{
    char buf[2];
    qToLittleEndian(v, buf);
    b.append(buf, 2);
}

inline void put32(QByteArray &b, quint32 v)
{
    char buf[4];
    qToLittleEndian(v, buf);
    b.append(buf, 4);
}

struct Wmf
{
    QByteArray records;
    // Written into the standard header as the object count.
    quint16 objects = 4;
    bool placeable = true;

    // The size counts 16-bit words: 3 for the size and function, one per parameter, and half the
    // tail, which must be even. Two parameters and no tail give 5.
    Wmf &rec(quint16 fn, std::initializer_list<qint32> words, const QByteArray &tail = {})
    {
        put32(records, quint32(3 + words.size() + tail.size() / 2));
        put16(records, fn);
        for (qint32 w : words)
            put16(records, quint16(w));
        records.append(tail);
        return *this;
    }
    QByteArray bytes() const
    {
        QByteArray b;
        if (placeable) {
            QByteArray p;
            put32(p, 0x9AC6CDD7);
            for (quint16 v : {0, 0, 0, 1000, 1000, 1440})
                put16(p, v);
            put32(p, 0);
            quint16 sum = 0;
            // The checksum is the XOR of the header's first ten 16-bit words.
            for (int i = 0; i < 10; ++i)
                sum ^= qFromLittleEndian<quint16>(p.constData() + i * 2);
            put16(p, sum);
            b.append(p);
        }
        put16(b, 1);
        put16(b, 9);
        put16(b, 0x300);
        // The file size in words: the 9-word header, the records, and the 3-word end record.
        put32(b, quint32(9 + records.size() / 2 + 3));
        put16(b, objects);
        put32(b, 64);
        put16(b, 0);
        b.append(records);
        put32(b, 3);
        put16(b, 0);
        return b;
    }
};

} // namespace wmftest
