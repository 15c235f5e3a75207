// The fixed set of computer turns the benchmarks play: positions from real
// games, each as ComputerMove found it (White's move just played). They were
// printed by torvel_record_turns, from tests/data/game1.script (a game played
// by hand) and from games of random White moves that prefer winning material
// (`torvel_record_turns --random SEED 150`); the set covers the opening, the
// middlegame with queens and open lines, endgames with few pawns, and turns
// where Black has no pawn move. Each entry: its name; White's and Black's
// records {X, Y, Kind} for slots 1..8 and 9..16; SelectedSlot, CursorX,
// CursorY, PlayerFromX, PlayerFromY, PlayerCaptured, MoveNumber; BestLine
// entries 1..3; WhiteMoveText and BlackMoveText.
#include "turn_snapshot.h"

// One record a row, as torvel_record_turns prints them.
// clang-format off
const TurnSnapshot BenchTurns[] = {
    // White 16 pieces (8 pawns, 1 queen), Black 16 (8 pawns, 1 queen); 8 Black pawn
    // moves; the turn calls Evaluate 3571 times.
    {"opening: game1.script move 1",
     {{{1, 2, 1}, {2, 2, 1}, {3, 2, 1}, {4, 2, 1}, {5, 4, 1}, {6, 2, 1}, {7, 2, 1}, {8, 2, 1},
       {1, 1, 3}, {2, 1, 2}, {3, 1, 4}, {4, 1, 5}, {5, 1, 6}, {6, 1, 4}, {7, 1, 2}, {8, 1, 3}}},
     {{{1, 7, 1}, {2, 7, 1}, {3, 7, 1}, {4, 7, 1}, {5, 7, 1}, {6, 7, 1}, {7, 7, 1}, {8, 7, 1},
       {1, 8, 3}, {2, 8, 2}, {3, 8, 4}, {4, 8, 5}, {5, 8, 6}, {6, 8, 4}, {7, 8, 2}, {8, 8, 3}}},
     5, 5, 4, 5, 2, false, 1,
     {{0, 0, 0, 0, 0, false, 0}, {0, 0, 0, 0, 0, false, 0}, {0, 0, 0, 0, 0, false, 0}},
     "", ""},
    // White 16 pieces (8 pawns, 1 queen), Black 16 (8 pawns, 1 queen); 7 Black pawn
    // moves; the turn calls Evaluate 7229 times.
    {"opening: game1.script move 3",
     {{{1, 2, 1}, {2, 2, 1}, {3, 2, 1}, {4, 4, 1}, {5, 4, 1}, {6, 2, 1}, {7, 2, 1}, {8, 2, 1},
       {1, 1, 3}, {2, 1, 2}, {3, 1, 4}, {4, 1, 5}, {5, 1, 6}, {2, 5, 4}, {7, 1, 2}, {8, 1, 3}}},
     {{{1, 7, 1}, {2, 6, 1}, {3, 7, 1}, {4, 7, 1}, {5, 6, 1}, {6, 7, 1}, {7, 7, 1}, {8, 7, 1},
       {1, 8, 3}, {2, 8, 2}, {3, 8, 4}, {4, 8, 5}, {5, 8, 6}, {6, 8, 4}, {7, 8, 2}, {8, 8, 3}}},
     14, 2, 5, 6, 1, false, 3,
     {{0, 0, 2, 6, 2, false, 0}, {2, 2, 2, 3, 2, false, 0}, {7, 7, 7, 5, 7, false, 0}},
     "2.  D2-D4", "2.  B7-B6"},
    // White 16 pieces (8 pawns, 1 queen), Black 16 (8 pawns, 1 queen); 7 Black pawn
    // moves; the turn calls Evaluate 9318 times.
    {"opening: seed 1 move 5",
     {{{1, 4, 1}, {2, 3, 1}, {3, 2, 1}, {4, 2, 1}, {5, 4, 1}, {6, 2, 1}, {7, 2, 1}, {8, 2, 1},
       {1, 1, 3}, {3, 3, 2}, {3, 1, 4}, {4, 1, 5}, {5, 1, 6}, {6, 1, 4}, {7, 1, 2}, {8, 1, 3}}},
     {{{1, 6, 1}, {2, 7, 1}, {3, 7, 1}, {4, 7, 1}, {5, 6, 1}, {6, 7, 1}, {7, 7, 1}, {8, 7, 1},
       {1, 8, 3}, {3, 6, 2}, {3, 8, 4}, {7, 5, 5}, {5, 8, 6}, {6, 8, 4}, {7, 8, 2}, {8, 8, 3}}},
     10, 3, 3, 2, 1, false, 5,
     {{0, 0, 1, 6, 1, false, 0}, {8, 2, 8, 4, 8, false, 0}, {1, 7, 1, 6, 1, false, 0}},
     "4.  E3-E4", "4.  A7-A6"},
    // White 14 pieces (7 pawns, 1 queen), Black 14 (7 pawns, 1 queen); 6 Black pawn
    // moves; the turn calls Evaluate 7538 times.
    {"middlegame, queens: game1.script move 6",
     {{{1, 2, 1}, {2, 2, 1}, {3, 2, 1}, {-1, 4, -1}, {5, 4, 1}, {6, 2, 1}, {7, 2, 1}, {8, 2, 1},
       {1, 1, 3}, {2, 1, 2}, {3, 1, 4}, {6, 7, 5}, {5, 1, 6}, {-1, 6, -1}, {7, 1, 2}, {8, 1, 3}}},
     {{{1, 7, 1}, {2, 6, 1}, {3, 7, 1}, {3, 6, 1}, {5, 6, 1}, {-1, 7, -1}, {7, 7, 1}, {8, 7, 1},
       {1, 8, 3}, {-1, 6, -1}, {3, 8, 4}, {4, 4, 5}, {5, 8, 6}, {6, 8, 4}, {7, 8, 2}, {8, 8, 3}}},
     12, 6, 7, 8, 5, true, 6,
     {{0, 0, 4, 4, 12, true, 4}, {8, 5, 6, 7, 12, true, 0}, {7, 7, 7, 5, 7, false, 0}},
     "5. QD1-H5", "5.QD8:D4"},
    // White 13 pieces (6 pawns, 1 queen), Black 15 (7 pawns, 1 queen); 7 Black pawn
    // moves; the turn calls Evaluate 10163 times.
    {"middlegame, queens, open lines: seed 11 move 10",
     {{{-1, 4, -1}, {2, 6, 1}, {3, 3, 1}, {-1, 3, -1}, {5, 3, 1}, {6, 2, 1}, {7, 2, 1}, {8, 2, 1},
       {1, 1, 3}, {2, 1, 2}, {3, 1, 4}, {1, 4, 5}, {5, 1, 6}, {-1, 5, -1}, {7, 1, 2}, {8, 1, 3}}},
     {{{1, 7, 1}, {2, 7, 1}, {-1, 4, -1}, {4, 5, 1}, {5, 7, 1}, {6, 7, 1}, {7, 7, 1}, {8, 7, 1},
       {1, 8, 3}, {4, 3, 2}, {3, 8, 4}, {4, 6, 5}, {5, 8, 6}, {6, 8, 4}, {7, 8, 2}, {8, 8, 3}}},
     2, 2, 6, 2, 5, false, 10,
     {{0, 0, 4, 3, 10, true, 4}, {1, 4, 1, 7, 12, true, 0}, {7, 7, 7, 5, 7, false, 0}},
     "9.  D2-D3", "9.HE5:D3"},
    // White 13 pieces (6 pawns, 1 queen), Black 13 (6 pawns, 1 queen); 6 Black pawn
    // moves; the turn calls Evaluate 11102 times.
    {"middlegame, queens, open lines: seed 9 move 12",
     {{{1, 2, 1}, {1, 3, 1}, {3, 4, 1}, {4, 2, 1}, {-1, 5, -1}, {-1, 5, -1}, {7, 2, 1}, {8, 2, 1},
       {2, 1, 3}, {-1, 3, -1}, {3, 1, 4}, {4, 1, 5}, {6, 2, 6}, {6, 1, 4}, {7, 1, 2}, {8, 1, 3}}},
     {{{1, 7, 1}, {-1, 7, -1}, {3, 7, 1}, {5, 4, 1}, {-1, 5, -1}, {6, 7, 1}, {7, 7, 1}, {8, 7, 1},
       {1, 8, 3}, {2, 8, 2}, {4, 7, 4}, {5, 5, 5}, {4, 8, 6}, {-1, 3, -1}, {5, 7, 2}, {8, 8, 3}}},
     9, 2, 1, 2, 7, false, 12,
     {{0, 0, 4, 8, 13, false, 0}, {6, 2, 5, 3, 13, false, 0}, {7, 7, 7, 5, 7, false, 0}},
     "11.RB2:B7", "11. KE8-D8"},
    // White 11 pieces (6 pawns, 0 queen), Black 12 (6 pawns, 0 queen); 5 Black pawn
    // moves; the turn calls Evaluate 4469 times.
    {"middlegame, no queens: game1.script move 11",
     {{{1, 2, 1}, {2, 2, 1}, {3, 2, 1}, {-1, 4, -1}, {-1, 4, -1}, {6, 2, 1}, {7, 2, 1}, {8, 2, 1},
       {1, 1, 3}, {3, 3, 2}, {3, 1, 4}, {-1, 7, -1}, {-1, 1, -1}, {-1, 6, -1}, {3, 6, 2}, {5, 1, 3}}},
     {{{1, 7, 1}, {2, 6, 1}, {3, 7, 1}, {-1, 6, -1}, {5, 6, 1}, {-1, 7, -1}, {7, 7, 1}, {8, 7, 1},
       {1, 8, 3}, {-1, 6, -1}, {3, 8, 4}, {-1, 1, -1}, {5, 8, 6}, {6, 8, 4}, {6, 6, 2}, {8, 8, 3}}},
     15, 3, 6, 5, 5, true, 11,
     {{0, 0, 5, 8, 13, false, 0}, {5, 5, 6, 7, 15, true, 0}, {7, 7, 7, 5, 7, false, 0}},
     "10. HF3-E5", "10. KF7-E8"},
    // White 6 pieces (1 pawns, 1 queen), Black 6 (3 pawns, 1 queen); 3 Black pawn
    // moves; the turn calls Evaluate 3033 times.
    {"endgame, queens, few pawns: seed 11 move 22",
     {{{-1, 4, -1}, {-1, 6, -1}, {-1, 3, -1}, {-1, 3, -1}, {-1, 3, -1}, {-1, 2, -1}, {-1, 2, -1}, {8, 2, 1},
       {1, 4, 3}, {3, 4, 2}, {-1, 1, -1}, {8, 7, 5}, {-1, 1, -1}, {-1, 5, -1}, {7, 1, 2}, {8, 1, 3}}},
     {{{1, 6, 1}, {2, 7, 1}, {-1, 4, -1}, {-1, 3, -1}, {5, 7, 1}, {-1, 7, -1}, {-1, 7, -1}, {-1, 7, -1},
       {1, 8, 3}, {-1, 4, -1}, {3, 8, 4}, {3, 1, 5}, {-1, 8, -1}, {-1, 8, -1}, {-1, 8, -1}, {-1, 8, -1}}},
     12, 8, 7, 4, 3, true, 22,
     {{0, 0, 1, 6, 1, false, 0}, {1, 4, 3, 4, 9, true, 0}, {2, 7, 2, 5, 2, false, 0}},
     "21.QG3:D3", "21.  A7-A6"},
    // White 3 pieces (1 pawns, 0 queen), Black 8 (3 pawns, 0 queen); 3 Black pawn
    // moves; the turn calls Evaluate 2891 times.
    {"endgame, few pawns: seed 2 move 45",
     {{{-1, 5, -1}, {-1, 5, -1}, {-1, 4, -1}, {-1, 6, -1}, {-1, 6, -1}, {7, 3, 1}, {-1, 2, -1}, {-1, 6, -1},
       {2, 3, 3}, {5, 1, 2}, {-1, 2, -1}, {-1, 1, -1}, {-1, 1, -1}, {-1, 2, -1}, {-1, 1, -1}, {-1, 1, -1}}},
     {{{-1, 4, -1}, {-1, 5, -1}, {-1, 6, -1}, {-1, 5, -1}, {5, 4, 1}, {6, 7, 1}, {-1, 3, -1}, {8, 7, 1},
       {1, 2, 3}, {-1, 6, -1}, {8, 3, 4}, {-1, 1, -1}, {3, 6, 6}, {4, 4, 4}, {-1, 2, -1}, {5, 8, 3}}},
     9, 2, 3, 5, 3, false, 45,
     {{0, 0, 4, 4, 14, false, 0}, {5, 3, 5, 4, 9, true, 0}, {5, 4, 6, 3, 5, true, 0}},
     "44. RD3-E3", "44. BG7-D4"},
    // White 7 pieces (2 pawns, 0 queen), Black 5 (2 pawns, 0 queen); 2 Black pawn
    // moves; the turn calls Evaluate 1546 times.
    {"endgame, few pawns: seed 4 move 29",
     {{{-1, 4, -1}, {-1, 4, -1}, {-1, 4, -1}, {7, 6, 1}, {-1, 4, -1}, {-1, 3, -1}, {-1, 3, -1}, {8, 3, 1},
       {3, 7, 3}, {2, 1, 2}, {5, 3, 4}, {-1, 2, -1}, {-1, 1, -1}, {3, 4, 4}, {-1, 1, -1}, {8, 1, 3}}},
     {{{-1, 4, -1}, {-1, 4, -1}, {3, 6, 1}, {4, 7, 1}, {-1, 3, -1}, {-1, 5, -1}, {-1, 6, -1}, {-1, 6, -1},
       {-1, 2, -1}, {6, 3, 2}, {-1, 8, -1}, {-1, 1, -1}, {5, 7, 6}, {2, 4, 4}, {-1, 4, -1}, {-1, 8, -1}}},
     11, 5, 3, 8, 6, true, 29,
     {{0, 0, 5, 3, 5, false, 0}, {7, 6, 7, 7, 4, false, 0}, {4, 7, 4, 5, 4, false, 0}},
     "28. F5:G6", "28.  E4-E3"},
    // White 8 pieces (5 pawns, 0 queen), Black 8 (2 pawns, 0 queen); 0 Black pawn
    // moves; the turn calls Evaluate 41 times.
    {"no Black pawn move: seed 76 move 34",
     {{{-1, 6, -1}, {-1, 4, -1}, {3, 5, 1}, {4, 4, 1}, {-1, 4, -1}, {5, 5, 1}, {7, 3, 1}, {8, 5, 1},
       {4, 7, 3}, {-1, 3, -1}, {-1, 5, -1}, {-1, 1, -1}, {-1, 1, -1}, {-1, 1, -1}, {7, 1, 2}, {8, 1, 3}}},
     {{{-1, 4, -1}, {-1, 5, -1}, {-1, 7, -1}, {3, 6, 1}, {-1, 5, -1}, {-1, 4, -1}, {7, 4, 1}, {-1, 7, -1},
       {1, 5, 3}, {-1, 6, -1}, {1, 4, 4}, {-1, 1, -1}, {5, 8, 6}, {4, 8, 4}, {3, 3, 2}, {6, 1, 3}}},
     9, 4, 7, 7, 7, false, 34,
     {{0, 0, 7, 4, 7, false, 0}, {5, 5, 5, 6, 6, false, 0}, {3, 6, 4, 5, 4, true, 0}},
     "33.  H4-H5", "33.  G5-G4"},
    // White 6 pieces (4 pawns, 0 queen), Black 5 (1 pawns, 0 queen); 0 Black pawn
    // moves; the turn calls Evaluate 1 times.
    {"no Black pawn move: seed 23 move 56",
     {{{1, 4, 1}, {2, 3, 1}, {-1, 2, -1}, {4, 4, 1}, {-1, 5, -1}, {6, 3, 1}, {-1, 5, -1}, {-1, 4, -1},
       {-1, 1, -1}, {-1, 8, -1}, {-1, 1, -1}, {-1, 1, -1}, {-1, 1, -1}, {8, 1, 4}, {5, 3, 2}, {-1, 3, -1}}},
     {{{-1, 5, -1}, {-1, 7, -1}, {-1, 5, -1}, {-1, 5, -1}, {-1, 4, -1}, {-1, 5, -1}, {-1, 5, -1}, {8, 2, 1},
       {-1, 8, -1}, {-1, 1, -1}, {-1, 3, -1}, {-1, 1, -1}, {4, 7, 6}, {2, 4, 4}, {6, 4, 2}, {5, 8, 3}}},
     15, 5, 3, 7, 4, false, 56,
     {{0, 0, 8, 2, 8, false, 0}, {1, 4, 1, 5, 1, false, 0}, {8, 3, 8, 2, 8, false, 0}},
     "55. HH6-G4", "55.  H3-H2"},
};
// clang-format on

const int BenchTurnCount = sizeof BenchTurns / sizeof BenchTurns[0];
const int CrowdedMiddlegame = 4;
