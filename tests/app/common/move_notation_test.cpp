// Standard algebraic notation under the game's rules: a table of positions
// and moves with the text a chess player writes, and, for a whole game, the
// notation found again by a little move-rule table of the test's own.
#include "app/common/move_notation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/notation_rules.h"

namespace {

// Board: a position from squares and pieces, "Nb1 Nf1 ke8" (capital: White,
// small: Black, P a pawn).
RecordedPosition Board(const std::string& pieces) {
    // Value-initialised, so each square not named in the text stays 0, which Move below reads as
    // empty.
    RecordedPosition position{};
    // Each entry is three characters and a space, hence the step of 4. The bound is written as a
    // sum because size() is unsigned: subtracting from an empty text's size would wrap, while here
    // it simply gives an empty board.
    for (size_t at = 0; at + 2 < pieces.size() + 1; at += 4) {
        const char letter = pieces[at];
        // Files and ranks count from 1: "e4" gives x 5, y 4.
        const int x = pieces[at + 1] - 'a' + 1, y = pieces[at + 2] - '0';
        const std::string kinds = "PNRBQK";
        // The place in "PNRBQK" plus one is the kind, from P as 1 to K as 6.
        const int kind = static_cast<int>(kinds.find(static_cast<char>(std::toupper(letter)))) + 1;
        // Black's pieces are stored 10 higher: "K" is 6, "k" is 16.
        position.At(x, y) = static_cast<uint8_t>(kind + (std::islower(letter) ? 10 : 0));
    }
    return position;
}

// Reads the moving piece and its target from the board, so the position must be the one before the
// move. Legality is not checked.
RecordedMove Move(const RecordedPosition& position, const char* from, const char* to) {
    RecordedMove move;
    move.FromX = static_cast<int8_t>(from[0] - 'a' + 1);
    move.FromY = static_cast<int8_t>(from[1] - '0');
    move.ToX = static_cast<int8_t>(to[0] - 'a' + 1);
    move.ToY = static_cast<int8_t>(to[1] - '0');
    // The remainder drops Black's 10: 16 becomes 6, a king of either side.
    move.Kind = static_cast<int8_t>(position.At(move.FromX, move.FromY) % 10);
    const uint8_t target = position.At(move.ToX, move.ToY);
    move.Capture = target != 0;
    move.Taken = static_cast<int8_t>(target % 10);
    return move;
}

TEST(MoveSan, ThePlayersNotationUnderTheGamesRules) {
    const struct {
        const char* Name;
        const char* Pieces;
        // Given apart from the move, since Move() records no side.
        int Side;
        const char* From;
        const char* To;
        const char* Want;
    } cases[] = {
        {"a pawn's step", "Pe2", WhiteSide, "e2", "e4", "e4"},
        {"a pawn's capture has its file", "Pe4 pd5", WhiteSide, "e4", "d5", "exd5"},
        {"Black's pawn capture", "pd7 Bc6", BlackSide, "d7", "c6", "dxc6"},
        {"a piece alone", "Ng1", WhiteSide, "g1", "f3", "Nf3"},
        {"two knights: the file", "Nb1 Nf1", WhiteSide, "b1", "d2", "Nbd2"},
        {"two knights on a file: the rank", "Ng1 Ng5", WhiteSide, "g5", "f3", "N5f3"},
        {"two rooks on a file: the rank", "Ra1 Ra5", WhiteSide, "a1", "a3", "R1a3"},
        {"two rooks on a rank: the file", "Ra1 Rh1", WhiteSide, "h1", "e1", "Rhe1"},
        {"the other rook blocked: no more", "Ra1 Rh1 Bf1", WhiteSide, "a1", "e1", "Re1"},
        {"the other rook blocked by the other side", "ra8 rh8 Bc8", BlackSide, "h8", "d8", "Rd8"},
        {"a capture with the file", "Nb1 Nf1 pd2", WhiteSide, "f1", "d2", "Nfxd2"},
        {"Black's knights", "nb8 nf6", BlackSide, "b8", "d7", "Nbd7"},
        {"a king taken", "Bb4 ke1", WhiteSide, "b4", "e1", "Bxe1"},
        {"the king's own step", "Ke1 Nd2", WhiteSide, "e1", "f2", "Kf2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const RecordedPosition position = Board(c.Pieces);
        EXPECT_EQ(MoveSan(position, Move(position, c.From, c.To), c.Side), c.Want);
        // Holding the test's own rules to the same handwritten text keeps both from agreeing on a
        // shared mistake.
        EXPECT_EQ(ExpectedSan(position, Move(position, c.From, c.To), c.Side), c.Want)
            << "the test's own rules";
    }
}

TEST(MoveWords, TheMoveSaid) {
    // One board serves all three moves, as none of them is played on it.
    const RecordedPosition position = Board("Pe4 pd5 Ng1 Bb4 ke1");
    EXPECT_EQ(MoveWords(Move(position, "e4", "d5")), "pawn e4 takes pawn on d5");
    EXPECT_EQ(MoveWords(Move(position, "g1", "f3")), "knight g1 to f3");
    EXPECT_EQ(MoveWords(Move(position, "b4", "e1")), "bishop b4 takes king on e1");
}

}  // namespace
