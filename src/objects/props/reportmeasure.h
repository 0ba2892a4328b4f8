#pragma once

#include <QtGlobal>

#include <array>

namespace pw {

// A 10-byte x87 extended float as stored for report page measures. The bytes
// are kept exactly as read so that a measure with more precision than a double
// survives an unchanged save; the double is only a view of them.
struct TExtended
{
    std::array<quint8, 10> Bytes{}; // little-endian: 64-bit significand, then sign and exponent

    static TExtended fromDouble(double value);
    double toDouble() const;

    bool operator==(const TExtended &) const = default;
};

} // namespace pw
