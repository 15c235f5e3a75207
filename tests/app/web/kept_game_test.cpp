#include "app/web/kept_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/web/stand_in_page.h"

namespace {

std::vector<PlayerInput> Keys(std::initializer_list<uint8_t> codes) {
    std::vector<PlayerInput> inputs;
    for (uint8_t code : codes) inputs.push_back(PlayerInput::Key(code));
    return inputs;
}

class KeptGameTest : public ::testing::Test {
  protected:
    void SetUp() override { Page() = StandInPage{}; }
    WebBackend page;
    KeptGame kept{page};
    std::string problem;
};

// Every code reads back as itself, an arrow's 0 once its second code came;
// Esc and the 0 before it are not kept. The browser keeps the game whole
// each time it grows, and only then.
TEST_F(KeptGameTest, ReadsBackAsTheKeysAdded) {
    kept.KeyRead(0);
    EXPECT_EQ(Page().Keeps, 0);
    kept.KeyRead(72);
    EXPECT_EQ(Page().Keeps, 1);
    for (uint8_t code : {13, 104, 0, 0, 0, 81, 255, 7}) kept.KeyRead(code);
    const int keeps = Page().Keeps;
    kept.KeyRead(0);
    kept.KeyRead(27);
    EXPECT_EQ(Page().Keeps, keeps);
    EXPECT_EQ(Page().Kept, kept.Text());
    std::vector<PlayerInput> inputs;
    ASSERT_TRUE(ReadKeptGame(Page().Kept, inputs, problem)) << problem;
    EXPECT_EQ(inputs, Keys({0, 72, 13, 104, 0, 0, 0, 81, 255, 7}));
    EXPECT_EQ(kept.Text().rfind(KeptGameHeader, 0), 0u);
    EXPECT_FALSE(kept.TakeProblem(problem));
}

// A game read back goes on on a line of its own, also when its last line
// had no end; a new game drops it from the browser.
TEST_F(KeptGameTest, GoesOnFromAGameReadBack) {
    kept.GoOn(std::string(KeptGameHeader) + "up\nenter");
    kept.KeyRead(13);
    std::vector<PlayerInput> inputs;
    ASSERT_TRUE(ReadKeptGame(Page().Kept, inputs, problem)) << problem;
    EXPECT_EQ(inputs, Keys({0, 72, 13, 13}));
    kept.StartAfresh();
    EXPECT_EQ(kept.Text(), "");
    EXPECT_EQ(Page().Kept, "");
}

// A takeback into a game read back holds the keys left alone; with none
// left (back to start-up) the browser keeps no game either, not the old one.
TEST_F(KeptGameTest, HoldingNoKeysKeepsNoGame) {
    kept.GoOn(std::string(KeptGameHeader) + "up\nenter\n");
    kept.HoldOnly({0, 80});
    std::vector<PlayerInput> inputs;
    ASSERT_TRUE(ReadKeptGame(Page().Kept, inputs, problem)) << problem;
    EXPECT_EQ(inputs, Keys({0, 80}));
    kept.HoldOnly({});
    EXPECT_EQ(Page().Kept, "");
    EXPECT_EQ(kept.Text(), "");
    EXPECT_FALSE(kept.TakeProblem(problem));
}

// At the limit the game is dropped whole from the browser, told once, and
// nothing is kept after it, a new game's keys neither; the game so far is
// still there to be saved as a file.
TEST_F(KeptGameTest, AGameThatNoLongerFitsIsDroppedWhole) {
    const std::string header = KeptGameHeader;
    kept.GoOn(header + std::string(MaxKeptGameBytes - header.size() - 3, '#') + "\n");
    kept.KeyRead(1);  // "1\n" fills it
    EXPECT_EQ(Page().Kept.size(), static_cast<size_t>(MaxKeptGameBytes));
    kept.KeyRead(1);
    EXPECT_EQ(Page().Kept, "");
    ASSERT_TRUE(kept.TakeProblem(problem));
    EXPECT_EQ(problem,
              "this game has grown longer than the page keeps: it goes on, but a reload of the "
              "page starts a new one; Save game keeps it as a file");
    EXPECT_FALSE(kept.TakeProblem(problem));
    EXPECT_EQ(kept.Text().size(), static_cast<size_t>(MaxKeptGameBytes) + 2);
    EXPECT_TRUE(kept.Text().ends_with("1\n1\n"));
    kept.StartAfresh();
    kept.KeyRead(13);
    EXPECT_EQ(Page().Kept, "");
    EXPECT_FALSE(kept.TakeProblem(problem));
}

// Past what the program holds, a game the browser no longer keeps is held
// no more either, and says so; a new game is held again.
TEST_F(KeptGameTest, AGameLongerThanTheProgramHoldsIsDropped) {
    const std::string header = KeptGameHeader;
    kept.GoOn(header + std::string(MaxHeldGameBytes - header.size() - 3, '#') + "\n");
    kept.KeyRead(1);
    EXPECT_FALSE(kept.TooLong());
    EXPECT_EQ(kept.Text().size(), static_cast<size_t>(MaxHeldGameBytes));
    kept.KeyRead(1);
    EXPECT_TRUE(kept.TooLong());
    EXPECT_EQ(kept.Text(), "");
    kept.KeyRead(13);
    EXPECT_EQ(kept.Text(), "");
    kept.StartAfresh();
    kept.KeyRead(13);
    EXPECT_FALSE(kept.TooLong());
    EXPECT_EQ(kept.Text(), header + "enter\n");
}

}  // namespace
