#include "app/kept_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<PlayerInput> Keys(std::initializer_list<uint8_t> codes) {
    std::vector<PlayerInput> inputs;
    for (uint8_t code : codes) inputs.push_back(PlayerInput::Key(code));
    return inputs;
}

// Every code reads back as itself, an arrow's 0 once its second code came;
// Esc and the 0 before it are not kept.
TEST(KeptGame, ReadsBackAsTheKeysAdded) {
    KeptGame kept;
    EXPECT_EQ(kept.KeyRead(0), KeptGame::Change::None);
    EXPECT_EQ(kept.Text(), "");
    EXPECT_EQ(kept.KeyRead(72), KeptGame::Change::Grew);
    for (uint8_t code : {13, 104, 0, 0, 0, 81, 255, 7}) kept.KeyRead(code);
    EXPECT_EQ(kept.KeyRead(0), KeptGame::Change::None);
    EXPECT_EQ(kept.KeyRead(27), KeptGame::Change::None);
    std::vector<PlayerInput> inputs;
    std::string problem;
    ASSERT_TRUE(ReadKeptGame(kept.Text(), inputs, problem)) << problem;
    EXPECT_EQ(inputs, Keys({0, 72, 13, 104, 0, 0, 0, 81, 255, 7}));
    EXPECT_EQ(kept.Text().rfind(KeptGameHeader, 0), 0u);
}

// A game read back goes on on a line of its own, also when its last line
// had no end.
TEST(KeptGame, GoesOnFromAGameReadBack) {
    KeptGame kept;
    kept.GoOn(std::string(KeptGameHeader) + "up\nenter");
    kept.KeyRead(13);
    std::vector<PlayerInput> inputs;
    std::string problem;
    ASSERT_TRUE(ReadKeptGame(kept.Text(), inputs, problem)) << problem;
    EXPECT_EQ(inputs, Keys({0, 72, 13, 13}));
    kept.StartAfresh();
    EXPECT_EQ(kept.Text(), "");
}

// At the limit the game is dropped whole, and nothing is added after it
// until a new game.
TEST(KeptGame, AGameThatNoLongerFitsIsDroppedWhole) {
    KeptGame kept;
    const std::string header = KeptGameHeader;
    kept.GoOn(header + std::string(MaxKeptGameBytes - header.size() - 3, '#') + "\n");
    EXPECT_EQ(kept.KeyRead(1), KeptGame::Change::Grew);  // "1\n" fills it
    EXPECT_EQ(kept.Text().size(), static_cast<size_t>(MaxKeptGameBytes));
    EXPECT_EQ(kept.KeyRead(1), KeptGame::Change::TooLong);
    EXPECT_EQ(kept.Text(), "");
    EXPECT_EQ(kept.KeyRead(13), KeptGame::Change::None);
    EXPECT_EQ(kept.Text(), "");
    kept.StartAfresh();
    EXPECT_EQ(kept.KeyRead(13), KeptGame::Change::Grew);
}

}  // namespace
