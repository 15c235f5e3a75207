/*
 * Checks the conversion of doubles to two decimals and of ints to decimal digits by comparing the
 * filled buffer with a literal string. Two tests run tables with ample room, and the last one
 * shrinks the room and watches the bytes behind it.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct RealCase {
    double Value;
    const char* Text;
};

TEST(NumberText, RealsAsTwoDecimalsLikePrintf) {
    const RealCase cases[] = {
        {0.0, "0.00"},         {0.48, "0.48"},
        {-1.25, "-1.25"},      {-2.8e-14, "-0.00"},  // a negative rounding residue keeps its sign
        {-0.004, "-0.00"},     {0.005, "0.01"},      // stored a little above 0.005
        {2.675, "2.67"},                             // stored a little below 2.675
        {0.125, "0.12"},                             // exact halves round to even
        {0.375, "0.38"},       {99.995, "100.00"},
        {-124.999, "-125.00"}, {1234567.891, "1234567.89"},
    };
    for (const RealCase& c : cases) {
        char out[32];
        RealToText(c.Value, out, sizeof out);
        EXPECT_STREQ(out, c.Text) << "value " << c.Value;
    }
}

TEST(NumberText, IntegersInDecimal) {
    const struct {
        // The lowest int has no positive counterpart, so negating it before taking digits would
        // overflow.
        int Value;
        const char* Text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {-1, "-1"},
                 {42, "42"},
                 {2147483647, "2147483647"},
                 {-2147483647 - 1, "-2147483648"}};
    for (const auto& c : cases) {
        char out[16];
        IntToText(c.Value, out, sizeof out);
        EXPECT_STREQ(out, c.Text);
    }
}

TEST(NumberText, CutToTheRoomGiven) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    // The room includes the closing zero: 6 bytes hold the five characters of "-1234" and the
    // zero, and out[6] must keep its x.
    RealToText(-1234.5678, out, 6);
    EXPECT_STREQ(out, "-1234");
    EXPECT_EQ(out[6], 'x') << "wrote past the room given";

    std::memset(out, 'x', sizeof out);
    IntToText(123456, out, 4);
    EXPECT_STREQ(out, "123");
    EXPECT_EQ(out[4], 'x');

    out[0] = 'x';
    IntToText(5, out, 0);  // no room at all: nothing is written
    EXPECT_EQ(out[0], 'x');
    // A room of one byte is just enough for the closing zero.
    IntToText(5, out, 1);
    EXPECT_STREQ(out, "");
}

}  // namespace
