// Positions of these rules read from FEN: the slots as start-up gives them,
// the counters, and what is refused.
#include "xboard/position_fen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Reads a FEN that a test expects to be valid. A failure is recorded without ending the test,
// since an ASSERT cannot be used in a function that returns a value; the caller then goes on with
// whatever the position holds, which is why it starts zeroed.
FenPosition Read(const std::string& fen, ChessRights rights = ChessRights::Refused) {
    FenPosition position{};
    std::string problem;
    EXPECT_TRUE(ReadFen(fen, position, problem, rights)) << fen << ": " << problem;
    return position;
}

TEST(PositionFen, TheStartReadsAsStartUpPlacesIt) {
    ResetProgramState();
    PlaceInitialPieces();
    const FenPosition start = Read(StartFen);
    // The whole table is compared byte by byte, so a piece in the right square but in another slot
    // of its side fails here too.
    EXPECT_EQ(std::memcmp(&start.Pieces, &GamePieces, sizeof GamePieces), 0);
    EXPECT_EQ(start.SideToMove, WhiteSide);
    EXPECT_EQ(start.MoveNumber, 0);
}

TEST(PositionFen, PiecesTakeTheSlotsOfTheirKindAndHomeSquares) {
    // White: bishops on d2 (dark, c1's colour) and b1 (light, f1's); pawns
    // doubled on c3 and c2 (c3 read first, rank 8 down); rooks on a1 and h1.
    const FenPosition p = Read("4k3/8/8/8/8/2P5/2PB4/RB5R w - - 0 1");
    // Slots 9 to 16 follow the home squares from a to h, so 9 is the a1 rook, 11 the c1 bishop, 13
    // the king, 14 the f1 bishop and 16 the h1 rook. Slots 1 to 8 are the pawns by file.
    const auto& white = p.Pieces[WhiteSide];
    // The square of a slot, as file * 10 + rank.
    auto at = [&](int slot) { return white[slot].X * 10 + white[slot].Y; };
    EXPECT_EQ(at(11), 42) << "the dark bishop";
    EXPECT_EQ(at(14), 21) << "the light bishop";
    EXPECT_EQ(at(3), 33) << "the first c-pawn read";
    // Slot 3 already went to the pawn on c3, so the one on c2 cannot have its own file's slot and
    // falls back to slot 1.
    EXPECT_EQ(at(1), 32) << "the other: lowest free pawn slot";
    EXPECT_EQ(at(9), 11);
    EXPECT_EQ(at(16), 81);
    EXPECT_EQ(white[13].Kind, Captured) << "no White king: its slot holds a captured piece";
    EXPECT_EQ(white[13].X, -1);
    EXPECT_EQ(p.Pieces[BlackSide][13].Kind, King);
    // Two bishops of one colour: the second takes the other bishop slot.
    const FenPosition same = Read("4k3/8/8/8/8/8/3B4/2B5 w - - 0 1");
    // Both c1 and d2 are dark, so colour alone would send both bishops to slot 11. Only the kinds
    // are checked here, not which bishop got which slot.
    EXPECT_EQ(same.Pieces[WhiteSide][11].Kind, Bishop);
    EXPECT_EQ(same.Pieces[WhiteSide][14].Kind, Bishop);
}

// MoveNumber is the number of moves White has made. At full move 12 with White to move that is 11;
// with Black to move White's twelfth is already played, so 12. Without the counters the full-move
// number counts as 1, which gives 1 when Black is to move.
TEST(PositionFen, TheFullMoveNumberCountsWhitesMoves) {
    EXPECT_EQ(Read("4k3/8/8/8/8/8/8/4K3 w - - 3 12").MoveNumber, 11);
    EXPECT_EQ(Read("4k3/8/8/8/8/8/8/4K3 b - - 0 12").MoveNumber, 12);
    EXPECT_EQ(Read("4k3/8/8/8/8/8/8/4K3 b - -").MoveNumber, 1);
}

TEST(PositionFen, ChessRightsArePassedOverOnlyWhenAsked) {
    const char* fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
    FenPosition position;
    std::string problem;
    // Both the castling and the en passant field are filled in here, and the reason given is the
    // one for castling.
    EXPECT_FALSE(ReadFen(fen, position, problem));
    EXPECT_EQ(problem, "these rules have no castling: its field must be -");
    EXPECT_EQ(Read(fen, ChessRights::Ignored).SideToMove, BlackSide);
    // Ignoring chess rights does not let every en passant field through: e3 passed above, but e4
    // is not a square that a pawn skips in a double step.
    EXPECT_FALSE(
        ReadFen("4k3/8/8/8/8/8/8/4K3 w - e4 0 1", position, problem, ChessRights::Ignored));
    EXPECT_EQ(problem, "these rules have no en passant: its field must be -");
}

// Problem is compared as the whole text, so rewording a message in the reader means changing it
// here as well.
struct BadFen {
    const char* Fen;
    const char* Problem;
};

class PositionFenRefuses : public ::testing::TestWithParam<BadFen> {};

TEST_P(PositionFenRefuses, WithItsReason) {
    FenPosition position{};
    // 7 is a marker that no reading would produce, so finding it afterwards shows that a refused
    // FEN did not write the side to move.
    position.SideToMove = 7;
    std::string problem;
    EXPECT_FALSE(ReadFen(GetParam().Fen, position, problem, ChessRights::Ignored));
    EXPECT_EQ(problem, GetParam().Problem);
    EXPECT_EQ(position.SideToMove, 7) << "the position is left as it was";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PositionFenRefuses, ::testing::Values(
    BadFen{"", "a FEN has a board, the side to move, castling, en passant and two optional counters"},
    BadFen{"4k3/8/8/8/8/8/8/4K3 w -", "a FEN has a board, the side to move, castling, en passant and two optional counters"},
    BadFen{"4k3/8/8/8/8/8/8/4K3 w - - 0 1 x", "a FEN has a board, the side to move, castling, en passant and two optional counters"},
    BadFen{"4k3/8/8/8/8/8/8/4K4 w - - 0 1", "a rank of the board has more than eight squares"},
    BadFen{"4k3/8/8/8/8/8/8/4K2 w - - 0 1", "the board does not have eight ranks of eight squares"},
    BadFen{"4k3/8/8/8/8/8/4K3 w - - 0 1", "the board does not have eight ranks of eight squares"},
    BadFen{"4k3/8/8/8/8/8/8/8/4K3 w - - 0 1", "the board does not have eight ranks of eight squares"},
    BadFen{"4k3/8/8/8/8/8/8/4X3 w - - 0 1", "the board has a character that is no piece: 'X'"},
    BadFen{"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "the side to move is neither w nor b"},
    BadFen{"4k3/8/8/8/8/8/8/4K3 w - - -1 1", "the move counters are not numbers (a full-move number is 1 to 9999)"},
    BadFen{"4k3/8/8/8/8/8/8/4K3 w - - 0 0", "the move counters are not numbers (a full-move number is 1 to 9999)"},
    BadFen{"4k3/8/8/8/8/8/8/4K3 w - - 0 99999999999", "the move counters are not numbers (a full-move number is 1 to 9999)"},
    BadFen{"4k3/8/8/8/8/8/8/NNNK4 w - - 0 1", "White has more knights than it starts with (these rules have no promotion)"},
    BadFen{"4k3/8/8/8/8/8/8/KK6 w - - 0 1", "White has more kings than it starts with (these rules have no promotion)"},
    BadFen{"4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1", "Black has more pawns than it starts with (these rules have no promotion)"},
    BadFen{"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "a White pawn stands on rank 1, where no pawn of its side can be"},
    BadFen{"p3k3/8/8/8/8/8/8/4K3 w - - 0 1", "a Black pawn stands on rank 8, where no pawn of its side can be"}));
// clang-format on

}  // namespace
