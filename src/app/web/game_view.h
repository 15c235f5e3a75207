// GameView: the questions the page asks of the game to tell a player who
// cannot see the screen where things stand: what stands on a square, where
// the cursor is, which piece is chosen, the computer's last move. Each answer
// is read from the game's own state at the moment it is asked, so what the
// page says can never disagree with the board; nothing here writes any state.
//
// A square is given as 10 * file + rank (12 is a2, 55 is e5; 0: none), a
// piece as its board code: 0 empty, the kind (1..6: pawn, knight, rook,
// bishop, queen, king) for a White piece, the kind + 10 for a Black one.
// The page's script calls them through the program's exports.
#pragma once

// What TorvelViewValue and TorvelViewExpectedValue give when there is no
// value to tell.
constexpr int TorvelViewNoValue = -2147483647 - 1;

extern "C" {
// What stands on square (x, y) of the game position, x and y 1..8; -1 off
// the board.
int TorvelViewSquare(int x, int y);
// The cursor's square.
int TorvelViewCursor();
// The square of the chosen White piece while the game waits for its
// destination; 0 while it waits for a piece to be chosen.
int TorvelViewChosen();
// The number of White moves played (the move number the panel shows).
int TorvelViewMoveNumber();
// The computer's last move, as origin + 100 * destination + 10000 * the
// kind of the White piece it took (0: none), so 43647 is d7 takes a bishop
// on c6; 0 when it has made none in this game or had no move to make last
// time.
int TorvelViewBlackMove();
// The player's last move, as origin + 100 * destination, + 10000 when it
// took a piece, + 100000 * the kind of the piece moved; 0 before the first.
int TorvelViewWhiteMove();
// The panel's "Value:" beside the computer's last move, in hundredths, as the
// panel writes it (-30 for "-0.30"): the position it answered, scored when
// it last showed its best line. TorvelViewNoValue before its first move and
// after a turn without one.
int TorvelViewValue();
// The panel's "Exp. Value:", the value the computer expects after its best
// line, in hundredths as written; TorvelViewNoValue as TorvelViewValue.
int TorvelViewExpectedValue();
}
