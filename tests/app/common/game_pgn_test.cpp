// PGN and FEN of the game's record: games written whole, a PGN read back
// to the game it came from, bad ones refused with the move or line named
// and the game shown left as it was.
#include "app/common/game_pgn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/common/session.h"
#include "backends/headless/headless_backend.h"
#include "support/played_game.h"
#include "support/quiet_front.h"

namespace {

// Played: a game of some inputs on a session, as torvel-headless plays it.
struct Played {
    // The texts carry a fixed date, so equal games give equal PGN whatever day the test runs.
    std::string Pgn, Fen;
    // The pixels copied byte for byte, since the next game draws over the shared graphics.
    std::vector<uint8_t> Screen;
};

// Scripts and inputs read back from a PGN both go through here, each on a new machine and session,
// so their results can be compared directly. Everything returned is a copy and outlives the
// session.
Played Play(const std::vector<PlayerInput>& inputs) {
    HeadlessBackend machine;
    QuietFront front;
    Session session(machine, front);
    PlayOnSession(session, machine, inputs);
    // The end of the copied range is reckoned with sizeof, which is right only while a pixel is
    // one byte.
    const auto& p = Graphics().Pixels;
    return {GamePgn(session.Record(), "2027.01.03"), PositionFen(session.Record()),
            std::vector<uint8_t>(&p[0][0], &p[0][0] + sizeof p)};
}

// The tags that come before Result. Result differs from case to case, so the test puts it between
// this text and Rules.
const char Tags[] =
    "[Event \"Torvel game\"]\n[Site \"?\"]\n[Date \"2027.01.03\"]\n[Round \"-\"]\n"
    "[White \"Player\"]\n[Black \"Torvel 1.0\"]\n";
// Ends without a line break, because the move text follows on the same line, starting with a
// space.
const char Rules[] =
    "[Variant \"Torvel\"]\n\n"
    "{Torvel's rules: no castling, no en passant, no promotion, no check; Black's\n"
    "pawns step one square at a time; a king is captured like any other piece, and\n"
    "the game goes on.}";

// The expected comments hold the search's own values and lines, so a change to how Black searches
// or evaluates changes these texts too. The FENs show the counters: after one pair the full-move
// number is 2, and after the capture on e3 in the third pair it is 4 with the clock at 0.
TEST(GamePgn, TheGameWrittenWhole) {
    const struct {
        const char* Name;
        const char* Script;
        const char* Result;
        const char* Moves;
        const char* Fen;
    } cases[] = {
        {"no move yet", "up", "*", " *\n", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1"},
        {"one pair, the computer's comments after its move", "click e2 click e4", "*",
         " 1. e4 e6 {Value: -0.30; Exp. Value: -0.12; Movement: 1...\n"
         "E7-E6 2. D2-D4 B7-B5} *\n",
         "rnbqkbnr/pppp1ppp/4p3/8/4P3/8/PPPP1PPP/RNBQKBNR w - - 0 2"},
        {"White's king taken: 0-1, told after the move, the clock at the capture",
         "click e2 click e4 click e1 click e2 click e2 click e3", "0-1",
         " 1. e4 e6 {Value: -0.30; Exp. Value: -0.12; Movement: 1...\n"
         "E7-E6 2. D2-D4 B7-B5} 2. Ke2 Qg5 {Value: 0.30; Exp. Value: 0.23; Movement: 2...\n"
         "QD8-G5 3. H2-H4 A7-A5} 3. Ke3 Qxe3 {Value: 0.22; Exp. Value: 140.14; Movement:\n"
         "3... QG5:E3 4. D2:E3 B7-B5} {king taken} 0-1\n",
         "rnb1kbnr/pppp1ppp/4p3/8/4P3/4q3/PPPP1PPP/RNBQ1BNR w - - 0 4"},
        // 3. Nc3 d4 4. Nb1 Qd5: two half-moves since the pawn's.
        {"the half-move clock counts from the last pawn move",
         "click g1 click f3 click f3 click g1 click b1 click c3 click c3 click b1", "*", nullptr,
         "rnb1kbnr/ppp1pppp/8/3q4/3p4/8/PPPPPPPP/RNBQKBNR w - - 2 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const Played played = Play(ScriptInputs(c.Script));
        // A case with no move text checks the FEN alone.
        if (c.Moves != nullptr) {
            EXPECT_EQ(played.Pgn,
                      std::string(Tags) + "[Result \"" + c.Result + "\"]\n" + Rules + c.Moves);
        }
        EXPECT_EQ(played.Fen, c.Fen);
    }
}

// GameOne: tests/data/game1.script without its Esc, so that the game waits
// for a key after its last move, as a game read back does.
std::string GameOne() {
    std::ifstream file(std::string(TORVEL_SOURCE_DIR) + "/tests/data/game1.script");
    std::string text;
    // A file that cannot be opened gives an empty script, as the first getline fails.
    for (std::string line; std::getline(file, line);) {
        if (line != "esc") text += line + "\n";
    }
    return text;
}

// Goes full circle: a script is played and written as PGN, the PGN is turned into inputs, and
// those are played again. Black's moves are not inputs but are searched anew, so the two games
// agree only if the search repeats itself.
TEST(GamePgn, ReadBackItReplaysToTheSameScreen) {
    const Played game = Play(ScriptInputs(GameOne()));
    std::vector<PlayerInput> inputs;
    std::string problem;
    ASSERT_TRUE(PgnInputs(game.Pgn, inputs, problem)) << problem;
    const Played again = Play(inputs);
    // The PGN includes the computer's comments, so this compares its values and expected lines as
    // well as the moves.
    EXPECT_EQ(again.Pgn, game.Pgn);
    // Compared inside EXPECT_TRUE, so a failure prints the short message and not the pixel bytes.
    EXPECT_TRUE(again.Screen == game.Screen) << "the screens differ";
    std::string script;
    ASSERT_TRUE(PgnToScript(game.Pgn, script, problem)) << problem;
    // Each White move becomes two clicks, origin then destination. Black's replies leave no line,
    // which is why d2 follows straight after e4.
    EXPECT_TRUE(script.starts_with("click e2 click e4\nclick d2 click d4\nclick f1 click b5\n"))
        << script;
}

// A file from elsewhere: annotations, a variation, another program's tags
// and check marks are passed over.
TEST(GamePgn, AnotherProgramsFileIsRead) {
    std::vector<PlayerInput> inputs;
    std::string problem;
    EXPECT_TRUE(
        PgnInputs("[Event \"?\"]\n[FEN \"x\"]\n\n1. e4! $1 (1. d4 d5) e6 ; the answer\n"
                  "2. d4+ b6 *\n",
                  inputs, problem))
        << problem;
    // Two White moves of two clicks each. The d4 inside the variation would add more if it were
    // read as a move, and Black's e6 and b6 add none. They must still be the replies the computer
    // really gives, or the file is refused.
    EXPECT_EQ(inputs.size(), 4u);
}

TEST(GamePgn, ABadFileIsRefusedWithItsMoveOrLineAndTheGameLeftAsItWas) {
    const std::string first = "[Event \"Torvel game\"]\n\n1. e4 e6 2. d4 b6 ";
    const struct {
        const char* Name;
        // A std::string and not a char pointer, because the binary case contains a zero byte: its
        // length of 8 is given outright, five characters of "1. e4" and three bytes after them.
        std::string Text;
        const char* Problem;
    } cases[] = {
        {"a move the rules refuse", "1. e5 *", "move 1: e5 is not a legal move here (line 1)"},
        {"a pawn's double step past a piece", "1. Nc3 e6 2. c4 *",
         "move 2: c4 is not a legal move here (line 1)"},
        {"Black's move not the computer's", first + "3. Nf3 Nf6 *",
         "move 3: the computer plays Bb7 here, the file has Nf6"},
        {"cut short in a comment", first + "3. Nf3 {the kni", "line 3: a comment is not closed"},
        {"cut short after a move", first + "3. Nf", "line 3: the game has no end"},
        {"a binary file", std::string("1. e4\0\x01\x02", 8), "line 1: this is no PGN file"},
        {"a move number out of turn", "1. e4 e6 3. d4 *",
         "line 1: move number 3. where 2. was due"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The game as it stands: some moves played, the screen drawn.
        Play(ScriptInputs("click e2 click e4"));
        // Taken after Play has returned, so the copy holds the shared state just as that game left
        // it.
        const auto state = std::make_unique<ProgramState>(State);
        // Static, so the whole screen is kept off the stack; it is assigned afresh for each case.
        static GraphicsState screen;
        screen = Graphics();
        std::vector<PlayerInput> inputs;
        std::string problem;
        EXPECT_FALSE(PgnInputs(c.Text, inputs, problem));
        // Finding the text at position 0 makes this a test of the beginning only, so a message may
        // go on after the expected words.
        EXPECT_EQ(problem.rfind(c.Problem, 0), 0u) << problem;
        // The whole state is compared as bytes, so a change to any field shows. Naming the
        // computer's own move in a refusal takes a search, and that must leave no trace here.
        EXPECT_EQ(std::memcmp(state.get(), &State, sizeof State), 0) << "the game changed";
        EXPECT_EQ(std::memcmp(&screen, &Graphics(), sizeof screen), 0) << "the screen changed";
    }
}

}  // namespace
