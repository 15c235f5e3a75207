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
// had no end.
TEST_F(KeptGameTest, GoesOnFromAGameReadBack) {
    kept.GoOn(std::string(KeptGameHeader) + "up\nenter");
    kept.KeyRead(13);
    std::vector<PlayerInput> inputs;
    ASSERT_TRUE(ReadKeptGame(Page().Kept, inputs, problem)) << problem;
    EXPECT_EQ(inputs, Keys({0, 72, 13, 13}));
}

// A new game leaves the game before it in the browser, however many times
// it is begun again, until a move is played in it: then the game before
// goes to the recent games, and the new one is kept with how it stands.
TEST_F(KeptGameTest, ANewGameReplacesTheOneBeforeAtItsFirstMove) {
    const std::string header = KeptGameHeader;
    kept.GoOn(header + "up\nenter\n");
    kept.GameWaits({2, 0});
    const std::string old = Page().Kept;
    EXPECT_EQ(Page().KeptMoves, 2);
    EXPECT_FALSE(kept.HoldsGameBefore());
    kept.StartAfresh();
    for (int again = 0; again < 2; ++again) {
        for (uint8_t code : {0, 80, 13}) kept.KeyRead(code);
        kept.GameWaits({0, 0});
        EXPECT_EQ(kept.Text(), header + "down\nenter\n");
        EXPECT_EQ(Page().Kept, old);
        EXPECT_TRUE(kept.HoldsGameBefore());
        if (again == 0) kept.StartAfresh();
    }
    kept.KeyRead(13);
    EXPECT_EQ(Page().Kept, old) << "kept at the wait after the move, not at its key";
    kept.GameWaits({1, 2});
    EXPECT_EQ(Page().Recent, std::vector<std::string>{old});
    EXPECT_EQ(Page().Kept, header + "down\nenter\nenter\n");
    EXPECT_EQ(Page().KeptMoves, 1);
    EXPECT_EQ(Page().KeptKings, 2);
    EXPECT_FALSE(kept.HoldsGameBefore());
    // From then on it is kept key by key, and again when it stands otherwise.
    const int keeps = Page().Keeps;
    kept.GameWaits({1, 2});
    EXPECT_EQ(Page().Keeps, keeps);
    kept.GameWaits({2, 3});
    EXPECT_EQ(Page().Keeps, keeps + 1);
    EXPECT_EQ(Page().KeptKings, 3);
    EXPECT_EQ(Page().Recent.size(), 1u);
}

// A new game on a page that kept none holds no game before; a game never
// kept (its first key not yet read) is none either.
TEST_F(KeptGameTest, ANewGameWithNoGameBeforeHoldsNone) {
    kept.Hold(false);
    EXPECT_FALSE(kept.HoldsGameBefore());
    kept.StartAfresh();
    EXPECT_FALSE(kept.HoldsGameBefore());
    kept.KeyRead(13);
    kept.GameWaits({1, 0});
    EXPECT_EQ(Page().Recent, std::vector<std::string>{});
    EXPECT_EQ(Page().Kept, std::string(KeptGameHeader) + "enter\n");
    kept.Hold(true);
    EXPECT_TRUE(kept.HoldsGameBefore());
}

// Storage full at the new game's first move: the game before stays in the
// browser, untouched, and the player is told the new one is not kept.
TEST_F(KeptGameTest, StorageFullAtTheFirstMoveLeavesTheGameBefore) {
    Page().Kept = std::string(KeptGameHeader) + "up\n";
    kept.GoOn(Page().Kept);
    kept.StartAfresh();
    kept.KeyRead(13);
    Page().StorageFull = true;
    kept.GameWaits({1, 0});
    EXPECT_EQ(Page().Kept, std::string(KeptGameHeader) + "up\n");
    EXPECT_EQ(Page().Recent, std::vector<std::string>{});
    ASSERT_TRUE(kept.TakeProblem(problem));
    EXPECT_EQ(problem.rfind("the browser's storage is full: it goes on", 0), 0u) << problem;
    EXPECT_EQ(kept.Text(), std::string(KeptGameHeader) + "enter\n") << "still there to be saved";
}

// Storage full in the middle of a game: what the browser holds of it stays,
// to go back to, and the player is told it is kept no further.
TEST_F(KeptGameTest, StorageFullKeepsWhatWasKept) {
    Page().Kept = std::string(KeptGameHeader) + "up\n";
    kept.GoOn(Page().Kept);
    kept.KeyRead(13);
    const std::string held = Page().Kept;
    Page().StorageFull = true;
    kept.KeyRead(13);
    EXPECT_EQ(Page().Kept, held);
    ASSERT_TRUE(kept.TakeProblem(problem));
    EXPECT_EQ(
        problem,
        "the browser's storage is full, so this game is kept no further: a reload goes back to "
        "where it was last kept; Save game keeps it whole as a file");
    kept.StartAfresh();
    EXPECT_TRUE(kept.HoldsGameBefore()) << "a Take back goes back to it";
    EXPECT_EQ(kept.Text(), "");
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
