// Reading a position of these rules from FEN.
#include "xboard/position_fen.h"

#include <charconv>
#include <vector>

namespace {

// Turns FEN text into a FenPosition in three stages: ReadFen splits the text into fields,
// ReadBoard lists the pieces as Squares from a8 to h1, and PlaceSide gives each side's pieces
// their slots in the table. The stages run in that order because slots depend on the whole list of
// a side's pieces, not on one piece at a time. A stage that refuses the text puts the reason in
// `problem` and ends the reading. ReadFen works on a position of its own and copies it out at the
// very end, so a refused FEN leaves the caller's untouched.
int KindOfLetter(char letter) {
    switch (letter | 0x20) {
        case 'p':
            return Pawn;
        case 'n':
            return Knight;
        case 'b':
            return Bishop;
        case 'r':
            return Rook;
        case 'q':
            return Queen;
        case 'k':
            return King;
        default:
            return 0;
    }
}

// The kind itself is the index, so the names must stay in the numeric order of the piece
// constants, and Captured must not be passed in.
const char* KindName(int kind) {
    static const char* const names[7] = {"",        "pawns",  "knights", "rooks",
                                         "bishops", "queens", "kings"};
    return names[kind];
}

// The slots of each kind's home squares, as PlaceInitialPieces fills them.
std::vector<int> HomeSlots(int kind) {
    // Slots are listed in ascending order; PlaceSide relies on this to give out the lowest free
    // one.
    std::vector<int> slots;
    if (kind == Pawn) {
        for (int slot = 1; slot <= 8; ++slot) slots.push_back(slot);
    } else {
        // Slot less 8 is the file on the back rank: slot 11 is file c, slot 14 file f.
        for (int slot = 9; slot <= 16; ++slot)
            if (BackRankKinds[slot - 8] == kind) slots.push_back(slot);
    }
    return slots;
}

// Whether a square is dark (a1 is).
bool Dark(int x, int y) {
    // For example c1 is 3 + 1 = 4, dark, and c8 is 3 + 8 = 11, light.
    return (x + y) % 2 == 0;
}

// The slot the game's starting position would give the piece, if free:
// a pawn its file's, a bishop the one whose home square has its colour.
int PreferredSlot(int side, int kind, int x, int y) {
    // 0 means no preference, which works because slots count from 1.
    if (kind == Pawn) return x;
    if (kind == Bishop) {
        const int homeRank = side == WhiteSide ? 1 : 8;
        // Slot 11 is the bishop from file c. A White bishop on c4 (3 + 4 = 7, light) differs from
        // c1 (dark), so it gets 14; a Black one there matches c8 and gets 11.
        return Dark(x, y) == Dark(3, homeRank) ? 11 : 14;
    }
    return 0;
}

struct Square {
    int Side, Kind, X, Y;
};

bool ReadBoard(std::string_view board, std::vector<Square>& squares, std::string& problem) {
    // x is the next file to fill, so it is 9 once a rank is full; y falls from 8 to 1.
    int x = 1, y = 8;
    for (char c : board) {
        if (c == '/') {
            // A slash may only end a full rank, and none may follow rank 1.
            if (x != 9 || y == 1) {
                problem = "the board does not have eight ranks of eight squares";
                return false;
            }
            x = 1;
            --y;
        } else if (c >= '1' && c <= '8') {
            x += c - '0';
            // Checked after adding, as 9 is still a full rank: a 3 met at x = 7 gives 10 and is
            // refused.
            if (x > 9) {
                problem = "a rank of the board has more than eight squares";
                return false;
            }
        } else if (KindOfLetter(c) != 0) {
            // A piece needs a square of its own, so unlike a digit it is refused when x is already
            // 9.
            if (x > 8) {
                problem = "a rank of the board has more than eight squares";
                return false;
            }
            squares.push_back({c >= 'a' ? BlackSide : WhiteSide, KindOfLetter(c), x, y});
            ++x;
        } else {
            problem = std::string("the board has a character that is no piece: '") + c + "'";
            return false;
        }
    }
    // The last rank has no slash after it to check it, so its length and the number of ranks are
    // checked here.
    if (x != 9 || y != 1) {
        problem = "the board does not have eight ranks of eight squares";
        return false;
    }
    return true;
}

// PlaceSide gives the pieces of one side their slots.
bool PlaceSide(int side, const std::vector<Square>& squares, PieceTable& table,
               std::string& problem) {
    const char* sideName = side == WhiteSide ? "White" : "Black";
    bool taken[18] = {};
    // Pointers into `squares`, which stays unchanged while they are in use.
    std::vector<const Square*> later;
    auto place = [&](const Square& s, int slot) {
        taken[slot] = true;
        table[side][slot] = {static_cast<int16_t>(s.X), static_cast<int16_t>(s.Y),
                             static_cast<int16_t>(s.Kind)};
    };
    for (const Square& s : squares) {
        if (s.Side != side) continue;
        // Only the rank behind a side's own pawns is refused; a White pawn on rank 8 is accepted,
        // as there is no promotion.
        if (s.Kind == Pawn && s.Y == (side == WhiteSide ? 1 : 8)) {
            problem = std::string("a ") + sideName + " pawn stands on rank " +
                      (side == WhiteSide ? "1" : "8") + ", where no pawn of its side can be";
            return false;
        }
        const int preferred = PreferredSlot(side, s.Kind, s.X, s.Y);
        // Pieces without a free preferred slot wait until all the others are placed. With White
        // pawns on e4, e3 and a2, e4 takes slot 5 and a2 slot 1, then e3 gets slot 2; placed at
        // once, e3 would have taken slot 1 from a2.
        if (preferred != 0 && !taken[preferred]) {
            place(s, preferred);
        } else {
            later.push_back(&s);
        }
    }
    for (const Square* s : later) {
        int slot = 0;
        for (int home : HomeSlots(s->Kind)) {
            if (!taken[home]) {
                slot = home;
                break;
            }
        }
        // Every slot of the kind is taken: a ninth pawn, a third rook or a second queen ends here.
        if (slot == 0) {
            problem = std::string(sideName) + " has more " + KindName(s->Kind) +
                      " than it starts with (these rules have no promotion)";
            return false;
        }
        place(*s, slot);
    }
    return true;
}

bool ReadCounter(std::string_view field, int& value) {
    // The whole field must be the number: "12x" stops short of the end, and a number too large for
    // int gives an error.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size() && value >= 0;
}

// The fields chess writes for castling (KQkq, or files in Shredder-FEN) and
// en passant (a square), as a chess program may send them.
bool ChessCastling(std::string_view field) {
    if (field == "-") return true;
    for (char c : field)
        if (!((c >= 'a' && c <= 'h') || (c >= 'A' && c <= 'H') || c == 'K' || c == 'Q' ||
              c == 'k' || c == 'q'))
            return false;
    // The loop accepts an empty field, so emptiness is refused here.
    return !field.empty() && field.size() <= 4;
}
bool ChessEnPassant(std::string_view field) {
    // The square a pawn passed over in its double step is on rank 3 or 6.
    return field == "-" || (field.size() == 2 && field[0] >= 'a' && field[0] <= 'h' &&
                            (field[1] == '3' || field[1] == '6'));
}

}  // namespace

bool ReadFen(std::string_view text, FenPosition& out, std::string& problem, ChessRights rights) {
    std::vector<std::string_view> fields;
    // Runs of spaces and tabs count as one separator, so no field is ever empty. The fields are
    // views into `text`, not copies.
    for (size_t at = 0; at < text.size();) {
        if (text[at] == ' ' || text[at] == '\t') {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        fields.push_back(text.substr(at, end - at));
        at = end;
    }
    if (fields.size() < 4 || fields.size() > 6) {
        problem =
            "a FEN has a board, the side to move, castling, en passant and two optional counters";
        return false;
    }
    std::vector<Square> squares;
    if (!ReadBoard(fields[0], squares, problem)) return false;
    if (fields[1] != "w" && fields[1] != "b") {
        problem = "the side to move is neither w nor b";
        return false;
    }
    const bool ignored = rights == ChessRights::Ignored;
    if (ignored ? !ChessCastling(fields[2]) : fields[2] != "-") {
        problem = "these rules have no castling: its field must be -";
        return false;
    }
    if (ignored ? !ChessEnPassant(fields[3]) : fields[3] != "-") {
        problem = "these rules have no en passant: its field must be -";
        return false;
    }
    // The half-move clock is only checked, not kept; the full-move number stays 1 when its field
    // is absent.
    int halfMoves = 0, fullMoves = 1;
    if ((fields.size() > 4 && !ReadCounter(fields[4], halfMoves)) ||
        (fields.size() > 5 &&
         (!ReadCounter(fields[5], fullMoves) || fullMoves < 1 || fullMoves > 9999))) {
        problem = "the move counters are not numbers (a full-move number is 1 to 9999)";
        return false;
    }
    FenPosition position{};
    // Every slot starts out captured, and PlaceSide overwrites those that get a piece.
    for (int side = WhiteSide; side <= BlackSide; ++side)
        for (int slot = 1; slot <= 16; ++slot) position.Pieces[side][slot] = {-1, 0, Captured};
    if (!PlaceSide(WhiteSide, squares, position.Pieces, problem) ||
        !PlaceSide(BlackSide, squares, position.Pieces, problem))
        return false;
    position.SideToMove = fields[1] == "w" ? WhiteSide : BlackSide;
    // With "w 1" White has made no move yet, giving 0; with "b 1" White has already moved once,
    // giving 1.
    position.MoveNumber = position.SideToMove == WhiteSide ? fullMoves - 1 : fullMoves;
    out = position;
    return true;
}
