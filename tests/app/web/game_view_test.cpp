#include "app/web/game_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "play/program.h"
#include "support/headless_fixture.h"
#include "support/played_game.h"

namespace {

constexpr uint8_t Up = 72, Down = 80, Left = 75, Right = 77, Enter = 13;

class GameViewTest : public HeadlessTest {
  protected:
    // Plays `keys` from start-up until they run out: the game then waits for
    // the next, as the page's game does when it is asked.
    void Play(const std::vector<uint8_t>& arrowsAndKeys) {
        std::vector<uint8_t> codes;
        for (uint8_t key : arrowsAndKeys) {
            if (key != Enter) codes.push_back(0);
            codes.push_back(key);
        }
        ResetProgramState();
        ResetGraphics();
        backend.SetKeys(codes);
        EXPECT_THROW(RunProgram(), KeysRanOut);
    }
};

// The first four White moves of tests/data/game1.script; Black answers
// 1... e7-e6, 2... b7-b6, 3... Nb8-c6, 4... d7xc6 (taking the bishop).
const std::vector<uint8_t> FourMoves = {
    Right, Right, Right, Right, Enter, Up,    Up,    Enter,                              // e2-e4
    Left,  Down,  Down,  Enter, Up,    Up,    Enter,                                     // d2-d4
    Right, Right, Down,  Down,  Down,  Enter, Left,  Left,  Left, Left, Up, Up, Up, Up,  // f1-b5
    Enter, Enter, Right, Up,    Enter,                                                   // b5xc6
};

TEST_F(GameViewTest, AtStartUpTheSquaresHoldThePiecesAndTheCursorIsOnA2) {
    Play({});
    const struct {
        int X, Y, Code;
    } squares[] = {
        {1, 1, Rook},      {2, 1, Knight},     {3, 1, Bishop},    {4, 1, Queen},
        {5, 1, King},      {8, 2, Pawn},       {4, 4, 0},         {1, 3, 0},
        {1, 7, Pawn + 10}, {4, 8, Queen + 10}, {5, 8, King + 10}, {7, 8, Knight + 10},
        {0, 1, -1},        {9, 8, -1},         {1, 0, -1},        {8, 9, -1},
    };
    for (const auto& s : squares) EXPECT_EQ(TorvelViewSquare(s.X, s.Y), s.Code) << s.X << s.Y;
    EXPECT_EQ(TorvelViewCursor(), 12);
    EXPECT_EQ(TorvelViewChosen(), 0);
    EXPECT_EQ(TorvelViewMoveNumber(), 0);
    EXPECT_EQ(TorvelViewBlackMove(), 0);
}

TEST_F(GameViewTest, TheChosenPieceIsKnownOnlyWhileItsDestinationIsAwaited) {
    Play({Right, Enter, Up, Up});
    EXPECT_EQ(TorvelViewChosen(), 22);
    EXPECT_EQ(TorvelViewCursor(), 24);
    Play({Right, Enter, Enter});  // given back: "Cant Take your Own"
    EXPECT_EQ(TorvelViewChosen(), 0);
}

TEST_F(GameViewTest, TheComputersMovesAreTheOnesItPlayed) {
    Play({Right, Right, Right, Right, Enter, Up, Up, Enter});
    EXPECT_EQ(TorvelViewMoveNumber(), 1);
    EXPECT_EQ(TorvelViewBlackMove(), 57 + 100 * 56);  // e7 to e6
    EXPECT_EQ(TorvelViewSquare(5, 6), Pawn + 10);
    EXPECT_EQ(TorvelViewSquare(5, 4), Pawn);
    EXPECT_EQ(TorvelViewSquare(5, 2), 0);

    Play(FourMoves);
    EXPECT_EQ(TorvelViewMoveNumber(), 4);
    EXPECT_EQ(TorvelViewBlackMove(), 47 + 100 * 36 + 10000 * Bishop);  // d7 takes on c6
    EXPECT_EQ(TorvelViewSquare(3, 6), Pawn + 10);
    EXPECT_EQ(TorvelViewSquare(4, 7), 0);
    EXPECT_EQ(TorvelViewCursor(), 36);  // where White's bishop took
}

// The answers come from the game's pieces and move text, never from Board,
// which the search leaves showing positions of its own, and nothing is
// written: the whole state is the same after every question.
TEST_F(GameViewTest, TheAnswersReadTheGameAndChangeNothing) {
    Play(FourMoves);
    for (BoardCode& cell : Board.Cells) cell = Queen + 10;
    const auto before = std::make_unique<ProgramState>(State);
    int sum =
        TorvelViewCursor() + TorvelViewChosen() + TorvelViewMoveNumber() + TorvelViewBlackMove();
    for (int x = 0; x <= 9; ++x) {
        for (int y = 0; y <= 9; ++y) sum += TorvelViewSquare(x, y);
    }
    EXPECT_NE(sum, 0);
    EXPECT_EQ(std::memcmp(before.get(), &State, sizeof State), 0);
    EXPECT_EQ(TorvelViewSquare(4, 4), Pawn);  // White's d-pawn, whatever Board says
    EXPECT_EQ(TorvelViewSquare(2, 5), 0);     // the bishop that took on c6 was taken there
}

// A taken piece's kind comes from its slot, which it keeps when taken: the
// h-pawn's (the last pawn's) and the back rank's, file by file.
TEST_F(GameViewTest, WhatBlackTookIsTheKindOfItsSlot) {
    Play(FourMoves);
    ASSERT_TRUE(BestLine[1].Capture);
    const int kinds[17] = {0,    Pawn,   Pawn,   Pawn,  Pawn, Pawn,   Pawn,   Pawn, Pawn,
                           Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook};
    for (int slot = 1; slot <= 16; ++slot) {
        BestLine[1].CapturedSlot = static_cast<int16_t>(slot);
        EXPECT_EQ(TorvelViewBlackMove() / 10000, kinds[slot]) << "slot " << slot;
    }
}

// A turn in which Black had no move leaves the search's position the game's:
// no move is told, even where an earlier turn's move is still recorded.
TEST_F(GameViewTest, ATurnWithoutABlackMoveTellsNone) {
    Play(FourMoves);
    ASSERT_NE(TorvelViewBlackMove(), 0);
    SearchPieces = GamePieces;
    EXPECT_EQ(TorvelViewBlackMove(), 0);
}

// LastDrawn: the text last drawn at (x, y) in `colour` in a log, "" if none.
std::string LastDrawn(const std::vector<std::string>& log, int x, int y, int colour) {
    const std::string start =
        "text " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(colour) + " ";
    std::string found;
    for (const std::string& line : log) {
        if (line.starts_with(start)) found = line.substr(line.find('"') + 1, std::string::npos);
    }
    if (!found.empty()) found.pop_back();  // the closing quote
    return found;
}

// PanelMove writes a move as the view gives it in the panel's notation,
// "HG1-F3", " E7:D6".
std::string PanelMove(int move) {
    const int from = move % 100, to = move / 100 % 100, kind = move / 100000;
    std::string text = PieceLetters[kind];
    for (int square : {from, to}) {
        text += static_cast<char>('A' + square / 10 - 1);
        text += static_cast<char>('0' + square % 10);
        if (square == from) text += move / 10000 % 10 == 1 ? ':' : '-';
    }
    return text;
}

std::string LastSix(const std::string& text) {
    return text.size() < 6 ? text : text.substr(text.size() - 6);
}

// What the view tells of the panel is what the panel shows after each
// White move of tests/data/game1.script (its twelfth refused, so nothing
// changes there; the fourth answered by a capture): White's move, the values as
// written (the "Value:" worked out again from the position before Black's
// move).
TEST_F(GameViewTest, ThePanelsMovesAndValuesAreTheOnesItShows) {
    std::ifstream file(std::string(TORVEL_SOURCE_DIR) + "/tests/data/game1.script");
    std::string script;
    int played = 0;
    for (std::string line; std::getline(file, line) && played < 14;) {
        if (line.empty() || line[0] == '#' || line == "esc") continue;
        script += line + "\n";
        ++played;
        const std::vector<std::string> log = RunnerLog(ScriptInputs(script));
        SCOPED_TRACE("after move line " + std::to_string(played));
        const auto before = std::make_unique<ProgramState>(State);
        const std::string value = LastDrawn(log, 520, 267, 12),
                          expected = LastDrawn(log, 520, 294, 12);
        ASSERT_FALSE(value.empty());
        EXPECT_EQ(TorvelViewValue(), std::lround(std::stod(value) * 100)) << value;
        EXPECT_EQ(TorvelViewExpectedValue(), std::lround(std::stod(expected) * 100)) << expected;
        EXPECT_EQ(PanelMove(TorvelViewWhiteMove()), LastSix(LastDrawn(log, 480, 207, 15)));
        EXPECT_EQ(std::memcmp(before.get(), &State, sizeof State), 0)
            << "the state is put back whole";
    }
    EXPECT_EQ(played, 14);
}

// Before the computer's first move there is nothing to tell; nor a value
// after a turn without a Black move.
TEST_F(GameViewTest, NoValuesBeforeTheFirstMoveNorAfterATurnWithoutOne) {
    Play({Right, Enter, Up});
    EXPECT_EQ(TorvelViewValue(), TorvelViewNoValue);
    EXPECT_EQ(TorvelViewExpectedValue(), TorvelViewNoValue);
    EXPECT_EQ(TorvelViewWhiteMove(), 0);
    Play(FourMoves);
    EXPECT_NE(TorvelViewValue(), TorvelViewNoValue);
    SearchPieces = GamePieces;  // as a turn in which Black had no move leaves them
    EXPECT_EQ(TorvelViewValue(), TorvelViewNoValue);
    EXPECT_EQ(TorvelViewExpectedValue(), TorvelViewNoValue);
}

}  // namespace
