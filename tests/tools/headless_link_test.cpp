// torvel-headless --link: the link of a game, which replays (a click on each
// of its moves' squares) to the screen of the game at its last move.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "script/game_link.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class HeadlessLinkTest : public TempFolderTest {
  protected:
    HeadlessLinkTest() : TempFolderTest("torvel-link") {}

    ChildRun Headless(const std::vector<std::string>& args) {
        ChildRun run = RunChild(TORVEL_HEADLESS_BIN, args);
        EXPECT_NE(run.Status, 127) << "cannot start " << TORVEL_HEADLESS_BIN;
        return run;
    }
    // ScreenOf: the runner's final screen of `script`, as PNG bytes.
    std::string ScreenOf(const std::string& script) {
        const fs::path png = folder / "screen.png";
        fs::remove(png);
        const ChildRun r = Headless({"--png", png.string(), Write("screen", script).string()});
        EXPECT_EQ(r.Status, 0) << r.Err;
        return ReadWholeFile(png.string());
    }
};

std::string GameOne() {
    std::ifstream file(std::string(TORVEL_SOURCE_DIR) + "/tests/data/game1.script");
    std::string script, line;
    while (std::getline(file, line)) {
        if (line != "esc") script += line + "\n";
    }
    return script;
}

// Each game ends at a wait after a move (or at start-up): its link, read
// back and clicked, gives the same screen.
TEST_F(HeadlessLinkTest, TheLinkReplaysToTheGamesScreen) {
    const struct {
        const char* Name;
        std::string Script;
        size_t Moves;
    } games[] = {
        {"start-up", "", 0},
        {"one move", "click e2 click e4\n", 1},
        {"game1, a refused move among its 13", GameOne(), 13},
        {"a king taken", "click e2 click e4 click e1 click e2 click e2 click e3\n", 3},
        {"after takebacks",
         "click e2 click e4 click d2 click d4 takeback click g1 click f3 click b1 click c3 "
         "takeback\n",
         2},
    };
    for (const auto& game : games) {
        SCOPED_TRACE(game.Name);
        const ChildRun r = Headless(
            {"--link", "https://example.org/torvel/", Write("game", game.Script).string()});
        ASSERT_EQ(r.Status, 0) << r.Err;
        ASSERT_EQ(r.OutLines().size(), 1u) << r.Out;
        const std::string link = r.OutLines()[0];
        const std::string page = "https://example.org/torvel/#";
        ASSERT_EQ(link.rfind(page, 0), 0u) << link;
        std::vector<SquareMove> moves;
        std::string problem;
        ASSERT_TRUE(ReadGameLinkFragment(link.substr(page.size()), moves, problem)) << problem;
        EXPECT_EQ(moves.size(), game.Moves);
        EXPECT_TRUE(ScreenOf(GameLinkScript(moves)) == ScreenOf(game.Script))
            << "the link's game shows another screen";
        EXPECT_LE(link.size(), page.size() + 1 + (12 * game.Moves + 7) / 8 * 4 / 3 + 4);
    }
}

// The page's own fragment goes; a bad address is refused before the game.
TEST_F(HeadlessLinkTest, TheAddressIsThePagesAndChecked) {
    const fs::path script = Write("game", "click e2 click e4\n");
    ChildRun r = Headless({"--link", "https://example.org/t/?a=1#old", script.string()});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "https://example.org/t/?a=1#1McDy5w\n");
    for (const char* bad : {"example.org/torvel", "ftp://example.org/", "https://", "http://a b/",
                            "https://a/\"x\"", "javascript:alert(1)"}) {
        r = Headless({"--link", bad, script.string()});
        EXPECT_EQ(r.Status, 2) << bad;
        EXPECT_EQ(r.Out, "") << bad;
        EXPECT_NE(r.Err.find("--link needs the page's address"), std::string::npos) << r.Err;
    }
    r = Headless({"--link", "https://example.org/", "--moves", script.string()});
    EXPECT_EQ(r.Status, 2);
}

}  // namespace
