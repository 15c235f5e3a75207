// The position model and the program-wide state.
//
// All of the program's state exists once, here, for the whole run, and
// starts at zero; procedures take no parameters and leave their results in
// these variables. Each variable names what it holds and who writes it.
#pragma once

#include <cstddef>
#include <cstdint>

using Real = double;

// Sides and kinds.
constexpr int WhiteSide = 1;  // the person
constexpr int BlackSide = 2;  // the computer
constexpr int16_t Pawn = 1, Knight = 2, Rook = 3, Bishop = 4, Queen = 5, King = 6;
constexpr int16_t Captured = -1;

// The stages of InputMode.
constexpr int16_t ChoosingPiece = 1;        // the person chooses a piece
constexpr int16_t ChoosingDestination = 2;  // the person chooses the chosen piece's destination
constexpr int16_t MoveHandled = 10;         // a move or a refusal was just handled: piece choice
                                            // resumes with the next key, not with this Enter

struct PieceRecord {
    int16_t X;     // file 1..8 while on the board
    int16_t Y;     // rank 1..8 while on the board
    int16_t Kind;  // 1..6, -1 once captured
};

// PieceTable[side 1..2][slot 1..17]. Slots 1..8 are the pawns, 9..16 the
// other pieces; slot 17 never holds a piece and ends every slot search.
// Row and column 0 are unused so that indices read as the game numbers them.
struct PieceTable {
    PieceRecord Records[3][18];
    PieceRecord* operator[](int side) { return Records[side]; }
    const PieceRecord* operator[](int side) const { return Records[side]; }
};

// BoardCode: 0 empty, 1..6 a White piece of that kind, 11..16 a Black piece
// (kind + 10). OffBoard marks the squares beyond the edge.
using BoardCode = int16_t;
constexpr BoardCode OffBoard = -1;

// Board[X][Y] for X, Y in 1..8. The 8 x 8 squares sit inside a border two
// squares wide that always holds OffBoard, so that a square test on a knight
// jump or a ray step past the edge reads OffBoard, which is neither empty,
// nor White (1..9), nor Black (11 and more): "off the board is false" without
// a bounds test. Board[X][Y] is valid for X, Y in -1..10.
//   Board[1][1] is a1; Board[0][1] and Board[-1][1] are the border left of a1.
// The cells are one array, file by file, so that the engine can walk from a
// square to its neighbours by fixed offsets (BoardStep).
constexpr int BoardStride = 12;  // cells per file, the border included
struct BoardGrid {
    BoardCode Cells[BoardStride * BoardStride];  // Board[X][Y] is Cells[BoardIndex(X, Y)]
    BoardCode* operator[](int x) { return &Cells[(x + 1) * BoardStride + 1]; }
    const BoardCode* operator[](int x) const { return &Cells[(x + 1) * BoardStride + 1]; }
};
constexpr std::ptrdiff_t BoardIndex(std::ptrdiff_t x, std::ptrdiff_t y) {
    return (x + 1) * BoardStride + (y + 1);
}
// BoardStep: the offset in Cells from a square to the square (dx, dy) away.
constexpr int BoardStep(int dx, int dy) {
    return dx * BoardStride + dy;
}
// One move of the expected line shown in the panel.
struct LineMove {
    int16_t FromX, FromY;  // origin (entries 2 and 3)
    int16_t ToX, ToY;      // destination
    int16_t Slot;          // slot of the moving piece in its side's table
    bool Capture;          // the move takes a piece
    int16_t CapturedSlot;  // White slot taken by the root move (entry 1 only)
};

constexpr int TextCapacity = 25;  // program-wide texts hold at most 25 characters
struct ShortText {
    char Chars[TextCapacity + 1];
};

struct ProgramState {
    // The game position; written by PlaceInitialPieces, PlayerMove and the
    // commit of ComputerMove.
    PieceTable GamePieces;
    // The search's working position; ComputerMove, SearchReplies,
    // SearchThirdPly move pieces in it, ShowComments borrows it.
    PieceTable SearchPieces;
    // SearchReplies' snapshot of SearchPieces, the source of its undo.
    PieceTable ReplySave;
    // SearchThirdPly's snapshot of SearchPieces; ShowComments' save area.
    PieceTable FollowUpSave;
    // A view of one piece table, rebuilt by whoever is about to test squares.
    BoardGrid Board;
    // The Board of ReplySave, kept by SearchReplies while it runs: a rebuild
    // from the table it has just restored is then a copy of the squares, the
    // same Board without the work.
    BoardGrid ReplySaveBoard;
    // The Board of FollowUpSave, built by SearchThirdPly, whose square tests
    // all read it while it runs.
    BoardGrid FollowUpSaveBoard;

    int16_t CursorX, CursorY;  // the square under the cursor; the selection loop
    int16_t InputMode;         // ChoosingPiece, ChoosingDestination or MoveHandled
    int16_t SelectedSlot;      // White slot of the chosen piece; the selection loop
    int16_t MoveNumber;        // legal White moves so far; start-up and PlayerMove
    uint8_t LastKey;           // last key code read; the selection loop

    int16_t PlayerFromX, PlayerFromY;  // origin of the White move just played; PlayerMove
    bool PlayerCaptured;               // that move took a Black piece; PlayerMove

    LineMove BestLine[4];  // [1..3]: Black root move, White reply, Black pawn follow-up

    Real RootBest;      // best root candidate value this turn; ComputerMove, ShowComments
    Real ReplyBest;     // lowest White reply value; SearchReplies
    Real FollowUpBest;  // best pawn follow-up value; SearchThirdPly
    Real EvalScore;     // Evaluate's result
    Real BlackScore;    // Evaluate's running totals
    Real WhiteScore;

    ShortText WhiteMoveText;    // the line after "White:"; ComputerMove
    ShortText BlackMoveText;    // the line after "Black:"; ComputerMove
    ShortText PerfectMoveText;  // the text after "Perfect Move:"; ShowComments
    ShortText ScratchText;      // working text of the panel; ShowComments
    // The comments as the panel last showed them (DrawComments), for those
    // who keep a record of the game: the expected line's moves (Black's move,
    // White's reply, Black's follow-up), "Value:" and "Exp. Value:".
    ShortText ShownLineText[3];
    ShortText ShownValueText;
    ShortText ShownExpValueText;
};

extern ProgramState State;

// Back to all-zero, as before start-up (the boards' borders keep OffBoard).
void ResetProgramState();

// Names for the state, so that code reads as the game describes it.
inline PieceTable& GamePieces = State.GamePieces;
inline PieceTable& SearchPieces = State.SearchPieces;
inline PieceTable& ReplySave = State.ReplySave;
inline PieceTable& FollowUpSave = State.FollowUpSave;
inline BoardGrid& Board = State.Board;
inline BoardGrid& ReplySaveBoard = State.ReplySaveBoard;
inline BoardGrid& FollowUpSaveBoard = State.FollowUpSaveBoard;
inline int16_t& CursorX = State.CursorX;
inline int16_t& CursorY = State.CursorY;
inline int16_t& InputMode = State.InputMode;
inline int16_t& SelectedSlot = State.SelectedSlot;
inline int16_t& MoveNumber = State.MoveNumber;
inline uint8_t& LastKey = State.LastKey;
inline int16_t& PlayerFromX = State.PlayerFromX;
inline int16_t& PlayerFromY = State.PlayerFromY;
inline bool& PlayerCaptured = State.PlayerCaptured;
inline LineMove (&BestLine)[4] = State.BestLine;
inline Real& RootBest = State.RootBest;
inline Real& ReplyBest = State.ReplyBest;
inline Real& FollowUpBest = State.FollowUpBest;
inline Real& EvalScore = State.EvalScore;
inline Real& BlackScore = State.BlackScore;
inline Real& WhiteScore = State.WhiteScore;
inline ShortText& WhiteMoveText = State.WhiteMoveText;
inline ShortText& BlackMoveText = State.BlackMoveText;
inline ShortText& PerfectMoveText = State.PerfectMoveText;
inline ShortText& ScratchText = State.ScratchText;
inline ShortText (&ShownLineText)[3] = State.ShownLineText;
inline ShortText& ShownValueText = State.ShownValueText;
inline ShortText& ShownExpValueText = State.ShownExpValueText;

// Constant tables.
extern const char* const PieceLetters[7];  // [kind 1..6]: " ", "H", "R", "B", "Q", "K"
extern const int16_t BackRankKinds[9];     // [file 1..8]
inline constexpr Real PieceValues[7] = {0.0, 1.0, 3.1, 5.5, 3.0, 9.5, 150.0};  // [kind 1..6]

// PlaceInitialPieces fills GamePieces with the starting position.
void PlaceInitialPieces();

// BuildGameBoard rebuilds Board from GamePieces, BuildSearchBoard from
// SearchPieces: every square 0, then for slot 1..16 and, within a slot, White
// then Black, each piece whose Kind is above 0 writes its code (a later write
// wins a shared square). Kind -1 leaves no mark; so does Kind 0, found only in
// the all-zero records before start-up, whose square (0, 0) lies in the border.
void BuildGameBoard();
void BuildSearchBoard();

// FindGameSlot: the first slot of `side`, counting from 1, whose piece in
// GamePieces stands on (x, y); 17, the end mark, when there is none. Kind is
// not looked at: a captured piece's X is -1, so it never matches.
int FindGameSlot(int side, int x, int y);
