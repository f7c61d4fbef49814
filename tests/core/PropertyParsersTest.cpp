/*
 * Feeds configuration texts to the range-checked parsers and looks at two things per call: the
 * returned verdict and the output variable. The table covers the general parser with a 64-bit
 * target. The later tests use narrower and unsigned targets, the address, byte and frequency
 * wrappers with their built-in bounds, and the float parser.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/PropertyParsers.h"

namespace {

struct RangeCase {
    const char* text;
    int64_t min;
    int64_t max;
    bool accepted;
};

class IntInRange : public testing::TestWithParam<RangeCase> {};

// A refused value never reaches out, so a setter keeps what it had.
TEST_P(IntInRange, AcceptsOnlyIntegersWithinBounds)
{
    const RangeCase& c = GetParam();
    // A marker that no accepted row yields, so a write made before a refusal would show.
    int64_t out = -12345;
    EXPECT_EQ(parseIntInRange(PropertyValue(c.text), c.min, c.max, out), c.accepted) << c.text;
    if (c.accepted)
        EXPECT_EQ(out, PropertyValue(c.text).asInt());
    else
        EXPECT_EQ(out, -12345);
}

INSTANTIATE_TEST_SUITE_P(Table, IntInRange,
    testing::Values(
        RangeCase{"0", 0, 0xFFFF, true},
        RangeCase{"0xFFFF", 0, 0xFFFF, true},
        RangeCase{"0x10000", 0, 0xFFFF, false},
        RangeCase{"-1", 0, 0xFFFF, false},
        RangeCase{"-1", -1, 1, true},
        RangeCase{"word", 0, 0xFFFF, false},
        RangeCase{"", 0, 0xFFFF, false},
        RangeCase{"9223372036854775807", 0, INT64_MAX, true},
        RangeCase{"-9223372036854775808", 0, INT64_MAX, false}));

TEST(IntInRange, NeverCutsToTheTargetType)
{
    // Bounds wider than the target: the value must still fit it.
    int narrow = 7;
    // 4294967296 is 2^32, whose low 32 bits are all zero: a plain cast would store 0. 2147483648
    // is one past INT32_MAX.
    EXPECT_FALSE(parseIntInRange(PropertyValue("4294967296"), 0, INT64_MAX, narrow));
    EXPECT_FALSE(parseIntInRange(PropertyValue("2147483648"), 0, INT64_MAX, narrow));
    EXPECT_EQ(narrow, 7);
    EXPECT_TRUE(parseIntInRange(PropertyValue("2147483647"), 0, INT64_MAX, narrow));
    EXPECT_EQ(narrow, INT32_MAX);

    uint8_t byte = 1;
    // -1 is within the bounds given, yet a uint8_t cannot hold it; a cast would store 255.
    EXPECT_FALSE(parseIntInRange(PropertyValue("-1"), -1, 255, byte));
    EXPECT_FALSE(parseByte(PropertyValue("256"), byte));
    EXPECT_TRUE(parseByte(PropertyValue("0xFF"), byte));
    EXPECT_EQ(byte, 0xFF);

    uint64_t wide = 3;
    // Sign matters as well as width: -5 lies within the bounds but would wrap to a huge unsigned
    // number.
    EXPECT_FALSE(parseIntInRange(PropertyValue("-5"), INT64_MIN, INT64_MAX, wide));
    EXPECT_EQ(wide, 3u);
}

TEST(IntInRange, SharedBounds)
{
    int addr = 0;
    EXPECT_TRUE(parseAddress(PropertyValue("0xFFFF"), addr));
    EXPECT_FALSE(parseAddress(PropertyValue("0x10000"), addr));
    EXPECT_FALSE(parseAddress(PropertyValue("-1"), addr));

    int64_t hz = 0;
    EXPECT_TRUE(parseFrequency(PropertyValue("1"), hz));
    EXPECT_TRUE(parseFrequency(PropertyValue("1000000000"), hz));
    EXPECT_FALSE(parseFrequency(PropertyValue("1000000001"), hz));
    EXPECT_FALSE(parseFrequency(PropertyValue("0"), hz));
    EXPECT_FALSE(parseFrequency(PropertyValue("9223372036854775807"), hz));
}

TEST(FloatInRange, RefusesWhatIsNoFiniteNumberWithinBounds)
{
    double out = 2.5;
    EXPECT_TRUE(parseFloatInRange(PropertyValue("1.25"), 0.1, 10.0, out));
    EXPECT_DOUBLE_EQ(out, 1.25);
    // 1e308 is a finite double and falls to the upper bound.
    for (const char* text : {"0.01", "11", "-1", "1e308", "inf", "nan", "word", ""}) {
        out = 2.5;
        EXPECT_FALSE(parseFloatInRange(PropertyValue(text), 0.1, 10.0, out)) << text;
        EXPECT_DOUBLE_EQ(out, 2.5) << text;
    }
}

} // namespace
