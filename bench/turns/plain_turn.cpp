// The computer's turn as the rules read, straight: the reference the game's
// turn is measured against. Every ply copies whole tables back and rebuilds
// Board from them wherever the rules have it rebuilt (and after every undo,
// since a called ply leaves Board showing a position of its own), every
// square test has its own bounds test, every follow-up is scored with
// EvaluateByRules, and every text is drawn stroke by stroke. It works on the
// game's own state, so that its results can be compared with the game's.
#include "plain_turn.h"

#include "engine/evaluate.h"
#include "platform/graphics.h"
#include "platform/number_text.h"
#include "platform/speaker.h"
#include "platform/stroked_font.h"
#include "screen/comments.h"
#include "screen/glyphs.h"
#include "state/position.h"

namespace {

// The bounds test comes first in the three tests below, so Board is indexed with 1 to 8 alone and
// callers may probe x + 1 or y - 1 from an edge: a square off the board is neither empty nor White
// nor Black.
bool OnBoard(int x, int y) {
    return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}
bool IsEmpty(int x, int y) {
    return OnBoard(x, y) && Board[x][y] == 0;
}
// Board holds 0 for an empty square, 1 to 6 for a White piece and 11 or more for a Black one.
bool IsWhite(int x, int y) {
    return OnBoard(x, y) && Board[x][y] >= 1 && Board[x][y] <= 6;
}
bool IsBlack(int x, int y) {
    return OnBoard(x, y) && Board[x][y] >= 11;
}

// CapturedSlot is left as it was; RecordRoot sets it for the root's entry, the one that is later
// played.
void Record(LineMove& line, int slot, int fromX, int fromY, int toX, int toY, bool capture) {
    line.FromX = static_cast<int16_t>(fromX);
    line.FromY = static_cast<int16_t>(fromY);
    line.ToX = static_cast<int16_t>(toX);
    line.ToY = static_cast<int16_t>(toY);
    line.Slot = static_cast<int16_t>(slot);
    line.Capture = capture;
}

// ---- The third ply: Black's pawn follow-ups -------------------------------

void ConsiderFollowUp(int slot, int fromX, int fromY, int toX, int toY, bool capture,
                      bool testReply) {
    // EvalScore must still be that of the follow-up just scored. Equal scores keep the earlier
    // follow-up. With testReply, nothing more is taken once FollowUpBest has reached ReplyBest,
    // since TryReply will turn the reply down anyway: with ReplyBest 2.0 and FollowUpBest 2.5, a
    // follow-up of 3.0 changes nothing.
    if (EvalScore > FollowUpBest && (!testReply || ReplyBest > FollowUpBest)) {
        Record(BestLine[3], slot, fromX, fromY, toX, toY, capture);
        FollowUpBest = EvalScore;
    }
}

// Board must show the position before the capture, as IsWhite reads it. The undo copies the whole
// table back, which revives the taken piece and returns the pawn in one step; EvalScore outlives
// it and is judged afterwards.
void FollowUpCapture(int slot, int x, int y, int tx, int ty) {
    if (!IsWhite(tx, ty)) return;
    for (int white = 1; white <= 16; ++white) {
        PieceRecord& piece = SearchPieces[WhiteSide][white];
        if (piece.Kind >= 0 && piece.X == tx && piece.Y == ty) {
            piece.Kind = Captured;
            break;
        }
    }
    SearchPieces[BlackSide][slot].X = static_cast<int16_t>(tx);
    SearchPieces[BlackSide][slot].Y = static_cast<int16_t>(ty);
    EvaluateByRules();
    SearchPieces = FollowUpSave;
    BuildSearchBoard();
    ConsiderFollowUp(slot, x, y, tx, ty, true, true);
}

// Black's best pawn follow-up to the White reply standing in SearchPieces, left in FollowUpBest.
// SearchPieces comes back unchanged, but Board may not match it, so the caller rebuilds.
void ThirdPly() {
    // With no pawn move to try, -300 stands as the reply's value, so White's minimum readily picks
    // a reply that leaves Black's pawns stuck.
    FollowUpBest = -300.0;
    FollowUpSave = SearchPieces;
    for (int slot = 1; slot <= 16; ++slot) {
        PieceRecord& pawn = SearchPieces[BlackSide][slot];
        if (pawn.Kind != Pawn) continue;
        const int x = pawn.X, y = pawn.Y;
        // TryReply moves the pieces without touching Board, so until this rebuild the squares
        // would be tested in the position before the reply.
        BuildSearchBoard();
        if (IsEmpty(x, y - 1)) {
            pawn.Y = static_cast<int16_t>(y - 1);
            EvaluateByRules();
            pawn.Y = static_cast<int16_t>(y);
            BuildSearchBoard();
            ConsiderFollowUp(slot, x, y, x, y - 1, false, true);
        }
        // The two-step passes false for testReply: it can raise FollowUpBest and overwrite
        // BestLine[3] even when ReplyBest has already been reached.
        if (y == 7 && IsEmpty(x, 6) && IsEmpty(x, 5)) {
            pawn.Y = 5;
            EvaluateByRules();
            pawn.Y = 7;
            BuildSearchBoard();
            ConsiderFollowUp(slot, x, 7, x, 5, false, false);
        }
        FollowUpCapture(slot, x, y, x + 1, y - 1);
        BuildSearchBoard();
        FollowUpCapture(slot, x, y, x - 1, y - 1);
    }
    SearchPieces = FollowUpSave;
}

// ---- The move tables, shared by the root (Black) and the replies (White) ---

constexpr int KnightTargets[8][2] = {{2, -1}, {1, -2}, {-1, -2}, {-2, -1},
                                     {-1, 2}, {-2, 1}, {2, 1},   {1, 2}};
// The first four walks are diagonal and the last four straight, which OfficerMoves relies on. The
// order matters in both tables, because among equal values the candidate tried first is kept.
constexpr int Walks[8][2] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// OfficerMoves: the knight table, the king steps, the walks, for a piece of
// `side` on (x, y); tryMove(tx, ty) searches a candidate and rebuilds Board.
template <typename TryMove>
void OfficerMoves(int side, int kind, int x, int y, TryMove tryMove) {
    const auto enemy = [&](int tx, int ty) {
        return side == WhiteSide ? IsBlack(tx, ty) : IsWhite(tx, ty);
    };
    if (kind == Knight)
        for (const auto& jump : KnightTargets) {
            const int tx = x + jump[0], ty = y + jump[1];
            if (IsEmpty(tx, ty) || enemy(tx, ty)) tryMove(tx, ty);
        }
    if (kind == King)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                if (IsEmpty(x + dx, y + dy) || enemy(x + dx, y + dy)) tryMove(x + dx, y + dy);
            }
    // A bishop uses walks 0 to 3, a rook 4 to 7 and a queen all eight; a knight or king skips
    // every one.
    for (int walk = 0; walk < 8; ++walk) {
        if (walk < 4 && kind != Bishop && kind != Queen) continue;
        if (walk >= 4 && kind != Rook && kind != Queen) continue;
        // The edge or the first occupied square ends the walk. For a rook on (1, 1) going up with
        // an enemy on (1, 4), d = 1 and 2 are quiet moves, d = 3 is the capture, and nothing
        // beyond is tried.
        for (int d = 1;; ++d) {
            const int tx = x + d * Walks[walk][0], ty = y + d * Walks[walk][1];
            if (!OnBoard(tx, ty)) break;
            if (IsEmpty(tx, ty)) {
                // The next square is read from Board after this call, so tryMove has to leave
                // Board as it found it.
                tryMove(tx, ty);
                continue;
            }
            if (enemy(tx, ty)) tryMove(tx, ty);
            break;
        }
    }
}

// ---- The reply search: every White reply -----------------------------------

void TryReply(int slot, int x, int y, int tx, int ty) {
    bool capture = false;
    if (IsBlack(tx, ty)) {
        for (int black = 1; black <= 16; ++black) {
            const PieceRecord& piece = ReplySave[BlackSide][black];
            // A captured piece keeps its coordinates in the search tables, so the Kind test is
            // needed to avoid matching one taken earlier on this square.
            if (piece.Kind != Captured && piece.X == tx && piece.Y == ty) {
                SearchPieces[BlackSide][black].Kind = Captured;
                break;
            }
        }
        capture = true;
    }
    SearchPieces[WhiteSide][slot].X = static_cast<int16_t>(tx);
    SearchPieces[WhiteSide][slot].Y = static_cast<int16_t>(ty);
    ThirdPly();
    SearchPieces = ReplySave;
    BuildSearchBoard();
    if (FollowUpBest < ReplyBest) {
        ReplyBest = FollowUpBest;
        Record(BestLine[2], slot, x, y, tx, ty, capture);
    }
}

// Expects Black's root move already applied to SearchPieces, and returns that same position with
// the value in ReplyBest. Board is built here, so the caller need not do it first.
void Replies() {
    ReplyBest = 1000.0;
    ReplySave = SearchPieces;
    BuildSearchBoard();
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord piece = SearchPieces[WhiteSide][slot];
        if (piece.Kind == Captured) continue;
        const int x = piece.X, y = piece.Y;
        auto tryMove = [&](int tx, int ty) { TryReply(slot, x, y, tx, ty); };
        if (piece.Kind == Pawn) {
            if (IsEmpty(x, y + 1)) tryMove(x, y + 1);
            if (y == 2 && IsEmpty(x, 3) && IsEmpty(x, 4)) tryMove(x, 4);
            if (IsBlack(x + 1, y + 1)) tryMove(x + 1, y + 1);
            if (IsBlack(x - 1, y + 1)) tryMove(x - 1, y + 1);
        } else {
            OfficerMoves(WhiteSide, piece.Kind, x, y, tryMove);
        }
    }
    SearchPieces = ReplySave;
    // ReplyBest still at its starting 1000 means that no reply was recorded; it becomes -1000,
    // below the -300 floor of ThirdPly, so the root ranks such a move last.
    if (ReplyBest == 1000.0) ReplyBest = -1000.0;
}

// ---- The panel -------------------------------------------------------------

void Append(ShortText& out, const char* text) {
    // Text past TextCapacity is cut silently. The terminator can land at index TextCapacity
    // itself, so Chars needs one place more than that.
    int length = 0;
    while (out.Chars[length] != '\0') ++length;
    while (*text != '\0' && length < TextCapacity) out.Chars[length++] = *text++;
    out.Chars[length] = '\0';
}
void Numbered(ShortText& out, int number, const char* rest) {
    IntToText(number, out.Chars, sizeof out.Chars);
    Append(out, rest);
}
// The kind comes from GamePieces, which the search never writes, so the slot still names the right
// piece after SearchPieces has been restored.
void EntryText(ShortText& out, int side, int entry, int fromX, int fromY) {
    const LineMove& line = BestLine[entry];
    BuildMoveText(out, GamePieces[side][line.Slot].Kind, fromX, fromY, line.ToX, line.ToY,
                  line.Capture);
}
// RecordRoot fills no FromX or FromY in BestLine[1], so the starting square is read from
// GamePieces; this holds only until PlainComputerMove moves the piece there.
void RootMoveText(ShortText& out) {
    const PieceRecord& mover = GamePieces[BlackSide][BestLine[1].Slot];
    EntryText(out, BlackSide, 1, mover.X, mover.Y);
}

// Draws the expected line and the figures for the root move just recorded. It also belongs to the
// search, since it raises RootBest. With MoveNumber 12 the rows begin "12.", "13." and "14.", the
// middle one pairing White's reply with Black's follow-up.
void ShowComments() {
    SetFillStyle(EmptyFill, LightGreen);
    SetColor(White);
    Bar(415, 375, 617, 447);
    Numbered(ScratchText, MoveNumber, ".    ...");
    OutTextXYByStrokes(415, 375, ScratchText.Chars);
    RootMoveText(ScratchText);
    OutTextXYByStrokes(520, 375, ScratchText.Chars);
    Numbered(ScratchText, MoveNumber + 1, ".");
    OutTextXYByStrokes(415, 395, ScratchText.Chars);
    EntryText(ScratchText, WhiteSide, 2, BestLine[2].FromX, BestLine[2].FromY);
    OutTextXYByStrokes(440, 395, ScratchText.Chars);
    EntryText(ScratchText, BlackSide, 3, BestLine[3].FromX, BestLine[3].FromY);
    OutTextXYByStrokes(520, 395, ScratchText.Chars);
    Numbered(ScratchText, MoveNumber + 2, ".    ...    ...");
    OutTextXYByStrokes(415, 415, ScratchText.Chars);

    SetColor(LightRed);
    Bar(520, 295, 616, 314);
    Bar(520, 268, 616, 287);
    // This is where the bar for later root moves rises, so ReplyBest must still hold the recorded
    // move's value when the panel is drawn.
    RootBest = ReplyBest;
    RealToText(RootBest, ScratchText.Chars, sizeof ScratchText.Chars);
    OutTextXYByStrokes(520, 294, ScratchText.Chars);
    // FollowUpSave serves as a spare table while the position actually on the board is scored;
    // ThirdPly refills it on entry, so nothing is lost. EvalScore is overwritten.
    FollowUpSave = SearchPieces;
    SearchPieces = GamePieces;
    EvaluateByRules();
    SearchPieces = FollowUpSave;
    RealToText(EvalScore, ScratchText.Chars, sizeof ScratchText.Chars);
    OutTextXYByStrokes(520, 267, ScratchText.Chars);

    RootMoveText(PerfectMoveText);
    SetFillStyle(EmptyFill, LightGray);
    Bar(540, 322, 616, 345);
    SetTextStyle(TriplexFont, HorizDir, 1);
    OutTextXYByStrokes(545, 323, PerfectMoveText.Chars);
    // Later texts of the turn set no style of their own, so the size goes back to 2 here.
    SetTextStyle(TriplexFont, HorizDir, 2);
}

// ---- The root: every Black move --------------------------------------------

struct Candidate {
    int Slot, ToX, ToY;
    bool Capture;
    int CapturedSlot;
    Real Value;
};
// Tried says that Black has at least one candidate; Recorded says that one of them beat RootBest.
struct Root {
    bool Tried, Recorded;
    Candidate Best;  // the first of the highest value
};

// Expects SearchPieces to equal GamePieces, and leaves Board to Replies.
void Apply(const Candidate& move) {
    if (move.Capture) SearchPieces[WhiteSide][move.CapturedSlot].Kind = Captured;
    SearchPieces[BlackSide][move.Slot].X = static_cast<int16_t>(move.ToX);
    SearchPieces[BlackSide][move.Slot].Y = static_cast<int16_t>(move.ToY);
}

void RecordRoot(const Candidate& move) {
    BestLine[1].ToX = static_cast<int16_t>(move.ToX);
    BestLine[1].ToY = static_cast<int16_t>(move.ToY);
    BestLine[1].Slot = static_cast<int16_t>(move.Slot);
    BestLine[1].Capture = move.Capture;
    BestLine[1].CapturedSlot = static_cast<int16_t>(move.CapturedSlot);
    ShowComments();
}

void TryRoot(Root& root, int slot, int tx, int ty) {
    Candidate move{slot, tx, ty, false, 0, 0.0};
    if (IsWhite(tx, ty)) {
        move.Capture = true;
        move.CapturedSlot = FindGameSlot(WhiteSide, tx, ty);
    }
    Apply(move);
    Replies();
    SearchPieces = GamePieces;
    BuildSearchBoard();
    move.Value = ReplyBest;
    // Best is kept apart from RootBest because a turn can hold nothing above -125: candidates
    // worth -300, -1000 and -300 record nothing, and Best stays on the first.
    if (!root.Tried || move.Value > root.Best.Value) root.Best = move;
    root.Tried = true;
    if (ReplyBest > RootBest) {
        RecordRoot(move);
        root.Recorded = true;
    }
}

// SearchRoot: as the game's, a turn that records nothing plays (and shows)
// its first candidate of the highest value; false when Black has no move.
bool SearchRoot() {
    Root root{};
    BuildGameBoard();
    SearchPieces = GamePieces;
    // A root move must be worth more than -125 to be recorded in the normal way.
    RootBest = -125.0;
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord piece = SearchPieces[BlackSide][slot];
        if (piece.Kind == Captured) continue;
        const int x = piece.X, y = piece.Y;
        auto tryMove = [&](int tx, int ty) { TryRoot(root, slot, tx, ty); };
        if (piece.Kind == Pawn) {
            if (IsEmpty(x, y - 1)) tryMove(x, y - 1);
            if (IsWhite(x + 1, y - 1)) tryMove(x + 1, y - 1);
            if (IsWhite(x - 1, y - 1)) tryMove(x - 1, y - 1);
        } else {
            OfficerMoves(BlackSide, piece.Kind, x, y, tryMove);
        }
    }
    if (!root.Recorded && root.Tried) {
        SearchPieces = GamePieces;
        // By now ReplyBest and BestLine[2] and [3] come from other candidates, so the chosen move
        // is searched again to give RecordRoot its own value and line.
        Apply(root.Best);
        Replies();
        SearchPieces = GamePieces;
        BuildSearchBoard();
        RecordRoot(root.Best);
    }
    return root.Tried;
}

}  // namespace

// Expects White's move already made in GamePieces, with SelectedSlot and the cursor on the moved
// piece. It shows that move, searches, then plays BestLine[1] on the table and the screen.
void PlainComputerMove() {
    const PieceRecord& moved = GamePieces[WhiteSide][SelectedSlot];
    DrawPiece(moved.X, moved.Y, moved.Kind, WhiteGlyph);
    SetColor(Black);
    // The old text is drawn over in black to erase it, so this must come before BuildMoveLine
    // replaces it.
    OutTextXYByStrokes(480, 207, WhiteMoveText.Chars);
    BuildMoveLine(WhiteMoveText, moved.Kind, PlayerFromX, PlayerFromY, CursorX, CursorY,
                  PlayerCaptured);
    SetColor(White);
    OutTextXYByStrokes(480, 207, WhiteMoveText.Chars);
    SetColor(Black);
    OutTextXYByStrokes(435, 173, "Choose a Piece");
    SetColor(Blue);
    OutTextXYByStrokes(410, 173, "My Move...Thinking");

    const bool blackMoved = SearchRoot();

    SetColor(Black);
    SetFillStyle(EmptyFill, LightGray);
    Bar(470, 242, 610, 263);
    OutTextXYByStrokes(480, 238, BlackMoveText.Chars);
    // Without a move BestLine[1] was not written this turn, so it must not be played; the pieces
    // stay and the move text is emptied.
    if (!blackMoved) {
        BlackMoveText.Chars[0] = '\0';
        SetColor(Blue);
        OutTextXYByStrokes(480, 238, BlackMoveText.Chars);
    } else {
        const LineMove& line = BestLine[1];
        PieceRecord& mover = GamePieces[BlackSide][line.Slot];
        BuildMoveLine(BlackMoveText, mover.Kind, mover.X, mover.Y, line.ToX, line.ToY,
                      line.Capture);
        SetColor(Blue);
        OutTextXYByStrokes(480, 238, BlackMoveText.Chars);
        if (line.Capture) {
            PieceRecord& taken = GamePieces[WhiteSide][line.CapturedSlot];
            Sound(800);
            // The taken piece is erased before the mover is drawn, as both use the same square and
            // a later erase would wipe out the newcomer.
            DrawPiece(taken.X, taken.Y, taken.Kind, EraseGlyph);
            taken.Kind = Captured;
            taken.X = -1;
            Delay(30);
            NoSound();
        }
        // The mover's old square is needed for the move text and this erase, so its coordinates
        // change only afterwards.
        DrawPiece(mover.X, mover.Y, mover.Kind, EraseGlyph);
        mover.X = line.ToX;
        mover.Y = line.ToY;
        DrawPiece(line.ToX, line.ToY, mover.Kind, BlackGlyph);
    }
    SetColor(Black);
    OutTextXYByStrokes(410, 173, "My Move...Thinking");
    SetColor(Green);
    OutTextXYByStrokes(435, 173, "Choose a Piece");
}
