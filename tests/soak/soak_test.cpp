// The soak test: many seeded games through the real program on a checking
// backend (SoakPlayer). TORVEL_SOAK_KEYS sets the number of keys each test
// plays (a short run by default); TORVEL_SOAK_SEED changes the games.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "soak/screen_check.h"
#include "soak/session_check.h"
#include "soak/soak_player.h"

namespace {

long long SettingOr(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    return (end != nullptr && *end == '\0' && value > 0) ? value : fallback;
}

class Soak : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        pictures = new BoardPictures;
        pictures->Capture();
    }
    static void TearDownTestSuite() {
        delete pictures;
        pictures = nullptr;
    }

    // Plays games of `settings` until `keys` keys have been read, and
    // reports the first fault with a replayable key script.
    SoakStats Play(SoakSettings settings, long long keys, const char* name) {
        SoakStats stats;
        SoakPlayer player(*pictures);
        const uint64_t seed = static_cast<uint64_t>(SettingOr("TORVEL_SOAK_SEED", 20240601));
        const auto start = std::chrono::steady_clock::now();
        for (uint64_t game = 0; stats.Keys < keys; ++game) {
            settings.Seed = seed * 1000003 + game;
            settings.KeyBudget = std::min(settings.KeyBudget, keys - stats.Keys + 1);
            std::string fault = player.PlayGame(settings, stats);
            if (!fault.empty()) {
                std::string path = std::string("soak-failure-") + name + "-" +
                                   std::to_string(settings.Seed) + ".keys";
                std::ofstream(path) << FormatKeyScript(player.KeysGiven());
                ADD_FAILURE() << name << " game seed " << settings.Seed << ": " << fault
                              << "\n  keys written to " << path;
                break;
            }
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "soak %s: %lld keys, %lld games, %lld turns, %lld refusals, %lld king captures, "
            "%lld no-pawn-move turns, %lld Black passes, fewest pieces White %d Black %d, %.1f s\n",
            name, stats.Keys, stats.Games, stats.Turns, stats.Refusals, stats.KingCaptures,
            stats.NoPawnMoveTurns, stats.BlackPasses, stats.FewestWhitePieces,
            stats.FewestBlackPieces, seconds);
        return stats;
    }

    static BoardPictures* pictures;
};

BoardPictures* Soak::pictures = nullptr;

TEST_F(Soak, RandomKeysKeepTheGameSound) {
    SoakSettings settings;
    settings.Plan = KeyPlan::RandomKeys;
    settings.KeyBudget = 6000;
    SoakStats stats = Play(settings, SettingOr("TORVEL_SOAK_KEYS", 30000), "random");
    // Random keys must also have reached both refusals and played moves.
    EXPECT_GT(stats.Turns, 0);
    EXPECT_GT(stats.Refusals, 0);
}

TEST_F(Soak, LegalGamesKeepTheGameSound) {
    SoakSettings settings;
    settings.Plan = KeyPlan::LegalGames;
    settings.KeyBudget = 1000000;
    settings.MaxTurns = 150;
    settings.NoisePercent = 15;
    SoakStats stats = Play(settings, SettingOr("TORVEL_SOAK_KEYS", 30000), "games");
    // The games must reach the positions the soak is for.
    EXPECT_GT(stats.KingCaptures, 0);
    EXPECT_GT(stats.NoPawnMoveTurns, 0);
    EXPECT_LE(stats.FewestWhitePieces, 3);
}

// Games through the session, with takebacks and new games among the keys
// and clicks, every other one read back from its store part way: every
// store, replayed plainly, comes to what the session's game showed and held.
TEST(SessionSoak, TakebacksAndNewGamesKeepEveryStoreTrue) {
    const long long inputs = SettingOr("TORVEL_SOAK_KEYS", 30000) / 2;
    const uint64_t seed = static_cast<uint64_t>(SettingOr("TORVEL_SOAK_SEED", 20240601));
    SessionCheckStats stats;
    for (uint64_t game = 0; stats.Inputs < inputs; ++game) {
        InputPlan plan;
        plan.Seed = seed * 7919 + game;
        plan.ReadBack = game % 2 == 1;
        SessionInputs played;
        const std::string fault = CheckSessionGame(plan, played, stats);
        if (!fault.empty()) {
            const std::string path = "soak-failure-session-" + std::to_string(game) + ".keys";
            std::ofstream(path) << FormatSessionScript(played);
            ADD_FAILURE() << "session game " << game << ": " << fault << "\n  inputs written to "
                          << path;
            break;
        }
    }
    std::printf(
        "soak session: %lld inputs, %lld takebacks, %lld new games, %lld checkpoints, "
        "deepest game %lld moves\n",
        stats.Inputs, stats.TakeBacks, stats.NewGames, stats.Checkpoints, stats.DeepestMoves);
    // The games must have taken moves back, and from beyond the session's
    // first kept copies (every eight moves).
    EXPECT_GT(stats.TakeBacks, 100);
    EXPECT_GT(stats.NewGames, 2);
    EXPECT_GT(stats.DeepestMoves, 17);
}

}  // namespace
