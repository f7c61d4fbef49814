/*
 * Checks how one text reads both as an integer and as a float. A table fixes chosen texts with
 * their exact results, then random short texts are compared with what a standard stream extracts
 * from them. The last test covers the list of such values and what an index beyond its end gives.
 */
#include <gtest/gtest.h>

#include <locale>
#include <random>
#include <sstream>

#include "core/PropertyValue.h"
#include "core/PropertyValueList.h"

namespace {

// The two readings are judged separately: "1e" is an integer but no float, ".5" a float but no
// integer. An invalid reading is still expected to give 0.
struct ValueCase {
    const char* text;
    bool intValid;
    int64_t intValue;
    bool floatValid;
    double floatValue;
};

class PropertyValueReading : public testing::TestWithParam<ValueCase> {};

TEST_P(PropertyValueReading, ReadsLikeStreamExtraction)
{
    const ValueCase& c = GetParam();
    PropertyValue value(c.text);
    EXPECT_EQ(value.asString(), c.text);
    EXPECT_EQ(value.isInt(), c.intValid);
    EXPECT_EQ(value.asInt(), c.intValue);
    EXPECT_EQ(value.isFloat(), c.floatValid);
    EXPECT_DOUBLE_EQ(value.asFloat(), c.floatValue);
}

// Reading stops at the first character that does not fit, and what came before counts: "12abc" is
// 12. Only the lower-case 0x switches the integer to hexadecimal, so "0X1F" stops at the X and
// gives 0. The float reading knows no hexadecimal here and takes just the leading 0. One past
// INT64_MAX is an invalid integer with value 0, not a clamped one.
INSTANTIATE_TEST_SUITE_P(Table, PropertyValueReading,
    testing::Values(
        ValueCase{"0x1F", true, 31, true, 0.0},
        ValueCase{"0X1F", true, 0, true, 0.0},
        ValueCase{"1.5", true, 1, true, 1.5},
        ValueCase{"12abc", true, 12, true, 12.0},
        ValueCase{"1 ", true, 1, true, 1.0},
        ValueCase{"-42", true, -42, true, -42.0},
        ValueCase{"+7", true, 7, true, 7.0},
        ValueCase{"  9", true, 9, true, 9.0},
        ValueCase{"yes", false, 0, false, 0.0},
        ValueCase{"", false, 0, false, 0.0},
        ValueCase{"0x", false, 0, false, 0.0},
        ValueCase{"0xFFFF", true, 65535, true, 0.0},
        ValueCase{"9223372036854775807", true, INT64_MAX, true, 9223372036854775807.0},
        ValueCase{"9223372036854775808", false, 0, true, 9223372036854775808.0},
        ValueCase{"-9223372036854775808", true, INT64_MIN, true, -9223372036854775808.0},
        ValueCase{"inf", false, 0, false, 0.0},
        ValueCase{"1e3", true, 1, true, 1000.0},
        // The stream converts all it took, so a dangling exponent spoils the float.
        ValueCase{"1e", true, 1, false, 0.0},
        ValueCase{"5e+", true, 5, false, 0.0},
        ValueCase{".5", false, 0, true, 0.5},
        ValueCase{".", false, 0, false, 0.0},
        ValueCase{"1,5", true, 1, true, 1.0},
        ValueCase{"1e999", true, 1, false, 0.0},
        ValueCase{"1e-400", true, 1, true, 0.0},
        ValueCase{"- 5", false, 0, false, 0.0},
        ValueCase{"0x-5", true, -5, true, 0.0},
        ValueCase{"0x8000000000000000", false, 0, true, 0.0},
        ValueCase{"0x0x1F", true, 31, true, 0.0}));

// Random texts over the characters numbers are made of, read here and by a
// classic-locale stream: the two readings must agree. The one deliberate
// difference is a lone "0x", which the stream would read as the float 0 and
// which configuration files mean as no number.
TEST(PropertyValueReadingAgainstStream, RandomTextsAgree)
{
    // Signs, dots, exponents, spaces, commas and both cases of x are mixed in, so that broken
    // prefixes and dangling exponents turn up often.
    const std::string alphabet = "0123456789abcdefxX+-.eE ,";
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Lengths run from 0 to 7, so the empty text is tried too and no integer can overflow.
        int length = static_cast<int>(random() % 8);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];

        // The prefix is cut off and the base set by hand, since a decimal stream would stop at the
        // x. For "0x1F" the stream gets "1F" in base 16 and reads 31.
        std::istringstream intStream(text.size() >= 2 && text.compare(0, 2, "0x") == 0 ? text.substr(2) : text);
        intStream.imbue(std::locale::classic());
        int64_t expectedInt = 0;
        if (text.size() >= 2 && text.compare(0, 2, "0x") == 0)
            intStream >> std::hex;
        intStream >> expectedInt;
        bool expectedIntValid = !intStream.fail();

        std::istringstream floatStream(text);
        floatStream.imbue(std::locale::classic());
        double expectedFloat = 0.0;
        floatStream >> expectedFloat;
        bool expectedFloatValid = !floatStream.fail();

        PropertyValue value(text);
        ASSERT_EQ(value.isInt(), expectedIntValid) << '"' << text << '"';
        if (expectedIntValid) {
            ASSERT_EQ(value.asInt(), expectedInt) << '"' << text << '"';
        }
        // Leading spaces and one sign are stripped so that " -0x" is also recognised as a lone
        // mark. The integer reading has already been compared by then; just the float comparison
        // is replaced.
        size_t start = text.find_first_not_of(" ");
        std::string body = start == std::string::npos ? "" : text.substr(start);
        if (!body.empty() && (body[0] == '+' || body[0] == '-'))
            body.erase(0, 1);
        bool loneHexMark = body == "0x" || body == "0X";
        if (loneHexMark) {
            ASSERT_FALSE(value.isFloat()) << '"' << text << '"';
            continue;
        }
        ASSERT_EQ(value.isFloat(), expectedFloatValid) << '"' << text << '"';
        if (expectedFloatValid) {
            ASSERT_DOUBLE_EQ(value.asFloat(), expectedFloat) << '"' << text << '"';
        }
    }
}

TEST(PropertyValueList, IndexPastTheEndIsTheEmptyValue)
{
    PropertyValueList list;
    list.addValue("1");
    list.addValue("two");
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].asString(), "two");
    // Index 2 equals the size, the first one past the end.
    EXPECT_EQ(list[2].asString(), "");
    EXPECT_FALSE(list[2].isInt());
    EXPECT_FALSE(list[2].isFloat());
    list.clear();
    EXPECT_EQ(list.size(), 0);
    // After clear() even index 0 is past the end.
    EXPECT_EQ(list[0].asString(), "");
}

} // namespace
