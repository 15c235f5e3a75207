/*
 * Runs a table of moves through BuildMoveText and BuildMoveLine and compares both strings exactly,
 * spaces included; the line's number reaches BuildMoveLine through the global MoveNumber, not as
 * an argument.
 */
#include "screen/comments.h"

#include <gtest/gtest.h>

#include "state/position.h"

namespace {

// Files and ranks count from 1, so FromX 5, FromY 7 reads E7; Capture turns the dash into a colon.
struct TextCase {
    int Kind, FromX, FromY, ToX, ToY;
    bool Capture;
    int Number;
    const char* MoveText;
    const char* MoveLine;
};

TEST(MoveNotation, TextsAndLines) {
    // A number below 10 is padded to the width of two digits ("3. ", "12."), while 100 still gets
    // a space after its dot. Pawn, Captured and 0 put a blank where the piece letter goes.
    const TextCase cases[] = {
        {Pawn, 5, 7, 5, 5, false, 1, " E7-E5", "1.  E7-E5"},
        {Pawn, 4, 4, 5, 5, true, 3, " D4:E5", "3. D4:E5"},
        {Knight, 7, 8, 6, 6, true, 12, "HG8:F6", "12.HG8:F6"},
        {Rook, 1, 1, 1, 8, false, 7, "RA1-A8", "7. RA1-A8"},
        {Bishop, 3, 1, 8, 6, false, 9, "BC1-H6", "9. BC1-H6"},
        {Queen, 4, 1, 4, 7, true, 10, "QD1:D7", "10.QD1:D7"},
        {King, 5, 8, 6, 7, false, 100, "KE8-F7", "100. KE8-F7"},
        // A piece captured since an earlier search named it.
        {Captured, 2, 7, 2, 6, false, 4, " B7-B6", "4.  B7-B6"},
        {0, 8, 2, 8, 3, false, 4, " H2-H3", "4.  H2-H3"},
    };
    for (const TextCase& c : cases) {
        ResetProgramState();
        MoveNumber = static_cast<int16_t>(c.Number);
        ShortText text, line;
        BuildMoveText(text, c.Kind, c.FromX, c.FromY, c.ToX, c.ToY, c.Capture);
        BuildMoveLine(line, c.Kind, c.FromX, c.FromY, c.ToX, c.ToY, c.Capture);
        EXPECT_STREQ(text.Chars, c.MoveText);
        EXPECT_STREQ(line.Chars, c.MoveLine);
    }
}

}  // namespace
