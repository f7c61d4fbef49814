#pragma once
// One value of a configuration statement: the text as written, read once as an
// integer and as a floating-point number, each with a flag telling whether the
// text holds such a number.
#include <cstdint>
#include <string>

class PropertyValue {
public:
    PropertyValue() = default;
    explicit PropertyValue(const std::string& text);

    const std::string& asString() const { return text; }
    int64_t asInt() const { return intValid ? intValue : 0; }
    bool isInt() const { return intValid; }
    double asFloat() const { return floatValid ? floatValue : 0.0; }
    bool isFloat() const { return floatValid; }

private:
    std::string text;
    int64_t intValue = 0;
    double floatValue = 0.0;
    bool intValid = false;
    bool floatValid = false;
};
