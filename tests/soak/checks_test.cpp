// The soak's own judges must see the faults they are there for.
#include <gtest/gtest.h>

#include "backends/headless/headless_backend.h"
#include "platform/graphics.h"
#include "play/program.h"
#include "screen/glyphs.h"
#include "soak/game_rules.h"
#include "soak/position_checks.h"
#include "soak/screen_check.h"

namespace {

struct PlantedFault {
    const char* Name;
    void (*Plant)(PieceTable&);
};

void PrintTo(const PlantedFault& fault, std::ostream* os) {
    *os << fault.Name;
}

class PositionFaults : public ::testing::TestWithParam<PlantedFault> {};

TEST_P(PositionFaults, AreReported) {
    PieceTable pieces = InitialPieces();
    ASSERT_EQ(CheckGamePieces(pieces), "");
    GetParam().Plant(pieces);
    EXPECT_NE(CheckGamePieces(pieces), "") << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(
    Soak, PositionFaults,
    ::testing::Values(
        PlantedFault{"TwoPiecesOnOneSquare", [](PieceTable& p) { p[BlackSide][4].Y = 2; }},
        PlantedFault{"CapturedButXKept", [](PieceTable& p) { p[WhiteSide][3].Kind = Captured; }},
        PlantedFault{"CapturedWithItsRankLost",
                     [](PieceTable& p) {
                         p[WhiteSide][3] = {-1, 0, Captured};
                     }},
        PlantedFault{"LiveOffTheBoard", [](PieceTable& p) { p[BlackSide][13].X = 9; }},
        PlantedFault{"LiveAtXMinus1", [](PieceTable& p) { p[WhiteSide][1].X = -1; }},
        PlantedFault{"AnotherKind", [](PieceTable& p) { p[WhiteSide][5].Kind = Queen; }},
        PlantedFault{"Slot17Written",
                     [](PieceTable& p) {
                         p[BlackSide][17] = {3, 4, 0};
                     }},
        PlantedFault{"Slot0Written", [](PieceTable& p) { p[WhiteSide][0].Kind = King; }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SoakRules, CountTheMovesOfTheInitialPosition) {
    const PieceTable pieces = InitialPieces();
    EXPECT_EQ(LegalWhiteMoves(pieces).size(), 20u);  // 16 pawn moves, 4 knight jumps
    EXPECT_EQ(BlackCandidates(pieces).size(),
              12u);  // no double step for Black: 8 pawn steps, 4 jumps
}

TEST(SoakRules, JudgeTheRefusals) {
    PieceTable pieces = InitialPieces();
    EXPECT_EQ(JudgeWhiteMove(pieces, 9, 1, 2), WhiteVerdict::OwnPiece);  // rook a1 onto its pawn
    EXPECT_EQ(JudgeWhiteMove(pieces, 9, 1, 4), WhiteVerdict::Illegal);   // through its pawn
    EXPECT_EQ(JudgeWhiteMove(pieces, 1, 1, 4), WhiteVerdict::Legal);     // the double step
    pieces[BlackSide][2] = {1, 3, Pawn};                                 // a Black pawn on a3
    EXPECT_EQ(JudgeWhiteMove(pieces, 1, 1, 4), WhiteVerdict::Illegal);   // blocked double step
    EXPECT_EQ(JudgeWhiteMove(pieces, 2, 1, 3), WhiteVerdict::Legal);     // b2 takes a3
}

TEST(SoakScreen, SeesAStrayGlyphAndAMissingOne) {
    BoardPictures pictures;
    pictures.Capture();
    HeadlessBackend backend;  // no keys: the program stops at its first key read
    UseBackend(&backend);
    ResetProgramState();
    ResetGraphics();
    EXPECT_THROW(RunProgram(), KeysRanOut);
    EXPECT_EQ(pictures.Compare(GamePieces, 0, 1, 2, Green), "");
    EXPECT_NE(pictures.Compare(GamePieces, 0, 1, 2, Cyan), "");   // the cursor's colour counts
    EXPECT_NE(pictures.Compare(GamePieces, 1, 1, 2, Green), "");  // a highlight that is not there
    DrawPiece(4, 4, Knight, 2);
    EXPECT_NE(pictures.Compare(GamePieces, 0, 1, 2, Green), "");
    DrawPiece(4, 4, Knight, 0);
    EXPECT_EQ(pictures.Compare(GamePieces, 0, 1, 2, Green), "");
    GamePieces[WhiteSide][16].Kind = Captured;  // a piece the position lost but the screen kept
    GamePieces[WhiteSide][16].X = -1;
    EXPECT_NE(pictures.Compare(GamePieces, 0, 1, 2, Green), "");
    UseBackend(nullptr);
}

}  // namespace
