// The computer's search: fixed shape, three plies deep.
//
//   SearchRoot     every Black move      (the root; keeps the highest value)
//   SearchReplies  every White reply     (keeps the lowest value)
//   SearchThirdPly Black's pawn moves    (keeps the highest Evaluate score)
//
// Values flow back through EvalScore, FollowUpBest, ReplyBest and RootBest,
// and the expected line through BestLine[1..3]. Every ply undoes its moves by
// copying a whole saved table back, and its square tests read a Board of the
// position it answers: the root and the reply search rebuild Board after
// each restore (the reply search by copying back ReplySaveBoard, the Board of
// ReplySave), since a called ply leaves it showing a position of its own; the
// third ply reads FollowUpSaveBoard, which nothing it calls writes. Every
// "better" test is strict: among equal values the move produced first stays.
//
// The file reads from the root down: what the plies share, the root search,
// the reply search, the third ply, then the entry points.
#include "engine/search.h"

#include "engine/evaluate.h"
#include "engine/piece_moves.h"
#include "engine/search_board.h"
#include "engine/search_probe.h"
#include "engine/show_comments.h"
#include "engine/table_copies.h"
#include "state/position.h"

void (*TriedMoveProbe)(const TriedMove& move) = nullptr;

namespace {

// ---- What the plies share ------------------------------------------------

bool IsWhiteCode(BoardCode code) {
    return code >= 1 && code <= 9;
}
bool IsBlackCode(BoardCode code) {
    return code >= 11;
}

// Report tells the test seam, when one is set, of a move just tried and
// the value it got.
[[gnu::always_inline]] inline void Report(int ply, int slot, int fromX, int fromY, int toX, int toY,
                                          bool capture, Real value) {
    if (TriedMoveProbe)
        TriedMoveProbe(TriedMove{ply, slot, fromX, fromY, toX, toY, capture, value, true});
}

// RecordLineMove writes a move of the later plies into its BestLine entry.
void RecordLineMove(LineMove& line, int slot, int fromX, int fromY, int toX, int toY,
                    bool capture) {
    line.FromX = static_cast<int16_t>(fromX);
    line.FromY = static_cast<int16_t>(fromY);
    line.ToX = static_cast<int16_t>(toX);
    line.ToY = static_cast<int16_t>(toY);
    line.Slot = static_cast<int16_t>(slot);
    line.Capture = capture;
}

// MaterialMemo: a side's material less the piece of one slot, added up once
// for each slot asked about.
struct MaterialMemo {
    Real Without[17];
    uint32_t Known = 0;  // bit i: Without[i] is added up
    Real Of(const PieceTable& table, int side, int slot) {
        const uint32_t bit = uint32_t{1} << slot;
        if (!(Known & bit)) {
            Without[slot] = MaterialWithout(table, side, slot);
            Known |= bit;
        }
        return Without[slot];
    }
};

// ReplyCounts: what the reply search shares with the third plies it calls:
// its position (ReplySave) counted, from the root's counts and its move or,
// for a reply search called on its own, at its first reply; and each side's
// material less a taken piece. White's pieces keep their kinds while the
// reply search runs, so White's materials serve all its replies.
struct ReplyCounts {
    bool Ready = false;
    CountedPosition Position;
    uint64_t Occupied, White;  // the squares held, and those by White
    uint32_t BlackPawns;       // bit i: Black's slot i holds a pawn
    MaterialMemo BlackMaterial, WhiteMaterial;

    // Count counts ReplySave, once.
    void Count() {
        if (Ready) return;
        Ready = true;
        CountPosition(ReplySave, Position);
        BlackPawns = 0;
        for (int slot = 1; slot <= 16; ++slot)
            if (ReplySave[BlackSide][slot].Kind == Pawn) BlackPawns |= uint32_t{1} << slot;
        TakeSquares();
    }
    // TakeSquares sets Occupied and White from the sets.
    void TakeSquares() {
        Occupied = White = 0;
        for (int kind = Pawn; kind <= King; ++kind) {
            White |= Position.White[kind];
            Occupied |= Position.White[kind] | Position.Black[kind];
        }
    }
};

// The White reply a third ply answers.
struct Reply {
    int Kind, FromX, FromY, ToX, ToY;
    int TakenSlot, TakenKind;  // the Black piece taken (slot 0: none)
};

void Replies(ReplyCounts& counts);
bool ThirdPly(ReplyCounts& counts, const Reply& reply, Real replyBest);

// ---- The root search ----------------------------------------------------

// RootCounts: the game position counted once a turn, from which each root
// move's reply search takes its counts.
struct RootCounts {
    CountedPosition Position;
    uint32_t BlackPawns;
    MaterialMemo WhiteMaterial;

    RootCounts() {
        CountPosition(GamePieces, Position);
        BlackPawns = 0;
        for (int slot = 1; slot <= 16; ++slot)
            if (GamePieces[BlackSide][slot].Kind == Pawn) BlackPawns |= uint32_t{1} << slot;
    }
    // For the Black piece of `slot` moved to (tx, ty), taking the White
    // piece of capturedSlot (0: none), as ApplyRootMove plays it.
    void Into(ReplyCounts& counts, int slot, int tx, int ty, int capturedSlot) {
        const PieceRecord& mover = GamePieces[BlackSide][slot];
        const int takenKind = capturedSlot > 0 ? GamePieces[WhiteSide][capturedSlot].Kind : 0;
        counts.Position = Position;
        CountMove(counts.Position, BlackSide, mover.Kind, mover.X, mover.Y, tx, ty, takenKind);
        if (capturedSlot > 0) {
            counts.Position.WhiteMaterial = WhiteMaterial.Of(GamePieces, WhiteSide, capturedSlot);
            // A taken record of kind 0 leaves the piece the sets hold on the square.
            if (takenKind <= 0) counts.Position.Counted = false;
        }
        counts.BlackPawns = BlackPawns;
        counts.TakeSquares();
        counts.Ready = true;
    }
};

// A Black root move and the value its reply search gave it.
struct RootMove {
    int Slot, ToX, ToY;
    bool Capture;
    int CapturedSlot;  // meaningful only with Capture
    Real Value;
};

// The root search's own working values for one turn.
struct RootTurn {
    bool Recorded;  // ShowComments was called for some candidate
    bool Tried;     // at least one candidate was searched
    RootMove Best;  // the first candidate of the highest value, recorded or not
};

void TryRootMove(RootTurn& turn, RootCounts& counted, int slot, int x, int y, int tx, int ty);
void ApplyRootMove(const RootMove& move);
void RecordRootMove(const RootMove& move);

// SearchEveryRootMove tries every Black move of the game position and
// records the best in BestLine[1], showing each improvement in the panel. A
// turn that records nothing plays its highest-valued candidate all the same.
RootTurn SearchEveryRootMove() {
    RootTurn turn{};
    BuildGameBoard();
    CopyTable(SearchPieces, GamePieces);
    RootBest = -125.0;
    RootCounts counted;
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord piece = SearchPieces[BlackSide][slot];
        if (piece.Kind == Captured) continue;
        const int x = piece.X, y = piece.Y;
        BlackRootMoves(piece.Kind, x, y,
                       [&](int tx, int ty) { TryRootMove(turn, counted, slot, x, y, tx, ty); });
    }
    if (!turn.Recorded && turn.Tried) {
        // Search the fallback again so that the panel shows its own line.
        CopyTable(SearchPieces, GamePieces);
        ApplyRootMove(turn.Best);
        ReplyCounts counts;
        counted.Into(counts, turn.Best.Slot, turn.Best.ToX, turn.Best.ToY,
                     turn.Best.Capture ? turn.Best.CapturedSlot : 0);
        Replies(counts);
        CopyTable(SearchPieces, GamePieces);
        BuildSearchBoardInto(Board);
        RecordRootMove(turn.Best);
    }
    return turn;
}

// TryRootMove searches the Black piece of `slot` on (x, y) moving to (tx, ty).
void TryRootMove(RootTurn& turn, RootCounts& counted, int slot, int x, int y, int tx, int ty) {
    RootMove move{slot, tx, ty, false, 0, 0.0};
    if (IsWhiteCode(Board[tx][ty])) {
        move.Capture = true;
        move.CapturedSlot = FindGameSlot(WhiteSide, tx, ty);
    }
    ApplyRootMove(move);
    ReplyCounts counts;
    counted.Into(counts, slot, tx, ty, move.Capture ? move.CapturedSlot : 0);
    Replies(counts);
    CopyTable(SearchPieces, GamePieces);
    BuildSearchBoardInto(Board);
    move.Value = ReplyBest;
    Report(1, slot, x, y, tx, ty, move.Capture, ReplyBest);
    if (!turn.Tried || move.Value > turn.Best.Value) turn.Best = move;
    turn.Tried = true;
    if (ReplyBest > RootBest) {
        RecordRootMove(move);
        turn.Recorded = true;
    }
}

// ApplyRootMove plays `move` into SearchPieces, which holds the game position.
void ApplyRootMove(const RootMove& move) {
    if (move.Capture) SearchPieces[WhiteSide][move.CapturedSlot].Kind = Captured;
    SearchPieces[BlackSide][move.Slot].X = static_cast<int16_t>(move.ToX);
    SearchPieces[BlackSide][move.Slot].Y = static_cast<int16_t>(move.ToY);
}

// RecordRootMove writes BestLine[1] for `move` and shows it in the panel.
void RecordRootMove(const RootMove& move) {
    LineMove& line = BestLine[1];
    line.ToX = static_cast<int16_t>(move.ToX);
    line.ToY = static_cast<int16_t>(move.ToY);
    line.Slot = static_cast<int16_t>(move.Slot);
    line.Capture = move.Capture;
    line.CapturedSlot = static_cast<int16_t>(move.CapturedSlot);
    ShowComments();
}

// ---- The reply search ---------------------------------------------------

// The rules' third ply begins by copying SearchPieces into FollowUpSave, a
// snapshot this one does without (its moves are undone in place, and
// nothing reads the snapshot before the next copy into it). Only the last
// copy of a reply search can outlast it: LastThirdPly is the reply it
// answered, and the reply search makes that copy when it ends
// (KeepLastSnapshot).
struct {
    bool Pending;  // a third ply ran without its snapshot
    int Slot;      // the White slot of its reply
    Reply Move;
} LastThirdPly;

void TryReply(ReplyCounts& counts, int slot, int x, int y, int tx, int ty);
void KeepLastSnapshot();
int LiveBlackSlotInReplySave(int x, int y);

// Replies is the reply search, with the counts of its position.
void Replies(ReplyCounts& counts) {
    ReplyBest = 1000.0;
    CopyTable(ReplySave, SearchPieces);
    BuildSearchBoardInto(Board);
    CopySquares(ReplySaveBoard, Board);
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord piece = SearchPieces[WhiteSide][slot];
        if (piece.Kind == Captured) continue;
        const int x = piece.X, y = piece.Y;
        auto tryMove = [&](int tx, int ty) { TryReply(counts, slot, x, y, tx, ty); };
        if (piece.Kind == Pawn) {
            if (Board[x][y + 1] == 0) tryMove(x, y + 1);
            if (y == 2 && Board[x][3] == 0 && Board[x][4] == 0) tryMove(x, 4);
            if (IsBlackCode(Board[x + 1][y + 1])) tryMove(x + 1, y + 1);
            if (IsBlackCode(Board[x - 1][y + 1])) tryMove(x - 1, y + 1);
        } else {
            OfficerMoves(piece.Kind, x, y, IsBlackCode, tryMove);
        }
    }
    CopyTable(SearchPieces, ReplySave);
    KeepLastSnapshot();
    if (ReplyBest == 1000.0) ReplyBest = -1000.0;
}

// TryReply searches the White piece of `slot` on (x, y) moving to (tx, ty).
void TryReply(ReplyCounts& counts, int slot, int x, int y, int tx, int ty) {
    Reply reply{SearchPieces[WhiteSide][slot].Kind, x, y, tx, ty, 0, 0};
    if (IsBlackCode(Board[tx][ty])) {
        // A removed piece whose stored square is the target is passed over.
        reply.TakenSlot = LiveBlackSlotInReplySave(tx, ty);
        reply.TakenKind = SearchPieces[BlackSide][reply.TakenSlot].Kind;
        SearchPieces[BlackSide][reply.TakenSlot].Kind = Captured;
    }
    const bool capture = reply.TakenSlot > 0;
    SearchPieces[WhiteSide][slot].X = static_cast<int16_t>(tx);
    SearchPieces[WhiteSide][slot].Y = static_cast<int16_t>(ty);
    counts.Count();
    const bool boardWritten = ThirdPly(counts, reply, ReplyBest);
    LastThirdPly = {true, slot, reply};
    // Back to ReplySave: the third ply left SearchPieces as it found it.
    SearchPieces[WhiteSide][slot].X = static_cast<int16_t>(x);
    SearchPieces[WhiteSide][slot].Y = static_cast<int16_t>(y);
    if (capture)
        SearchPieces[BlackSide][reply.TakenSlot].Kind = static_cast<int16_t>(reply.TakenKind);
    // The rebuild of Board from ReplySave, kept by SearchReplies, where the
    // third ply's Evaluate has written Board.
    if (boardWritten) CopySquares(Board, ReplySaveBoard);
    Report(2, slot, x, y, tx, ty, capture, FollowUpBest);
    if (FollowUpBest < ReplyBest) {
        ReplyBest = FollowUpBest;
        RecordLineMove(BestLine[2], slot, x, y, tx, ty, capture);
    }
}

// KeepLastSnapshot leaves FollowUpSave as the rules' last snapshot: ReplySave,
// the position of the reply search, with its last reply made.
void KeepLastSnapshot() {
    if (!LastThirdPly.Pending) return;
    LastThirdPly.Pending = false;
    CopyTable(FollowUpSave, ReplySave);
    PieceRecord& mover = FollowUpSave[WhiteSide][LastThirdPly.Slot];
    mover.X = static_cast<int16_t>(LastThirdPly.Move.ToX);
    mover.Y = static_cast<int16_t>(LastThirdPly.Move.ToY);
    if (LastThirdPly.Move.TakenSlot > 0)
        FollowUpSave[BlackSide][LastThirdPly.Move.TakenSlot].Kind = Captured;
}

// The slot searches look through one side's slots from 1 upward and stop at
// the first match or at slot 17, the end mark, which means "not found". Where
// they are used the Board guarantees a match. Those of the search tables pass
// over removed pieces, which keep their square there.

// LiveBlackSlotInReplySave finds the live Black piece on (x, y) of the
// position the reply search answers.
int LiveBlackSlotInReplySave(int x, int y) {
    int slot = 1;
    for (; slot < 17; ++slot) {
        const PieceRecord& r = ReplySave[BlackSide][slot];
        if (r.Kind != Captured && r.X == x && r.Y == y) break;
    }
    return slot;
}

// ---- The third ply ------------------------------------------------------

// The third ply's square tests read the position it was called with, as a
// rebuild of Board just before each test would show it, though the moves
// tried before a test leave Board showing positions of their own: each tried
// move is undone in SearchPieces before the next test, so the position is
// the one the ply was called with at every test. Its pieces are known as
// sets of squares (the reply search's with its White reply made, or
// FollowUps::Base), which the tests read where they hold every piece (one to
// a square, on the board); else they read
// FollowUpSaveBoard, built once from SearchPieces, which nothing the ply
// calls writes (Evaluate builds Board, the only Board it touches).

// SquaresOfSets: the tests on the sets of the squares held and those held
// by White.
struct SquaresOfSets {
    uint64_t Occupied, White;
    static uint64_t Bit(int x, int y) {
        return x >= 1 && x <= 8 && y >= 1 && y <= 8 ? uint64_t{1} << ((x - 1) * 8 + (y - 1)) : 0;
    }
    bool Empty(int x, int y) const {
        const uint64_t bit = Bit(x, y);
        return bit != 0 && !(Occupied & bit);
    }
    bool HoldsWhite(int x, int y) const { return (White & Bit(x, y)) != 0; }
};
// SquaresOfBoard: the same tests on FollowUpSaveBoard.
struct SquaresOfBoard {
    SquaresOfBoard() { BuildSearchBoardInto(FollowUpSaveBoard); }
    bool Empty(int x, int y) const { return FollowUpSaveBoard[x][y] == 0; }
    bool HoldsWhite(int x, int y) const { return IsWhiteCode(FollowUpSaveBoard[x][y]); }
};

// FollowUps: the third ply's position counted, at its first follow-up
// scored: from the reply search's counts and its White reply, or, for a
// third ply called on its own, from SearchPieces.
class FollowUps {
  public:
    FollowUps(ReplyCounts* replies, const Reply& reply) : replies_(replies), reply_(reply) {}

    // Evaluate tries the Black pawn of `slot` on (toX, toY), taking the White
    // piece of takenSlot (0: none), as Evaluate of that position would:
    // counted from the third ply's position where the Units give the
    // doubles, else by Evaluate on the move made in SearchPieces and undone.
    void Evaluate(int slot, int toX, int toY, int takenSlot) {
        const CountedPosition& base = Base();
        PieceRecord& pawn = SearchPieces[BlackSide][slot];
        PieceRecord& taken = SearchPieces[WhiteSide][takenSlot];  // slot 0 when none: not written
        const int takenKind = takenSlot > 0 ? taken.Kind : 0;
        if (base.Counted && (takenSlot == 0 || takenKind > 0)) {
            const Real whiteMaterial =
                takenSlot > 0 ? White().Of(SearchPieces, WhiteSide, takenSlot) : 0.0;
            if (ScoreCountedMove(base, BlackSide, Pawn, pawn.X, pawn.Y, toX, toY, takenKind,
                                 whiteMaterial))
                return;
        }
        const PieceRecord before = pawn;
        if (takenSlot > 0) taken.Kind = Captured;
        pawn.X = static_cast<int16_t>(toX);
        pawn.Y = static_cast<int16_t>(toY);
        ::Evaluate();
        pawn = before;
        if (takenSlot > 0) taken.Kind = static_cast<int16_t>(takenKind);
        boardWritten_ = true;
    }

    // BoardWritten: an Evaluate of its own has rebuilt Board.
    bool BoardWritten() const { return boardWritten_; }

    // Base: the position the third ply answers, counted.
    const CountedPosition& Base() {
        if (ready_) return position_;
        ready_ = true;
        if (replies_ == nullptr) {
            CountPosition(SearchPieces, position_);
            return position_;
        }
        ReplyCounts& r = *replies_;
        r.Count();
        position_ = r.Position;
        CountMove(position_, WhiteSide, reply_.Kind, reply_.FromX, reply_.FromY, reply_.ToX,
                  reply_.ToY, reply_.TakenKind);
        if (reply_.TakenSlot > 0)
            position_.BlackMaterial = r.BlackMaterial.Of(ReplySave, BlackSide, reply_.TakenSlot);
        // A taken record of kind 0 leaves the piece the sets hold on the square.
        if (reply_.TakenSlot > 0 && reply_.TakenKind <= 0) position_.Counted = false;
        return position_;
    }

  private:
    MaterialMemo& White() { return replies_ ? replies_->WhiteMaterial : ownWhite_; }

    ReplyCounts* replies_;
    Reply reply_;
    bool ready_ = false, boardWritten_ = false;
    CountedPosition position_;
    MaterialMemo ownWhite_;
};

// A pawn follow-up: a single step, a double step or a capture.
enum class FollowUpMove { Step, DoubleStep, Capture };

// ConsiderFollowUp accepts the follow-up just evaluated when its EvalScore is
// higher than FollowUpBest and, unless it is a double step, when replyBest
// (the reply search's ReplyBest as it called the ply) is higher than
// FollowUpBest too.
[[gnu::always_inline]] inline void ConsiderFollowUp(int slot, int fromX, int fromY, int toX,
                                                    int toY, FollowUpMove move, Real replyBest) {
    const bool capture = move == FollowUpMove::Capture;
    Report(3, slot, fromX, fromY, toX, toY, capture, EvalScore);
    if (EvalScore > FollowUpBest &&
        (move == FollowUpMove::DoubleStep || replyBest > FollowUpBest)) {
        RecordLineMove(BestLine[3], slot, fromX, fromY, toX, toY, capture);
        FollowUpBest = EvalScore;
    }
}

// A single step or a capture is accepted only when replyBest > FollowUpBest,
// FollowUpBest taken before the move. While the third ply runs, ReplyBest
// does not change (the reply search writes it after the call returns), so
// the ply is given it once, as replyBest; FollowUpBest only rises (an
// accepted move raises it, nothing else writes it), so once that test fails
// it fails for every later single step and capture of the call, whatever
// their scores: they are passed over without Evaluate. Evaluate's own
// results (EvalScore, BlackScore, WhiteScore and Board) are working values
// that nobody reads before the next Evaluate or rebuild writes them, so the
// ply's results, BestLine[3] and FollowUpBest, are what they would be.
// Double steps have no test against replyBest and are always evaluated.
bool CanStillBeAccepted(Real replyBest) {
    return replyBest > FollowUpBest;
}

// PassOver tells the test seam of a follow-up that could not be accepted:
// not evaluated, so with no value.
void PassOver(int slot, int fromX, int fromY, int toX, int toY, FollowUpMove move) {
    if (TriedMoveProbe)
        TriedMoveProbe(
            TriedMove{3, slot, fromX, fromY, toX, toY, move == FollowUpMove::Capture, 0.0, false});
}

template <typename Squares>
void Pawns(uint32_t pawns, const Squares& at, FollowUps& followUps, Real replyBest);
void FollowUpCapture(FollowUps& followUps, int slot, int x, int y, int tx, int ty, Real replyBest);
int LiveWhiteSlotInSearch(int x, int y);

// ThirdPly: the third ply for the White reply of the reply search `counts`,
// whose ReplyBest is replyBest as it calls the ply. True where an Evaluate
// of its own has rebuilt Board.
bool ThirdPly(ReplyCounts& counts, const Reply& reply, Real replyBest) {
    FollowUpBest = -300.0;
    uint32_t pawns = counts.BlackPawns;
    if (reply.TakenSlot > 0) pawns &= ~(uint32_t{1} << reply.TakenSlot);
    if (pawns == 0) return false;
    FollowUps followUps(&counts, reply);
    if (!counts.Position.Counted) {
        Pawns(pawns, SquaresOfBoard(), followUps, replyBest);
        return followUps.BoardWritten();
    }
    // The White piece moved from its square onto the reply's; a Black piece
    // taken there leaves the square held.
    const uint64_t from = SquaresOfSets::Bit(reply.FromX, reply.FromY);
    const uint64_t to = SquaresOfSets::Bit(reply.ToX, reply.ToY);
    Pawns(pawns, SquaresOfSets{(counts.Occupied & ~from) | to, (counts.White & ~from) | to},
          followUps, replyBest);
    return followUps.BoardWritten();
}

// Pawns tries the moves of the Black pawns of `pawns` (bit i for slot i).
template <typename Squares>
void Pawns(uint32_t pawns, const Squares& at, FollowUps& followUps, Real replyBest) {
    for (; pawns != 0; pawns &= pawns - 1) {
        const int slot = __builtin_ctz(pawns);
        const PieceRecord& pawn = SearchPieces[BlackSide][slot];
        const int x = pawn.X, y = pawn.Y;
        if (at.Empty(x, y - 1)) {
            if (CanStillBeAccepted(replyBest)) {
                followUps.Evaluate(slot, x, y - 1, 0);
                ConsiderFollowUp(slot, x, y, x, y - 1, FollowUpMove::Step, replyBest);
            } else {
                PassOver(slot, x, y, x, y - 1, FollowUpMove::Step);
            }
        }
        if (y == 7 && at.Empty(x, 6) && at.Empty(x, 5)) {
            followUps.Evaluate(slot, x, 5, 0);
            ConsiderFollowUp(slot, x, 7, x, 5, FollowUpMove::DoubleStep, replyBest);
        }
        if (at.HoldsWhite(x + 1, y - 1))
            FollowUpCapture(followUps, slot, x, y, x + 1, y - 1, replyBest);
        if (at.HoldsWhite(x - 1, y - 1))
            FollowUpCapture(followUps, slot, x, y, x - 1, y - 1, replyBest);
    }
}

// FollowUpCapture tries the Black pawn of `slot` on (x, y) taking the White
// piece on (tx, ty): the lowest live White slot there is removed.
void FollowUpCapture(FollowUps& followUps, int slot, int x, int y, int tx, int ty, Real replyBest) {
    if (!CanStillBeAccepted(replyBest)) return PassOver(slot, x, y, tx, ty, FollowUpMove::Capture);
    followUps.Evaluate(slot, tx, ty, LiveWhiteSlotInSearch(tx, ty));
    ConsiderFollowUp(slot, x, y, tx, ty, FollowUpMove::Capture, replyBest);
}

// LiveWhiteSlotInSearch finds the live White piece on (x, y) of SearchPieces.
int LiveWhiteSlotInSearch(int x, int y) {
    int slot = 1;
    for (; slot < 17; ++slot) {
        const PieceRecord& r = SearchPieces[WhiteSide][slot];
        if (r.Kind >= 0 && r.X == x && r.Y == y) break;
    }
    return slot;
}

}  // namespace

bool SearchRoot() {
    return SearchEveryRootMove().Tried;
}

void SearchReplies() {
    ReplyCounts counts;  // counted from ReplySave at the first reply
    Replies(counts);
}

void SearchThirdPly() {
    FollowUpBest = -300.0;
    CopyTable(FollowUpSave, SearchPieces);
    FollowUps followUps(nullptr, Reply{});
    uint32_t pawns = 0;
    for (int slot = 1; slot <= 16; ++slot)
        if (SearchPieces[BlackSide][slot].Kind == Pawn) pawns |= uint32_t{1} << slot;
    if (pawns == 0) return;
    const Real replyBest = ReplyBest;  // as the caller left it
    const CountedPosition& base = followUps.Base();
    if (!base.Counted) return Pawns(pawns, SquaresOfBoard(), followUps, replyBest);
    SquaresOfSets at{0, 0};
    for (int kind = Pawn; kind <= King; ++kind) {
        at.White |= base.White[kind];
        at.Occupied |= base.White[kind] | base.Black[kind];
    }
    Pawns(pawns, at, followUps, replyBest);
}
