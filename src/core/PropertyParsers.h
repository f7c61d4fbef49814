#pragma once
// The shared readings of property values that every setProperty uses:
// booleans are exactly "yes" or "no", enumerations exactly their words,
// numbers integers (or floating-point numbers) within the bounds the device
// can use, and objects are looked up by name and checked to be of the class
// the property needs.
#include <cstdint>
#include <string>
#include <utility>

#include "core/EmuObject.h"
#include "core/PropertyValue.h"

// True when the value is "yes" or "no"; the answer goes to out.
bool parseYesNo(const PropertyValue& value, bool& out);
const char* yesNo(bool value);

// The index of the value's text among words, or -1 when it is none of them.
template <size_t N>
int parseEnum(const PropertyValue& value, const char* const (&words)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (value.asString() == words[i])
            return static_cast<int>(i);
    return -1;
}

// Bounds that many devices share. Addresses are those of the 16-bit buses
// unless a device says otherwise. The master clock and every device clock
// stay within maxFrequency, so that a clock divider fits an int and its
// products with clock counts fit 64 bits.
constexpr int64_t maxAddress = 0xFFFF;
constexpr int64_t maxByte = 0xFF;
constexpr int64_t maxFrequency = 1'000'000'000;

// Every number a configuration gives goes through one of these where it is
// set. A text that is no integer, or an integer outside min..max (or outside
// what T can hold), answers false and leaves out as it was: setProperty then
// refuses the statement and the reader reports it. Nothing is ever cut to fit.
template <class T>
bool parseIntInRange(const PropertyValue& value, int64_t min, int64_t max, T& out)
{
    if (!value.isInt())
        return false;
    int64_t number = value.asInt();
    if (number < min || number > max || !std::in_range<T>(number))
        return false;
    out = static_cast<T>(number);
    return true;
}

// A floating-point number within min..max; NaN and infinities are refused.
bool parseFloatInRange(const PropertyValue& value, double min, double max, double& out);

// The common cases: a bus address 0..maxAddress, a byte 0..maxByte and a
// frequency in Hz 1..maxFrequency.
template <class T>
bool parseAddress(const PropertyValue& value, T& out)
{
    return parseIntInRange(value, 0, maxAddress, out);
}
bool parseByte(const PropertyValue& value, uint8_t& out);
bool parseFrequency(const PropertyValue& value, int64_t& out);

// The object named by the value when it is of class T; null otherwise, so a
// name that finds an object of another class counts as not found.
template <class T>
T* findObjectAs(const PropertyValue& value)
{
    return dynamic_cast<T*>(findEmuObject(value.asString()));
}

// The one way a property borrows the object it names: target becomes the
// object when it is of class T, and the answer is true. A name that finds
// nothing, or an object of another class, answers false and leaves target as
// it was, so the reader reports the failed assignment with its file and line
// instead of the machine running on with a null it will not explain.
template <class T>
bool borrowObject(const PropertyValue& value, T*& target)
{
    T* found = findObjectAs<T>(value);
    if (!found)
        return false;
    target = found;
    return true;
}
