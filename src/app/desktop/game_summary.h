// GameSummary: how a recorded game stands (its moves, a king taken), found
// by playing its keys through the game itself, quietly, with nothing shown,
// sounded or waited for. The game's program-wide state is the summary's
// while it plays: it is used before the window's game starts.
#pragma once

#include <string>

struct GameSummary {
    bool Read = false;   // the file holds a game of ours to go on with (otherwise Problem)
    bool Newer = false;  // it is a game of a newer Torvel
    int Moves = 0;       // the White moves played
    int KingsTaken = 0;  // as KingsTaken(): 1 White's, 2 Black's, 3 both
    std::string Problem;
};

// SummarizeGame reads the game in the open file `fd` (`shown`: its name in
// messages) from its start.
GameSummary SummarizeGame(int fd, const std::string& shown);

// Standing: how the game stands, in a few words ("playing", "your king taken").
std::string Standing(const GameSummary& summary);
