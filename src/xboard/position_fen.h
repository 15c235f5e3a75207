// Positions of these rules written as FEN: the board, the side to move, no
// castling and no en passant ("-" for both), and the optional move counters.
#pragma once

#include <string>
#include <string_view>

#include "state/position.h"

// The FEN of the starting position.
inline constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1";

struct FenPosition {
    PieceTable Pieces;  // as GamePieces holds a position; empty slots hold a captured piece
    int SideToMove;     // WhiteSide or BlackSide
    int MoveNumber;     // White's moves so far, from the full-move number (1 when absent)
};

// What to do with castling and en passant fields other than "-": a FEN of
// these rules has none, but a chess program may write the rights it would
// give in chess (xboard gives KQkq for the start), which mean nothing here.
enum class ChessRights { Refused, Ignored };

// ReadFen reads `text` into `out`; false with the reason in `problem`.
//
// A FEN does not say which piece is which slot, and the search tries its
// slots in order, so the slots are given as the game gives them at start-up:
// a pawn takes the slot of its file, a rook, knight or bishop one of the two
// slots of its kind (the bishops by the colour of their home squares, rooks
// and knights in the order the FEN names them), the queen and the king their own; a piece
// whose slot is taken gets the lowest free slot of its kind's group. The
// starting position thus reads as PlaceInitialPieces places it. A side has
// at most the pieces it starts with, as there is no promotion; a White pawn
// never stands on rank 1 nor a Black pawn on rank 8; a king may be missing
// (kings are captured like any piece).
bool ReadFen(std::string_view text, FenPosition& out, std::string& problem,
             ChessRights rights = ChessRights::Refused);
