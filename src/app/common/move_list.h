// The list of a game's moves, one numbered line per move pair as the panel
// writes them ("1. E2-E4 E7-E6"), read from the texts the game draws: the
// "White:" and "Black:" lines of its COMMENTS panel. What the headless
// runner prints for --moves, and what the page can show beside its screen.
#pragma once

#include <string>
#include <vector>

// DrawnText: one text the game drew, as the event log records it.
struct DrawnText {
    int X = 0, Y = 0, Colour = 0;
    std::string Text;
};

// Where the game writes its move lines: "White:" and "Black:" of the panel.
constexpr int MoveLineX = 480, WhiteLineY = 207, BlackLineY = 238;

// MoveList gives the moves of the game the texts show, in the order drawn:
// a text in the "White:" line numbered N starts pair N, dropping the pairs
// from N on that the list held (they were taken back); an empty one means
// no move (a game taken back to its start); one in the "Black:" line ends
// the pair. Erasures, drawn in colour 0, are passed over; the panel drawn
// anew (a new game) starts the list again. A pair whose Black move is not
// drawn (yet, or the computer had none) is the White move alone.
std::vector<std::string> MoveList(const std::vector<DrawnText>& texts);
