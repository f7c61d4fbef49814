#include <gtest/gtest.h>

#include "core/PropertyValue.h"
#include "core/PropertyValueList.h"

namespace {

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
        ValueCase{"1e3", true, 1, true, 1000.0}));

TEST(PropertyValueList, IndexPastTheEndIsTheEmptyValue)
{
    PropertyValueList list;
    list.addValue("1");
    list.addValue("two");
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_EQ(list[2].asString(), "");
    EXPECT_FALSE(list[2].isInt());
    EXPECT_FALSE(list[2].isFloat());
    list.clear();
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list[0].asString(), "");
}

} // namespace
