/*
 * Runs FormatText and std::snprintf side by side on the same format and values, with the C
 * library's text as the expected answer. Single values go through one template helper that also
 * compares the returned lengths, while formats with several values are compared directly. Where
 * the C standard leaves the result undefined, as with a null or mismatched argument, the expected
 * text is written out as a literal instead.
 */
#include "platform/format_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Ours and the C library's text of one format and value, with room to spare.
template <typename T>
void ExpectAsPrintf(const char* format, T value) {
    // The longest text here is the lowest double under "%.2f": a sign, 309 digits, a point and two
    // decimals, 313 characters in all, so nothing is cut.
    char ours[400], theirs[400];
    const int ourLength = FormatText(ours, sizeof ours, format, value);
    const int theirLength = std::snprintf(theirs, sizeof theirs, format, value);
    // A failed ASSERT returns from this helper only, so the caller's loop goes on with its next
    // value.
    ASSERT_STREQ(ours, theirs) << "format \"" << format << "\"";
    ASSERT_EQ(ourLength, theirLength) << "format \"" << format << "\"";
}

double FromBits(uint64_t bits) {
    return std::bit_cast<double>(bits);
}

TEST(FormatText, TwoDecimalsOfEveryKindOfDoubleAsPrintf) {
    // Exact ties go to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38. 2.675 is no tie, as
    // its double lies just below, and gives 2.67. -2.8e-14 keeps its sign as -0.00.
    const double cases[] = {0.0,
                            -0.0,
                            0.005,
                            -0.005,
                            0.015,
                            0.125,
                            0.375,
                            2.675,
                            99.995,
                            -2.8e-14,
                            0.5,
                            1.5,
                            2.5,
                            1e15 + 0.125,
                            4503599627370495.5,
                            9007199254740993.0,
                            1e22,
                            1.7976931348623157e308,
                            -1.7976931348623157e308,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN()};
    for (double value : cases) ExpectAsPrintf("%.2f", value);
}

// Doubles of every binade (random bit patterns), the hundredths and their
// halves around the scores the panel shows, and values a hair off them.
TEST(FormatText, ManyDoublesAsPrintf) {
    // The fixed seed gives the same bit patterns on each run, so a failure can be repeated.
    std::mt19937_64 random(20241225);
    for (int i = 0; i < 200000; ++i) ExpectAsPrintf("%.2f", FromBits(random()));
    std::uniform_int_distribution<int64_t> hundredths(-10000000, 10000000);
    for (int i = 0; i < 200000; ++i) {
        const int64_t n = hundredths(random);
        const double near = static_cast<double>(n) / 200.0;  // every hundredth and half of one
        ExpectAsPrintf("%.2f", near);
        // The neighbouring doubles must not be taken for the tie itself: n = 25 gives 0.125,
        // printed as 0.12, but the next double up prints as 0.13.
        ExpectAsPrintf("%.2f", std::nextafter(near, 1e300));
        ExpectAsPrintf("%.2f", std::nextafter(near, -1e300));
    }
    for (int i = 0; i < 20000; ++i) {
        // The shift leaves 53 bits, which a double holds exactly; the scaling then divides by a
        // power of two from 2^0 to 2^79, giving whole numbers as well as long fractions.
        const double value =
            std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 80));
        // The closing bar makes the padding after left-aligned text visible, and a minus flag
        // overrides a zero flag.
        for (const char* format : {"%f", "%.0f", "%.1f", "%.3f", "%.17f", "%12.2f", "%-12.2f|",
                                   "%012.2f", "%-012.2f|", "%+.2f", "% .2f"}) {
            ExpectAsPrintf(format, value);
            ExpectAsPrintf(format, -value);
        }
    }
}

TEST(FormatText, IntegersAsPrintf) {
    const int ints[] = {0, 1, -1, 7, 42, -42, 255, 1000, 99999, 2147483647, -2147483647 - 1};
    for (int value : ints) {
        // Zero under "%.0d" gives an empty text, and "%x" and "%u" read negatives as unsigned, so
        // -1 under "%x" is ffffffff.
        for (const char* format : {"%d", "%i", "%5d", "%-5d|", "%05d", "%-05d|", "%+d", "% d",
                                   "%.3d", "%.0d", "%02X", "%x", "%u", "%c"}) {
            // Only 1, 7 and 42 reach "%c"; a 0 would end the text early for the string comparison.
            if (std::strcmp(format, "%c") == 0 && (value <= 0 || value > 127)) continue;
            ExpectAsPrintf(format, value);
        }
    }
    const size_t sizes[] = {0, 1, 65536, 160000, std::numeric_limits<size_t>::max()};
    for (size_t value : sizes) ExpectAsPrintf("%zu", value);
    const unsigned char bytes[] = {0, 9, 0x1F, 0x7F, 0xFF};
    for (unsigned char value : bytes) ExpectAsPrintf("\\x%02X", value);
}

TEST(FormatText, TextsAndSeveralValuesAsPrintf) {
    char ours[200], theirs[200];
    FormatText(ours, sizeof ours, "text %d %d %d %d \"", 400, -3, 15, 1);
    std::snprintf(theirs, sizeof theirs, "text %d %d %d %d \"", 400, -3, 15, 1);
    EXPECT_STREQ(ours, theirs);
    FormatText(ours, sizeof ours, "line %d: bad token \"%s\" (expected %s), 100%%", 4, "rigth",
               "a key");
    std::snprintf(theirs, sizeof theirs, "line %d: bad token \"%s\" (expected %s), 100%%", 4,
                  "rigth", "a key");
    EXPECT_STREQ(ours, theirs);
    FormatText(ours, sizeof ours, "[%8s|%-8s|%.3s]", "ab", "cd", "abcdef");
    std::snprintf(theirs, sizeof theirs, "[%8s|%-8s|%.3s]", "ab", "cd", "abcdef");
    EXPECT_STREQ(ours, theirs);
    // A missing text is written as the C library writes it, not left out.
    const char* missing = nullptr;
    // Passing null for "%s" is undefined in standard C, so the expected text is fixed here rather
    // than taken from snprintf.
    FormatText(ours, sizeof ours, "[%s]", missing);
    EXPECT_STREQ(ours, "[(null)]");
    FormatText(ours, sizeof ours, "%s %zu %.2f", "Value:", size_t{12}, -1.005);
    std::snprintf(theirs, sizeof theirs, "%s %zu %.2f", "Value:", size_t{12}, -1.005);
    EXPECT_STREQ(ours, theirs);
}

// The texts are cut on purpose here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-truncation"
TEST(FormatText, CutToTheRoomLikeSnprintf) {
    // The full text has 13 characters, so every room cuts it, yet the returned length must stay
    // 13.
    for (size_t room = 0; room <= 12; ++room) {
        char ours[16], theirs[16];
        // The filler lets the comparison of all 16 bytes catch a write beyond the room; at room 0
        // every x must survive.
        std::memset(ours, 'x', sizeof ours);
        std::memset(theirs, 'x', sizeof theirs);
        const int ourLength = FormatText(ours, room, "click %d %d", 123, 456);
        const int theirLength = std::snprintf(theirs, room, "click %d %d", 123, 456);
        EXPECT_EQ(ourLength, theirLength);
        EXPECT_EQ(std::memcmp(ours, theirs, sizeof ours), 0) << "room " << room;
    }
}
#pragma GCC diagnostic pop

TEST(FormatText, ValuesThatDoNotFitTheirConversion) {
    char out[32];
    // A value that doesn't suit its conversion is still used up: otherwise "%d" would print the 5
    // that "%s" passed over.
    FormatText(out, sizeof out, "[%s|%d|%f]", 5,
               "five");  // a number for %s, a text for %d, none for %f
    EXPECT_STREQ(out, "[||]");
    FormatText(out, sizeof out, "%.1f %d", 3, size_t{7});  // an integer for %f, a size for %d
    EXPECT_STREQ(out, "3.0 7");
    // The buffer still holds "3.0 7", so a lone percent sign must write the terminator to leave an
    // empty text.
    FormatText(out, sizeof out, "%");
    EXPECT_STREQ(out, "");
}

}  // namespace
