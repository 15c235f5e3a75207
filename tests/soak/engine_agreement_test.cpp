// The xboard engine against the game: over the soak test's random games
// (its seeds and settings), every move the engine plays is the move the game
// itself played in the runner after the same White moves.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "soak/screen_check.h"
#include "soak/soak_player.h"
#include "support/child_process.h"

namespace {

// Coordinates of a move text of the panel's list ("HG1-F3", "E4:D5"): e2e4.
std::string Coordinates(const std::string& text) {
    const std::string squares = text.substr(text.size() - 5);
    return {static_cast<char>(std::tolower(squares[0])), squares[1],
            static_cast<char>(std::tolower(squares[3])), squares[4]};
}

struct MovePair {
    std::string White, Black;  // Black empty when Black had no answer
};

// GameMoves: the moves of the game the keys play, from torvel-headless --moves.
std::vector<MovePair> GameMoves(const std::string& script) {
    ChildOptions options;
    options.Input = script;
    const ChildRun run = RunChild(TORVEL_HEADLESS_BIN, {"--moves", "-"}, options);
    EXPECT_EQ(run.Status, 0) << run.Err;
    std::vector<MovePair> pairs;
    for (const std::string& line : run.OutLines()) {
        std::istringstream words(line);
        std::string number, white, black;
        words >> number >> white >> black;
        pairs.push_back({Coordinates(white), black.empty() ? "" : Coordinates(black)});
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
        const std::vector<MovePair> pairs = GameMoves(FormatKeyScript(player.KeysGiven()));
        std::string input = "xboard\nprotover 2\nnew\nvariant torvel\n";
        std::vector<std::string> expected;
        for (const MovePair& pair : pairs) {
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
