// Looking back through the game on the session: the screen after each move
// is the one the game showed then, pixel for pixel (the runner's on the
// script cut there); no key reaches the game meanwhile; coming back puts the
// game back as it stands, to play on as if nothing had happened.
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

using Screen = std::vector<uint8_t>;

Screen Shown() {
    const auto& p = Graphics().Pixels;
    return Screen(&p[0][0], &p[0][0] + sizeof p);
}

// Watcher: the machine under the session, keeping the screen and the state
// at each input asked for.
class Watcher : public HeadlessBackend {
  public:
    PlayerInput NextInput() override {
        Screens.push_back(Shown());
        States.push_back(std::make_unique<ProgramState>(State));
        return HeadlessBackend::NextInput();
    }
    std::vector<Screen> Screens;
    std::vector<std::unique_ptr<ProgramState>> States;
};

struct Reviewed {
    std::vector<Screen> Screens;  // at each input asked for
    std::vector<std::string> Told;
    Screen Final;
    std::unique_ptr<ProgramState> FinalState;
};

class ToldFront : public QuietFront {
  public:
    void Reviewing(int move, int moves) override {
        Told.push_back(std::to_string(move) + " of " + std::to_string(moves));
    }
    std::vector<std::string> Told;
};

Reviewed OnSession(const std::vector<PlayerInput>& inputs) {
    Watcher machine;
    ToldFront front;
    Session session(machine, front);
    PlayOnSession(session, machine, inputs);
    return {std::move(machine.Screens), front.Told, Shown(), std::make_unique<ProgramState>(State)};
}

Screen Plainly(const std::vector<PlayerInput>& inputs) {
    HeadlessGame game;
    game.Machine.SetInputs(inputs);
    game.Use();
    PlayFromStartUp();
    return Shown();
}

// The lines of tests/data/game1.script up to the wait after `moves` moves
// (its twelfth line is refused, and goes with the thirteenth).
std::string GameOneTo(size_t moves) {
    std::ifstream file(std::string(TORVEL_SOURCE_DIR) + "/tests/data/game1.script");
    std::string script;
    size_t lines = 0;
    const size_t wanted = moves >= 12 ? moves + 1 : moves;
    for (std::string line; std::getline(file, line) && lines < wanted;) {
        if (line.empty() || line[0] == '#' || line == "esc") continue;
        script += line + "\n";
        ++lines;
    }
    return script;
}

TEST(Review, EachMoveShowsTheScreenOfTheGameCutThere) {
    const size_t moves = 13;
    std::vector<PlayerInput> inputs = ScriptInputs(GameOneTo(moves));
    const size_t played = inputs.size();
    for (int move = 0; move < static_cast<int>(moves); ++move) {
        inputs.push_back(PlayerInput::Review(move));
    }
    // Back, then once more to a move before a kept copy's mark and past one.
    inputs.push_back(PlayerInput::Review(-1));
    inputs.push_back(PlayerInput::Review(9));
    inputs.push_back(PlayerInput::Review(2));
    const Reviewed reviewed = OnSession(inputs);
    for (size_t move = 0; move < moves; ++move) {
        SCOPED_TRACE("move " + std::to_string(move));
        // The screen when the input after the review is asked for.
        EXPECT_TRUE(reviewed.Screens[played + move + 1] == Plainly(ScriptInputs(GameOneTo(move))));
    }
    EXPECT_TRUE(reviewed.Screens[played + moves + 1] == reviewed.Screens[played]) << "back";
    EXPECT_TRUE(reviewed.Screens[played + moves + 2] == Plainly(ScriptInputs(GameOneTo(9))));
    EXPECT_TRUE(reviewed.Screens[played + moves + 3] == Plainly(ScriptInputs(GameOneTo(2))));
    ASSERT_GE(reviewed.Told.size(), 3u);
    EXPECT_EQ(reviewed.Told[0], "0 of 13");
    EXPECT_EQ(reviewed.Told[13], "-1 of 13");
}

// Keys and clicks while the game is looked back at do nothing; coming back
// leaves the game, state and screen, as if it had not been looked back at,
// and it plays on alike, to be looked back at again.
TEST(Review, NoKeyReachesTheGameAndComingBackPutsItBack) {
    const std::string game = GameOneTo(5) + "up right";
    std::vector<PlayerInput> inputs = ScriptInputs(game);
    inputs.push_back(PlayerInput::Review(3));
    for (const PlayerInput& input : ScriptInputs("up up enter click e2 click e4")) {
        inputs.push_back(input);
    }
    inputs.push_back(PlayerInput::Review(1));
    inputs.push_back(PlayerInput::Review(-1));
    const std::string more = " click g1 click f3 click b1 click c3 up";
    for (const PlayerInput& input : ScriptInputs(more)) inputs.push_back(input);
    const size_t sixth = inputs.size();
    inputs.push_back(PlayerInput::Review(6));
    inputs.push_back(PlayerInput::Review(-1));
    const Reviewed reviewed = OnSession(inputs);
    EXPECT_TRUE(reviewed.Screens[sixth + 1] == Plainly(ScriptInputs(game + " click g1 click f3")))
        << "move 6 looked back at";
    HeadlessGame plain;
    plain.Machine.SetInputs(ScriptInputs(game + more));
    plain.Use();
    PlayFromStartUp();
    EXPECT_TRUE(reviewed.Final == Shown()) << "the screens differ";
    EXPECT_EQ(std::memcmp(reviewed.FinalState.get(), &State, sizeof State), 0)
        << "the states differ";
}

// A new game or a takeback while looking back is the game's as it stands.
TEST(Review, ATakebackWhileLookingBackTakesBackTheGameAsItStands) {
    std::vector<PlayerInput> inputs = ScriptInputs(GameOneTo(4));
    inputs.push_back(PlayerInput::Review(1));
    inputs.push_back(PlayerInput::TakeBack());
    const Reviewed reviewed = OnSession(inputs);
    EXPECT_TRUE(reviewed.Final == Plainly(ScriptInputs(GameOneTo(3))));
}

}  // namespace
