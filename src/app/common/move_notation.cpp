// The notations of a recorded move.
#include "app/common/move_notation.h"

#include <cstdlib>

#include "screen/comments.h"

std::string PanelMoveText(const RecordedMove& move) {
    ShortText text;
    BuildMoveText(text, move.Kind, move.FromX, move.FromY, move.ToX, move.ToY, move.Capture);
    return text.Chars;
}

namespace {

// Numbered: "12. " (with `after` for ". "). Built piece by piece: GCC 12
// takes a number's text joined to a literal at once for overlapping copies.
std::string Numbered(size_t number, const char* after = ". ") {
    std::string text = std::to_string(number);
    text += after;
    return text;
}

}  // namespace

// The blank after the point is dropped for a capture. A pawn's own blank letter still follows, so
// a quiet pawn move shows two blanks.
std::string PanelMoveLine(const RecordedMove& move, int number) {
    return Numbered(static_cast<size_t>(number), move.Capture ? "." : ". ") + PanelMoveText(move);
}

namespace {

// Unpadded: the move text without the pawn's blank letter.
std::string Unpadded(const RecordedMove& move) {
    // Only the first character can be the pawn's blank, so one is removed at most.
    std::string text = PanelMoveText(move);
    return text[0] == ' ' ? text.substr(1) : text;
}

// Both tables are indexed by kind, so their order must follow the kind constants. The pawn has no
// letter in SanLetters, and MoveSan returns before it would look one up.
constexpr const char* KindNames[7] = {"", "pawn", "knight", "rook", "bishop", "queen", "king"};
constexpr char SanLetters[7] = {0, 0, 'N', 'R', 'B', 'Q', 'K'};

// Gives 0 for an empty square, which CanReach uses both to tell a free target from an enemy's and
// to refuse its own side's.
int SideOf(uint8_t code) {
    return code == 0 ? 0 : code > 10 ? BlackSide : WhiteSide;
}

bool OnBoard(int x, int y) {
    return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

// PathClear: nothing strictly between two squares of one line.
bool PathClear(const RecordedPosition& position, int fromX, int fromY, int toX, int toY) {
    // Each step is -1, 0 or 1. From a1 to d4 the loop looks at b2 and c3 and stops on d4 without
    // testing it. The squares must share a rank, file or diagonal, or the walk would miss its end
    // and leave the board.
    const int stepX = (toX > fromX) - (toX < fromX), stepY = (toY > fromY) - (toY < fromY);
    for (int x = fromX + stepX, y = fromY + stepY; x != toX || y != toY; x += stepX, y += stepY) {
        if (position.At(x, y) != 0) return false;
    }
    return true;
}

}  // namespace

// The index counts from 0 and the printed number from 1.
std::string PanelPairLine(const GameRecord& record, size_t index) {
    const MovePair& pair = record.Pair(index);
    std::string line = Numbered(index + 1) + Unpadded(pair.White);
    if (pair.Black.Played()) {
        line += ' ';
        line += Unpadded(pair.Black);
    }
    return line;
}

// Tests run from general to particular: the squares, then who stands on the target, then the
// piece's own way of moving. Whether a king is left open to capture plays no part.
bool CanReach(const RecordedPosition& position, int side, int kind, int fromX, int fromY, int toX,
              int toY) {
    if (!OnBoard(fromX, fromY) || !OnBoard(toX, toY) || (fromX == toX && fromY == toY)) {
        return false;
    }
    const int onTarget = SideOf(position.At(toX, toY));
    // Past this line the target is empty or the enemy's, so the pieces other than the pawn need no
    // further look at it.
    if (onTarget == side) return false;
    const int dx = toX - fromX, dy = toY - fromY;
    const int adx = std::abs(dx), ady = std::abs(dy);
    // PathClear stands behind the test of the line's shape on purpose, as it only ends on a true
    // line.
    const bool straight = (dx == 0 || dy == 0) && PathClear(position, fromX, fromY, toX, toY);
    const bool diagonal = adx == ady && PathClear(position, fromX, fromY, toX, toY);
    switch (kind) {
        case Pawn: {
            const int ahead = side == WhiteSide ? 1 : -1;
            // Straight ahead the target must be empty. White's double step needs the square
            // between free too: for e2 to e4, dy is 2, the origin rank is 2 and e3 must hold 0.
            if (dx == 0) {
                if (onTarget != 0) return false;
                if (dy == ahead) return true;
                return side == WhiteSide && dy == 2 && fromY == 2 && position.At(fromX, 3) == 0;
            }
            // A diagonal step is only a capture, so an empty target is refused.
            return adx == 1 && dy == ahead && onTarget != 0;
        }
        case Knight:
            return (adx == 2 && ady == 1) || (adx == 1 && ady == 2);
        case Rook:
            return straight;
        case Bishop:
            return diagonal;
        case Queen:
            return straight || diagonal;
        case King:
            return adx <= 1 && ady <= 1;
        default:
            return false;
    }
}

// `before` must be the board just before this very move, as the search for rival pieces reads it.
std::string MoveSan(const RecordedPosition& before, const RecordedMove& move, int side) {
    const std::string to = SquareName(move.ToX, move.ToY);
    if (move.Kind == Pawn) {
        // Column 5 gives 'a' + 5 - 1, the e of "exd5".
        return move.Capture ? std::string(1, static_cast<char>('a' + move.FromX - 1)) + "x" + to
                            : to;
    }
    // A kind outside the table yields the bare destination, which also keeps the SanLetters index
    // in range.
    if (move.Kind < Knight || move.Kind > King) return to;
    // Another piece of the kind that could reach the square: its file, else
    // its rank, tells the two apart.
    const uint8_t code = static_cast<uint8_t>(move.Kind + (side == BlackSide ? 10 : 0));
    // The flags gather over all rivals, so one may share the mover's file and another its rank;
    // then neither alone is enough and the whole origin is written.
    bool other = false, sameFile = false, sameRank = false;
    for (int y = 1; y <= 8; ++y) {
        for (int x = 1; x <= 8; ++x) {
            if ((x == move.FromX && y == move.FromY) || before.At(x, y) != code) continue;
            if (!CanReach(before, side, move.Kind, x, y, move.ToX, move.ToY)) continue;
            other = true;
            sameFile = sameFile || x == move.FromX;
            sameRank = sameRank || y == move.FromY;
        }
    }
    std::string san(1, SanLetters[move.Kind]);
    const std::string from = SquareName(move.FromX, move.FromY);
    // Knights on b1 and f3 that both reach d2 differ in file, giving "Nbd2". Rooks on a1 and a5
    // that both reach a3 share it, so the rank is used: "R1a3".
    if (other && !sameFile) {
        san += from[0];
    } else if (other && !sameRank) {
        san += from[1];
    } else if (other) {
        san += from;
    }
    return san + (move.Capture ? "x" : "") + to;
}

// Kinds outside pawn to king fall back to 0, the empty name. A capture whose taken kind is unknown
// still reads properly, as "takes on d5".
std::string MoveWords(const RecordedMove& move) {
    const int kind = move.Kind >= Pawn && move.Kind <= King ? move.Kind : 0;
    std::string words = std::string(KindNames[kind]) + " " + SquareName(move.FromX, move.FromY);
    if (!move.Capture) return words + " to " + SquareName(move.ToX, move.ToY);
    const int taken = move.Taken >= Pawn && move.Taken <= King ? move.Taken : 0;
    return words + " takes " + (taken != 0 ? std::string(KindNames[taken]) + " " : "") + "on " +
           SquareName(move.ToX, move.ToY);
}

// Pair `index` starts from the position left by the `index` pairs before it.
RecordedPosition BeforeWhite(const GameRecord& record, size_t index) {
    return record.PositionAfter(index);
}

// The record holds positions after whole pairs only, so White's half is played here on a copy, in
// the way MovePlayed rebuilds it. The record itself is not changed.
RecordedPosition BeforeBlack(const GameRecord& record, size_t index) {
    RecordedPosition position = record.PositionAfter(index);
    const RecordedMove& white = record.Pair(index).White;
    position.At(white.FromX, white.FromY) = 0;
    position.At(white.ToX, white.ToY) = static_cast<uint8_t>(white.Kind);
    return position;
}

namespace {

std::string WithNote(std::string san, const RecordedMove& move) {
    return move.Capture && move.Taken == King ? san + ", king taken" : san;
}

}  // namespace

// Each move is written against its own board. Using White's for Black would misjudge rivals, since
// White's move may have opened or blocked a line or taken a piece.
std::string SanPairLine(const GameRecord& record, size_t index) {
    const MovePair& pair = record.Pair(index);
    std::string line =
        Numbered(index + 1) +
        WithNote(MoveSan(BeforeWhite(record, index), pair.White, WhiteSide), pair.White);
    if (pair.Black.Played()) {
        line += ' ';
        line += WithNote(MoveSan(BeforeBlack(record, index), pair.Black, BlackSide), pair.Black);
    }
    return line;
}

// Needs no position, unlike SanPairLine: the words name both squares, so nothing has to be told
// apart.
std::string PairWords(const GameRecord& record, size_t index) {
    const MovePair& pair = record.Pair(index);
    std::string words = Numbered(index + 1, ". White ") + MoveWords(pair.White);
    if (pair.Black.Played()) words += ", Black " + MoveWords(pair.Black);
    return words;
}
