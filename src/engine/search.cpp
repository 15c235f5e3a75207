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

bool IsWhiteCode(BoardCode code) {
    return code >= 1 && code <= 9;
}
bool IsBlackCode(BoardCode code) {
    return code >= 11;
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

// LiveWhiteSlotInSearch finds the live White piece on (x, y) of SearchPieces.
int LiveWhiteSlotInSearch(int x, int y) {
    int slot = 1;
    for (; slot < 17; ++slot) {
        const PieceRecord& r = SearchPieces[WhiteSide][slot];
        if (r.Kind >= 0 && r.X == x && r.Y == y) break;
    }
    return slot;
}

// Report tells the test seam, when one is set, of a move just tried.
void Report(int ply, int slot, int fromX, int fromY, int toX, int toY, bool capture, Real value,
            bool evaluated = true) {
    if (TriedMoveProbe)
        TriedMoveProbe(TriedMove{ply, slot, fromX, fromY, toX, toY, capture, value, evaluated});
}

// ---- The third ply ------------------------------------------------------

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

// ConsiderFollowUp accepts the follow-up just evaluated when its EvalScore is
// higher than FollowUpBest and, unless it is a double step, when ReplyBest
// (as the reply search has it now) is higher than FollowUpBest too.
void ConsiderFollowUp(int slot, int fromX, int fromY, int toX, int toY, bool capture,
                      bool testReply) {
    Report(3, slot, fromX, fromY, toX, toY, capture, EvalScore);
    if (EvalScore > FollowUpBest && (!testReply || ReplyBest > FollowUpBest)) {
        RecordLineMove(BestLine[3], slot, fromX, fromY, toX, toY, capture);
        FollowUpBest = EvalScore;
    }
}

// A single step or a capture is accepted only when ReplyBest > FollowUpBest,
// FollowUpBest taken before the move. While the third ply runs, ReplyBest
// does not change (the reply search writes it after the call returns) and
// FollowUpBest only rises (an accepted move raises it, nothing else writes
// it), so once that test fails it fails for every later single step and
// capture of the call, whatever their scores: they are passed over without
// Evaluate. Evaluate's own results (EvalScore, BlackScore, WhiteScore and
// Board) are working values that nobody reads before the next Evaluate or
// rebuild writes them, so the ply's results, BestLine[3] and FollowUpBest,
// are what they would be. Double steps have no test against ReplyBest and
// are always evaluated.
bool CanStillBeAccepted() {
    return ReplyBest > FollowUpBest;
}

// PassOver tells the test seam of a follow-up that could not be accepted.
void PassOver(int slot, int fromX, int fromY, int toX, int toY, bool capture) {
    Report(3, slot, fromX, fromY, toX, toY, capture, 0.0, false);
}

// FollowUpCapture tries the Black pawn of `slot` on (x, y) taking the White
// piece on (tx, ty): the lowest live White slot there is removed.
void FollowUpCapture(int slot, int x, int y, int tx, int ty) {
    if (!CanStillBeAccepted()) return PassOver(slot, x, y, tx, ty, true);
    SearchPieces[WhiteSide][LiveWhiteSlotInSearch(tx, ty)].Kind = Captured;
    SearchPieces[BlackSide][slot].X = static_cast<int16_t>(tx);
    SearchPieces[BlackSide][slot].Y = static_cast<int16_t>(ty);
    Evaluate();
    CopyTable(SearchPieces, FollowUpSave);
    ConsiderFollowUp(slot, x, y, tx, ty, true, true);
}

// ---- The reply search ---------------------------------------------------

// TryReply searches the White piece of `slot` on (x, y) moving to (tx, ty).
void TryReply(int slot, int x, int y, int tx, int ty) {
    bool capture = false;
    if (IsBlackCode(Board[tx][ty])) {
        // A removed piece whose stored square is the target is passed over.
        SearchPieces[BlackSide][LiveBlackSlotInReplySave(tx, ty)].Kind = Captured;
        capture = true;
    }
    SearchPieces[WhiteSide][slot].X = static_cast<int16_t>(tx);
    SearchPieces[WhiteSide][slot].Y = static_cast<int16_t>(ty);
    SearchThirdPly();
    CopyTable(SearchPieces, ReplySave);
    CopySquares(Board, ReplySaveBoard);  // the rebuild from ReplySave, kept by SearchReplies
    Report(2, slot, x, y, tx, ty, capture, FollowUpBest);
    if (FollowUpBest < ReplyBest) {
        ReplyBest = FollowUpBest;
        RecordLineMove(BestLine[2], slot, x, y, tx, ty, capture);
    }
}

// ---- The root search ----------------------------------------------------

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

// TryRootMove searches the Black piece of `slot` on (x, y) moving to (tx, ty).
void TryRootMove(RootTurn& turn, int slot, int x, int y, int tx, int ty) {
    RootMove move{slot, tx, ty, false, 0, 0.0};
    if (IsWhiteCode(Board[tx][ty])) {
        move.Capture = true;
        move.CapturedSlot = FindGameSlot(WhiteSide, tx, ty);
    }
    ApplyRootMove(move);
    SearchReplies();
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

// SearchEveryRootMove tries every Black move of the game position and
// records the best in BestLine[1], showing each improvement in the panel. A
// turn that records nothing plays its highest-valued candidate all the same.
RootTurn SearchEveryRootMove() {
    RootTurn turn{};
    BuildGameBoard();
    CopyTable(SearchPieces, GamePieces);
    RootBest = -125.0;
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord piece = SearchPieces[BlackSide][slot];
        if (piece.Kind == Captured) continue;
        const int x = piece.X, y = piece.Y;
        BlackRootMoves(piece.Kind, x, y,
                       [&](int tx, int ty) { TryRootMove(turn, slot, x, y, tx, ty); });
    }
    if (!turn.Recorded && turn.Tried) {
        // Search the fallback again so that the panel shows its own line.
        CopyTable(SearchPieces, GamePieces);
        ApplyRootMove(turn.Best);
        SearchReplies();
        CopyTable(SearchPieces, GamePieces);
        BuildSearchBoardInto(Board);
        RecordRootMove(turn.Best);
    }
    return turn;
}

}  // namespace

void SearchThirdPly() {
    FollowUpBest = -300.0;
    CopyTable(FollowUpSave, SearchPieces);
    // The square tests read FollowUpSaveBoard, which at every test is the
    // Board of SearchPieces, so each test sees the position the ply was
    // called with, as a rebuild of Board just before it would show it:
    // - SearchPieces equals FollowUpSave at every test: each tried move is
    //   undone before the next test, a step by putting the pawn back, a
    //   capture by copying FollowUpSave back (FollowUpCapture);
    // - FollowUpSaveBoard is built from SearchPieces before the first test
    //   and nothing writes it until the ply returns: Evaluate builds Board,
    //   the only Board it touches.
    // What the moves tried before a test did to Board does not matter.
    const BoardGrid& at = FollowUpSaveBoard;
    bool built = false;
    for (int slot = 1; slot <= 16; ++slot) {
        PieceRecord& pawn = SearchPieces[BlackSide][slot];
        if (pawn.Kind != Pawn) continue;
        const int x = pawn.X, y = pawn.Y;
        if (!built) {
            BuildSearchBoardInto(FollowUpSaveBoard);
            built = true;
        }
        if (at[x][y - 1] == 0) {
            if (CanStillBeAccepted()) {
                pawn.Y = static_cast<int16_t>(y - 1);
                Evaluate();
                pawn.Y = static_cast<int16_t>(y);
                ConsiderFollowUp(slot, x, y, x, y - 1, false, true);
            } else {
                PassOver(slot, x, y, x, y - 1, false);
            }
        }
        if (y == 7 && at[x][6] == 0 && at[x][5] == 0) {
            pawn.Y = 5;
            Evaluate();
            pawn.Y = 7;
            ConsiderFollowUp(slot, x, 7, x, 5, false, false);
        }
        if (IsWhiteCode(at[x + 1][y - 1])) FollowUpCapture(slot, x, y, x + 1, y - 1);
        if (IsWhiteCode(at[x - 1][y - 1])) FollowUpCapture(slot, x, y, x - 1, y - 1);
    }
    CopyTable(SearchPieces, FollowUpSave);
}

void SearchReplies() {
    ReplyBest = 1000.0;
    CopyTable(ReplySave, SearchPieces);
    BuildSearchBoardInto(Board);
    CopySquares(ReplySaveBoard, Board);
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord piece = SearchPieces[WhiteSide][slot];
        if (piece.Kind == Captured) continue;
        const int x = piece.X, y = piece.Y;
        auto tryMove = [&](int tx, int ty) { TryReply(slot, x, y, tx, ty); };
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
    if (ReplyBest == 1000.0) ReplyBest = -1000.0;
}

bool SearchRoot() {
    return SearchEveryRootMove().Tried;
}
