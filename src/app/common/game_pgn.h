// The game's record as other chess programs read it: PGN (the game, with the
// computer's comments as its panel showed them) and FEN (the position now);
// and a PGN read back, its moves checked by playing them through the game's
// own procedures, as the inputs that replay it.
//
// The game's rules are not chess's: there is no castling, en passant,
// promotion or check, Black's pawns step one square only, and a king is
// captured like any other piece while the game goes on. The PGN says so in
// its Variant tag and in a comment before its first move.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/common/game_record.h"
#include "platform/backend.h"

// The Variant tag's value, and the rules said before the first move.
extern const char PgnVariant[];
extern const char PgnRules[];

// GamePgn writes the game: the seven standard tags (Date as given,
// "YYYY.MM.DD" or "????.??.??"), the Variant tag, the rules, then the moves
// in standard notation, each Black move followed by the computer's values
// and expected line as the panel showed them ({Value: -0.30; Exp. Value:
// -0.12; Movement: 1... E7-E6 2. H2-H4 B7-B5}), a king taken told after its
// move. The Result is "*" but where a king has been taken (1-0: Black's
// first). A Black move the computer could not make is "--".
std::string GamePgn(const GameRecord& record, const std::string& date);

// PositionFen: the position now, White to move, no castling or en passant;
// the half-move clock counts from the last capture or pawn move.
std::string PositionFen(const GameRecord& record);

// PgnMove: a move of a PGN file, where it stands in it.
struct PgnMove {
    int Number = 0;  // the move pair's number
    bool Black = false;
    std::string San;  // as written, annotations (+ # ! ?) left out
    int Line = 0;     // the file's line
};

// ReadPgnMoves reads the first game of a PGN file: its tags are passed over,
// its comments, annotations and variations too, its moves kept in order.
// False, with `problem` naming the line, for a file that is no PGN game.
bool ReadPgnMoves(std::string_view text, std::vector<PgnMove>& moves, std::string& problem);

// LooksLikePgn: the text starts (after blanks) with a tag or a move number
// ("1."), which no key script does.
bool LooksLikePgn(std::string_view text);

// PgnInputs checks a PGN game by playing it from start-up through the game's
// own procedures (its moves and the computer's answers; the game as it
// stood before, screen and all, is put back after) and gives the inputs that
// replay it: two clicks for each White move. False, with `problem` naming
// the move ("move 7: the computer plays Nc6 here, the file has Nf6"), where
// a White move is not legal under the game's rules or a Black move is not
// the one the computer plays there.
bool PgnInputs(std::string_view text, std::vector<PlayerInput>& inputs, std::string& problem);

// PgnToScript: the same inputs as a key script ("click e2 click e4" a line).
// PgnScriptHeader: the comment a key script made of one starts with.
extern const char PgnScriptHeader[];
bool PgnToScript(std::string_view text, std::string& script, std::string& problem);
