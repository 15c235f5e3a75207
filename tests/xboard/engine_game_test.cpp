// The game as the engine plays it: takebacks put the whole state back, and
// the search's improvements are heard, also in a turn that records none.
#include "xboard/engine_game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class Heard : public ThinkingWatcher {
  public:
    void Improved(const ThinkingLine& line) override { Lines.push_back(line); }
    std::vector<ThinkingLine> Lines;
};

TEST(EngineGame, TakingBackPutsTheWholeStateBack) {
    EngineGame game;
    const ProgramState start = State;
    RuleMove played;
    ASSERT_TRUE(game.Play({5, 2, 5, 4, '\0'}, played));
    const ProgramState afterWhite = State;
    ASSERT_TRUE(game.PlayBlackTurn(played, nullptr));
    ASSERT_TRUE(game.Play({4, 2, 4, 4, '\0'}, played));
    EXPECT_EQ(game.MovesPlayed(), 3);
    ASSERT_TRUE(game.TakeBack());
    ASSERT_TRUE(game.TakeBack());
    EXPECT_EQ(std::memcmp(&State, &afterWhite, sizeof State), 0);
    EXPECT_EQ(game.SideToMove(), BlackSide);
    ASSERT_TRUE(game.TakeBack());
    EXPECT_EQ(std::memcmp(&State, &start, sizeof State), 0);
    EXPECT_FALSE(game.TakeBack());
}

TEST(EngineGame, ThinkingRisesToTheMovePlayed) {
    EngineGame game;
    Heard heard;
    RuleMove played;
    ASSERT_TRUE(game.Play({5, 2, 5, 4, '\0'}, played));
    ASSERT_TRUE(game.PlayBlackTurn(played, &heard));
    ASSERT_FALSE(heard.Lines.empty());
    for (size_t i = 1; i < heard.Lines.size(); ++i)
        EXPECT_GT(heard.Lines[i].Value, heard.Lines[i - 1].Value);
    EXPECT_EQ(heard.Lines.back().Value, RootBest);
    EXPECT_EQ(MoveText(heard.Lines.back().Line[0]), MoveText(played));
}

TEST(EngineGame, ATurnThatRecordsNothingIsHeardOnceWithItsMove) {
    // Without a Black pawn every follow-up is -300: no candidate beats
    // -125, and the search plays its first one of the highest value.
    EngineGame game;
    FenPosition position;
    std::string problem;
    ASSERT_TRUE(ReadFen("4k3/8/8/8/8/8/3q4/4K3 b - - 0 1", position, problem)) << problem;
    game.SetPosition(position);
    const std::string first = MoveText(BlackMoves().front());
    Heard heard;
    RuleMove played;
    ASSERT_TRUE(game.PlayBlackTurn(played, &heard));
    ASSERT_EQ(heard.Lines.size(), 1u);
    EXPECT_EQ(heard.Lines[0].Value, -300.0);
    EXPECT_EQ(MoveText(heard.Lines[0].Line[0]), MoveText(played));
    EXPECT_EQ(MoveText(played), first) << "all valued alike, the first candidate is played";
}

}  // namespace
