// The page's read-only view of the game position.
#include "app/web/game_view.h"

#include <cstring>

#include "engine/evaluate.h"
#include "platform/number_text.h"
#include "state/position.h"

namespace {

int SquareNumber(int x, int y) {
    return 10 * x + y;
}

// KindOfSlot: a piece keeps its slot and its kind for the whole game, so a
// slot tells the kind even of a piece that has been taken.
int KindOfSlot(int slot) {
    return slot <= 8 ? Pawn : BackRankKinds[slot - 8];
}

// KindOfLetter: the kind a move text's first character names (a blank, or
// anything else, a pawn).
int KindOfLetter(char letter) {
    for (int kind = Knight; kind <= King; ++kind) {
        if (PieceLetters[kind][0] == letter) return kind;
    }
    return Pawn;
}

// MoveOfText reads the move a move line ends with, "HB8:C6" or " E7-E6",
// as origin + 100 * destination + 10000 for a capture + 100000 * the kind;
// 0 for a text too short to hold one.
int MoveOfText(const char* text) {
    const size_t length = std::strlen(text);
    if (length < 6) return 0;
    const char* move = text + length - 6;
    return SquareNumber(move[1] - 'A' + 1, move[2] - '0') +
           100 * SquareNumber(move[4] - 'A' + 1, move[5] - '0') + (move[3] == ':' ? 10000 : 0) +
           100000 * KindOfLetter(move[0]);
}

// Hundredths gives a value in hundredths as the panel writes it: the text
// of two decimals read back, so that the words say what the screen shows.
int Hundredths(Real value) {
    char text[32];
    RealToText(value, text, sizeof text);
    const char* at = text;
    const bool negative = *at == '-';
    if (negative) ++at;
    long long whole = 0;
    for (; *at >= '0' && *at <= '9'; ++at) whole = whole * 10 + (*at - '0');
    if (*at == '.') ++at;
    int fraction = 0;
    for (int digits = 0; digits < 2 && *at >= '0' && *at <= '9'; ++digits, ++at) {
        fraction = fraction * 10 + (*at - '0');
    }
    const long long value100 = whole * 100 + fraction;
    if (value100 >= 2147483647LL) return negative ? -2147483647 : 2147483647;
    return static_cast<int>(negative ? -value100 : value100);
}

// ScoreBeforeBlackMove scores the position the computer answered: the
// game's pieces with its last move undone. The game keeps no copy of that
// score (the search goes on scoring after it has shown it), so it is worked
// out again as the computer did, in the game's own state, which is then put
// back whole.
Real ScoreBeforeBlackMove(int origin) {
    static ProgramState saved;
    saved = State;
    const unsigned long long calls = EvaluateCalls;
    const LineMove& line = BestLine[1];
    SearchPieces = GamePieces;
    PieceRecord& mover = SearchPieces[BlackSide][line.Slot];
    mover.X = static_cast<int16_t>(origin / 10);
    mover.Y = static_cast<int16_t>(origin % 10);
    if (line.Capture) {
        PieceRecord& taken = SearchPieces[WhiteSide][line.CapturedSlot];
        taken.Kind = static_cast<int16_t>(KindOfSlot(line.CapturedSlot));
        taken.X = line.ToX;
        taken.Y = line.ToY;
    }
    Evaluate();
    const Real score = EvalScore;
    State = saved;
    EvaluateCalls = calls;
    return score;
}

}  // namespace

int TorvelViewSquare(int x, int y) {
    if (x < 1 || x > 8 || y < 1 || y > 8) return -1;
    // The game's pieces, not Board: that is a view the search leaves showing
    // positions of its own.
    for (int side = WhiteSide; side <= BlackSide; ++side) {
        const int slot = FindGameSlot(side, x, y);
        if (slot != 17) return GamePieces[side][slot].Kind + (side == BlackSide ? 10 : 0);
    }
    return 0;
}

int TorvelViewCursor() {
    return SquareNumber(CursorX, CursorY);
}

int TorvelViewChosen() {
    if (InputMode != ChoosingDestination) return 0;
    const PieceRecord& chosen = GamePieces[WhiteSide][SelectedSlot];
    return SquareNumber(chosen.X, chosen.Y);
}

int TorvelViewMoveNumber() {
    return MoveNumber;
}

// After the computer's turn the search's working position is still the one
// before its move (the commit changes the game position alone), so the
// piece of the line played stands on its origin there; it stands on the
// same square in both when the computer had no move.
int TorvelViewBlackMove() {
    if (MoveNumber == 0) return 0;
    const LineMove& line = BestLine[1];
    if (line.Slot < 1 || line.Slot > 16) return 0;
    const PieceRecord& before = SearchPieces[BlackSide][line.Slot];
    const PieceRecord& after = GamePieces[BlackSide][line.Slot];
    if ((before.X == after.X && before.Y == after.Y) || after.X != line.ToX ||
        after.Y != line.ToY) {
        return 0;
    }
    const int taken = line.Capture ? KindOfSlot(line.CapturedSlot) : 0;
    return SquareNumber(before.X, before.Y) + 100 * SquareNumber(line.ToX, line.ToY) +
           10000 * taken;
}

int TorvelViewWhiteMove() {
    return MoveNumber > 0 ? MoveOfText(WhiteMoveText.Chars) : 0;
}

int TorvelViewValue() {
    const int move = TorvelViewBlackMove();
    if (move == 0 || MoveNumber == 0) return TorvelViewNoValue;
    return Hundredths(ScoreBeforeBlackMove(move % 100));
}

int TorvelViewExpectedValue() {
    if (MoveNumber == 0 || TorvelViewBlackMove() == 0) return TorvelViewNoValue;
    return Hundredths(RootBest);
}
