#include "core/PropertyValue.h"

#include <charconv>
#include <limits>

// Both readings follow formatted stream extraction in the classic locale, done
// by hand: the C library's classification and strtod follow the process
// locale, which a GUI toolkit may switch to one with another decimal point.

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexMark(char c)
{
    return c == 'x' || c == 'X';
}

const char* skipBlanks(const char* p, const char* end)
{
    while (p < end && isBlank(*p))
        ++p;
    return p;
}

// Extraction of a signed 64-bit integer: blanks, an optional sign, digits as far
// as they go. In hexadecimal the stream also swallows "0x" pairs before the
// digits. A number outside the 64-bit range fails.
bool readInteger(const char* p, const char* end, int base, int64_t& out)
{
    p = skipBlanks(p, end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (base == 16)
        while (end - p >= 2 && p[0] == '0' && isHexMark(p[1]))
            p += 2;
    uint64_t magnitude = 0;
    auto [next, ec] = std::from_chars(p, end, magnitude, base);
    if (next == p || ec == std::errc::result_out_of_range)
        return false;
    constexpr uint64_t maxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (magnitude > maxPositive + (negative ? 1 : 0))
        return false;
    // Negating in unsigned arithmetic keeps INT64_MIN representable.
    out = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

// The characters a stream takes for a double: digits with one optional point,
// then an exponent mark (only after a digit) with an optional sign and digits.
struct FloatText {
    const char* begin;
    const char* end;
    bool hasMantissaDigit = false;
    bool hasExponentDigit = false;
    bool hasExponent = false;
    int decimalExponent = 0; // rough power of ten of the number, to tell overflow from underflow
};

FloatText scanFloat(const char* p, const char* end)
{
    FloatText t{p, p};
    bool pointSeen = false;
    bool nonZeroSeen = false;
    int leadingPower = 0;
    long exponent = 0;
    bool exponentNegative = false;
    while (p < end) {
        char c = *p;
        if (isDigit(c) && !t.hasExponent) {
            t.hasMantissaDigit = true;
            if (c != '0' && !nonZeroSeen) {
                nonZeroSeen = true;
                leadingPower = pointSeen ? leadingPower - 1 : 0;
            } else if (nonZeroSeen && !pointSeen) {
                ++leadingPower;
            } else if (!nonZeroSeen && pointSeen) {
                --leadingPower;
            }
        } else if (isDigit(c)) {
            t.hasExponentDigit = true;
            if (exponent < 100000)
                exponent = exponent * 10 + (c - '0');
        } else if (c == '.' && !pointSeen && !t.hasExponent) {
            pointSeen = true;
        } else if ((c == 'e' || c == 'E') && !t.hasExponent && t.hasMantissaDigit) {
            t.hasExponent = true;
            if (p + 1 < end && (p[1] == '+' || p[1] == '-')) {
                exponentNegative = p[1] == '-';
                ++p;
            }
        } else {
            break;
        }
        ++p;
    }
    t.end = p;
    t.decimalExponent = leadingPower + static_cast<int>(exponentNegative ? -exponent : exponent);
    return t;
}

bool readFloat(const char* p, const char* end, double& out)
{
    p = skipBlanks(p, end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // A lone "0x" counts as no number at all, while "0x1F" reads as the 0
    // before the x.
    if (end - p == 2 && p[0] == '0' && isHexMark(p[1]))
        return false;
    FloatText t = scanFloat(p, end);
    // The stream hands everything it took to the conversion, which must use it
    // all: "1e" or "." fail rather than read as 1 or 0.
    if (!t.hasMantissaDigit || (t.hasExponent && !t.hasExponentDigit))
        return false;
    double value = 0.0;
    auto [next, ec] = std::from_chars(t.begin, t.end, value, std::chars_format::general);
    if (next != t.end)
        return false;
    if (ec == std::errc::result_out_of_range) {
        // Too large fails; too small reads as zero.
        if (t.decimalExponent > 0)
            return false;
        value = 0.0;
    }
    out = negative ? -value : value;
    return true;
}

} // namespace

PropertyValue::PropertyValue(const std::string& text) : text(text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x')
        intValid = readInteger(begin + 2, end, 16, intValue);
    else
        intValid = readInteger(begin, end, 10, intValue);
    if (!intValid)
        intValue = 0;
    floatValid = readFloat(begin, end, floatValue);
    if (!floatValid)
        floatValue = 0.0;
}
