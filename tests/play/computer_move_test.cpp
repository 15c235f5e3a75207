#include "play/computer_move.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_support.h"
#include "engine/search.h"
#include "platform/graphics.h"
#include "screen/comments.h"
#include "screen/glyphs.h"
#include "screen/layout.h"
#include "state/position.h"
#include "support/headless_fixture.h"
#include "support/square_geometry.h"

namespace {

constexpr int W = WhiteSide, B = BlackSide;

// GlyphPixels counts the pixels of square (x, y) that differ from its colour.
int GlyphPixels(int x, int y) {
    const GraphicsState& g = Graphics();
    const int left = ExpectedSquareLeft(x), top = ExpectedSquareTop(y);
    int count = 0;
    for (int dy = 0; dy < 40; ++dy)
        for (int dx = 0; dx < 40; ++dx)
            count += g.Pixels[top + dy][left + dx] != g.Pixels[top][left];
    return count;
}

class ComputerMoveTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen();
        std::strcpy(WhiteMoveText.Chars, "old white");
        std::strcpy(BlackMoveText.Chars, "old black");
    }
    // Sets the game position, draws it, and records White's move just played
    // (the White piece of `slot` already stands on the cursor square).
    void Position(const std::vector<Placed>& pieces, int slot, int fromX, int fromY, bool captured,
                  int moveNumber) {
        SetPieces(GamePieces, pieces);
        for (int s = 1; s <= 2; ++s)
            for (int i = 1; i <= 16; ++i)
                if (GamePieces[s][i].Kind > 0)
                    DrawPiece(GamePieces[s][i].X, GamePieces[s][i].Y, GamePieces[s][i].Kind,
                              static_cast<int16_t>(s));
        SelectedSlot = static_cast<int16_t>(slot);
        CursorX = GamePieces[W][slot].X;
        CursorY = GamePieces[W][slot].Y;
        PlayerFromX = static_cast<int16_t>(fromX);
        PlayerFromY = static_cast<int16_t>(fromY);
        PlayerCaptured = captured;
        MoveNumber = static_cast<int16_t>(moveNumber);
    }
    std::vector<std::string> Turn() {
        log.Lines.clear();
        ComputerMove();
        return log.Lines;
    }
    // The texts drawn at one place, in order.
    std::vector<std::string> TextsAt(const std::vector<std::string>& lines, const char* place) {
        std::vector<std::string> out;
        const std::string head = std::string("text ") + place + " ";
        for (const std::string& line : lines)
            if (line.rfind(head, 0) == 0) out.push_back(line.substr(head.size()));
        return out;
    }
    SearchProbe probe;
};

TEST_F(ComputerMoveTest, AWholeTurnWithOneCandidate) {
    // Black's only move is a7-a6; White's only reply h3-h4, Black's
    // follow-up a6-a5. Exp. Value: both pawns score 1.0 + 0.04, so 0.00.
    // Value: a7 gets rows 1 and 10 (1.06), h3 row 1 (1.04): 0.02.
    Position({{B, 1, 1, 7, Pawn}, {W, 8, 8, 3, Pawn}}, 8, 8, 2, false, 3);
    RootBest = 5.0;  // as an earlier turn left it
    const std::vector<std::string> expected = {
        R"(text 480 207 0 2 "old white")",
        R"(text 480 207 15 2 "3.  H2-H3")",
        R"(text 435 173 0 2 "Choose a Piece")",
        R"(text 410 173 1 2 "My Move...Thinking")",
        R"(text 415 375 15 2 "3.    ...")",
        R"(text 520 375 15 2 " A7-A6")",
        R"(text 415 395 15 2 "4.")",
        R"(text 440 395 15 2 " H3-H4")",
        R"(text 520 395 15 2 " A6-A5")",
        R"(text 415 415 15 2 "5.    ...    ...")",
        R"(text 520 294 12 2 "0.00")",
        R"(text 520 267 12 2 "0.02")",
        R"(text 545 323 12 1 " A7-A6")",
        R"(text 480 238 0 2 "old black")",
        R"(text 480 238 1 2 "3.  A7-A6")",
        R"(text 410 173 0 2 "My Move...Thinking")",
        R"(text 435 173 2 2 "Choose a Piece")",
    };
    EXPECT_EQ(Turn(), expected);
    EXPECT_EQ(GamePieces[B][1].Y, 6);
    EXPECT_EQ(RootBest, 0.0);
    ASSERT_EQ(TriedAt(1).size(), 1u);
    EXPECT_EQ(TriedMoves.back().RootBestThen, -125.0);
    EXPECT_STREQ(BlackMoveText.Chars, "3.  A7-A6");
    EXPECT_STREQ(WhiteMoveText.Chars, "3.  H2-H3");
    // After the turn SearchPieces still holds the position before Black's move.
    EXPECT_EQ(SearchPieces[B][1].Y, 7);
    EXPECT_GT(GlyphPixels(1, 6), 0);
    EXPECT_EQ(GlyphPixels(1, 7), 0);
}

// A sink that notes, at the capture tone's start and end, which of the two
// squares of the Black move still show a glyph.
class CaptureSink : public RecordingSink {
  public:
    void Event(const char* line) override {
        RecordingSink::Event(line);
        if (std::strcmp(line, "sound 800") == 0 || std::strcmp(line, "nosound") == 0)
            Seen.push_back(std::string(line) + (GlyphPixels(5, 4) > 0 ? " target" : "") +
                           (GlyphPixels(4, 5) > 0 ? " origin" : ""));
    }
    std::vector<std::string> Seen;
};

TEST_F(ComputerMoveTest, ACaptureOnBothSides) {
    // White's queen has just taken on e4 (the Black piece there is gone);
    // Black's d5 pawn takes the queen, which nothing can win back.
    Position({{B, 1, 1, 7, Pawn},
              {B, 4, 4, 5, Pawn},
              {B, 13, 8, 8, King},
              {B, 5, -1, 4, Captured},
              {W, 12, 5, 4, Queen},
              {W, 4, 4, 4, Pawn},
              {W, 13, 1, 1, King}},
             12, 5, 1, true, 5);
    CaptureSink sink;
    game.Log.SetSink(&sink);
    ComputerMove();
    const std::vector<std::string>& lines = sink.Lines;
    EXPECT_EQ(TextsAt(lines, "480 207"),
              (std::vector<std::string>{R"(0 2 "old white")", R"(15 2 "5.QE1:E4")"}));
    EXPECT_EQ(TextsAt(lines, "480 238"),
              (std::vector<std::string>{R"(0 2 "old black")", R"(1 2 "5. D5:E4")"}));
    // The tone follows the "Black:" line and comes before the prompt swap.
    const std::vector<std::string> tail(lines.end() - 6, lines.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{R"(text 480 238 1 2 "5. D5:E4")", "sound 800", "delay 30",
                                        "nosound", R"(text 410 173 0 2 "My Move...Thinking")",
                                        R"(text 435 173 2 2 "Choose a Piece")"}));
    // The queen is erased while the tone sounds; the pawn moves after it stops.
    EXPECT_EQ(sink.Seen, (std::vector<std::string>{"sound 800 target origin", "nosound origin"}));
    EXPECT_GT(GlyphPixels(5, 4), 0);
    EXPECT_EQ(GlyphPixels(4, 5), 0);
    const PieceRecord queen = GamePieces[W][12];
    EXPECT_EQ(queen.Kind, Captured);
    EXPECT_EQ(queen.X, -1);
    EXPECT_EQ(queen.Y, 4);
    EXPECT_EQ(GamePieces[B][4].X, 5);
    EXPECT_EQ(GamePieces[B][4].Y, 4);
    EXPECT_EQ(BestLine[1].CapturedSlot, 12);
    // The panel changed at each strict improvement over -125.0; its last
    // state is the move played.
    std::vector<std::string> improvements;
    Real best = -125.0;
    for (const Tried& t : TriedMoves) {
        if (t.Move.Ply != 1 || !(t.Move.Value > best)) continue;
        best = t.Move.Value;
        ShortText text;
        BuildMoveText(text, GamePieces[B][t.Move.Slot].Kind, t.Move.FromX, t.Move.FromY, t.Move.ToX,
                      t.Move.ToY, t.Move.Capture);
        improvements.push_back(std::string(R"(12 1 ")") + text.Chars + "\"");
    }
    EXPECT_GE(improvements.size(), 2u);
    EXPECT_EQ(TextsAt(lines, "545 323"), improvements);
    EXPECT_EQ(improvements.back(), R"(12 1 " D5:E4")");
}

TEST_F(ComputerMoveTest, RootGenerationOrder) {
    // The d7 pawn: one step (no double step at the root), then its captures;
    // the a8 rook: its walk along rank 8 ends with the capture on b8, its
    // walk down the file takes on a5 and stops; the h8 queen: its diagonal
    // capture before its straight ones.
    Position({{B, 4, 4, 7, Pawn},
              {B, 9, 1, 8, Rook},
              {B, 12, 8, 8, Queen},
              {W, 3, 3, 6, Pawn},
              {W, 5, 5, 6, Pawn},
              {W, 10, 2, 8, Knight},
              {W, 13, 1, 5, King},
              {W, 9, 7, 7, Rook},
              {W, 16, 8, 7, Rook},
              {W, 11, 7, 8, Bishop}},
             13, 1, 4, false, 9);
    Turn();
    const std::vector<Move> expected = {{4, 4, 7, 4, 6, false}, {4, 4, 7, 5, 6, true},
                                        {4, 4, 7, 3, 6, true},  {9, 1, 8, 2, 8, true},
                                        {9, 1, 8, 1, 7, false}, {9, 1, 8, 1, 6, false},
                                        {9, 1, 8, 1, 5, true},  {12, 8, 8, 7, 7, true},
                                        {12, 8, 8, 7, 8, true}, {12, 8, 8, 8, 7, true}};
    EXPECT_EQ(TriedAt(1), expected);
    // The same pawn is offered its double step at the third ply.
    bool doubleStep = false;
    for (const Move& m : TriedAt(3)) doubleStep = doubleStep || m == Move{4, 4, 7, 4, 5, false};
    EXPECT_TRUE(doubleStep);
}

TEST_F(ComputerMoveTest, EveryCandidateSeesTheRootPosition) {
    // Without its king Black's every candidate is worth about -146: none is
    // recorded, so nothing redraws the panel (and Board) between candidates.
    // The knight's first jump goes to c6, where the pawn's candidate went.
    Position({{B, 3, 3, 7, Pawn}, {B, 10, 1, 7, Knight}, {W, 13, 8, 1, King}}, 13, 8, 2, false, 8);
    const std::vector<std::string> lines = Turn();
    const std::vector<Move> expected = {{3, 3, 7, 3, 6, false},
                                        {10, 1, 7, 3, 6, false},
                                        {10, 1, 7, 2, 5, false},
                                        {10, 1, 7, 3, 8, false}};
    EXPECT_EQ(TriedAt(1), expected);
    for (const Tried& t : TriedMoves) {
        EXPECT_EQ(t.RootBestThen, -125.0);
        if (t.Move.Ply == 1) {
            EXPECT_LT(t.Move.Value, -140.0);
        }
    }
    EXPECT_EQ(TextsAt(lines, "545 323").size(), 1u);  // the fallback's one update
}

TEST_F(ComputerMoveTest, KingAndKnightInCorners) {
    Position({{B, 10, 8, 1, Knight}, {B, 13, 1, 1, King}, {B, 1, 8, 7, Pawn}, {W, 13, 5, 5, King}},
             13, 5, 4, false, 2);
    Turn();
    const std::vector<Move> expected = {{1, 8, 7, 8, 6, false},  {10, 8, 1, 7, 3, false},
                                        {10, 8, 1, 6, 2, false}, {13, 1, 1, 1, 2, false},
                                        {13, 1, 1, 2, 1, false}, {13, 1, 1, 2, 2, false}};
    EXPECT_EQ(TriedAt(1), expected);
}

TEST_F(ComputerMoveTest, EqualValuesKeepTheFirst) {
    // Two lone pawns on the outer files, far from the White king: both steps
    // are worth the same, and the first stays recorded.
    Position({{B, 1, 1, 6, Pawn}, {B, 8, 8, 6, Pawn}, {B, 13, 5, 8, King}, {W, 13, 4, 1, King}}, 13,
             4, 2, false, 4);
    const std::vector<std::string> lines = Turn();
    const std::vector<Tried> root = [] {
        std::vector<Tried> out;
        for (const Tried& t : TriedMoves)
            if (t.Move.Ply == 1) out.push_back(t);
        return out;
    }();
    ASSERT_GE(root.size(), 2u);
    ASSERT_EQ(root[0].Move.Value, root[1].Move.Value);
    ASSERT_GT(root[0].Move.Value, -125.0);
    EXPECT_EQ(TextsAt(lines, "545 323"), (std::vector<std::string>{R"(12 1 " A6-A5")"}));
    EXPECT_EQ(BestLine[1].Slot, 1);
    EXPECT_EQ(GamePieces[B][1].Y, 5);
    EXPECT_EQ(GamePieces[B][8].Y, 6);
}

// A turn in which no candidate is worth more than -125.0 plays the first
// candidate of the highest value, shown once in the panel.
struct FallbackCase {
    const char* Name;
    std::vector<Placed> Pieces;
    std::vector<Real> Values;  // of the root candidates, in order
    const char* ExpValue;
    const char* BlackLine;
    Placed Moved;
    const char* Row2Reply;  // entry 2 as shown: this turn's or the earlier one
};

void PrintTo(const FallbackCase& c, std::ostream* out) {
    *out << c.Name;
}

class FallbackTest : public ComputerMoveTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackTest, PlaysTheBestUnrecordedCandidate) {
    const FallbackCase& c = GetParam();
    // White's pawn of slot 4 has just moved one square.
    Position(c.Pieces, 4, c.Pieces[0].X, c.Pieces[0].Y - 1, false, 6);
    // Entries 2 and 3 as an earlier turn left them.
    BestLine[2] = {4, 2, 4, 3, 4, false, 0};
    BestLine[3] = {6, 7, 6, 6, 6, false, 0};
    const std::vector<std::string> lines = Turn();
    std::vector<Real> values;
    for (const Tried& t : TriedMoves)
        if (t.Move.Ply == 1) values.push_back(t.Move.Value);
    EXPECT_EQ(values, c.Values);
    for (const Tried& t : TriedMoves) EXPECT_EQ(t.RootBestThen, -125.0);
    EXPECT_EQ(TextsAt(lines, "520 294"),
              (std::vector<std::string>{std::string("12 2 \"") + c.ExpValue + "\""}));
    EXPECT_EQ(TextsAt(lines, "480 238"),
              (std::vector<std::string>{R"(0 2 "old black")",
                                        std::string("1 2 \"") + c.BlackLine + "\""}));
    const PieceRecord moved = GamePieces[c.Moved.Side][c.Moved.Slot];
    EXPECT_EQ(moved.X, c.Moved.X);
    EXPECT_EQ(moved.Y, c.Moved.Y);
    EXPECT_EQ(RootBest, ReplyBest);
    EXPECT_EQ(TextsAt(lines, "440 395"),
              (std::vector<std::string>{std::string("15 2 \"") + c.Row2Reply + "\""}));
    EXPECT_EQ(TextsAt(lines, "520 395"), (std::vector<std::string>{R"(15 2 " F7-F6")"}));
}

const FallbackCase FallbackCases[] = {
    // Taking the pawn, or standing in its way, leaves White no reply (-1000);
    // after Kd5 White has replies but Black no pawn move (-300).
    {"NoReplyThenNoPawnMove",
     {{W, 4, 4, 3, Pawn}, {B, 13, 5, 4, King}},
     {-1000.0, -1000.0, -300.0, -300.0, -300.0, -300.0, -300.0, -300.0},
     "-300.00",
     "6. KE4-D5",
     {B, 13, 4, 5, King},
     " D3-D4"},
    // The king stands in the way of White's pawn: only its own moves free it.
    {"FallbackSearchedAgain",
     {{W, 4, 4, 3, Pawn}, {B, 13, 4, 4, King}},
     {-300.0, -300.0, -300.0, -1000.0, -300.0, -300.0, -300.0, -300.0},
     "-300.00",
     "6. KD4-C3",
     {B, 13, 3, 3, King},
     " D3-D4"},
    {"NoReplyAnywhere",
     {{W, 4, 4, 2, Pawn}, {B, 3, 4, 3, Pawn}, {B, 13, 8, 8, King}},
     {-1000.0, -1000.0, -1000.0},
     "-1000.00",
     "6. KH8-G7",
     {B, 13, 7, 7, King},
     " D2-D3"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FallbackTest, ::testing::ValuesIn(FallbackCases),
                         [](const auto& info) { return info.param.Name; });

TEST_F(ComputerMoveTest, BlackWithoutAMovePasses) {
    // Black's only piece, a pawn on d3, is blocked by White's d2 pawn.
    Position({{B, 4, 4, 3, Pawn}, {W, 4, 4, 2, Pawn}, {W, 13, 5, 1, King}}, 13, 5, 2, false, 7);
    SetFillStyle(SolidFill, Red);
    Bar(465, 240, 615, 264);
    SetFillStyle(SolidFill, White);  // as a glyph leaves it
    const PieceTable before = GamePieces;
    const std::vector<std::string> expected = {
        R"(text 480 207 0 2 "old white")",          R"(text 480 207 15 2 "7. KE2-E1")",
        R"(text 435 173 0 2 "Choose a Piece")",     R"(text 410 173 1 2 "My Move...Thinking")",
        R"(text 480 238 0 2 "old black")",          R"(text 480 238 1 2 "")",
        R"(text 410 173 0 2 "My Move...Thinking")", R"(text 435 173 2 2 "Choose a Piece")",
    };
    EXPECT_EQ(Turn(), expected);
    EXPECT_TRUE(SameTable(GamePieces, before));
    EXPECT_STREQ(BlackMoveText.Chars, "");
    // The clearing bar cleared to the background.
    EXPECT_EQ(Pixel(470, 242), 0);
    EXPECT_EQ(Pixel(610, 263), 0);
    EXPECT_EQ(Pixel(611, 263), Red);
    EXPECT_EQ(Pixel(469, 242), Red);
    EXPECT_EQ(Pixel(470, 241), Red);
    EXPECT_EQ(Pixel(610, 264), Red);
}

}  // namespace
