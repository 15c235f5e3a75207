// The game in words, as the session tells its narrator at each wait.
#include "app/common/narration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/session.h"
#include "backends/headless/headless_backend.h"
#include "support/played_game.h"
#include "support/quiet_front.h"

namespace {

using Lines = std::vector<std::string>;

// Heard: every line said, answers marked "! ".
struct Heard : NarrationSink {
    void Speak(const std::string& text, bool answer) override {
        All.push_back((answer ? "! " : "") + text);
    }
    Lines All;
};

// Told: what the narrator says over the game of `script` from start-up;
// `replayed` is given first, as a game read back.
Lines Told(const std::string& script, const std::string& replayed = "") {
    Heard heard;
    Narrator narrator(heard);
    HeadlessBackend machine;
    QuietFront front;
    Session session(machine, front);
    session.Narrate(&narrator);
    if (!replayed.empty()) session.Replay(ScriptInputs(replayed));
    machine.SetInputs(ScriptInputs(script));
    machine.TellEndTo(&session.Log());
    session.Use();
    PlayFromStartUp();
    return heard.All;
}

const char E4[] = "right right right right enter up up enter\n";  // e2-e4, answered e7-e6
const char D4[] = "left down down enter up up enter\n";           // d2-d4, answered b7-b6

TEST(Narration, TheCursorAndThePieceChosenOrGivenBack) {
    const struct {
        const char* Script;
        Lines Heard;
    } cases[] = {
        {"", {"a2, white pawn"}},
        {"right", {"a2, white pawn", "b2, white pawn"}},
        {"up", {"a2, white pawn", "a3, empty"}},
        {"left", {"a2, white pawn", "a2, white pawn"}},  // at the edge: said again
        // The cursor stays: said once.
        {"right enter", {"a2, white pawn", "b2, white pawn", "white pawn on b2 chosen"}},
        {"right enter enter",
         {"a2, white pawn", "b2, white pawn", "white pawn on b2 chosen",
          "white pawn on b2 given back"}},
        {"up enter", {"a2, white pawn", "a3, empty", "no white piece on a3"}},
        {"up up up up up enter",
         {"a2, white pawn", "a3, empty", "a4, empty", "a5, empty", "a6, empty", "a7, black pawn",
          "no white piece on a7"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Told(c.Script), c.Heard) << c.Script;
}

// The computer's answer, an answer that is heard whole, with what it took.
TEST(Narration, TheComputersAnswer) {
    Lines told = Told(E4);
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told[told.size() - 2], "! Black: pawn e7 to e6");
    EXPECT_EQ(told.back(), "e4, white pawn");
    // Game one's fourth move: the bishop takes on c6 and is taken back by
    // the d-pawn.
    told = Told(std::string(E4) + D4 +
                "right right down down down enter left left left left up up up up enter\n"
                "enter right up enter\n");
    EXPECT_EQ(told[told.size() - 2], "! Black: pawn d7 takes bishop on c6");
}

TEST(Narration, ATakebackSaysWhatWentBack) {
    Lines told = Told(std::string(E4) + D4 + "takeback");
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told[told.size() - 2], "! took back your move d2 to d4 and the answer b7 to b6");
    EXPECT_EQ(told.back(), "e4, white pawn");
    // Into a game read back, whose moves were not seen played.
    told = Told("takeback", std::string(E4) + D4);
    EXPECT_EQ(told, (Lines{"d4, white pawn", "! took back your last move and its answer",
                           "e4, white pawn"}));
    // Back to start-up, where the cursor was; then nothing more to take back.
    told = Told(std::string(E4) + "takeback takeback");
    EXPECT_EQ(told[told.size() - 2], "! took back your move e2 to e4 and the answer e7 to e6");
    EXPECT_EQ(told.back(), "a2, white pawn");
}

TEST(Narration, ThePositionOnRequestAndTheLastAnswerAgain) {
    struct Heard sink;
    Narrator narrator(sink);
    HeadlessBackend machine;
    QuietFront front;
    Session session(machine, front);
    session.Narrate(&narrator);
    machine.SetInputs(ScriptInputs(std::string(E4) + "up"));
    session.Use();
    PlayFromStartUp();
    narrator.AskPosition();
    EXPECT_EQ(sink.All.back(),
              "! White: king e1; queen d1; rooks a1, h1; bishops c1, f1; knights b1, g1; pawns a2, "
              "b2, c2, d2, e4, f2, g2, h2. Black: king e8; queen d8; rooks a8, h8; bishops c8, f8; "
              "knights b8, g8; pawns a7, b7, c7, d7, e6, f7, g7, h7. Choosing a piece; the cursor "
              "on e5.");
    narrator.RepeatLast();
    EXPECT_EQ(sink.All.back(), sink.All[sink.All.size() - 2]);
    // A piece chosen is the choice; a king gone is said taken.
    ResetProgramState();
    PlaceInitialPieces();
    GamePieces[BlackSide][13].Kind = Captured;
    InputMode = ChoosingDestination;
    SelectedSlot = 7;  // the g-pawn
    CursorX = 7;
    CursorY = 3;
    const std::string words = PositionWords();
    EXPECT_NE(words.find("Black: king taken; queen d8"), std::string::npos) << words;
    EXPECT_NE(words.find("Choosing a destination for the white pawn on g2; the cursor on g3."),
              std::string::npos)
        << words;
}

// The event log's keys of a game on a session: what the game read.
Lines GameKeys(const std::string& script, Lines* heard = nullptr) {
    struct Sink : EventSink {
        void Event(const char* line) override {
            if (std::string(line).rfind("key ", 0) == 0) All.emplace_back(line);
        }
        Lines All;
    } sink;
    Heard said;
    Narrator narrator(said);
    HeadlessBackend machine;
    QuietFront front;
    Session session(machine, front);
    session.LogEvents(&sink);
    session.Narrate(&narrator);
    machine.SetInputs(ScriptInputs(script));
    machine.TellEndTo(&session.Log());
    session.Use();
    PlayFromStartUp();
    if (heard != nullptr) *heard = said.All;
    return sink.All;
}

// A square's name typed moves the cursor there as its cursor keys; the
// game's own capital letters stay its own, and a file letter followed by
// anything else is dropped.
TEST(SquareNames, TypedMoveTheCursorAsItsKeys) {
    const struct {
        const char* Typed;
        const char* Keys;  // the same, as the game reads it
    } cases[] = {
        {"101 52", "right right right right up up"},                                // e4, from a2
        {"97 49", "down"},                                                          // a1
        {"104 56", "right right right right right right right up up up up up up"},  // h8
        {"97 50", ""},                                                      // a2: where it is
        {"101 52 100 50", "right right right right up up left down down"},  // e4, then d2
        {"72 80", "72 80"},        // capital H and P: the game's
        {"101 120 52", "120 52"},  // e, then x: dropped; 4 is read
        {"105 52", "105 52"},      // i is no file
        {"101 57", "57"},          // nor 9 a rank
        {"101 13", "enter"},       // e, then Enter
    };
    for (const auto& c : cases) EXPECT_EQ(GameKeys(c.Typed), GameKeys(c.Keys)) << c.Typed;
    // Typed, then played: the move is the one its keys make.
    EXPECT_EQ(GameKeys("101 50 enter 101 52 enter"),
              GameKeys("right right right right enter up up enter"));
}

// ? and r are the player's: the game never reads them; with a narrator
// they say the position and the last answer again.
TEST(SquareNames, QuestionMarkAndRAreNeverTheGames) {
    Lines heard;
    EXPECT_EQ(GameKeys("right 63 114 left", &heard), GameKeys("right left"));
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard[2].rfind("! White: king e1;", 0), 0u) << heard[2];
    EXPECT_EQ(heard[3], heard[2]);  // r: the last answer, the position, again
}

}  // namespace
