/*
 * Converts between IEEE doubles and the 10-byte extended layout of TExtended, rebasing the
 * exponent between biases 1023 and 16383 and moving between the double's hidden leading bit and
 * the explicit bit 63 of the extended significand.
 */
#include "objects/props/reportmeasure.h"

#include <cmath>
#include <cstring>

namespace pw {

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;

} // namespace

TExtended TExtended::fromDouble(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    quint64 fraction = bits & ((quint64(1) << 52) - 1);

    quint64 significand = 0;
    int biased = 0;
    // The fraction moves up 11 bits, so a NaN payload survives.
    if (exponent == 0x7FF) { // infinity or NaN
        biased = 0x7FFF;
        significand = (quint64(1) << 63) | (fraction << 11);
    } else if (exponent == 0 && fraction == 0) { // zero
        biased = 0;
    } else if (exponent == 0) { // subnormal double: normalise, the extended range holds it
        int shift = 0;
        // Ends because fraction is non-zero here; the smallest subnormal, fraction 1, shifts 52
        // times and gets biased 1 - 1023 - 52 + 16383 = 15309.
        while ((fraction & (quint64(1) << 52)) == 0) {
            fraction <<= 1;
            ++shift;
        }
        biased = 1 - kDoubleBias - shift + kExtendedBias;
        significand = fraction << 11;
    } else {
        // For 1.0, exponent 1023 gives biased 16383, stored as bytes 0xFF, 0x3F, with significand
        // bit 63 set.
        biased = exponent - kDoubleBias + kExtendedBias;
        significand = (quint64(1) << 63) | (fraction << 11);
    }

    TExtended e;
    for (int i = 0; i < 8; ++i)
        e.Bytes[static_cast<std::size_t>(i)] = static_cast<quint8>(significand >> (8 * i));
    const quint16 top = static_cast<quint16>((negative ? 0x8000 : 0) | (biased & 0x7FFF));
    e.Bytes[8] = static_cast<quint8>(top & 0xFF);
    e.Bytes[9] = static_cast<quint8>(top >> 8);
    return e;
}

double TExtended::toDouble() const
{
    quint64 significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | Bytes[static_cast<std::size_t>(i)];
    const quint16 top = static_cast<quint16>(Bytes[8] | (Bytes[9] << 8));
    const bool negative = (top & 0x8000) != 0;
    const int biased = top & 0x7FFF;

    double magnitude = 0.0;
    if (biased == 0x7FFF) {
        // Only bit 63 set means infinity; any other significand gives a NaN.
        magnitude = (significand << 1) == 0 ? HUGE_VAL : std::nan("");
    } else if (significand != 0) {
        // Denormals (biased 0) use the exponent of 1, like the hardware does.
        const int exponent = (biased == 0 ? 1 : biased) - kExtendedBias - 63;
        // The 64-bit significand is rounded to 53 bits by the cast; for 1.0 this is 2^63 scaled by
        // 2^-63.
        magnitude = std::ldexp(static_cast<double>(significand), exponent);
    }
    return negative ? -magnitude : magnitude;
}

} // namespace pw
