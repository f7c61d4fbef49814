#include "core/PropertyValue.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace {

// Reads an integer the way formatted stream extraction does: leading white space,
// an optional sign, then digits as far as they go; the rest is ignored. Done by
// hand so that no locale is involved.
bool readInteger(const char* p, const char* end, int base, int64_t& out)
{
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    uint64_t magnitude = 0;
    auto [next, ec] = std::from_chars(p, end, magnitude, base);
    if (next == p)
        return false;
    if (ec == std::errc::result_out_of_range)
        return false;
    constexpr uint64_t maxPositive = static_cast<uint64_t>(INT64_MAX);
    if (negative) {
        if (magnitude > maxPositive + 1)
            return false;
        out = magnitude == maxPositive + 1 ? INT64_MIN : -static_cast<int64_t>(magnitude);
    } else {
        if (magnitude > maxPositive)
            return false;
        out = static_cast<int64_t>(magnitude);
    }
    return true;
}

// The floating-point reading: white space, sign, digits with an optional point
// and exponent. from_chars does not take a leading '+', so it is skipped here.
bool readFloat(const char* p, const char* end, double& out)
{
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Only digits or a point may start the number: no "inf", "nan" or second sign.
    if (p == end || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'))
        return false;
    double value = 0.0;
    auto [next, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (next == p || ec == std::errc::invalid_argument)
        return false;
    // A bare "0x" prefix with no hex digit after it is no number at all.
    if (next < end && (*next == 'x' || *next == 'X') && (next + 1 == end || !std::isxdigit(static_cast<unsigned char>(next[1]))))
        return false;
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
