// torvel FILE with a PGN game: it goes on as the clicks of its White moves,
// or is refused with its move named.
#include "app/desktop/game_opening.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/game_pgn.h"
#include "support/temp_folder.h"

namespace {

class GameOpeningTest : public TempFolderTest {
  protected:
    GameOpeningTest() : TempFolderTest("game-opening") {}
};

TEST_F(GameOpeningTest, APgnGameGoesOnAsTheClicksOfItsWhiteMoves) {
    const std::string pgn = "[Event \"Torvel game\"]\n\n1. e4 e6 2. d4 b6 *\n";
    std::string recording, problem;
    ASSERT_TRUE(OpenGameFile(Write("game.pgn", pgn), recording, problem)) << problem;
    EXPECT_EQ(recording, std::string(PgnScriptHeader) + "click e2 click e4\nclick d2 click d4\n");

    const std::string wrong = "[Event \"Torvel game\"]\n\n1. e4 e6 2. d4 b5 *\n";
    EXPECT_FALSE(OpenGameFile(Write("wrong.pgn", wrong), recording, problem));
    EXPECT_NE(problem.find("wrong.pgn: move 2: the computer plays b6 here, the file has b5"),
              std::string::npos)
        << problem;
}

}  // namespace
