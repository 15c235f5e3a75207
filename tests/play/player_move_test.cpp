#include "play/player_move.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "screen/glyphs.h"
#include "screen/layout.h"
#include "support/headless_fixture.h"
#include "support/square_geometry.h"

namespace {

struct Square {
    int X, Y;
};
Square ParseSquare(const std::string& s) {
    return {s[0] - 'a' + 1, s[1] - '0'};
}

class PlayerMoveTest : public HeadlessTest {
  protected:
    // Sets up and draws a position written as "WPa2 BNa3 ...": side, kind
    // letter (P N R B Q K), square. The first piece is the one chosen; a Black
    // king always stands on h8, out of reach of every destination used here.
    // Pawns take the slots 1..8, the others 9..16, in the order written.
    void SetUpPosition(const std::string& position) {
        ResetProgramState();
        ResetGraphics();
        StartScreen();
        PlaceInitialPieces();
        for (int s = 1; s <= 2; ++s)
            for (int i = 1; i <= 16; ++i) GamePieces[s][i] = {-1, 0, Captured};
        int nextPawn[3] = {0, 1, 1}, nextPiece[3] = {0, 9, 9};
        std::istringstream in(position + " BKh8");
        std::string word;
        bool first = true;
        while (in >> word) {
            const int side = word[0] == 'W' ? WhiteSide : BlackSide;
            const int16_t kind = static_cast<int16_t>(std::string(" PNRBQK").find(word[1]));
            const Square sq = ParseSquare(word.substr(2));
            const int slot = kind == Pawn ? nextPawn[side]++ : nextPiece[side]++;
            GamePieces[side][slot] = {static_cast<int16_t>(sq.X), static_cast<int16_t>(sq.Y), kind};
            if (first) SelectedSlot = static_cast<int16_t>(slot);
            first = false;
        }
        for (int s = 1; s <= 2; ++s)
            for (int i = 1; i <= 16; ++i) {
                const PieceRecord& p = GamePieces[s][i];
                DrawPiece(p.X, p.Y, p.Kind, static_cast<int16_t>(s));
            }
    }

    // What the selection loop has done when PlayerMove is called: the chosen
    // piece highlighted, "Choose a Field to Go" shown, the cursor on the
    // destination, InputMode 2. The Board is left showing a stale position
    // (Black everywhere), as the search leaves it.
    void Play(const std::string& to) {
        const PieceRecord& p = GamePieces[WhiteSide][SelectedSlot];
        DrawPiece(p.X, p.Y, p.Kind, 3);
        SetColor(Yellow);
        OutTextXY(405, 173, "Choose a Field to Go");
        const Square sq = ParseSquare(to);
        CursorX = static_cast<int16_t>(sq.X);
        CursorY = static_cast<int16_t>(sq.Y);
        InputMode = 2;
        for (int x = 1; x <= 8; ++x)
            for (int y = 1; y <= 8; ++y) Board[x][y] = 11;
        log.Lines.clear();
        PlayerMove();
    }

    std::vector<std::string> FirstLines(size_t n) const {
        return std::vector<std::string>(log.Lines.begin(),
                                        log.Lines.begin() + std::min(n, log.Lines.size()));
    }
    bool Logged(const std::string& line) const {
        return std::find(log.Lines.begin(), log.Lines.end(), line) != log.Lines.end();
    }
    // Every pixel of square (x, y) shows the bare square.
    void ExpectBareSquare(int x, int y) {
        const int colour = (x + y) % 2 == 0 ? Brown : Yellow;
        for (int dy = 0; dy < 40; ++dy)
            for (int dx = 0; dx < 40; ++dx)
                ASSERT_EQ(Pixel(ExpectedSquareLeft(x) + dx, ExpectedSquareTop(y) + dy), colour)
                    << "square " << x << "," << y << " at (" << dx << ", " << dy << ")";
    }
    int GlyphPixel(int x, int y) const {
        return Pixel(ExpectedSquareLeft(x) + 20, ExpectedSquareTop(y) + 33);
    }
};

const std::string EraseFieldPrompt = "text 405 173 0 2 \"Choose a Field to Go\"";
const std::string ChooseAPiece = "text 435 173 2 2 \"Choose a Piece\"";
const std::string IllegalMove = "text 435 173 13 2 \"Illegal Move\"";

struct RuleCase {
    const char* Position;  // the moving piece first
    const char* To;
    bool Legal;
};

const RuleCase RuleCases[] = {
    // Pawn.
    {"WPa2", "a3", true},
    {"WPa2", "a4", true},
    {"WPa2 WNa3", "a4", false},  // passed square held by White
    {"WPa2 BNa3", "a4", false},  // passed square held by Black
    {"WPa2 BNa4", "a4", false},  // destination held
    {"WPa2 BNa3", "a3", false},  // straight onto Black
    {"WPa3", "a5", false},       // two squares from rank 3
    {"WPc3", "d4", false},       // diagonal onto an empty square
    {"WPc3 BNd4", "d4", true},
    {"WPc3 BNb4", "b4", true},
    {"WPc3 BNe4", "e4", false},
    {"WPc2 BNd4", "d4", false},
    {"WPc3", "c2", false},
    {"WPc3", "d3", false},
    {"WPa8", "a7", false},  // a pawn on rank 8 has no move
    // Knight.
    {"WNd4", "e6", true},
    {"WNd4", "f3", true},
    {"WNd4", "c2", true},
    {"WNd4", "b5", true},
    {"WNd4 BNf5", "f5", true},
    {"WNd4 WPc3 WPd3 WPe3 WPc4 WPe4 BPc5 BPd5 BPe5", "e6", true},  // jumps over everything
    {"WNd4", "d6", false},
    {"WNd4", "f6", false},
    {"WNd4", "e5", false},
    {"WNd4", "h4", false},
    // Rook.
    {"WRd4", "d8", true},
    {"WRd4", "a4", true},
    {"WRd4", "h4", true},
    {"WRd4", "d1", true},
    {"WRd4", "d5", true},
    {"WRd4 BPd6", "d6", true},
    {"WRd4 WPd6", "d7", false},
    {"WRd4 BPd6", "d7", false},
    {"WRd4 WNb4", "a4", false},
    {"WRd4 BNc4", "a4", false},
    {"WRd4 BNd2", "d1", false},
    {"WRd4", "e5", false},
    {"WRd4", "e6", false},
    // Bishop.
    {"WBd4", "a7", true},
    {"WBd4", "a1", true},
    {"WBd4", "g1", true},
    {"WBd4", "f6", true},
    {"WBd4", "e5", true},
    {"WBd4 BPf6", "f6", true},
    {"WBd4 WPe5", "f6", false},
    {"WBd4 BPe5", "f6", false},
    {"WBd4 BPb2", "a1", false},
    {"WBd4 WNe3", "g1", false},
    {"WBd4", "d6", false},
    {"WBd4", "e6", false},
    {"WBd4", "h4", false},
    // Queen.
    {"WQd4", "d7", true},
    {"WQd4", "a7", true},
    {"WQd4", "h4", true},
    {"WQd4", "e5", true},
    {"WQd4 BNf6", "f6", true},
    {"WQd4 BPf4", "h4", false},
    {"WQd4 WPc3", "b2", false},
    {"WQd4 WPd6", "d8", false},
    {"WQd4 BNc5", "a7", false},
    {"WQd4", "e6", false},
    {"WQd4", "c7", false},
    // King.
    {"WKe1", "e2", true},
    {"WKe1", "f2", true},
    {"WKe1", "d1", true},
    {"WKe1", "f1", true},
    {"WKe1 BPf2", "f2", true},
    {"WKe1", "g1", false},  // two squares sideways: no castling
    {"WKe1", "c1", false},
    {"WKe1", "e3", false},
    {"WKe1", "c3", false},
};

TEST_F(PlayerMoveTest, EachKindsRule) {
    for (const RuleCase& c : RuleCases) {
        SCOPED_TRACE(std::string(c.Position) + " to " + c.To);
        SetUpPosition(c.Position);
        const PieceRecord from = GamePieces[WhiteSide][SelectedSlot];
        const Square to = ParseSquare(c.To);
        BuildGameBoard();
        const bool capture = Board[to.X][to.Y] > 10;
        int blackSlot = 1;
        while (blackSlot < 17 && !(GamePieces[BlackSide][blackSlot].X == to.X &&
                                   GamePieces[BlackSide][blackSlot].Y == to.Y))
            ++blackSlot;
        const PieceTable before = GamePieces;
        PlayerCaptured = !capture;  // must be set afresh by a legal move

        Play(c.To);

        EXPECT_EQ(PlayerFromX, from.X);
        EXPECT_EQ(PlayerFromY, from.Y);
        const PieceRecord& moved = GamePieces[WhiteSide][SelectedSlot];
        if (c.Legal) {
            EXPECT_EQ(MoveNumber, 1);
            EXPECT_EQ(InputMode, 10);
            EXPECT_EQ(moved.X, to.X);
            EXPECT_EQ(moved.Y, to.Y);
            EXPECT_EQ(moved.Kind, from.Kind);
            EXPECT_EQ(PlayerCaptured, capture);
            if (capture) {
                EXPECT_EQ(GamePieces[BlackSide][blackSlot].Kind, Captured);
                EXPECT_EQ(GamePieces[BlackSide][blackSlot].X, -1);
                EXPECT_EQ(GamePieces[BlackSide][blackSlot].Y, to.Y);
            }
            EXPECT_FALSE(Logged(IllegalMove));
            EXPECT_EQ(GlyphPixel(to.X, to.Y), White);
        } else {
            EXPECT_EQ(MoveNumber, 0);
            EXPECT_EQ(InputMode, 1);
            EXPECT_EQ(0, memcmp(&before, &GamePieces, sizeof before)) << "the position changed";
            EXPECT_TRUE(Logged(IllegalMove));
            EXPECT_EQ(GlyphPixel(from.X, from.Y), White);
        }
    }
}

TEST_F(PlayerMoveTest, CantTakeYourOwn) {
    for (const char* to : {"b1", "a1"}) {  // another White piece, and the piece's own square
        SCOPED_TRACE(to);
        SetUpPosition("WPa1 WNb1");
        const PieceTable before = GamePieces;
        Play(to);
        const std::vector<std::string> expected = {
            EraseFieldPrompt, "text 405 173 4 2 \"Cant Take your Own\"", "sound 1000", "delay 100",
            "nosound",        "text 405 173 0 2 \"Cant Take your Own\"", ChooseAPiece,
        };
        EXPECT_EQ(log.Lines, expected);
        EXPECT_EQ(InputMode, 10);
        EXPECT_EQ(MoveNumber, 0);
        EXPECT_EQ(0, memcmp(&before, &GamePieces, sizeof before));
        EXPECT_EQ(GlyphPixel(1, 1), White);  // the highlight is gone
    }
}

TEST_F(PlayerMoveTest, IllegalMove) {
    SetUpPosition("WNb1");
    Play("b3");
    const std::vector<std::string> expected = {
        EraseFieldPrompt, IllegalMove, "sound 450",
        "delay 150",      "nosound",   "text 435 173 0 2 \"Illegal Move\"",
        ChooseAPiece,
    };
    EXPECT_EQ(log.Lines, expected);
    EXPECT_EQ(InputMode, 1);
    EXPECT_EQ(GlyphPixel(2, 1), White);
}

TEST_F(PlayerMoveTest, PlainMoveTonesAndState) {
    SetUpPosition("WNb1");
    MoveNumber = 6;
    Play("c3");
    const std::vector<std::string> expected = {
        EraseFieldPrompt, "sound 700", "delay 50", "nosound", ChooseAPiece,
    };
    EXPECT_EQ(FirstLines(expected.size()), expected);
    EXPECT_EQ(MoveNumber, 7);
    EXPECT_FALSE(PlayerCaptured);
    ExpectBareSquare(2, 1);
}

// A capture: the 1200 Hz tone sounds while the Black piece is erased, then
// the move's 700 Hz tone; both the taken glyph and the origin are wiped.
TEST_F(PlayerMoveTest, CaptureTonesAndRecords) {
    SetUpPosition("WPc3 BRd4");
    Play("d4");
    const std::vector<std::string> expected = {
        EraseFieldPrompt, "sound 1200", "delay 40", "nosound",
        "sound 700",      "delay 50",   "nosound",  ChooseAPiece,
    };
    EXPECT_EQ(FirstLines(expected.size()), expected);
    EXPECT_TRUE(PlayerCaptured);
    EXPECT_EQ(MoveNumber, 1);
    EXPECT_EQ(PlayerFromX, 3);
    EXPECT_EQ(PlayerFromY, 3);
    const PieceRecord& taken = GamePieces[BlackSide][9];
    EXPECT_EQ(taken.Kind, Captured);
    EXPECT_EQ(taken.X, -1);
    EXPECT_EQ(taken.Y, 4);
    ExpectBareSquare(3, 3);
    // Only the White pawn stands on d4: erasing it leaves the bare square.
    EXPECT_EQ(GlyphPixel(4, 4), White);
    DrawPiece(4, 4, Pawn, 0);
    ExpectBareSquare(4, 4);
}

}  // namespace
