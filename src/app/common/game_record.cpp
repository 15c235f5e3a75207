// The record of the game, from its state.
#include "app/common/game_record.h"

#include <algorithm>
#include <utility>

namespace {

// Copies at most Size - 1 characters and always ends the copy with a zero, so a longer text is
// cut: an eight-character field keeps seven.
template <size_t Size>
void CopyText(char (&out)[Size], const ShortText& text) {
    size_t length = 0;
    while (length + 1 < Size && text.Chars[length] != '\0') {
        out[length] = text.Chars[length];
        ++length;
    }
    out[length] = '\0';
}

bool OnBoard(int x, int y) {
    return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

}  // namespace

// The codes are the kind for White and the kind plus 10 for Black, so a knight (2) is 2 or 12.
// Squares no piece claims keep the 0 of the empty initialiser.
RecordedPosition GameRecord::PositionOf(const PieceTable& pieces) {
    RecordedPosition position{};
    // As the game's own board view: slot by slot, White before Black.
    for (int slot = 1; slot <= 16; ++slot) {
        for (int side = WhiteSide; side <= BlackSide; ++side) {
            const PieceRecord& piece = pieces[side][slot];
            // At does no range check of its own, so a slot without a piece or with coordinates off
            // the board must be dropped before it is used as an index.
            if (piece.Kind <= 0 || !OnBoard(piece.X, piece.Y)) continue;
            position.At(piece.X, piece.Y) =
                static_cast<uint8_t>(piece.Kind + (side == BlackSide ? 10 : 0));
        }
    }
    return position;
}

// Leaves one position and no pairs. From here on positions_ holds one entry more than pairs_,
// which PositionAfter relies on and MovePlayed and CutTo keep.
void GameRecord::Start() {
    Clear();
    positions_.push_back(PositionOf(GamePieces));
}

// The game keeps what its move pair did in its state until the next is
// played: White's origin and capture flag, the cursor on its destination,
// and Black's destination and capture flag in the line it played. The rest
// is the difference between the positions before and after.
void GameRecord::MovePlayed() {
    if (positions_.empty()) return;
    const RecordedPosition before = positions_.back();
    MovePair pair;
    RecordedMove& white = pair.White;
    white.FromX = static_cast<int8_t>(PlayerFromX);
    white.FromY = static_cast<int8_t>(PlayerFromY);
    white.ToX = static_cast<int8_t>(CursorX);
    white.ToY = static_cast<int8_t>(CursorY);
    // The kind comes from the position before the pair, since Black's answer may already have
    // taken the piece that moved.
    white.Kind = static_cast<int8_t>(before.At(PlayerFromX, PlayerFromY));
    white.Capture = PlayerCaptured;
    const uint8_t onTarget = before.At(CursorX, CursorY);
    white.Taken = static_cast<int8_t>(onTarget > 10 ? onTarget - 10 : 0);

    // The game is seen only after both moves, so the board between them is rebuilt here. If it
    // equals the board now, Black did not move and pair.Black stays at kind 0.
    RecordedPosition afterWhite = before;
    afterWhite.At(white.FromX, white.FromY) = 0;
    afterWhite.At(white.ToX, white.ToY) = static_cast<uint8_t>(white.Kind);
    const RecordedPosition after = PositionOf(GamePieces);
    if (!(after == afterWhite)) {
        RecordedMove& black = pair.Black;
        const LineMove& played = BestLine[1];
        black.ToX = static_cast<int8_t>(played.ToX);
        black.ToY = static_cast<int8_t>(played.ToY);
        const uint8_t code = after.At(played.ToX, played.ToY);
        black.Kind = static_cast<int8_t>(code > 10 ? code - 10 : 0);
        // Black's origin is the square that held the moved piece's code after White's move and is
        // empty now: for E7-E6, (5, 7) goes from 11 to 0.
        for (int y = 1; y <= 8; ++y) {
            for (int x = 1; x <= 8; ++x) {
                if (afterWhite.At(x, y) == code && after.At(x, y) == 0) {
                    black.FromX = static_cast<int8_t>(x);
                    black.FromY = static_cast<int8_t>(y);
                }
            }
        }
        black.Capture = played.Capture;
        // Looked up after White's move, not before it, because the piece taken may be the one
        // White has just put there.
        const uint8_t taken = afterWhite.At(played.ToX, played.ToY);
        black.Taken = static_cast<int8_t>(taken >= 1 && taken <= 6 ? taken : 0);
        for (int i = 0; i < 3; ++i) CopyText(pair.Comments.Line[i], ShownLineText[i]);
        CopyText(pair.Comments.Value, ShownValueText);
        CopyText(pair.Comments.ExpValue, ShownExpValueText);
    }
    // Both lists grow together, so pair n lies between positions n and n + 1.
    pairs_.push_back(pair);
    positions_.push_back(after);
}

// Cutting five pairs to three leaves three pairs and four positions. reasoning_ may be shorter
// than pairs_, so it is only ever shrunk, and untouched_ drops to the cut so that pairs played
// anew there count as changed.
void GameRecord::CutTo(size_t moves) {
    if (moves >= pairs_.size()) return;
    pairs_.resize(moves);
    if (reasoning_.size() > moves) reasoning_.resize(moves);
    untouched_ = std::min(untouched_, moves);
    positions_.resize(moves + 1);
}

void GameRecord::Clear() {
    positions_.clear();
    pairs_.clear();
    reasoning_.clear();
    untouched_ = 0;
}

// The pair must already be recorded, or the reasoning is dropped. Turns skipped on the way are
// filled with Chosen -2, the mark Reasoning reads as none kept.
void GameRecord::KeepReasoning(size_t index, TurnReasoning reasoning) {
    if (index >= pairs_.size()) return;
    if (reasoning_.size() <= index) reasoning_.resize(index + 1, TurnReasoning{0, {}, -2});
    reasoning_[index] = std::move(reasoning);
}

// The pointer leads into reasoning_, so it must not be held across a later KeepReasoning, CutTo or
// Clear.
const TurnReasoning* GameRecord::Reasoning(size_t index) const {
    return index < reasoning_.size() && reasoning_[index].Chosen != -2 ? &reasoning_[index]
                                                                       : nullptr;
}

// Judged by the king's code being absent from the latest position, so a takeback to before the
// capture makes it false again.
bool GameRecord::KingTaken(int side) const {
    if (positions_.empty()) return false;
    const uint8_t king = static_cast<uint8_t>(King + (side == BlackSide ? 10 : 0));
    for (uint8_t code : positions_.back().Squares) {
        if (code == king) return false;
    }
    return true;
}
