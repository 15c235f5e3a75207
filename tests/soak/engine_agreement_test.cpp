// The xboard engine against the game: over the soak test's random games
// (its seeds and settings), every move the engine plays is the move the game
// itself played on the runner's session after the same White moves.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/session.h"
#include "backends/headless/headless_backend.h"
#include "play/program.h"
#include "script/key_script.h"
#include "soak/screen_check.h"
#include "soak/soak_player.h"
#include "support/child_process.h"
#include "support/play_from_start_up.h"

namespace {

// Coordinates of a recorded move: e2e4.
std::string Coordinates(const RecordedMove& move) {
    return {static_cast<char>('a' + move.FromX - 1), static_cast<char>('0' + move.FromY),
            static_cast<char>('a' + move.ToX - 1), static_cast<char>('0' + move.ToY)};
}

struct GameMovePair {
    std::string White, Black;  // Black empty when Black had no answer
};

class QuietFront : public SessionFront {
  public:
    void ShowNotice(const char*) override {}
    void FlashNotice(const char*, int) override {}
    void Tell(const std::string&) override {}
};

// GameMoves: the moves of the game the keys play, from the game's record as
// the runner's session keeps it.
std::vector<GameMovePair> GameMoves(const std::string& script) {
    std::vector<PlayerInput> inputs;
    KeyScriptError error;
    EXPECT_TRUE(ParseKeyScript(script, inputs, error)) << error.Message();
    HeadlessBackend machine;
    QuietFront front;
    Session session(machine, front);
    machine.SetInputs(inputs);
    session.Use();
    PlayFromStartUp();
    std::vector<GameMovePair> pairs;
    const GameRecord& record = session.Record();
    for (size_t i = 0; i < record.Moves(); ++i) {
        const ::MovePair& pair = record.Pair(i);
        pairs.push_back({Coordinates(pair.White),
                         pair.Black.Played() ? Coordinates(pair.Black) : std::string()});
    }
    return pairs;
}

long long KeysToPlay() {
    const char* text = std::getenv("TORVEL_SOAK_KEYS");
    const long long keys = text != nullptr ? std::atoll(text) : 0;
    return keys > 0 ? keys : 30000;
}

TEST(EngineAgreement, EveryEngineMoveIsTheGamesOwnChoice) {
    BoardPictures pictures;
    pictures.Capture();
    SoakPlayer player(pictures);
    SoakSettings settings;  // as the soak test's legal games
    settings.Plan = KeyPlan::LegalGames;
    settings.KeyBudget = 1000000;
    settings.MaxTurns = 150;
    settings.NoisePercent = 15;
    SoakStats stats;
    long long compared = 0;
    for (uint64_t game = 0; stats.Keys < KeysToPlay(); ++game) {
        settings.Seed = 20240601ULL * 1000003 + game;
        ASSERT_EQ(player.PlayGame(settings, stats), "") << "seed " << settings.Seed;
        const std::vector<GameMovePair> pairs = GameMoves(FormatKeyScript(player.KeysGiven()));
        std::string input = "xboard\nprotover 2\nnew\nvariant torvel\n";
        std::vector<std::string> expected;
        for (const GameMovePair& pair : pairs) {
            if (pair.Black.empty()) break;  // a pass, which the protocol cannot say
            // In force mode and then "go", so that the engine also plays on
            // after a king is taken (it claims the game, the game goes on).
            input += "force\nusermove " + pair.White + "\ngo\n";
            expected.push_back("move " + pair.Black);
        }
        input += "quit\n";
        ChildOptions options;
        options.Input = input;
        const ChildRun engine = RunChild(TORVEL_HEADLESS_BIN, {"--xboard"}, options);
        ASSERT_EQ(engine.Status, 0) << engine.Err;
        std::vector<std::string> played;
        for (const std::string& line : engine.OutLines())
            if (line.rfind("move ", 0) == 0 || line.rfind("Illegal", 0) == 0 ||
                line.rfind("Error", 0) == 0)
                played.push_back(line);
        ASSERT_EQ(played, expected) << "seed " << settings.Seed;
        compared += static_cast<long long>(expected.size());
    }
    std::printf("engine agreement: %lld games, %lld Black moves compared\n", stats.Games, compared);
    EXPECT_GT(compared, 100);
}

}  // namespace
