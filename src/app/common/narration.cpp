// The game in words.
#include "app/common/narration.h"

namespace {

// Indexed by kind, with an empty name at 0, so the order must follow the kind constants.
const char* const Kinds[] = {"", "pawn", "knight", "rook", "bishop", "queen", "king"};
// The order in which the position names a side's pieces: king first.
const int PositionKinds[] = {King, Queen, Rook, Bishop, Knight, Pawn};
constexpr uint8_t Up = 72, Down = 80, Left = 75, Right = 77, Enter = 13;

std::string PieceName(int side, int kind) {
    return std::string(side == BlackSide ? "black " : "white ") + Kinds[kind];
}

// What stands on a square: the side (0: nothing) and the kind.
int SideOn(int x, int y, int& kind) {
    // FindGameSlot's 17 is taken as no piece there, one past the last slot. White is asked first.
    for (int side = WhiteSide; side <= BlackSide; ++side) {
        const int slot = FindGameSlot(side, x, y);
        if (slot != 17) {
            kind = GamePieces[side][slot].Kind;
            return side;
        }
    }
    kind = 0;
    return 0;
}

// Names the squares alone, for telling a takeback; pieces and captures are left out.
std::string MoveWords(const NarratedMove& move) {
    return SquareName(move.FromX, move.FromY) + " to " + SquareName(move.ToX, move.ToY);
}

}  // namespace

// Square (5, 4) becomes 'a' + 4 and '0' + 4, "e4". Coordinates are not checked, so they must be
// from 1 to 8.
std::string SquareName(int x, int y) {
    return std::string(1, static_cast<char>('a' + x - 1)) + static_cast<char>('0' + y);
}

std::string CursorWords() {
    int kind = 0;
    const int side = SideOn(CursorX, CursorY, kind);
    return SquareName(CursorX, CursorY) + ", " + (side == 0 ? "empty" : PieceName(side, kind));
}

// A kind of 0 stands for no move and a Took of 0 for no capture. A capture reads like "Black:
// bishop b4 takes knight on c3".
std::string BlackMoveWords(const NarratedMove& move) {
    if (move.Kind == 0) return "Black: no move";
    return std::string("Black: ") + Kinds[move.Kind] + " " + SquareName(move.FromX, move.FromY) +
           (move.Took == 0 ? " to " + SquareName(move.ToX, move.ToY)
                           : std::string(" takes ") + Kinds[move.Took] + " on " +
                                 SquareName(move.ToX, move.ToY));
}

// Reads the live game state, not the narrator's last look, so it tells the board as it is when
// asked.
std::string PositionWords() {
    auto sideWords = [](int side) {
        std::string words;
        for (int kind : PositionKinds) {
            std::string squares;
            int count = 0;
            // Going file by file lists squares as a1, a2, then b1. The whole board is walked once
            // for each kind to keep a kind's squares together.
            for (int x = 1; x <= 8; ++x) {
                for (int y = 1; y <= 8; ++y) {
                    int on = 0;
                    if (SideOn(x, y, on) != side || on != kind) continue;
                    squares += (count++ == 0 ? "" : ", ") + SquareName(x, y);
                }
            }
            // Two rooks give "rooks a1, h1". A kind with no piece left is passed over, except the
            // king, whose absence is said.
            const std::string part =
                count > 0      ? std::string(Kinds[kind]) + (count > 1 ? "s " : " ") + squares
                : kind == King ? "king taken"
                               : "";
            if (!part.empty()) words += (words.empty() ? "" : "; ") + part;
        }
        return words;
    };
    std::string choice = "a piece";
    // SelectedSlot is read only while a destination is being chosen; otherwise the player is still
    // to pick a piece.
    if (InputMode == ChoosingDestination) {
        const PieceRecord& chosen = GamePieces[WhiteSide][SelectedSlot];
        choice = "a destination for the " + PieceName(WhiteSide, chosen.Kind) + " on " +
                 SquareName(chosen.X, chosen.Y);
    }
    return "White: " + sideWords(WhiteSide) + ". Black: " + sideWords(BlackSide) + ". Choosing " +
           choice + "; the cursor on " + SquareName(CursorX, CursorY) + ".";
}

// Copies all that GameWaits compares between two waits. Slots count from 1, so a Chosen of 0 can
// mean that no piece is chosen.
Narrator::Seen Narrator::Now() {
    Seen seen{};
    seen.Pieces = GamePieces;
    seen.MoveNumber = MoveNumber;
    seen.CursorX = CursorX;
    seen.CursorY = CursorY;
    seen.Chosen = InputMode == ChoosingDestination ? SelectedSlot : 0;
    return seen;
}

// Moved: the piece of `side` that stands elsewhere after than before, with
// what of the other side it took.
NarratedMove Narrator::Moved(const PieceTable& before, const PieceTable& after, int side) {
    NarratedMove move;
    const int other = side == WhiteSide ? BlackSide : WhiteSide;
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord& was = before[side][slot];
        const PieceRecord& is = after[side][slot];
        if (is.Kind == Captured || (was.X == is.X && was.Y == is.Y)) continue;
        move = {is.Kind, was.X, was.Y, is.X, is.Y, 0};
    }
    // Each side takes at most once between two waits: what the other lost.
    for (int slot = 1; slot <= 16 && move.Kind != 0; ++slot) {
        // Only a slot that turned captured between the two looks counts, so earlier losses are not
        // told again.
        if (before[other][slot].Kind != Captured && after[other][slot].Kind == Captured)
            move.Took = before[other][slot].Kind;
    }
    return move;
}

// Answers are remembered for RepeatLast; passing remarks, such as where the cursor is, are spoken
// without replacing the last answer.
void Narrator::Say(const std::string& text, bool answer) {
    if (answer) lastAnswer_ = text;
    sink_.Speak(text, answer);
}

// Gathers what was pressed since the last wait, for GameWaits to use and clear. Keys add to the
// flags, while any other input sets both afresh: a click counts as cursor movement and Enter
// together, anything else as neither.
void Narrator::InputRead(const PlayerInput& input) {
    if (input.What != PlayerInput::Kind::Key) {
        cursorKey_ = enter_ = input.What == PlayerInput::Kind::Click;
        return;
    }
    cursorKey_ = cursorKey_ || input.Code == Up || input.Code == Down || input.Code == Left ||
                 input.Code == Right;
    enter_ = enter_ || input.Code == Enter;
}

// The next wait is then taken as the first, with nothing compared to the old game. lastAnswer_
// stays, so RepeatLast can still say it.
void Narrator::Forget() {
    haveSeen_ = false;
    moves_.clear();
    cursorKey_ = enter_ = false;
}

// Works out what happened by comparing the state now with that of the last wait. The move number
// decides: one higher is a pair played, lower is a takeback, and otherwise only the choice or the
// cursor can have something to tell.
void Narrator::GameWaits() {
    const Seen now = Now();
    const Seen& last = last_;
    auto pieceOn = [&now](int slot, const char* what) {
        const PieceRecord& piece = now.Pieces[WhiteSide][slot];
        return PieceName(WhiteSide, piece.Kind) + " on " + SquareName(piece.X, piece.Y) + " " +
               what;
    };
    bool sayCursor = true;
    if (!haveSeen_) {
        // With no earlier look there is no change to tell, only a piece already chosen and, below,
        // the cursor.
        if (now.Chosen != 0) Say(pieceOn(now.Chosen, "chosen"), false);
    } else if (now.MoveNumber == last.MoveNumber + 1) {
        // White's move, then Black's answer, both since the last wait.
        MovePair pair;
        pair.White = Moved(last.Pieces, now.Pieces, WhiteSide);
        pair.Black = Moved(last.Pieces, now.Pieces, BlackSide);
        moves_.push_back(pair);
        Say(BlackMoveWords(pair.Black), true);
    } else if (now.MoveNumber < last.MoveNumber) {
        // A move of a game read back was never seen played: it is told as
        // the last move alone.
        std::string words;
        // One phrase for each pair taken back, newest first: going from move number 5 to 3, n is 5
        // and then 4. Each pair told is popped, so the next turn of the loop finds the one before
        // it.
        for (int n = last.MoveNumber; n > now.MoveNumber; --n) {
            words += words.empty() ? "took back " : "; ";
            if (static_cast<int>(moves_.size()) < n) {
                words += "your last move and its answer";
                continue;
            }
            const MovePair& pair = moves_.back();
            words += "your move " + MoveWords(pair.White) +
                     (pair.Black.Kind != 0 ? " and the answer " + MoveWords(pair.Black) : "");
            moves_.pop_back();
        }
        Say(words, true);
    } else {
        // With the move number unchanged, a choice that has vanished was given back, not played.
        // If there was none before or after and Enter or a click came, the square held nothing to
        // choose.
        if (last.Chosen != 0 && now.Chosen == 0) {
            Say(pieceOn(last.Chosen, "given back"), false);
        } else if (last.Chosen == 0 && now.Chosen == 0 && enter_) {
            Say("no white piece on " + SquareName(now.CursorX, now.CursorY), false);
        }
        // Changing straight from one piece to another is told by the new choice alone.
        if (now.Chosen != 0 && now.Chosen != last.Chosen) Say(pieceOn(now.Chosen, "chosen"), false);
        // Said again where the cursor could not move: at the board's edge.
        sayCursor = now.CursorX != last.CursorX || now.CursorY != last.CursorY || cursorKey_;
    }
    // `last` refers to last_ itself, so this must come after every comparison above.
    last_ = now;
    haveSeen_ = true;
    cursorKey_ = enter_ = false;
    // The cursor comes last, after any news of a move or choice, and is no answer, so RepeatLast
    // does not bring it back.
    if (sayCursor) Say(CursorWords(), false);
}

// Spoken as an answer, so RepeatLast then repeats the position instead of the last move.
void Narrator::AskPosition() {
    Say(PositionWords(), true);
}

// Silent until something has been answered.
void Narrator::RepeatLast() {
    if (!lastAnswer_.empty()) sink_.Speak(lastAnswer_, true);
}
