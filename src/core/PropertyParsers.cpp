/*
 * Reads property values into typed variables. The out argument is written only on success, so a
 * refused value leaves the caller's setting unchanged.
 */
#include "core/PropertyParsers.h"

#include <cmath>

bool parseYesNo(const PropertyValue& value, bool& out)
{
    if (value.asString() == "yes") {
        out = true;
        return true;
    }
    if (value.asString() == "no") {
        out = false;
        return true;
    }
    return false;
}

const char* yesNo(bool value)
{
    return value ? "yes" : "no";
}

bool parseFloatInRange(const PropertyValue& value, double min, double max, double& out)
{
    if (!value.isFloat())
        return false;
    // The range test alone stops infinities unless a bound is itself infinite; isfinite covers
    // that case.
    double number = value.asFloat();
    // Written so that NaN fails both comparisons and is refused.
    if (!(number >= min && number <= max) || !std::isfinite(number))
        return false;
    out = number;
    return true;
}

bool parseByte(const PropertyValue& value, uint8_t& out)
{
    // 255 passes and 256 is refused, not wrapped to 0.
    return parseIntInRange(value, 0, maxByte, out);
}

bool parseFrequency(const PropertyValue& value, int64_t& out)
{
    // Zero is refused, so an accepted frequency can serve as a divisor.
    return parseIntInRange(value, 1, maxFrequency, out);
}
