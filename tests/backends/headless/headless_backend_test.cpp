/*
 * Runs the platform's free functions against the headless backend and checks two results together:
 * the state the backend holds and the lines its event log receives. The fixture loads inputs and
 * calls game.Use() before each test, so that ReadInput, Sound, Delay and Halt reach this backend.
 * Inputs are consumed in order, and what one test reads or logs never carries over to the next, as
 * each gets a new fixture.
 */
#include "backends/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/speaker.h"

namespace {

class Lines : public EventSink {
  public:
    // Copies the text into a string, so the log does not depend on how long the caller's buffer
    // lives.
    void Event(const char* line) override { All.emplace_back(line); }
    std::vector<std::string> All;
};

// The headless backend under the event log, as torvel-headless plays.
class HeadlessBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pair 0, 72 is the up arrow as the game reads it, one code at a time; 13 is Enter.
        backend.SetKeys({0, 72, 13});
        game.Use();
    }
    // The fixture's game is destroyed after this, so the global backend must not go on pointing
    // into it.
    void TearDown() override { UseBackend(nullptr); }
    // Declared before game, which holds its address: members are built in this order and destroyed
    // in reverse.
    Lines log;
    HeadlessGame game{&log};
    HeadlessBackend& backend = game.Machine;
};

TEST_F(HeadlessBackendTest, KeysThenEof) {
    EXPECT_EQ(ReadInput(), PlayerInput::Key(0));
    EXPECT_EQ(ReadInput(), PlayerInput::Key(72));
    EXPECT_EQ(backend.KeysLeft(), 1u);
    EXPECT_EQ(ReadInput(), PlayerInput::Key(13));
    EXPECT_THROW(ReadInput(), KeysRanOut);
    EXPECT_EQ(log.All, (std::vector<std::string>{"key 0", "key 72", "key 13", "eof"}));
}

TEST_F(HeadlessBackendTest, SetKeysReplacesWhatIsLeft) {
    EXPECT_EQ(ReadInput(), PlayerInput::Key(0));
    // Codes 72 and 13 are still waiting here; were they kept, the count would be 3.
    backend.SetKeys({27});
    EXPECT_EQ(backend.KeysLeft(), 1u);
    EXPECT_EQ(ReadInput(), PlayerInput::Key(27));
    EXPECT_THROW(ReadInput(), KeysRanOut);
}

// Clicks and new games come in order with the keys, each with its line, and
// a click's keys as the game reads them.
TEST_F(HeadlessBackendTest, InputsInOrderWithTheirLines) {
    backend.SetInputs({PlayerInput::Key(13), PlayerInput::Click(210, 390), PlayerInput::NewGame(),
                       PlayerInput::Key(27)});
    EXPECT_EQ(backend.KeysLeft(), 4u);
    EXPECT_EQ(ReadInput(), PlayerInput::Key(13));
    EXPECT_EQ(ReadInput(), PlayerInput::Click(210, 390));
    // Writes a "key" line but takes nothing from the inputs: the next read is still the new game.
    ReportClickKey(0);
    ReportClickKey(77);
    EXPECT_EQ(ReadInput(), PlayerInput::NewGame());
    EXPECT_EQ(ReadInput(), PlayerInput::Key(27));
    EXPECT_THROW(ReadInput(), KeysRanOut);
    EXPECT_EQ(log.All, (std::vector<std::string>{"key 13", "click 210 390", "key 0", "key 77",
                                                 "newgame", "key 27", "eof"}));
}

TEST_F(HeadlessBackendTest, SpeakerAndTime) {
    Sound(600);
    EXPECT_EQ(backend.ToneHz(), 600);
    Delay(80);
    NoSound();
    EXPECT_EQ(backend.ToneHz(), 0);
    Delay(20);
    EXPECT_EQ(backend.TotalWaitMs(), 100);
    EXPECT_EQ(log.All, (std::vector<std::string>{"sound 600", "delay 80", "nosound", "delay 20"}));
}

TEST_F(HeadlessBackendTest, HaltReportsTheExitCodeToTheCaller) {
    try {
        Halt(3);
        // Reached only if Halt comes back instead of throwing.
        FAIL() << "Halt returned";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.Code, 3);
    }
    EXPECT_EQ(log.All, std::vector<std::string>{"exit 3"});
}

TEST_F(HeadlessBackendTest, MissingDisplayGivesACause) {
    char cause[64] = "";
    EXPECT_TRUE(backend.OpenDisplay(cause, sizeof cause));
    backend.SetDisplayMissing(true);
    EXPECT_FALSE(backend.OpenDisplay(cause, sizeof cause));
    EXPECT_STRNE(cause, "");
}

}  // namespace
